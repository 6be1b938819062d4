/*
 * Exercises the settings store through its string names: first-start defaults, escaping, switch
 * parsing and creation of a missing folder. Each test that touches a file works in its own
 * Testverzeichnis, so no state passes from one test to the next. Where a test has to prove that a
 * value reached the file, it opens a second store on the same path. A write reports success by
 * returning an empty string.
 */
#include "platform/einstellungen.h"
#include "support/testverzeichnis.h"

#include <QTest>

// QTest runs the private slots in declaration order; a slot ending in _data is no test but fills
// the rows for the slot of the same name.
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
};

void TestEinstellungen::ersterStartSchreibtAlleStandardwerte()
{
    Testverzeichnis dir;
    // A stale value from an earlier installation is overwritten on the first run.
    dir.schreibe(QStringLiteral("e.ini"), "[General]\nFontName=Comic\n");
    Einstellungsspeicher speicher(dir.datei(QStringLiteral("e.ini")));

    QVERIFY(speicher.standardwerteBeiErstemStart());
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
    };
    // A failing QCOMPARE leaves the test function, so only the first wrong name is reported.
    for (const auto &[name, wert] : erwartet)
        QCOMPARE(speicher.LeseRegKey(name), wert);

    // The second start is no first run any more.
    QVERIFY(!speicher.standardwerteBeiErstemStart());
}

// Datendatei alone decides what counts as a first start: here it is set and nothing else is filled
// in, while the test above has a file with only FontName and still gets the defaults.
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
    // Covers what a line-based "name=value" file could lose: blanks at both ends, "=", a
    // backslash, a line break, ";" and "," and a letter outside ASCII.
    const QString wert = QStringLiteral(" Bäckerei = Nord\\West\nzweite Zeile; a,b ");
    {
        // The block ends the writing store's life before the second one opens, so the values
        // compared below come from the file.
        Einstellungsspeicher speicher(pfad);
        QVERIFY(speicher.SchreibeRegKey(QStringLiteral("Datendatei"), wert).isEmpty());
        QVERIFY(speicher.SchreibeRegKey(QStringLiteral("FontStyle"), QStringLiteral("fsBold + fsItalic")).isEmpty());
    }
    Einstellungsspeicher wiedergelesen(pfad);
    QCOMPARE(wiedergelesen.LeseRegKey(QStringLiteral("Datendatei")), wert);
    QCOMPARE(wiedergelesen.LeseRegKey(QStringLiteral("FontStyle")), QStringLiteral("fsBold + fsItalic"));
    // An unknown name reads as an empty string. QCOMPARE treats null and empty QStrings as equal,
    // so this does not tell the two apart.
    QCOMPARE(wiedergelesen.LeseRegKey(QStringLiteral("Fehlt")), QString());
}

// In the rows with text, "anfang" is the opposite of "ergebnis", so a parser that left the switch
// alone would fail. The empty rows start from both states and must keep each.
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
    // The switch is passed by reference and serves as the default: text containing a "1" turns it
    // on, other text turns it off, and empty text leaves it as it was.
    Einstellungsspeicher::schalterLesen(wert, schalter);
    QCOMPARE(schalter, ergebnis);
}

// The store is given a path whose folder does not exist yet; the first write has to create it.
void TestEinstellungen::fehlenderOrdnerWirdAngelegt()
{
    Testverzeichnis dir;
    Einstellungsspeicher speicher(dir.datei(QStringLiteral("Tannwerk/Marktbogen.ini")));
    QCOMPARE(speicher.SchreibeRegKey(QStringLiteral("Papierformat"), QStringLiteral("DINA4")), QString());
    QCOMPARE(speicher.LeseRegKey(QStringLiteral("Papierformat")), QStringLiteral("DINA4"));
}

QTEST_GUILESS_MAIN(TestEinstellungen)
#include "test_einstellungen.moc"
