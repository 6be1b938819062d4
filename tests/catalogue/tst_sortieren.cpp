/*
 * Checks that sorting and cleaning a catalogue file gives the expected bytes and that a failed run
 * leaves the file as it was. The file tests put raw bytes into a fresh Testverzeichnis, run
 * DatenbankSortieren or LeerzeilenEntfernen on the path, then compare the result, the bytes read
 * back and the list of files in the directory. Other tests work in memory and hold two routes to
 * the same result against each other: a sort of the edited part against a full sort, and the byte
 * functions against the list functions. The hook for write errors outlives the call that sets it,
 * so a test that sets it clears it again before its checks.
 */
#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/sortieren.h"
#include "catalogue/textdatei.h"
#include "support/testverzeichnis.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <cerrno>

using namespace Katalog;

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class TestSortieren final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortiertDatei_data();
    void sortiertDatei();
    void sortierenIstStabil();
    void nachAenderungWieGanz_data();
    void nachAenderungWieGanz();
    void leerzeilenEntfernen_data();
    void leerzeilenEntfernen();
    void fehlendeDatei_data();
    void fehlendeDatei();
    void schreibfehlerLaesstDateiStehen_data();
    void schreibfehlerLaesstDateiStehen();
    void dateiWieZeilenliste();
    void wiederholtesSortierenVerliertNichts();
    void utf8MitFremdemZeichenBleibt();
};

// Each row holds a whole file before and after sorting. Together the rows fix the rules: a line
// containing "#[" opens a group, groups keep their order, the lines of a group are sorted below
// its group line, and lines that are equal but for case are written once.
void TestSortieren::sortiertDatei_data()
{
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<QByteArray>("nachher");

    // Zucker and zucker differ in case alone, so the first one met stays and the other is dropped.
    // The ä of äpfel ranks with a, which puts it before Birnen; by byte value it would come last.
    QTest::addRow("articles sorted by name, case and umlauts ignored")
        << cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n"
                                       "#[01]  Obst\n"
                                       "[01]    Zucker  #pr EUR         1,00 #Datum:01.01.2020\n"
                                       "[01]    äpfel  #pr EUR         2,00 #Datum:01.01.2020\n"
                                       "[01]    Birnen  #pr EUR         3,00 #Datum:01.01.2020\n"
                                       "[01]    zucker  #pr EUR         1,00 #Datum:01.01.2020\n"))
        << cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n"
                                       "#[01]  Obst\n"
                                       "[01]    äpfel  #pr EUR         2,00 #Datum:01.01.2020\n"
                                       "[01]    Birnen  #pr EUR         3,00 #Datum:01.01.2020\n"
                                       "[01]    Zucker  #pr EUR         1,00 #Datum:01.01.2020\n"));
    // The four blank lines of the Milch block shrink to one empty line and one holding a space,
    // both behind the articles. In the Brot block "[02 G1 li]" comes before "[02]" because a space
    // ranks before "]". The [00] line looks like an article but stands before the first group, so
    // it is not moved.
    QTest::addRow("blocks keep their order, blank lines close their block, lines before the groups stay")
        << cp1252Zeilen(
               QStringLiteral("[Einstellungen]\nEingang=3\nKasse=9\nLose Zeile\n[00]    Vorweg  #pr EUR 1,00\n"
                              "#[05]  Milch\n[05]    Quark  #pr EUR 0,99\n\n[05]    Kasse=Snack  #pr EUR 0,50\n"
                              " \n\n \n"
                              "#[02]  Brot\n[02 G1 li]    Toast  #pr EUR 1,10\n[02]    Baguette  #pr EUR 0,80\n"))
        << cp1252Zeilen(
               QStringLiteral("[Einstellungen]\nEingang=3\nKasse=9\nLose Zeile\n[00]    Vorweg  #pr EUR 1,00\n"
                              "#[05]  Milch\n[05]    Kasse=Snack  #pr EUR 0,50\n[05]    Quark  #pr EUR 0,99\n\n \n"
                              "#[02]  Brot\n[02 G1 li]    Toast  #pr EUR 1,10\n[02]    Baguette  #pr EUR 0,80\n"));
    // A leading space and "##" both rank before "#[05]", so a plain sort of the block would lift
    // these lines above their group line and into the Obst group. The group line therefore has to
    // stay first, whatever the other lines begin with. "## Notiz" has no "#[" and opens no group.
    QTest::addRow("lines that sort before their group line stay under it")
        << cp1252Zeilen(
               QStringLiteral("#[01]  Obst\n[01]    Birnen  #pr EUR 2,49\n#[05]  Milch\n"
                              "[05]    Butter  #pr EUR 2,19\n [05]    Quark  #pr EUR         1,29\n## Notiz\n"))
        << cp1252Zeilen(
               QStringLiteral("#[01]  Obst\n[01]    Birnen  #pr EUR 2,49\n#[05]  Milch\n"
                              " [05]    Quark  #pr EUR         1,29\n## Notiz\n[05]    Butter  #pr EUR 2,19\n"));
    QTest::addRow("file without groups is left as it is")
        << cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \nEin Text\n"))
        << cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \nEin Text\n"));
    // The byte order mark must go as well: left in, it would stand in front of the first group
    // line in the written file.
    QTest::addRow("file saved as UTF-8 is written back in Windows-1252")
        << QStringLiteral("\uFEFF#[01]  Backwaren\r\n[01]    Weizenbrötchen €\r\n[01]    Brötchen\r\n").toUtf8()
        << cp1252Zeilen(QStringLiteral("#[01]  Backwaren\n[01]    Brötchen\n[01]    Weizenbrötchen €\n"));
    // A hand-written line longer than 255 characters is written back whole.
    const QString lang = QStringLiteral("[01]    ") + QString(300, u'ö') + QStringLiteral("  #pr EUR 1,00");
    // The line has 8 + 300 + 14 = 322 characters, so a fixed line buffer of 255 would cut or split
    // it.
    QTest::addRow("long line kept whole")
        << cp1252Zeilen(QStringLiteral("#[01]  Obst\n") + lang + QStringLiteral("\n[01]    Apfel  #pr EUR 1,00\n"))
        << cp1252Zeilen(QStringLiteral("#[01]  Obst\n[01]    Apfel  #pr EUR 1,00\n") + lang + u'\n');
    // Windows-1252 assigns no character to 0x81 and 0x9D, yet both must pass through decoding and
    // encoding unchanged. The lone CR ends a line too; otherwise articles B and A would be one
    // line and could not change places.
    QTest::addRow("lone LF and CR become CR LF, odd bytes survive")
        << QByteArray("#[01]  Obst\n[01]    B \x81\x9D  #pr\r[01]    A\x80  #pr\n")
        << QByteArray("#[01]  Obst\r\n[01]    A\x80  #pr\r\n[01]    B \x81\x9D  #pr\r\n");
    QTest::addRow("empty file") << QByteArray() << QByteArray();
    // The numbers are not compared as values, or [100] would come last. Raw byte order does not
    // fit either, since "0" is a smaller byte than "]" and [100] would come before [10]. The
    // expected order needs "]" to rank before the digits.
    QTest::addRow("placement numbers sort as text")
        << cp1252Zeilen(QStringLiteral("#[10]  Gruppe\n[11]    c\n[100]    b\n[10]    a\n"))
        << cp1252Zeilen(QStringLiteral("#[10]  Gruppe\n[10]    a\n[100]    b\n[11]    c\n"));
}

// Sorts the file in place and compares every byte, so line ends and encoding count as much as the
// order.
void TestSortieren::sortiertDatei()
{
    QFETCH(QByteArray, vorher);
    QFETCH(QByteArray, nachher);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Markt.DAT"), vorher);
    const UmschreibErgebnis r = DatenbankSortieren(dir.datei(QStringLiteral("Markt.DAT")));
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QVERIFY(r.meldung.isEmpty());
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), nachher);
    // The directory must hold the catalogue and nothing else, so a helper file left behind by the
    // writing would fail here.
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Markt.DAT")});
}

// Sorting a sorted file must change nothing. The first result is also compared with a literal: b
// and B merge into the first one, while a and ä are not equal, so both stay, with a in front.
void TestSortieren::sortierenIstStabil()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("a.dat"),
                 cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=2\n \n#[01]  X\n[01]  b\n[01]  B\n"
                                             "[01]  a\n#[02]  Y\n[02]  ä\n[02]  a\n")));
    QVERIFY(DatenbankSortieren(dir.datei(QStringLiteral("a.dat"))).ok);
    const QByteArray einmal = dir.lies(QStringLiteral("a.dat"));
    // The second run finds the file in order and does not touch it at all.
    int schreibversuche = 0;
    // The hook counts each write step it is asked about and answers with an error, so a second run
    // that tried to write would raise the count and also come back with ok false.
    setzeSchreibFehlerInjektion([&](SchreibSchritt) {
        ++schreibversuche;
        return EIO;
    });
    const UmschreibErgebnis zweimal = DatenbankSortieren(dir.datei(QStringLiteral("a.dat")));
    // Clear the hook before the checks: a failing QVERIFY2 or QCOMPARE leaves the function at
    // once, and the hook would then still refer to the local counter and break the writes of later
    // tests.
    setzeSchreibFehlerInjektion({});
    QVERIFY2(zweimal.ok, qPrintable(zweimal.meldung));
    QCOMPARE(schreibversuche, 0);
    QCOMPARE(dir.lies(QStringLiteral("a.dat")), einmal);
    QCOMPARE(einmal,
             cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=2\n \n#[01]  X\n[01]  a\n[01]  b\n"
                                         "#[02]  Y\n[02]  a\n[02]  ä\n")));
}

// Each row describes one edit of a sorted file. The searched text is looked up after sorting and
// its first occurrence is replaced, so it has to exist in the sorted bytes, where lines end in CR
// LF.
void TestSortieren::nachAenderungWieGanz_data()
{
    QTest::addColumn<QByteArray>("datei");  // as found; sorted first for the edit
    QTest::addColumn<QByteArray>("suche");  // what the edit replaces in the sorted file
    QTest::addColumn<QByteArray>("ersatz"); // by what

    const QByteArray laden = cp1252Zeilen(QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n"
                                                         "#[01]  Obst\n"
                                                         "[01]    Zucker  #pr EUR         1,00 #Datum:01.01.2020\n"
                                                         "[01]    äpfel  #pr EUR         2,00 #Datum:01.01.2020\n"
                                                         "[01]    Birnen  #pr EUR         3,00 #Datum:01.01.2020\n"
                                                         " \n\n"
                                                         "#[02]  Brot\n"
                                                         "[02]    Toast  #pr EUR         1,10 #Datum:01.01.2020\n"
                                                         "[02]    Baguette  #pr EUR         0,80 #Datum:01.01.2020\n"
                                                         "#[03]  Milch\n"
                                                         "[03]    Quark  #pr EUR         0,99 #Datum:01.01.2020\n"));
    const QByteArray birnen = "[01]    Birnen  #pr EUR         3,00 #Datum:01.01.2020\r\n";
    const QByteArray zucker = "[01]    Zucker  #pr EUR         1,00 #Datum:01.01.2020\r\n";
    QTest::addRow("price changed, order kept") << laden << QByteArray("3,00") << QByteArray("4,50");
    QTest::addRow("renamed article moves within its group") << laden << QByteArray("Birnen") << QByteArray("Zitronen");
    // Birnen becomes zucker directly above Zucker. The two are equal but for case, so the part
    // sorted again has to take in the unchanged neighbour to drop one of them.
    QTest::addRow("article renamed to an equal one is written once")
        << laden << birnen << QByteArray("[01]    zucker  #pr EUR         1,00 #Datum:01.01.2020\r\n");
    QTest::addRow("new article behind the group line")
        << laden << QByteArray("#[02]  Brot\r\n")
        << QByteArray("#[02]  Brot\r\n[02]    Aal  #pr EUR         9,00 #Datum:02.01.2020\r\n");
    QTest::addRow("article deleted") << laden << zucker << QByteArray();
    // The new lines Z and A stand before the first group and must keep this order.
    QTest::addRow("line before the first group changed")
        << laden << QByteArray("Kasse=25") << QByteArray("Kasse=3\r\nZ\r\nA");
    QTest::addRow("group line renamed") << laden << QByteArray("#[02]  Brot") << QByteArray("#[02]  Backwaren");
    // The new group line stands between äpfel and Zucker, so Zucker and the blank lines now belong
    // to group [09] and are sorted with its articles, although the edit did not touch them.
    QTest::addRow("new group line splits a group")
        << laden << birnen << QByteArray("#[09]  Neu\r\n[09]    B  #pr EUR 1,00\r\n[09]    A  #pr EUR 1,00\r\n");
    // Without its group line, Quark falls to the Brot group above, so the lines on both sides of
    // the deletion form one block.
    QTest::addRow("group line deleted joins two groups") << laden << QByteArray("#[03]  Milch\r\n") << QByteArray();
    // The new text brings its own group line and is split at the lone CRs and the LF. The rest of
    // the old Toast line, with price and date, ends up behind "[07] a".
    QTest::addRow("lone CR and LF in the new text")
        << laden << QByteArray("Toast") << QByteArray("Toast\r#[07]  X\r[07] b\n[07] a");
    // The new blank line has to move behind the articles, where an equal one already stands, and
    // merge with it. The part sorted again must therefore reach the end of the group.
    QTest::addRow("blank line among the articles") << laden << zucker << QByteArray(" \r\n") + zucker;
    // Quark is the last line, so the edit ends exactly at the end of the data, with no line end
    // behind it to look for.
    QTest::addRow("last line loses its line end")
        << laden << QByteArray("0,99 #Datum:01.01.2020\r\n") << QByteArray("0,98");
    QTest::addRow("file already sorted, lines before any group")
        << QByteArray("b\r\na\r\n#[01] X\r\n[01] a\r\n[01] b\r\n") << QByteArray("[01] a") << QByteArray("[01] c");
    // The lines are in order, but sorting turns LF into CR LF, so istSortiert must say no for this
    // input.
    QTest::addRow("file of lone LFs") << QByteArray("#[01] X\n[01] a\n[01] b\n") << QByteArray("[01] b")
                                      << QByteArray("[01] 0");
    QTest::addRow("file without groups") << QByteArray("z\r\ny\r\n") << QByteArray("y") << QByteArray("x");
}

// Checks that sorting just a window around an edit gives the same bytes as sorting the whole
// edited file. This relies on the file having been sorted before the edit.
void TestSortieren::nachAenderungWieGanz()
{
    QFETCH(QByteArray, datei);
    QFETCH(QByteArray, suche);
    QFETCH(QByteArray, ersatz);
    const QByteArray sortiert = sortierteDatenbankBytes(datei);
    // Sorted means that a full sort would not change a single byte, line ends included, not just
    // that the lines are in order.
    QCOMPARE(istSortiert(datei), sortiert == datei);
    QVERIFY(istSortiert(sortiert));
    const qsizetype stelle = sortiert.indexOf(suche);
    QVERIFY(stelle >= 0);
    QByteArray neu = sortiert;
    neu.replace(stelle, suche.size(), ersatz);
    // Both offsets count in the edited bytes, not in the old ones. For a deleted article ersatz is
    // empty and they are equal, which marks the place of the cut.
    const SortierFenster f = sortiertNachAenderung(neu, stelle, stelle + ersatz.size());
    // The window may be larger than the edit but never smaller, and it must begin at a line start,
    // or f.bytes would be pasted into the middle of a line.
    QVERIFY(f.anfang <= stelle && f.ende >= stelle + ersatz.size());
    QVERIFY(f.anfang == 0 || neu[f.anfang - 1] == '\n');
    neu.replace(f.anfang, f.ende - f.anfang, f.bytes);
    // Built again from the sorted bytes, because neu already holds the pasted window at this
    // point.
    const QByteArray ganz =
        sortierteDatenbankBytes(sortiert.first(stelle) + ersatz + sortiert.sliced(stelle + suche.size()));
    QCOMPARE(neu, ganz);
    QVERIFY(istSortiert(neu));
}

void TestSortieren::leerzeilenEntfernen_data()
{
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<QByteArray>("nachher");

    // Lines without any character go, in the settings and at the end of the file too. The line
    // holding one space is not empty in this sense and stays.
    QTest::addRow("deleted group leaves empty lines and one blank")
        << cp1252Zeilen(QStringLiteral("[Einstellungen]\n\nEingang=1\n#[01]  A\n\n\n\n \n#[02]  Brötchen\n[02]  x\n\n"))
        << cp1252Zeilen(QStringLiteral("[Einstellungen]\nEingang=1\n#[01]  A\n \n#[02]  Brötchen\n[02]  x\n"));
    // CR LF, CR LF, LF and CR are four empty lines. Nothing remains, and the result is a file of
    // zero bytes, not a deleted one.
    QTest::addRow("only empty lines") << QByteArray("\r\n\r\n\n\r") << QByteArray();
    const QString lang = QString(400, u'x');
    QTest::addRow("long line kept whole") << cp1252Zeilen(lang + QStringLiteral("\n\n")) << cp1252Zeilen(lang + u'\n');
}

void TestSortieren::leerzeilenEntfernen()
{
    QFETCH(QByteArray, vorher);
    QFETCH(QByteArray, nachher);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("a.dat"), vorher);
    const UmschreibErgebnis r = LeerzeilenEntfernen(dir.datei(QStringLiteral("a.dat")));
    QVERIFY2(r.ok, qPrintable(r.meldung));
    QCOMPARE(dir.lies(QStringLiteral("a.dat")), nachher);
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("a.dat")});
}

// Both operations must report a missing file in the same words, so one flag picks the operation
// and the checks are shared.
void TestSortieren::fehlendeDatei_data()
{
    QTest::addColumn<bool>("sortieren");
    QTest::addRow("sorting") << true;
    QTest::addRow("removing empty lines") << false;
}

void TestSortieren::fehlendeDatei()
{
    QFETCH(bool, sortieren);
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("Fehlt.DAT"));
    const UmschreibErgebnis r = sortieren ? DatenbankSortieren(pfad) : LeerzeilenEntfernen(pfad);
    QVERIFY(!r.ok);
    QCOMPARE(r.meldung, QStringLiteral("Die Datei ") + pfad +
                            QStringLiteral(" konnte nicht geöffnet werden! Die Datei ist nicht vorhanden."));
    // A failed call must not create the file it could not find.
    QCOMPARE(dir.dateien(), QStringList());
}

void TestSortieren::schreibfehlerLaesstDateiStehen_data()
{
    QTest::addColumn<bool>("sortieren");
    QTest::addRow("sorting") << true;
    QTest::addRow("removing empty lines") << false;
}

void TestSortieren::schreibfehlerLaesstDateiStehen()
{
    QFETCH(bool, sortieren);
    Testverzeichnis dir;
    // The content must give both operations something to do: Zucker before Apfel for sorting, an
    // empty line for the removal. A file already in order is not written at all, so the error
    // would never occur.
    const QByteArray alt =
        cp1252Zeilen(QStringLiteral("[Einstellungen]\n \n#[01]  Obst\n[01]  Zucker\n\n[01]  Apfel\n"));
    dir.schreibe(QStringLiteral("Markt.DAT"), alt);
    const QString pfad = dir.datei(QStringLiteral("Markt.DAT"));

    // The hook returns an errno value to make a step fail and 0 to let it go ahead. Here the
    // writing itself fails as on a full disk.
    setzeSchreibFehlerInjektion([](SchreibSchritt s) { return s == SchreibSchritt::Schreiben ? ENOSPC : 0; });
    const UmschreibErgebnis r = sortieren ? DatenbankSortieren(pfad) : LeerzeilenEntfernen(pfad);
    setzeSchreibFehlerInjektion({});

    QVERIFY(!r.ok);
    QCOMPARE(r.meldung, QStringLiteral("Die Datei ") + pfad +
                            QStringLiteral(" konnte nicht gespeichert werden: Kein Speicherplatz mehr auf dem Gerät"));
    // The old bytes must still be there in full, and no half-written file may lie beside them.
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), alt);
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Markt.DAT")});
}

// The file operations work on bytes, the list functions on text: on any file both must
// give the same result.
void TestSortieren::dateiWieZeilenliste()
{
    // The length is given because the bytes include a NUL, at which a constructor without a length
    // would stop. The 26 bytes mix letters in both cases, umlauts, blanks and codes that
    // Windows-1252 leaves open.
    const QByteArray alphabet("aAbBzZ09 #[]\t\0=\x80\x81\x8a\x9c\xa0\xc4\xe4\xd6\xf6\xdf\xe9", 26);
    // Whole fragments are mixed in because single random bytes would rarely form a group line or a
    // settings key. CR LF is listed twice to be drawn more often.
    const QList<QByteArray> bausteine{
        "#[", "[", "]", "\r\n", "\r\n", "\n", "\r", "Kasse=", "Eingang=", "[Einstellungen]", "#pr EUR ", "\r\n\r\n"};
    // The fixed seed makes each run build the same files, so a failure can be repeated.
    QRandomGenerator zufall(815);
    for (int runde = 0; runde < 40; ++runde) {
        QByteArray inhalt;
        const int teile = int(zufall.bounded(1500));
        for (int i = 0; i < teile; ++i) {
            if (zufall.bounded(3) == 0)
                inhalt += bausteine[int(zufall.bounded(bausteine.size()))];
            else
                inhalt += alphabet[int(zufall.bounded(alphabet.size()))];
        }
        Testverzeichnis dir;
        dir.schreibe(QStringLiteral("s.dat"), inhalt);
        dir.schreibe(QStringLiteral("l.dat"), inhalt);
        QVERIFY(DatenbankSortieren(dir.datei(QStringLiteral("s.dat"))).ok);
        QVERIFY(LeerzeilenEntfernen(dir.datei(QStringLiteral("l.dat"))).ok);

        QString ursache;
        // The list functions start from the same bytes, decoded and split into lines, and their
        // result is encoded again for the comparison.
        const QStringList gelesen = zerlegeZeilen(decodeCp1252(inhalt));
        QCOMPARE(dir.lies(QStringLiteral("s.dat")), zeilenAlsBytes(sortierteDatenbank(gelesen), ursache).value());
        QCOMPARE(dir.lies(QStringLiteral("l.dat")), zeilenAlsBytes(ohneLeerzeilen(gelesen), ursache).value());
    }
}

// Random catalogues whose lines begin with what sorts before a group line (blanks, TAB,
// control bytes, "# ", "##"), sorted four times: every non-empty line stays, under its own
// group line, and the lines before the first group stay where they were.
void TestSortieren::wiederholtesSortierenVerliertNichts()
{
    const QStringList anfaenge{QString(),
                               QStringLiteral(" "),
                               QStringLiteral("\t"),
                               QStringLiteral("\x01"),
                               QStringLiteral("# "),
                               QStringLiteral("##"),
                               QStringLiteral("Ä")};
    QRandomGenerator zufall(4711);
    for (int runde = 0; runde < 30; ++runde) {
        QStringList zeilen;
        QHash<QString, QString> gruppeVon; // each non-empty line -> the group line above it
        QStringList vorGruppen;
        QString gruppe;
        const int anzahl = int(zufall.bounded(120));
        for (int i = 0; i < anzahl; ++i) {
            QString zeile;
            const int art = int(zufall.bounded(10));
            // Every fifth round creates no line of this kind, so its groups can come from the "##"
            // prefix alone: "##" followed by "[7]" contains "#[".
            if (art == 0 && runde % 5 != 0) {
                zeile = QStringLiteral("#[%1]  Gruppe %2").arg(zufall.bounded(20), 2, 10, QLatin1Char('0')).arg(i);
                gruppe = zeile;
            } else if (art == 1) {
                zeile = zufall.bounded(2) ? QString() : QStringLiteral(" ");
            } else {
                // The running number i makes each article unique. Equal lines would be merged by
                // the sort, and the count of lines found would no longer match.
                zeile = anfaenge[int(zufall.bounded(anfaenge.size()))] +
                        QStringLiteral("[%1]    Artikel %2  #pr EUR 1,00").arg(zufall.bounded(20)).arg(i);
            }
            zeilen.append(zeile);
            if (zeile.contains(QLatin1StringView("#["))) // "##[" makes a group line too
                gruppe = zeile;
            // Lines before the first group are kept in order, blank ones included, as the sort
            // must not touch them. Blank lines inside a group are left out of the map because
            // sorting merges them.
            if (gruppe.isEmpty())
                vorGruppen.append(zeile);
            else if (!zeile.trimmed().isEmpty() && zeile != gruppe)
                gruppeVon.insert(zeile, gruppe);
        }
        Testverzeichnis dir;
        dir.schreibe(QStringLiteral("z.dat"), cp1252Zeilen(zeilen.join(u'\n') + u'\n'));
        for (int mal = 1; mal <= 4; ++mal) {
            const UmschreibErgebnis r = DatenbankSortieren(dir.datei(QStringLiteral("z.dat")));
            QVERIFY2(r.ok, qPrintable(r.meldung));
            const QStringList danach = zerlegeZeilen(decodeCp1252(dir.lies(QStringLiteral("z.dat"))));
            // The lines before the first group must come back in the same places, so the search
            // for groups can start right behind them.
            QCOMPARE(danach.mid(0, vorGruppen.size()), vorGruppen);
            QHash<QString, QString> gefunden;
            QString aktuell;
            for (const QString &zeile : danach.mid(vorGruppen.size())) {
                if (zeile.contains(QLatin1StringView("#[")))
                    aktuell = zeile;
                else if (!zeile.trimmed().isEmpty())
                    gefunden.insert(zeile, aktuell);
            }
            // The expected map is never updated between the four runs, so a line that is lost or
            // slips into another group in any of them shows up here.
            QCOMPARE(gefunden, gruppeVon);
        }
    }
}

// A character that Windows-1252 cannot hold is refused before anything is written.
void TestSortieren::utf8MitFremdemZeichenBleibt()
{
    Testverzeichnis dir;
    // The bytes have no byte order mark, so they must be recognised as UTF-8 by their content for
    // the message to name the right character. Waffel before Becher makes sure that there is
    // something to write.
    const QByteArray alt = QStringLiteral("#[01]  Eis\r\n[01]    Waffel 🍦\r\n[01]    Becher ö\r\n").toUtf8();
    dir.schreibe(QStringLiteral("Markt.DAT"), alt);
    const QString pfad = dir.datei(QStringLiteral("Markt.DAT"));
    const UmschreibErgebnis r = DatenbankSortieren(pfad);
    QVERIFY(!r.ok);
    // The character takes two UTF-16 units in a QString. The message must join them into U+1F366
    // instead of reporting one half.
    QCOMPARE(r.meldung, QStringLiteral("Die Datei ") + pfad +
                            QStringLiteral(" konnte nicht gespeichert werden: Das Zeichen „🍦“ (U+1F366) kann in dieser "
                                           "Datei nicht gespeichert werden"));
    QCOMPARE(dir.lies(QStringLiteral("Markt.DAT")), alt);
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Markt.DAT")});
}

// Runs the tests without a GUI application. The moc file has to be included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSortieren)
#include "tst_sortieren.moc"
