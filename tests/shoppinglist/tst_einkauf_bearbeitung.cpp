/*
 * Checks deleting from the shopping list, the question asked before it, and the lines of the
 * printout. Chosen lines are summed into window lines with a quantity, and the index of a window
 * line is what gets deleted, so one deletion may remove several chosen lines. The printout tests
 * pass a filled DruckEingaben to druckText and compare the lines it returns. The last test takes
 * entrance and checkout from shop files written to a test directory and follows them into the
 * printed line.
 */
#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include "support/testverzeichnis.h"

#include <QTest>

using namespace Einkauf;

namespace {

// Spells out padding as a number, since runs of blanks in the expected texts are hard to count by
// eye.
QString b(int n)
{
    return QString(n, u' ');
}

// These four lines differ just enough to be confused: one name is the tail of another, and the two
// milk lines differ only in their position, 05 and 07.
const QString aepfel = QStringLiteral("[01\t]    Äpfel\tEUR         1,99");
const QString grueneAepfel = QStringLiteral("[01\t]    Grüne Äpfel\tEUR         1,99");
const QString milch = QStringLiteral("[05\t]    Milch\tEUR         0,89");
const QString milchHinten = QStringLiteral("[07\t]    Milch\tEUR         0,89");

// The window's lines as the user sees them: total, then re-layout.
QStringList fenster(const QStringList &chosen)
{
    // A fixed width of 6 per character replaces a real font, so the layout does not depend on the
    // machine.
    return neuAusrichten(GesamtSumme(chosen).fensterZeilen, 600, [](const QString &t) { return int(t.size()) * 6; });
}

// Returns the first line containing the text, or an empty string if there is none. Search texts
// therefore need the quantity: "Äpfel" alone would also hit "Grüne Äpfel", but "1 x Äpfel" does
// not.
QString zeileMit(const QStringList &zeilen, const QString &teil)
{
    for (const QString &z : zeilen) {
        if (z.contains(teil))
            return z;
    }
    return {};
}

// Width of one character in the printout test; a rule of 40 dashes thus measures 80.
const int zweiPixel = 2;

} // namespace

class TestEinkaufBearbeitung final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loeschen_data();
    void loeschen();
    void keineSolcheZeile_data();
    void keineSolcheZeile();
    void loeschFrage();
    void druckText_data();
    void druckText();
    void eingangUndKasseAusDerDatenbank();
};

void TestEinkaufBearbeitung::loeschen_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("markiert"); // a text that picks the window line the user clicked
    QTest::addColumn<QStringList>("danach");

    // The three equal lines show up as one window line, and deleting it takes out all three,
    // including the one chosen before the milk.
    QTest::addRow("quantity 3 removes three chosen lines")
        << QStringList{aepfel, milch, aepfel, aepfel} << "3 x Äpfel" << QStringList{milch};
    QTest::addRow("single line") << QStringList{aepfel, milch} << "1 x Milch" << QStringList{aepfel};
    // "Äpfel" is the end of "Grüne Äpfel", which was chosen later: it must stay.
    QTest::addRow("Äpfel is not Grüne Äpfel")
        << QStringList{aepfel, grueneAepfel} << "1 x Äpfel" << QStringList{grueneAepfel};
    QTest::addRow("Grüne Äpfel is not Äpfel")
        << QStringList{grueneAepfel, aepfel} << "1 x Grüne" << QStringList{aepfel};
    // Two lines at position 05 are merged and removed; the milk at 07 has the same name and price
    // but is a line of its own.
    QTest::addRow("same name at another position stays")
        << QStringList{milch, milchHinten, milch} << "[05\t]    2 x Milch" << QStringList{milchHinten};
    // Here the quantity is part of the chosen line itself and does not come from counting equal
    // lines.
    QTest::addRow("line that already carries its quantity")
        << QStringList{"[05\t]    2 x Quark\tEUR 0,49", aepfel} << "2 x Quark" << QStringList{aepfel};
}

void TestEinkaufBearbeitung::loeschen()
{
    QFETCH(QStringList, chosen);
    QFETCH(QString, markiert);
    QFETCH(QStringList, danach);
    Einkaufsliste liste;
    // A result without a value means that the line was accepted.
    for (const QString &z : chosen)
        QVERIFY(!liste.hinzufuegen(z).has_value());
    const QStringList vorher = fenster(liste.gewaehlteZeilen());
    const QString zeile = zeileMit(vorher, markiert);
    // Stops a row whose search text matches nothing, as the index below would then be meaningless.
    QVERIFY2(!zeile.isEmpty(), qPrintable(markiert));

    // The index comes from the laid-out window but is applied to the list, so the layout must keep
    // the order of the lines.
    QVERIFY(liste.loeschen(vorher.indexOf(zeile)));
    QCOMPARE(liste.gewaehlteZeilen(), danach);
    // The recomputed window no longer shows the article.
    QVERIFY(zeileMit(fenster(liste.gewaehlteZeilen()), markiert).isEmpty());
    // The list must hold window lines computed afresh from what is left, not the ones from before
    // the deletion.
    QCOMPARE(liste.fensterZeilen(), GesamtSumme(danach).fensterZeilen);
}

void TestEinkaufBearbeitung::keineSolcheZeile_data()
{
    QTest::addColumn<int>("index");
    QTest::addRow("before the first line") << -1;
    // Two equal lines are chosen but merge into one window line. Index 1 would fit the chosen
    // lines, yet it lies past the end of the window.
    QTest::addRow("after the last line") << 1;
}

void TestEinkaufBearbeitung::keineSolcheZeile()
{
    QFETCH(int, index);
    Einkaufsliste liste;
    QVERIFY(!liste.hinzufuegen(aepfel).has_value());
    QVERIFY(!liste.hinzufuegen(aepfel).has_value());
    QVERIFY(!liste.loeschen(index));
    QCOMPARE(liste.gewaehlteZeilen(), (QStringList{aepfel, aepfel}));
}

void TestEinkaufBearbeitung::loeschFrage()
{
    // The tab inside the bracket is dropped for the question, while the later tabs stay. The
    // Einkauf:: prefix is needed because the test slot of the same name hides the function.
    QCOMPARE(Einkauf::loeschFrage(u"[01\t]    1 x Äpfel\t   \t\t      1,99"),
             QStringLiteral("Diese Zeile löschen? \n[01]    1 x Äpfel\t   \t\t      1,99"));
    // A line of nothing but white space yields no question at all.
    QCOMPARE(Einkauf::loeschFrage(u" \t \r"), QString());
}

void TestEinkaufBearbeitung::druckText_data()
{
    QTest::addColumn<bool>("positionWeglassen");
    QTest::addColumn<QStringList>("erwartet");

    const QStringList liste{"[01 G2\t]    1 x Äpfel\t   \t\t" + b(6) + "1,99",
                            "[05\t]    2 x Milch\t 0,89\t" + b(9) + "1,78", "Eingang ist links [01]",
                            "Notiz ohne Klammer"};
    const QString linie(40, u'-'); // 31 dashes grow until 80 pixels at 2 pixels each
    const QString summe = "\t\t\t\t\tGesamt EUR:\t   " + b(6) + "3,77";
    const QString schluss = QStringLiteral("Erstellt mit Marktbogen");

    QTest::addRow("with positions") << false
                                    << (QStringList{"Edeka", "", "[1] = Eingang  -  [20] = Kasse ", linie} + liste +
                                        QStringList{linie, summe, " ", " ", schluss});
    // Leaving out positions empties the bracket at the start of a line but keeps its tab. The
    // bracket in "links [01]" is in the middle of the text and stays. The entrance line and the
    // blank line above it disappear too.
    QTest::addRow("without positions") << true
                                       << QStringList{"Edeka",
                                                      linie,
                                                      "[\t]    1 x Äpfel\t   \t\t" + b(6) + "1,99",
                                                      "[\t]    2 x Milch\t 0,89\t" + b(9) + "1,78",
                                                      "Eingang ist links [01]",
                                                      "Notiz ohne Klammer",
                                                      linie,
                                                      summe,
                                                      " ",
                                                      " ",
                                                      schluss};
}

void TestEinkaufBearbeitung::druckText()
{
    QFETCH(bool, positionWeglassen);
    QFETCH(QStringList, erwartet);
    DruckEingaben e;
    // Must stay the same as the list in druckText_data, which builds the expected lines from its
    // own copy.
    e.listenZeilen = {"[01 G2\t]    1 x Äpfel\t   \t\t" + b(6) + "1,99", "[05\t]    2 x Milch\t 0,89\t" + b(9) + "1,78",
                      "Eingang ist links [01]", "Notiz ohne Klammer"};
    e.PositionWeglassen = positionWeglassen;
    e.datenbankName = QStringLiteral("Edeka");
    e.eingang = QStringLiteral("1");
    e.kasse = QStringLiteral("20");
    e.gesamt = QStringLiteral("3,77");
    e.breite = [](const QString &t) { return int(t.size()) * zweiPixel; };
    QCOMPARE(Einkauf::druckText(e), erwartet);

    // A font that measures nothing must not keep the rule growing forever.
    e.breite = [](const QString &) { return 0; };
    // The first rule is at index 1 without positions and at index 3 with them. Its growth ends at
    // 255 dashes.
    QCOMPARE(Einkauf::druckText(e).at(positionWeglassen ? 1 : 3), QString(255, u'-'));
}

void TestEinkaufBearbeitung::eingangUndKasseAusDerDatenbank()
{
    Testverzeichnis dir;
    // The four files cover both values set, no settings section, an entrance that is not a number,
    // and a missing checkout.
    dir.schreibe("Edeka.DAT", cp1252Zeilen("[Einstellungen]\n \nEingang=1\nKasse=20\n \n#[01]  Obst\n"
                                           "[01]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006\n"));
    dir.schreibe("Leer.DAT", cp1252Zeilen("#[01]  Obst\n"));
    dir.schreibe("Text.DAT", cp1252Zeilen("[Einstellungen]\nEingang=vorne\nKasse=20\n#[01]  Obst\n"));
    dir.schreibe("Halb.DAT", cp1252Zeilen("[Einstellungen]\nEingang=3\n#[01]  Obst\n"));

    DruckEingaben e;
    const EingangKasse werte = LadenIndex::lesen(dir.datei("Edeka.DAT"))->eingangKasse;
    e.eingang = werte.eingang;
    e.kasse = werte.kasse;
    // Index 2 is the entrance line only while positions are printed, which relies on the default
    // of PositionWeglassen.
    QCOMPARE(Einkauf::druckText(e).at(2), QStringLiteral("[1] = Eingang  -  [20] = Kasse "));

    const EingangKasse leer = LadenIndex::lesen(dir.datei("Leer.DAT"))->eingangKasse;
    e.eingang = leer.eingang;
    e.kasse = leer.kasse;
    QCOMPARE(Einkauf::druckText(e).at(2), QStringLiteral("[] = Eingang  -  [] = Kasse "));
    // This file was never written; reading it must still return something that can be
    // dereferenced, with empty values.
    QCOMPARE(LadenIndex::lesen(dir.datei("Fehlt.DAT"))->eingangKasse.eingang, QString());
    // What the group commands refuse as a place on the way is not printed as one either.
    for (const char *datei : {"Text.DAT", "Halb.DAT"}) {
        // The two values count only as a pair: the valid Kasse=20 in one file and Eingang=3 in the
        // other are dropped along with their bad or missing partner.
        const EingangKasse w = LadenIndex::lesen(dir.datei(QString::fromLatin1(datei)))->eingangKasse;
        QCOMPARE(w.eingang, QString());
        QCOMPARE(w.kasse, QString());
    }
}

QTEST_GUILESS_MAIN(TestEinkaufBearbeitung)
#include "tst_einkauf_bearbeitung.moc"
