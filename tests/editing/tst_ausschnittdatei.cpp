/*
 * Checks how a cut article is kept in a small text file beside the settings file, and how several
 * running programs share that storage. The first tests save, load and remove one file directly and
 * feed the loader damaged content. The last one works through AusschnittPlatz, which gives each
 * running program a numbered file of its own and hands over an article whose owner has ended.
 * Tests that touch the disk do so in their own Testverzeichnis.
 */
#include "editing/ausschnittdatei.h"
#include "support/testverzeichnis.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace Bearbeitung;

class TestAusschnittdatei final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ortNebenDenEinstellungen();
    void hinUndZurueck_data();
    void hinUndZurueck();
    void kaputteDateiGibtNichts_data();
    void kaputteDateiGibtNichts();
    void entfernen();
    void verwaisteSchreibdateiVerschwindet();
    void zweiProgrammeZugleich();
};

void TestAusschnittdatei::ortNebenDenEinstellungen()
{
    // The ending .ini gives way to -Ausschnitt.txt and the folder stays the same.
    QCOMPARE(ausschnittPfad(QStringLiteral("/home/anna/.config/Tannwerk/Marktbogen.ini")),
             QStringLiteral("/home/anna/.config/Tannwerk/Marktbogen-Ausschnitt.txt"));
}

void TestAusschnittdatei::hinUndZurueck_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("datenbank");
    QTest::addColumn<QString>("gruppe");

    QTest::addRow("umlauts and a price") << QStringLiteral("[05]    Äpfel  #pr EUR         2,49 #Datum:03.04.2025")
                                         << QStringLiteral("/home/anna/Märkte/Edeka.DAT")
                                         << QStringLiteral("#[05]  Obstsalat");
    QTest::addRow("tabs and a backslash") << QStringLiteral("[01]\tSaft\\Sirup\t#pr EUR 1,00")
                                          << QStringLiteral("/tmp/a\\b.DAT") << QStringLiteral("#[01]\tGetränke");
    QTest::addRow("line of 255 characters")
        << QStringLiteral("[07]    ") + QString(247, u'ß') << QStringLiteral("/d.DAT") << QStringLiteral("#[07]  X");
    // The file holds one field per line, so a raw line break in the path would end the field
    // early. The empty group must survive the round trip too.
    QTest::addRow("line breaks in the path")
        << QStringLiteral("[02]    Brot") << QStringLiteral("/tmp/a\nb\r.DAT") << QString();
    // Here the backslash and the n are two ordinary characters. Unless the backslash itself is
    // escaped on saving, loading would turn them into a line break, and the one at the end would
    // be an escape with nothing after it.
    QTest::addRow("escape-like text") << QStringLiteral("[03]    \\n ist kein Umbruch\\") << QStringLiteral("/x.DAT")
                                      << QStringLiteral("Ende");
    QTest::addRow("bytes Windows-1252 does not define")
        << QStringLiteral("[04]    A\u0081B\u008DC\u009D") << QStringLiteral("/x.DAT") << QStringLiteral("#[04]  €");
}

void TestAusschnittdatei::hinUndZurueck()
{
    QFETCH(QString, zeile);
    QFETCH(QString, datenbank);
    QFETCH(QString, gruppe);
    Testverzeichnis dir;
    const QString datei = ausschnittPfad(dir.einstellungsdatei());
    const Ausschnitt a{zeile, datenbank, gruppe};
    const Katalog::SchreibErgebnis r = ausschnittSpeichern(datei, a);
    // A failed QVERIFY2 leaves the test at once, so the load below runs only after a successful
    // save.
    QVERIFY2(r.ok, qPrintable(r.ursache));
    const std::optional<Ausschnitt> gelesen = ausschnittLaden(datei);
    QVERIFY(gelesen);
    QCOMPARE(gelesen->zeile, zeile);
    QCOMPARE(gelesen->datenbankPfad, datenbank);
    QCOMPARE(gelesen->gruppe, gruppe);
    // Saving must leave one file behind, with no temporary file next to it.
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("einstellungen-Ausschnitt.txt")});
}

void TestAusschnittdatei::kaputteDateiGibtNichts_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    // The rows below are mostly this text with one thing changed. It has to stay a file that
    // ausschnittLaden accepts, or those rows would be refused for some other reason than the one
    // they name.
    const QByteArray gut = "Marktbogen-Ausschnitt 1\nZeile=[01]    Brot\nDatenbank=/a.DAT\nGruppe=#[01]  Brot\nEnde\n";
    QTest::addRow("empty") << QByteArray();
    // All three fields are still complete here; only the missing end mark shows that the file was
    // cut.
    QTest::addRow("cut before the end mark") << gut.left(gut.indexOf("Ende"));
    // The first line takes 24 bytes with its line break and "Zeile=" another 6, so the text stops
    // just before the first value.
    QTest::addRow("cut in the middle") << gut.left(30);
    QTest::addRow("another program's file") << QByteArray("[General]\nFontName=Arial\n");
    QTest::addRow("unknown version") << QByteArray(gut).replace("Ausschnitt 1", "Ausschnitt 2");
    QTest::addRow("fields swapped") << QByteArray(
        "Marktbogen-Ausschnitt 1\nGruppe=#[01]  Brot\nDatenbank=/a.DAT\nZeile=[01]    Brot\nEnde\n");
    // Only the article line becomes empty: the group has two spaces after the bracket, not four,
    // and does not match. An empty group is allowed, an empty article line is not.
    QTest::addRow("no line") << QByteArray(gut).replace("[01]    Brot", "");
    // The single byte F6 is ö in Windows-1252 but not valid UTF-8. It lands in both the article
    // and the group.
    QTest::addRow("not UTF-8") << QByteArray(gut).replace("Brot", "Br\xF6t");
    QTest::addRow("broken escape") << QByteArray(gut).replace("Brot", "Br\\ot");
    QTest::addRow("escape at the end") << QByteArray(gut).replace("/a.DAT", "/a.DAT\\");
    QTest::addRow("Windows line ends") << QByteArray(gut).replace("\n", "\r\n");
    // The end mark must also be the last thing in the file: a complete article followed by more
    // text is refused.
    QTest::addRow("extra line") << gut + "Zeile=[02]    Milch\n";
    QTest::addRow("huge") << gut + QByteArray(1 << 20, 'x');
}

// A file that is not one this program wrote whole offers no article, and is left as it is.
void TestAusschnittdatei::kaputteDateiGibtNichts()
{
    QFETCH(QByteArray, inhalt);
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Marktbogen-Ausschnitt.txt"), inhalt);
    QVERIFY(!ausschnittLaden(dir.datei(QStringLiteral("Marktbogen-Ausschnitt.txt"))));
    // Loading must not delete or rewrite a file it refuses.
    QCOMPARE(dir.lies(QStringLiteral("Marktbogen-Ausschnitt.txt")), inhalt);
}

void TestAusschnittdatei::entfernen()
{
    Testverzeichnis dir;
    const QString datei = dir.datei(QStringLiteral("Marktbogen-Ausschnitt.txt"));
    QVERIFY(!ausschnittLaden(datei));
    QVERIFY(ausschnittSpeichern(datei, {QStringLiteral("[01]    Brot"), QStringLiteral("/a.DAT"), QString()}).ok);
    QVERIFY(ausschnittLaden(datei));
    QVERIFY(ausschnittEntfernen(datei));
    QVERIFY(!ausschnittLaden(datei));
    QCOMPARE(dir.dateien(), QStringList());
    QVERIFY(ausschnittEntfernen(datei)); // nothing there: nothing left either
}

// A write killed before its rename leaves a hidden temporary file; reading the waiting article
// at the next start clears it.
void TestAusschnittdatei::verwaisteSchreibdateiVerschwindet()
{
    Testverzeichnis dir;
    const QString datei = dir.datei(QStringLiteral("Marktbogen-Ausschnitt.txt"));
    QVERIFY(ausschnittSpeichern(datei, {QStringLiteral("[01]    Brot"), QStringLiteral("/a.DAT"), QString()}).ok);
    // The name is a dot, the target's name, another dot and a random-looking ending. The content
    // breaks off inside the first field name, while the finished file beside it stays loadable.
    dir.schreibe(QStringLiteral(".Marktbogen-Ausschnitt.txt.k3Xq9Z"), "Marktbogen-Ausschnitt 1\nZei");
    const std::optional<Ausschnitt> a = ausschnittLaden(datei);
    QVERIFY(a);
    QCOMPARE(a->zeile, QStringLiteral("[01]    Brot"));
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Marktbogen-Ausschnitt.txt")});
}

// Two programs on one settings file each keep their own cut article; a third one takes over
// an article only once the program that cut it has ended (its lock gone, as at a kill).
void TestAusschnittdatei::zweiProgrammeZugleich()
{
    Testverzeichnis dir;
    const QString einstellungen = dir.einstellungsdatei();
    const Ausschnitt x{QStringLiteral("[01]    Brot"), QStringLiteral("/a.DAT"), QStringLiteral("#[01]  Backwaren")};
    const Ausschnitt y{QStringLiteral("[05]    Äpfel"), QStringLiteral("/b.DAT"), QStringLiteral("#[05]  Obst")};
    // Held by pointer so that the test can end each of these two programs at a chosen moment with
    // reset().
    auto a = std::make_unique<AusschnittPlatz>(einstellungen);
    auto b = std::make_unique<AusschnittPlatz>(einstellungen);
    QCOMPARE(a->datei(), ausschnittPfad(einstellungen));
    QCOMPARE(b->datei(), ausschnittPfad(einstellungen, 2));
    QVERIFY(ausschnittSpeichern(a->datei(), x).ok);
    QVERIFY(ausschnittSpeichern(b->datei(), y).ok);

    AusschnittPlatz c(einstellungen);
    // Places 1 and 2 are both held, so C gets the third. Both files contain an article by now, yet
    // C is offered neither while their owners run.
    QCOMPARE(c.datei(), ausschnittPfad(einstellungen, 3));
    QVERIFY(!c.wartender());

    // A pastes and ends; D starts in its place while B still runs and keeps its article.
    QVERIFY(ausschnittEntfernen(a->datei()));
    a.reset();
    AusschnittPlatz d(einstellungen);
    QCOMPARE(d.datei(), ausschnittPfad(einstellungen));
    QVERIFY(!d.wartender());
    QCOMPARE(ausschnittLaden(b->datei()), y);

    // B ends without pasting: its article moves to D.
    b.reset();
    // D got nothing from the same call while B was running, so waiting articles are looked for at
    // each call and not just when the place is taken. The call also moves the file from place 2 to
    // D's own place, as the next two checks show.
    QCOMPARE(d.wartender(), y);
    QVERIFY(!QFile::exists(ausschnittPfad(einstellungen, 2)));
    QCOMPARE(ausschnittLaden(d.datei()), y);
    // C asks after D, when file 2 is gone and the article belongs to a running program again, so
    // one article is never handed to both.
    QVERIFY(!c.wartender());
}

QTEST_GUILESS_MAIN(TestAusschnittdatei)
#include "tst_ausschnittdatei.moc"
