/*
 * Checks the path from a catalogue article to the shopping window: einkaufsZeile makes a chosen
 * line, GesamtSumme counts equal lines, sorts them and totals the prices, and neuAusrichten shifts
 * the shown lines to fit a width. The quantity is not stored anywhere; it follows from how often a
 * line occurs in the list. GesamtSumme gives either a complete result or an error with the line
 * that caused it, and pruefeNeueZeile tells beforehand whether one more line would cause such an
 * error. A slower count written out in the test serves as a cross-check on random lists.
 */
#include "shoppinglist/kern_einkaufsliste.h"

#include "catalogue/kollation.h"
#include "catalogue/textformen.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Einkauf;

namespace {

// The expected lines depend on exact runs of blanks; giving the number keeps them countable.
QString b(int n)
{
    return QString(n, u' ');
}

// Chosen lines as a double click makes them from the catalogue's article lines.
QString gewaehlt(const QString &artikelZeile)
{
    // The order is fixed: artikelEintrag first turns the database line into the entry of the
    // article list, and einkaufsZeile then makes the chosen line from that entry.
    return einkaufsZeile(Katalog::artikelEintrag(artikelZeile));
}

const QString aepfel = QStringLiteral("[01\t]    Äpfel\tEUR         1,99");
const QString grueneAepfel = QStringLiteral("[01\t]    Grüne Äpfel\tEUR         2,49");
const QString milch = QStringLiteral("[05\t]    Milch\tEUR         0,89");
// One blank stands before the amount here, unlike the padded column of the other lines, so reading
// the price must not depend on a fixed position.
const QString pfand = QStringLiteral("[12\t]    Pfand\tEUR -0,25");

} // namespace

// The slots named like a function under test hide it inside the class, which is why some calls
// below write out Einkauf::.
class TestEinkaufSumme final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void einkaufsZeile_data();
    void einkaufsZeile();
    void gesamtSumme_data();
    void gesamtSumme();
    void reihenfolge();
    void fehlerhafterBetragAendertNichts_data();
    void fehlerhafterBetragAendertNichts();
    void pruefeNeueZeile();
    void gleichWieZeilenweiserVergleich();
    void neuAusrichten_data();
    void neuAusrichten();
};

void TestEinkaufSumme::einkaufsZeile_data()
{
    QTest::addColumn<QString>("artikelZeile"); // a database line; the test makes the list entry of it
    QTest::addColumn<QString>("erwartet");

    // Three changes happen on the way: a tab goes in before the closing bracket, the price marker
    // with its blanks becomes a tab, and the date is cut off.
    QTest::addRow("catalogue article") << "[05]    Butter  #pr EUR         1,19 #Datum:14.03.2006"
                                       << "[05\t]    Butter\tEUR         1,19";
    QTest::addRow("shelf position") << "[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006"
                                    << "[01 G2 re\t]    Bananen\tEUR         0,89";
    QTest::addRow("date in capitals") << "[05]    Butter  #pr EUR         1,19 #DATUM:14.03.2006"
                                      << "[05\t]    Butter\tEUR         1,19";
    // Converted to capitals, ß becomes SS and the text grows by one character. A date position
    // found in such a copy would be off by one in the real line.
    QTest::addRow("date in mixed case after ß") << "[05]    Weißbier  #pr EUR         0,79 #dAtUm:01.02.2026"
                                                << "[05\t]    Weißbier\tEUR         0,79";
    QTest::addRow("no date") << "[01]    Äpfel  #pr EUR         1,99" << aepfel;
    QTest::addRow("price without currency loses its minus") << "[01]    Rabatt  #pr -0,50"
                                                            << "[01\t]    Rabatt\t0,50";
    QTest::addRow("negative price after EUR keeps its sign") << "[12]    Pfand  #pr EUR -0,25" << pfand;
    QTest::addRow("no bracket, no tab before it") << "Brot  #pr EUR 2,49"
                                                  << "Brot\tEUR 2,49";
    // Control characters are trimmed at the edges of both the name and the price, so the result
    // equals the plain Milch line and counts together with it.
    QTest::addRow("control characters trimmed") << "[05]    Milch\x01  #pr \tEUR         0,89\r" << milch;
}

void TestEinkaufSumme::einkaufsZeile()
{
    QFETCH(QString, artikelZeile);
    QFETCH(QString, erwartet);
    QCOMPARE(gewaehlt(artikelZeile), erwartet);
}

void TestEinkaufSumme::gesamtSumme_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("fenster"); // the lines of the window, currency words removed
    QTest::addColumn<QString>("gesamt");

    QTest::addRow("empty list") << QStringList() << QStringList() << "0";
    // Three equal lines become one with quantity, unit price and 3 x 1,99 = 5,97. Single units
    // have no third column, as the next row shows.
    QTest::addRow("one article three times")
        << QStringList{aepfel, aepfel, aepfel}
        << QStringList{"[01\t]    3 x Äpfel\t" + b(10) + "1,99\t" + b(9) + "5,97"} << "5,97";
    QTest::addRow("single units") << QStringList{aepfel, milch}
                                  << QStringList{"[01\t]    1 x Äpfel\t" + b(9) + "1,99",
                                                 "[05\t]    1 x Milch\t" + b(9) + "0,89"}
                                  << "2,88";
    // 0,10 + 0,80 is 0,9 as a Dezimal text; the total fills it up to two decimals. A whole total
    // such as 4 in the next row is left without any.
    QTest::addRow("last decimal zero shows two decimals")
        << QStringList{"[01\t]    Zitrone\tEUR 0,10", "[02\t]    Salz\tEUR 0,80"}
        << QStringList{"[01\t]    1 x Zitrone\t 0,10", "[02\t]    1 x Salz\t 0,80"} << "0,90";
    QTest::addRow("whole total has no decimals")
        << QStringList{"[01\t]    Brot\tEUR 1,50", "[02\t]    Käse\tEUR 2,50"}
        << QStringList{"[01\t]    1 x Brot\t 1,50", "[02\t]    1 x Käse\t 2,50"} << "4";
    QTest::addRow("negative price twice")
        << QStringList{aepfel, pfand, pfand}
        << QStringList{"[01\t]    1 x Äpfel\t" + b(9) + "1,99", "[12\t]    2 x Pfand\t  -0,25\t" + b(8) + "-0,50"}
        << "1,49";
    // The line already carries its quantity, so no second "1 x" is put in front.
    QTest::addRow("line that already says 1 x")
        << QStringList{"[05\t]    1 x Milch\tEUR 0,89"} << QStringList{"[05\t]    1 x Milch\t 0,89"} << "0,89";
    // A one-digit quantity written into a list file by hand is shown as it is and counts once.
    QTest::addRow("line that already says 2 x")
        << QStringList{"[05\t]    2 x Milch\tEUR 0,89"} << QStringList{"[05\t]    2 x Milch 0,89"} << "0,89";
    // Two equal lines are counted even without a price. The amount shows as 0,00 and adds nothing
    // to the total.
    QTest::addRow("article without price") << QStringList{"[05\t]    Notiz", "[05\t]    Notiz"}
                                           << QStringList{"[05\t]    2 x Notiz\t  " + b(7) + "0,00"} << "0";
    // By character code the digit 1 comes before "[", which would put Brot first. The order
    // therefore has to come from the list's own sorting rules and not from a plain comparison of
    // codes.
    QTest::addRow("line without bracket goes last")
        << QStringList{"Brot\tEUR 2,49", milch}
        << QStringList{"[05\t]    1 x Milch\t" + b(9) + "0,89", "1 x Brot\t 2,49"} << "3,38";
}

void TestEinkaufSumme::gesamtSumme()
{
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, fenster);
    QFETCH(QString, gesamt);
    const SummenErgebnis e = GesamtSumme(chosen);
    QVERIFY(e.ok());
    QCOMPARE(e.fensterZeilen, fenster);
    QCOMPARE(e.gesamt, gesamt);
    // The work lines keep the order and the repeats of the input, since they are what gets saved;
    // counting and sorting affect the display alone.
    QCOMPARE(e.WorkLines, chosen);
    QCOMPARE(e.DisplayLines.size(), fenster.size());
}

void TestEinkaufSumme::reihenfolge()
{
    const auto zeile = [](const QString &klammer, const QString &name) {
        return "[" + klammer + "\t]    " + name + "\tEUR 1,00";
    };
    // The two Äpfel lines are not neighbours, so equal lines have to be found across the whole
    // list.
    QStringList chosen{zeile("12", "Brot"),  zeile("100", "Kerzen"), zeile("05", "Äpfel"), zeile("05", "Milch"),
                       zeile("05", "Äpfel"), zeile("11", "Tee"),     zeile("05", "Eier")};
    // Ten units give a quantity of two digits, which the text order places between 1 and 2.
    for (int i = 0; i < 10; ++i)
        chosen.append(zeile("05", "Zucker"));

    QStringList gezeigt;
    // Sections 0 and 1 are the bracket up to its tab and the quantity with the name. The price is
    // left out, as it does not matter here.
    for (const QString &z : GesamtSumme(chosen).fensterZeilen)
        gezeigt.append(z.section(u'\t', 0, 1));
    // Bracket text as text ("[100" between "[05" and "[11"), then the quantity text: 1 before
    // 10 before 2, so the single Milch comes before the two Äpfel.
    QCOMPARE(gezeigt,
             (QStringList{"[05\t]    1 x Eier", "[05\t]    1 x Milch", "[05\t]    10 x Zucker", "[05\t]    2 x Äpfel",
                          "[100\t]    1 x Kerzen", "[11\t]    1 x Tee", "[12\t]    1 x Brot"}));
}

void TestEinkaufSumme::fehlerhafterBetragAendertNichts_data()
{
    QTest::addColumn<QString>("falsch");
    QTest::addColumn<QString>("meldung");

    QTest::addRow("decimal point") << "[02\t]    Brot\tEUR 1.99"
                                   << "Bad BCD format";
    QTest::addRow("letters") << "[02\t]    Brot\tEUR abc"
                             << "Bad BCD format";
    // 1,99 would be a valid number by itself, yet the line is refused because the word EUR is
    // missing.
    QTest::addRow("price without currency word") << "[02\t]    Brot\t1,99"
                                                 << "Bad BCD format";
    QTest::addRow("too large") << "[02\t]    Gold\tEUR 1E64"
                               << "BCD larger than 10**64";
}

// A bad amount must not leave half a list behind: the result carries the message and the
// line that caused it, and nothing for the window to show.
void TestEinkaufSumme::fehlerhafterBetragAendertNichts()
{
    QFETCH(QString, falsch);
    QFETCH(QString, meldung);
    // The bad line stands between two good ones, so an amount has already been read when the error
    // occurs and must not show in the result.
    const SummenErgebnis e = GesamtSumme({aepfel, falsch, milch});
    QVERIFY(!e.ok());
    QCOMPARE(e.fehler->meldung, meldung);
    QCOMPARE(e.fehler->zeile, falsch);
    QCOMPARE(e.fehler->anzeigeText(), meldung + "\n" + falsch);
    QVERIFY(e.fensterZeilen.isEmpty());
    QVERIFY(e.DisplayLines.isEmpty());
    QVERIFY(e.WorkLines.isEmpty());
    QVERIFY(e.gesamt.isEmpty());
}

void TestEinkaufSumme::pruefeNeueZeile()
{
    const QStringList liste{aepfel, milch};
    QVERIFY(!Einkauf::pruefeNeueZeile(liste, grueneAepfel).has_value());
    // Choosing an article that is already in the list is allowed; it raises the quantity.
    QVERIFY(!Einkauf::pruefeNeueZeile(liste, aepfel).has_value());

    const auto fehler = Einkauf::pruefeNeueZeile(liste, "[02\t]    Brot\tEUR 1.99");
    QVERIFY(fehler.has_value());
    QCOMPARE(fehler->meldung, QStringLiteral("Bad BCD format"));
    QCOMPARE(fehler->zeile, QStringLiteral("[02\t]    Brot\tEUR 1.99"));

    // An amount that is fine once can overflow when the article is chosen again.
    const QString gross = QStringLiteral("[02\t]    Gold\tEUR 6E63");
    QVERIFY(!Einkauf::pruefeNeueZeile(liste, gross).has_value());
    QCOMPARE(Einkauf::pruefeNeueZeile(liste + QStringList{gross}, gross)->meldung,
             QStringLiteral("BCD larger than 10**64"));
}

// Counting every line against every other, adding display lines one by one to a sorted
// list that ignores duplicates, and summing in list order must give the very same
// window: the quick count may change the speed, never the result.
void TestEinkaufSumme::gleichWieZeilenweiserVergleich()
{
    const QStringList artikel{aepfel,
                              QStringLiteral("[01\t]    äpfel\tEUR         1,99"), // equal to Äpfel but for case
                              grueneAepfel,
                              milch,
                              QStringLiteral("[07\t]    Milch\tEUR         0,89"), // same rest, other position
                              pfand,
                              QStringLiteral("[05\t]    1 x Quark\tEUR 0,49"),
                              QStringLiteral("[05\t]    3 x Joghurt\tEUR 0,39"),
                              QStringLiteral("Brot ohne Position\tEUR 2,49"),
                              QStringLiteral("[10\t]  Kurz\tEUR 12,5"),
                              QStringLiteral("[10\t]    Teuer\tEUR 1234,56")};

    // A fixed seed repeats the same 40 lists in each run. The lists have 1 to 59 lines drawn from
    // 11 articles, so repeats are frequent.
    QRandomGenerator zufall(4711);
    for (int runde = 0; runde < 40; ++runde) {
        QStringList chosen;
        const int anzahl = int(zufall.bounded(1, 60));
        for (int i = 0; i < anzahl; ++i)
            chosen.append(artikel[zufall.bounded(int(artikel.size()))]);

        Katalog::SortierteTextliste display(true);
        QStringList rests;
        QStringList praefixe;
        for (const QString &l : chosen) {
            const qsizetype p = l.indexOf(u']');
            // Without a bracket the whole line is the rest and the prefix stays empty. With one,
            // the text starts after the bracket and one blank, and ohneRand trims what is left.
            QString rest = ohneRand(p >= 0 ? l.mid(p + 2) : l);
            // One character is removed per pass, the tab before EUR, so "Milch\tEUR" becomes
            // "MilchEUR". The loop ends because each pass takes away one tab.
            while (rest.contains(u"\tEUR"))
                rest.remove(rest.indexOf(u"\tEUR"), 1);
            rests.append(rest);
            // The prefix runs to four characters past the bracket. For "[10\t]  Kurz" with its two
            // blanks that includes "Ku", a case the fast count has to treat the same way.
            praefixe.append(p >= 0 ? l.left(p + 5) : QString());
        }
        for (int i = 0; i < chosen.size(); ++i) {
            int n = 0;
            // Lines are equal when both rest and prefix match, so Milch at 05 and Milch at 07 stay
            // apart. A line also matches itself, which keeps n at 1 or more.
            for (int j = 0; j < chosen.size(); ++j)
                n += rests[j] == rests[i] && praefixe[j] == praefixe[i] ? 1 : 0;
            // The display line of a line whose rest occurs n times at its position, taken
            // from a list that holds exactly n copies of it.
            display.hinzufuegen(GesamtSumme(QStringList(n, chosen[i])).DisplayLines.value(0));
        }

        const SummenErgebnis e = GesamtSumme(chosen);
        // The optional is tested before it is read because the message may be built even when the
        // check passes.
        QVERIFY2(e.ok(), qPrintable(e.fehler ? e.fehler->anzeigeText() : QString()));
        QCOMPARE(e.DisplayLines, display.eintraege());
    }
}

void TestEinkaufSumme::neuAusrichten_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("erwartet");

    // Tabs and blanks go in after the third character behind the tab. The ten blanks are thus
    // split into 3 and 7, and the price moves under the totals of the lines with several units.
    QTest::addRow("single unit moves to the total column") << "[01\t]    1 x Äpfel\t" + b(10) + "1,99"
                                                           << "[01\t]    1 x Äpfel\t   \t\t   " + b(7) + "1,99";
    QTest::addRow("single unit with one tab only") << "1 x Brot\t 2,49"
                                                   << "1 x Brot\t 2,\t\t   49";
    QTest::addRow("several units stay") << "[01\t]    3 x Äpfel\t " + b(10) + "1,99\t  " + b(7) + "5,97"
                                        << "[01\t]    3 x Äpfel\t " + b(10) + "1,99\t  " + b(7) + "5,97";
    // "11 x" contains "1 x" as well, so the quantity has to be recognised as a whole and not by
    // searching for that text.
    QTest::addRow("eleven units are not one") << "[01\t]    11 x Äpfel\t " + b(10) + "1,99\t  " + b(6) + "21,89"
                                              << "[01\t]    11 x Äpfel\t " + b(10) + "1,99\t  " + b(6) + "21,89";
    // Here "1 x" belongs to the name. The line has a quantity of 2 and already carries its total,
    // so it must stay as it is.
    QTest::addRow("1 x inside the name of a longer line") << "[01\t]    2 x Cola 1 x 6\t 4,99\t  " + b(6) + "9,98"
                                                          << "[01\t]    2 x Cola 1 x 6\t 4,99\t  " + b(6) + "9,98";
    QTest::addRow("no tab") << "[01]    1 x Notiz"
                            << "[01]    1 x Notiz";
    // 31 dashes are 155 pixels wide at 5 pixels each; the rule grows to 48 dashes, which is 240
    // pixels.
    QTest::addRow("rule widened to the right edge") << QString(31, u'-') << QString(48, u'-');
}

void TestEinkaufSumme::neuAusrichten()
{
    QFETCH(QString, zeile);
    QFETCH(QString, erwartet);
    // 5 pixels a character, right edge at 300: a rule grows until it is 240 pixels wide.
    const Textbreite breite = [](const QString &t) { return int(t.size()) * 5; };
    QCOMPARE(zeileNeuAusrichten(zeile, 300, breite), erwartet);
    // The list version has to treat its lines independently: the same line twice gives the same
    // result twice.
    QCOMPARE(Einkauf::neuAusrichten({zeile, zeile}, 300, breite), (QStringList{erwartet, erwartet}));
}

QTEST_GUILESS_MAIN(TestEinkaufSumme)
#include "tst_einkauf_summe.moc"
