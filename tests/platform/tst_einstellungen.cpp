/*
 * Exercises the settings store on real files, through string names and through the Einstellung
 * values. Beyond first-start defaults and escaping, it pins down what a write may touch, how
 * several stores share one file, and how the store carries on in memory when the file cannot be
 * read or written. Tests that use a file lay it out byte by byte in their own Testverzeichnis, act
 * through one or more stores, then compare the raw bytes or open a fresh store, as the next
 * program start would. Another test source declares a class of the same name with its own main, so
 * the two belong in separate executables.
 */
#include "platform/einstellungen.h"
#include "support/testverzeichnis.h"

#include "catalogue/sicheresschreiben.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <thread>

// The _data slots run right before the test they are named after, once per test; the test itself
// then runs once for each row with fresh locals.
class TestEinstellungen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ersterStartSchreibtAlleStandardwerte();
    void vorhandeneDatendateiVerhindertStandardwerte();
    void werteUeberstehenSonderzeichen();
    void schalter_data();
    void schalter();
    void fehlenderOrdnerWirdAngelegt();
    void zeilenenden_data();
    void zeilenenden();
    void werteUeberlebenDasSchreiben();
    void unlesbareDateiBleibt_data();
    void unlesbareDateiBleibt();
    void ersterStartOhneSpeicher_data();
    void ersterStartOhneSpeicher();
    void aenderungWirdGemeldetUndGeschrieben();
    void zweiInstanzenBehaltenIhreAenderungen();
    void nurGeaenderteZeilenWerdenErsetzt_data();
    void nurGeaenderteZeilenWerdenErsetzt();
    void gleichzeitigeSchreiberVerlierenNichts();
    void verwaisteSchreibdateiVerschwindet();
    void zahlMitStandard_data();
    void zahlMitStandard();
};

void TestEinstellungen::ersterStartSchreibtAlleStandardwerte()
{
    Testverzeichnis dir;
    // A stale value from an earlier installation is overwritten on the first run.
    dir.schreibe(QStringLiteral("e.ini"), "[General]\nFontName=Comic\n");
    Einstellungsspeicher speicher(dir.datei(QStringLiteral("e.ini")));

    QVERIFY(speicher.standardwerteBeiErstemStart());
    // The complete set of defaults. A default that is added or changed in the store needs its
    // entry here, as the loop checks only the names listed.
    const QList<std::pair<QString, QString>> erwartet{
        {QStringLiteral("Datendatei"), QStringLiteral("Div ora vuzevid")},
        {QStringLiteral("Als_Grafik_speichern"), QStringLiteral("1")},
        {QStringLiteral("AlphabetischeSortierung"), QStringLiteral("1")},
        {QStringLiteral("FontName"), QStringLiteral("Arial")},
        {QStringLiteral("FontSize"), QStringLiteral("10")},
        {QStringLiteral("FontFarbe"), QStringLiteral("0")},
        {QStringLiteral("FontStyle"), QStringLiteral("fsBold")},
        {QStringLiteral("Papierformat"), QStringLiteral("DINA6")},
        {QStringLiteral("PositionsangabeRegaleWeglassen"), QStringLiteral("0")},
        {QStringLiteral("PreiseAelterAlsMonate"), QStringLiteral("12")},
    };
    for (const auto &[name, wert] : erwartet)
        QCOMPARE(speicher.LeseRegKey(name), wert);

    // The second start is no first run any more.
    QVERIFY(!speicher.standardwerteBeiErstemStart());
}

// A store that already has Datendatei is no first start, so the other names stay unset: FontName
// reads as empty instead of "Arial".
void TestEinstellungen::vorhandeneDatendateiVerhindertStandardwerte()
{
    Testverzeichnis dir;
    Einstellungsspeicher speicher(dir.datei(QStringLiteral("e.ini")));
    QVERIFY(speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Laden")).isEmpty());

    QVERIFY(!speicher.standardwerteBeiErstemStart());
    QCOMPARE(speicher.LeseRegKey(QStringLiteral("FontName")), QString());
    QCOMPARE(speicher.LeseRegKey(QStringLiteral("Datendatei")), QStringLiteral("Laden"));
}

void TestEinstellungen::werteUeberstehenSonderzeichen()
{
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("e.ini"));
    // The leading and trailing blanks, the "=", the backslash and the line break would each be
    // lost or misread if written to a line-based file without escaping.
    const QString wert = QStringLiteral(" Bäckerei = Nord\\West\nzweite Zeile; a,b ");
    {
        Einstellungsspeicher speicher(pfad);
        QVERIFY(speicher.SchreibeRegKey(QStringLiteral("Datendatei"), wert).isEmpty());
        QVERIFY(speicher.SchreibeRegKey(QStringLiteral("FontStyle"), QStringLiteral("fsBold + fsItalic")).isEmpty());
    }
    // A new store holds nothing from the writing one, so equality here proves the trip through the
    // file.
    Einstellungsspeicher wiedergelesen(pfad);
    QCOMPARE(wiedergelesen.LeseRegKey(QStringLiteral("Datendatei")), wert);
    QCOMPARE(wiedergelesen.LeseRegKey(QStringLiteral("FontStyle")), QStringLiteral("fsBold + fsItalic"));
    QCOMPARE(wiedergelesen.LeseRegKey(QStringLiteral("Fehlt")), QString());
}

// Each non-empty row starts from the opposite of its expected result, which shows that the value
// is really set; "10" and "01" show that a "1" anywhere in the text is enough.
void TestEinstellungen::schalter_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("anfang");
    QTest::addColumn<bool>("ergebnis");
    QTest::addRow("1 is on") << QStringLiteral("1") << false << true;
    QTest::addRow("10 holds a 1") << QStringLiteral("10") << false << true;
    QTest::addRow("01 holds a 1") << QStringLiteral("01") << false << true;
    QTest::addRow("0 is off") << QStringLiteral("0") << true << false;
    QTest::addRow("2 is off") << QStringLiteral("2") << true << false;
    QTest::addRow("garbage is off") << QStringLiteral("ja") << true << false;
    QTest::addRow("empty keeps on") << QString() << true << true;
    QTest::addRow("empty keeps off") << QString() << false << false;
}

void TestEinstellungen::schalter()
{
    QFETCH(QString, wert);
    QFETCH(bool, anfang);
    QFETCH(bool, ergebnis);
    bool schalter = anfang;
    // Changes the variable in place. Empty text must not touch it, so callers preset it with their
    // default.
    Einstellungsspeicher::schalterLesen(wert, schalter);
    QCOMPARE(schalter, ergebnis);
}

void TestEinstellungen::fehlenderOrdnerWirdAngelegt()
{
    Testverzeichnis dir;
    // The folder part of the path is missing at this point; constructing the store is allowed, and
    // the write has to create the folder.
    Einstellungsspeicher speicher(dir.datei(QStringLiteral("Tannwerk/Marktbogen.ini")));
    QCOMPARE(speicher.SchreibeRegKey(QStringLiteral("Papierformat"), QStringLiteral("DINA4")), QString());
    QCOMPARE(speicher.LeseRegKey(QStringLiteral("Papierformat")), QStringLiteral("DINA4"));
}

// The same two settings with each kind of line end. The mixed row also ends without one, so the
// last line must count even when nothing closes it.
void TestEinstellungen::zeilenenden_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addRow("LF") << QByteArray("[General]\nDatendatei=Laden\nFontSize=12\n");
    QTest::addRow("CR LF") << QByteArray("[General]\r\nDatendatei=Laden\r\nFontSize=12\r\n");
    QTest::addRow("lone CR") << QByteArray("[General]\rDatendatei=Laden\rFontSize=12\r");
    QTest::addRow("mixed, no end") << QByteArray("[General]\rDatendatei=Laden\r\nFontSize=12");
}

// Hand-edited lines whose name is blank or begins a section once trimmed are no settings:
// each value read must come back the same after the store has written the file.
void TestEinstellungen::werteUeberlebenDasSchreiben()
{
    Testverzeichnis dir;
    // With lone CRs as line ends, the lines are "P=a", a tab before "=b", and " [x=c". Trimmed,
    // the second has a blank name and the third begins like a section header.
    dir.schreibe(QStringLiteral("e.ini"), QByteArray("[General]\rP=a\r\t=b\r [x=c\rDatendatei=Laden\r"));
    Einstellungsspeicher gelesen(dir.datei(QStringLiteral("e.ini")));
    // Any write will do; adding an unrelated name makes the store produce the file anew around the
    // odd lines.
    QCOMPARE(gelesen.SchreibeRegKey(QStringLiteral("Neu"), QStringLiteral("1")), QString());
    Einstellungsspeicher wieder(dir.datei(QStringLiteral("e.ini")));
    // Compares the two stores with each other instead of with fixed values: whatever the first
    // made of the odd lines, the second must make the same of them.
    for (const QString &name : {QStringLiteral("P"), QString(), QStringLiteral("[x"), QStringLiteral("Datendatei")})
        QCOMPARE(wieder.LeseRegKey(name), gelesen.LeseRegKey(name));
    // Guards the loop above, which would also pass if both stores had read nothing.
    QCOMPARE(wieder.LeseRegKey(QStringLiteral("P")), QStringLiteral("a"));
}

void TestEinstellungen::zeilenenden()
{
    QFETCH(QByteArray, inhalt);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("e.ini"), inhalt);
    Einstellungsspeicher speicher(dir.datei(QStringLiteral("e.ini")));
    // beimStart reports whether this was a first start and any message for the user. With
    // Datendatei present and the file readable, it must report neither.
    const Einstellungsspeicher::Start start = speicher.beimStart();
    QVERIFY(!start.ersterStart);
    QCOMPARE(start.meldung, QString());
    QCOMPARE(speicher.text(Einstellung::Datendatei), QStringLiteral("Laden"));
    QCOMPARE(speicher.zahl(Einstellung::FontSize), std::optional<int>(12));
    // Starting and reading leave the bytes alone, so foreign line ends are not converted just by
    // opening the file.
    QCOMPARE(dir.lies(QStringLiteral("e.ini")), inhalt);
}

// "art" picks how the file is spoilt; "ursache" is the reason expected at the end of the message.
void TestEinstellungen::unlesbareDateiBleibt_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("ursache");
    QTest::addRow("folder in its place") << QStringLiteral("Ordner")
                                         << QStringLiteral("Der Name bezeichnet einen Ordner");
    QTest::addRow("far too big") << QStringLiteral("Riesig") << QStringLiteral("Datei zu groß");
}

void TestEinstellungen::unlesbareDateiBleibt()
{
    QFETCH(QString, art);
    QFETCH(QString, ursache);
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("e.ini"));
    QByteArray vorher;
    if (art == QLatin1String("Ordner")) {
        // A directory under the file's own name: the path exists but cannot be read as a file.
        QVERIFY(QDir(dir.pfad()).mkdir(QStringLiteral("e.ini")));
    } else {
        // A valid start of 27 bytes followed by 2 MiB of "#". Papierformat is not in it, so the
        // DINA6 read below can only be the default.
        vorher = "[General]\nDatendatei=Laden\n" + QByteArray(2 * 1024 * 1024, '#');
        dir.schreibe(QStringLiteral("e.ini"), vorher);
    }

    Einstellungsspeicher speicher(pfad);
    const Einstellungsspeicher::Start start = speicher.beimStart();
    QCOMPARE(start.meldung,
             QStringLiteral("Die Einstellungen in %1 können nicht gelesen werden: %2\n"
                            "Marktbogen arbeitet mit den Standardwerten weiter und ändert die Datei nicht.")
                 .arg(pfad, ursache));
    QVERIFY(speicher.nurImSpeicher());
    // The program runs with the defaults, and changes hold in memory; the file stays as it was.
    QCOMPARE(speicher.text(Einstellung::Papierformat), QStringLiteral("DINA6"));
    // Returns no error although nothing reaches the file: in this state the change counts as done
    // once it is held in memory.
    QCOMPARE(speicher.setze(Einstellung::Papierformat, QStringLiteral("DINA4")), QString());
    QCOMPARE(speicher.text(Einstellung::Papierformat), QStringLiteral("DINA4"));
    // For the folder row there are no bytes to compare, so it only has to be a folder still.
    if (art == QLatin1String("Ordner"))
        QVERIFY(QFileInfo(pfad).isDir());
    else
        QCOMPARE(dir.lies(QStringLiteral("e.ini")), vorher);
}

// The first row fails for real, because "datei" is an ordinary file and cannot contain a folder.
// The other two need an injected error, as a full or read-only disk cannot be had in a test
// directory. The %1 stands for the test directory, known only when the test runs, and its path
// must end in a slash to fit this text.
void TestEinstellungen::ersterStartOhneSpeicher_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fehler"); // injected into the safe write, 0 for none
    QTest::addColumn<QString>("ursache");
    QTest::addRow("folder cannot be made")
        << QStringLiteral("datei/Tannwerk/Marktbogen.ini") << 0
        << QStringLiteral(
               "Der Ordner %1datei/Tannwerk konnte nicht angelegt werden: Ein Teil des Pfades ist kein Ordner");
    QTest::addRow("full disk") << QStringLiteral("Marktbogen.ini") << int(ENOSPC)
                               << QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
    QTest::addRow("read-only folder") << QStringLiteral("Marktbogen.ini") << int(EROFS)
                                      << QStringLiteral("Schreibgeschütztes Dateisystem");
}

void TestEinstellungen::ersterStartOhneSpeicher()
{
    QFETCH(QString, name);
    QFETCH(int, fehler);
    QFETCH(QString, ursache);
    Testverzeichnis dir;
    // Written for every row, though only the path that runs through "datei" depends on it.
    dir.schreibe(QStringLiteral("datei"), "kein Ordner");
    const QString pfad = dir.datei(name);
    Einstellungsspeicher speicher(pfad);
    // Returns the error number at the write step and 0, meaning no error, at the others.
    if (fehler)
        Katalog::setzeSchreibFehlerInjektion(
            [fehler](Katalog::SchreibSchritt s) { return s == Katalog::SchreibSchritt::Schreiben ? fehler : 0; });
    const Einstellungsspeicher::Start start = speicher.beimStart();
    // The injection is global, not tied to this store. It is removed before the first check
    // because a failing check leaves the function and would pass the error on to later tests.
    Katalog::setzeSchreibFehlerInjektion({});

    QVERIFY(start.ersterStart);
    // The two-argument arg() replaces both markers in one pass, so a percent sign in the path is
    // not taken for a marker. The inner arg() puts the test directory into the reason; reasons
    // without a marker stay as they are.
    QCOMPARE(start.meldung, QStringLiteral("Die Einstellungen können nicht in %1 gespeichert werden: %2\n"
                                           "Marktbogen arbeitet mit den Standardwerten weiter.")
                                .arg(pfad, ursache.arg(dir.pfad())));
    // The defaults are in force although none could be saved.
    QCOMPARE(speicher.text(Einstellung::Datendatei), QStringLiteral("Div ora vuzevid"));
    QVERIFY(!QFileInfo::exists(pfad));
    // Told once: later changes stay in memory without a message each.
    QCOMPARE(speicher.setze(Einstellung::FontSize, QStringLiteral("12")), QString());
    QCOMPARE(speicher.zahl(Einstellung::FontSize), std::optional<int>(12));
    // In the injected rows a write could succeed by now. That the file is still missing shows that
    // the store stays with memory after the failed start.
    QVERIFY(!QFileInfo::exists(pfad));
}

void TestEinstellungen::aenderungWirdGemeldetUndGeschrieben()
{
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("e.ini"));
    Einstellungsspeicher speicher(pfad);
    QSignalSpy spy(&speicher, &Einstellungsspeicher::geaendert);
    QCOMPARE(speicher.setzeSchalter(Einstellung::PositionsangabeRegaleWeglassen, true), QString());
    // Setting the value it already has is no change: the signal count below stays at 1.
    QCOMPARE(speicher.setzeSchalter(Einstellung::PositionsangabeRegaleWeglassen, true), QString());
    QCOMPARE(spy.size(), 1);
    // The signal carries the setting that changed, so a listener can tell which one to read again.
    QCOMPARE(spy.first().first().value<Einstellung>(), Einstellung::PositionsangabeRegaleWeglassen);
    // Only the changed value is in the file. No defaults appear, since beimStart was not called on
    // this store.
    QCOMPARE(dir.lies(QStringLiteral("e.ini")), QByteArray("[General]\nPositionsangabeRegaleWeglassen=1\n"));
    // Another store on the same file, as at the next start, reads what was written.
    bool an = false;
    Einstellungsspeicher(pfad).schalterLesen(Einstellung::PositionsangabeRegaleWeglassen, an);
    QVERIFY(an);
}

// Two running instances: each change of one survives the other's next write.
void TestEinstellungen::zweiInstanzenBehaltenIhreAenderungen()
{
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("e.ini"));
    dir.schreibe(QStringLiteral("e.ini"), "[General]\nDatendatei=Laden\nFontName=Arial\nPapierformat=DINA6\n");
    // Both stores read the file before either writes, so each holds FontName=Arial and
    // Papierformat=DINA6 in memory from here on.
    Einstellungsspeicher a(pfad);
    Einstellungsspeicher b(pfad);
    QCOMPARE(a.setze(Einstellung::FontName, QStringLiteral("Courier")), QString());
    // b still holds Arial, yet the file must keep Courier: a write may carry over only the store's
    // own change, not its whole memory.
    QCOMPARE(b.setze(Einstellung::Papierformat, QStringLiteral("DINA4")), QString());
    // The same the other way round: a has never seen DINA4 and must leave it in place while adding
    // its new line.
    QCOMPARE(a.setze(Einstellung::FontSize, QStringLiteral("12")), QString());
    QCOMPARE(dir.lies(QStringLiteral("e.ini")),
             QByteArray("[General]\nDatendatei=Laden\nFontName=Courier\nPapierformat=DINA4\nFontSize=12\n"));
    // Each keeps what it read for the values it did not change; the next start reads all.
    QCOMPARE(b.text(Einstellung::FontName), QStringLiteral("Arial"));
    Einstellungsspeicher neu(pfad);
    QCOMPARE(neu.text(Einstellung::FontName), QStringLiteral("Courier"));
    QCOMPARE(neu.text(Einstellung::Papierformat), QStringLiteral("DINA4"));
}

// Each row gives the file before, one setting to write, and the exact bytes expected after.
void TestEinstellungen::nurGeaenderteZeilenWerdenErsetzt_data()
{
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QByteArray>("nachher");

    // A lone F6 is not valid UTF-8. Decoding the whole file and encoding it again would replace
    // it, so lines that are not changed have to be kept as raw bytes.
    QTest::addRow("value not UTF-8 kept byte for byte")
        << QByteArray("[General]\nFontName=Sch\xF6nschrift\nPapierformat=DINA6\n") << QStringLiteral("Papierformat")
        << QStringLiteral("DINA5") << QByteArray("[General]\nFontName=Sch\xF6nschrift\nPapierformat=DINA5\n");
    // The replaced line takes on the CR LF of the file instead of a bare LF.
    QTest::addRow("Windows line ends kept")
        << QByteArray("[General]\r\nFontSize=10\r\nFontName=Arial\r\n") << QStringLiteral("FontSize")
        << QStringLiteral("14") << QByteArray("[General]\r\nFontSize=14\r\nFontName=Arial\r\n");
    // The new line goes after the last setting of [General], ahead of the blank line; placed at
    // the end of the file it would belong to [Fremd].
    QTest::addRow("new value at the end of its section")
        << QByteArray("[General]\nFontName=Arial\n\n[Fremd]\nx=1\n") << QStringLiteral("FontSize")
        << QStringLiteral("9") << QByteArray("[General]\nFontName=Arial\nFontSize=9\n\n[Fremd]\nx=1\n");
    // The old last line first has to be closed, otherwise the result would be
    // "FontName=ArialFontSize=9".
    QTest::addRow("no line end at the end")
        << QByteArray("[General]\nFontName=Arial") << QStringLiteral("FontSize") << QStringLiteral("9")
        << QByteArray("[General]\nFontName=Arial\nFontSize=9\n");
    // The name is matched without its blanks, and the line is then written in the plain form, so
    // no second FontName line appears.
    QTest::addRow("blanks around the name") << QByteArray("[General]\n FontName =Arial\n") << QStringLiteral("FontName")
                                            << QStringLiteral("Courier") << QByteArray("[General]\nFontName=Courier\n");
    // Without a [General] section one is added at the end. New values are written as UTF-8, here
    // C3 84 for "Ä", even beside bytes that are not.
    QTest::addRow("only another section")
        << QByteArray("[Fremd]\nx=\xFF\n") << QStringLiteral("FontName") << QStringLiteral("Ä")
        << QByteArray("[Fremd]\nx=\xFF\n[General]\nFontName=\xC3\x84\n");
    // The line break is stored as a backslash and an "n", which keeps the value on one line. The
    // note with its E4 byte is no setting and stays.
    QTest::addRow("value with a line break")
        << QByteArray("[General]\n#Notiz \xE4\n") << QStringLiteral("Datendatei") << QStringLiteral("a\nb")
        << QByteArray("[General]\n#Notiz \xE4\nDatendatei=a\\nb\n");
}

// A write changes the lines of the values changed and nothing else of the file.
void TestEinstellungen::nurGeaenderteZeilenWerdenErsetzt()
{
    QFETCH(QByteArray, vorher);
    QFETCH(QString, name);
    QFETCH(QString, wert);
    QFETCH(QByteArray, nachher);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("e.ini"), vorher);
    Einstellungsspeicher speicher(dir.datei(QStringLiteral("e.ini")));
    QCOMPARE(speicher.SchreibeRegKey(name, wert), QString());
    QCOMPARE(dir.lies(QStringLiteral("e.ini")), nachher);
    // Reads back through a new store, so the written form must also decode to the value that was
    // set.
    QCOMPARE(Einstellungsspeicher(dir.datei(QStringLiteral("e.ini"))).LeseRegKey(name), wert);
}

// Two instances writing at the same moment: the lock lets each read the other's last write.
void TestEinstellungen::gleichzeitigeSchreiberVerlierenNichts()
{
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("e.ini"));
    constexpr int runden = 60;
    QString fehler;
    // Each thread builds its own store on the shared path, so the two have only the file in
    // common, as two running programs would.
    const auto schreiber = [&](const QString &name) {
        Einstellungsspeicher speicher(pfad);
        for (int i = 1; i <= runden; ++i) {
            // Errors are kept for a check after the threads end; a failing QCOMPARE in here would
            // only leave the lambda.
            if (const QString u = speicher.SchreibeRegKey(name, QString::number(i)); !u.isEmpty())
                fehler = u;
        }
    };
    std::thread a(schreiber, QStringLiteral("A"));
    std::thread b(schreiber, QStringLiteral("B"));
    // Both threads must have ended before the results are read and before the locals they refer to
    // go out of scope.
    a.join();
    b.join();
    QCOMPARE(fehler, QString());
    const Einstellungsspeicher gelesen(pfad);
    // Each writer's last value is 60. If one had written back an old copy of the file, the other's
    // name could show a smaller number or be missing.
    QCOMPARE(gelesen.LeseRegKey(QStringLiteral("A")), QString::number(runden));
    QCOMPARE(gelesen.LeseRegKey(QStringLiteral("B")), QString::number(runden));
}

// A settings write killed before its rename leaves a hidden temporary file; the next start
// removes it and reads the settings as they were.
void TestEinstellungen::verwaisteSchreibdateiVerschwindet()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("e.ini"), "[General]\nDatendatei=Laden\n");
    // The leftover is named with a dot, the settings file's name and a suffix. Its content breaks
    // off in the middle of a name and must not be taken for the settings.
    dir.schreibe(QStringLiteral(".e.ini.Zx81Qa"), "[General]\nDaten");
    // Built the same way but for f.ini, so it belongs to another file and has to survive the
    // clean-up.
    dir.schreibe(QStringLiteral(".f.ini.Zx81Qa"), "fremd");
    // beimStart is not called here: opening the store and reading from it is enough for the
    // leftover to go.
    const Einstellungsspeicher speicher(dir.datei(QStringLiteral("e.ini")));
    QCOMPARE(speicher.text(Einstellung::Datendatei), QStringLiteral("Laden"));
    QCOMPARE(dir.dateien(), (QStringList{QStringLiteral(".f.ini.Zx81Qa"), QStringLiteral("e.ini")}));
}

// Missing, unreadable and negative values give the default of 12. Zero is a valid setting that
// means off, so it must not be treated like a missing one.
void TestEinstellungen::zahlMitStandard_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<int>("monate");
    QTest::addRow("file of an older version") << QByteArray("[General]\nDatendatei=Laden\nFontSize=10\n") << 12;
    QTest::addRow("six") << QByteArray("[General]\nDatendatei=Laden\nPreiseAelterAlsMonate=6\n") << 6;
    QTest::addRow("off") << QByteArray("[General]\nDatendatei=Laden\nPreiseAelterAlsMonate=0\n") << 0;
    QTest::addRow("no number") << QByteArray("[General]\nDatendatei=Laden\nPreiseAelterAlsMonate=zwölf\n") << 12;
    QTest::addRow("negative") << QByteArray("[General]\nDatendatei=Laden\nPreiseAelterAlsMonate=-3\n") << 12;
}

void TestEinstellungen::zahlMitStandard()
{
    QFETCH(QByteArray, datei);
    QFETCH(int, monate);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("e.ini"), datei);
    Einstellungsspeicher speicher(dir.datei(QStringLiteral("e.ini")));
    // Datendatei is in each of the files, so no first start takes place and no defaults are
    // written. A 12 below therefore comes from the fallback in zahlOderStandard.
    QVERIFY(!speicher.standardwerteBeiErstemStart());
    QCOMPARE(speicher.zahlOderStandard(Einstellung::PreiseAelterAlsMonate), monate);
    // Reading writes nothing into a file of an older version.
    QCOMPARE(dir.lies(QStringLiteral("e.ini")), datei);
}

// Supplies a main with a QCoreApplication, so no display is needed. The .moc include has to follow
// the class, because Q_OBJECT is used in a source file here and not in a header.
QTEST_GUILESS_MAIN(TestEinstellungen)
#include "tst_einstellungen.moc"
