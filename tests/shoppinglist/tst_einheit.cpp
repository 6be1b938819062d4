/*
 * Checks how a pack size is read out of an article name and what is built on it: the unit price
 * text, the comparison of two unit prices, and a key for the name with its size taken out. The
 * tests are table driven: Qt Test runs the slot ending in _data first and then calls the test of
 * the same name once per row, where QFETCH picks up the columns by name. Amounts are held as whole
 * billionths of kg, l or Stück, so the expected values are exact integers and not rounded
 * fractions.
 */
#include "shoppinglist/kern_einheit.h"

#include <QTest>

using namespace Einkauf;

class TestEinheit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packung_data();
    void packung();
    void grundpreis_data();
    void grundpreis();
    void vergleich_data();
    void vergleich();
    void ohnePackung_data();
    void ohnePackung();
};

void TestEinheit::packung_data()
{
    // Values are streamed in the order in which the columns are added, and their types must match
    // the column types. That is why the numbers below are wrapped in qint64.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("einheit"); // empty: no size
    // Billionths of the base unit: 250 g is 0,25 kg and so 250'000'000. Ten pieces already give
    // 10'000'000'000, which does not fit into 32 bits.
    QTest::addColumn<qint64>("milliardstel");
    // The size exactly as it stands in the name, with its blanks, capitals and abbreviation point,
    // while the unit column holds the normalised unit.
    QTest::addColumn<QString>("form");

    QTest::addRow("grams") << "Butter 250 g"
                           << "kg" << qint64(250'000'000) << "250 g";
    QTest::addRow("litres with comma, text after") << "Wein 0,75 l – trocken"
                                                   << "l" << qint64(750'000'000) << "0,75 l";
    QTest::addRow("pieces") << "Eier 10 Stück"
                            << "Stück" << qint64(10'000'000'000) << "10 Stück";
    QTest::addRow("Stk. with its point") << "Eier 6 Stk."
                                         << "Stück" << qint64(6'000'000'000) << "6 Stk.";
    QTest::addRow("St. with its point") << "Brötchen 4 St. frisch"
                                        << "Stück" << qint64(4'000'000'000) << "4 St.";
    QTest::addRow("no unit after the number") << "Cola 1,99 Dose"
                                              << "" << qint64(0) << "";
    QTest::addRow("6er Pack") << "6er Pack"
                              << "" << qint64(0) << "";
    QTest::addRow("ml without blank") << "Milch 500ml"
                                      << "l" << qint64(500'000'000) << "500ml";
    // 75 cl is 0,75 l, the same amount as in the wine row but reached from another unit.
    QTest::addRow("cl") << "Espresso 75 cl"
                        << "l" << qint64(750'000'000) << "75 cl";
    QTest::addRow("1,5 l") << "Saft 1,5 l"
                           << "l" << qint64(1'500'000'000) << "1,5 l";
    QTest::addRow("kg before a word") << "Kartoffeln 2 kg Netz"
                                      << "kg" << qint64(2'000'000'000) << "2 kg";
    QTest::addRow("umlaut name") << "Äpfel 1 kg"
                                 << "kg" << qint64(1'000'000'000) << "1 kg";
    // 405 is followed by another number and not by a unit, so it must not hide the real size
    // behind it.
    QTest::addRow("number without unit before the size") << "Mehl Type 405 1 kg"
                                                         << "kg" << qint64(1'000'000'000) << "1 kg";
    QTest::addRow("unit in capitals") << "Bier 0,33 L"
                                      << "l" << qint64(330'000'000) << "0,33 L";
    // The amount is the whole multipack, 6 times 0,5 l = 3 l, and the text covers the factor as
    // well.
    QTest::addRow("multipack with blanks") << "Wasser 6 x 0,5 l"
                                           << "l" << qint64(3'000'000'000) << "6 x 0,5 l";
    QTest::addRow("multipack without blanks") << "Wasser 6x0,5l"
                                              << "l" << qint64(3'000'000'000) << "6x0,5l";
    QTest::addRow("multipack with ×") << "Joghurt 4 × 125 g"
                                      << "kg" << qint64(500'000'000) << "4 × 125 g";
    // The last size wins and is not added to the first: 6 times 0,2 l gives 1,2 l, and the leading
    // 1 l is ignored.
    QTest::addRow("two sizes: the last") << "Saft 1 l (6 x 0,2 l)"
                                         << "l" << qint64(1'200'000'000) << "6 x 0,2 l";
    QTest::addRow("two plain sizes: the last") << "Käse 200 g statt 150 g"
                                               << "kg" << qint64(150'000'000) << "150 g";
    // The digits follow a letter directly, so 12g is part of a word and not a weight.
    QTest::addRow("number inside a word") << "Vitamin B12g"
                                          << "" << qint64(0) << "";
    QTest::addRow("unit runs into a word") << "Brot 500gramm"
                                           << "" << qint64(0) << "";
    QTest::addRow("unit Liter is not in the table") << "Milch 1 Liter"
                                                    << "" << qint64(0) << "";
    // The part after the point must not be taken for a size of its own, which would turn 1,5 l
    // into 5 l.
    QTest::addRow("decimal point is no comma") << "Saft 1.5 l"
                                               << "" << qint64(0) << "";
    QTest::addRow("zero size") << "Probe 0 g"
                               << "" << qint64(0) << "";
    // The factor 0 is dropped and the plain 1 l behind it still counts. Multiplying would give an
    // amount of zero.
    QTest::addRow("zero factor") << "Wasser 0 x 1 l"
                                 << "l" << qint64(1'000'000'000) << "1 l";
    QTest::addRow("seven digits are no size") << "Reis 1000000 g"
                                              << "" << qint64(0) << "";
    QTest::addRow("empty") << ""
                           << "" << qint64(0) << "";
}

// An empty unit in the row stands for "no size expected", so one column drives both the check for
// a value and the check of its unit.
void TestEinheit::packung()
{
    QFETCH(QString, name);
    QFETCH(QString, einheit);
    QFETCH(qint64, milliardstel);
    QFETCH(QString, form);
    const std::optional<Packung> p = packungAus(name);
    QCOMPARE(p.has_value(), !einheit.isEmpty());
    // Rows without a size are finished here, as the lines below dereference p.
    if (!p)
        return;
    QCOMPARE(einheitText(p->einheit), einheit);
    QCOMPARE(qint64(p->milliardstel), milliardstel);
    QCOMPARE(p->text, form);
}

void TestEinheit::grundpreis_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("erwartet");

    QTest::addRow("per kg") << "Butter 250 g"
                            << "2,49"
                            << "9,96 €/kg";
    // 160 g is 0,16 kg, and 1,52 / 0,16 = 9,50.
    QTest::addRow("160 g at 1,52 is 9,50, not 1,60") << "Käse 160 g"
                                                     << "1,52"
                                                     << "9,50 €/kg";
    // 1,01 / 2 = 0,505, which is exactly half a cent over 0,50 and goes up to 0,51.
    QTest::addRow("half a cent rounds up") << "Zucker 2 kg"
                                           << "1,01"
                                           << "0,51 €/kg";
    // 0,00249 / 0,5 = 0,00498, just under half a cent. Together with the next row, where 0,0025 /
    // 0,5 = 0,005, this pins the rounding border and shows that the price keeps its digits beyond
    // the cent until after the division.
    QTest::addRow("just below half a cent") << "Salz 500 g"
                                            << "0,00249"
                                            << "0,00 €/kg";
    QTest::addRow("exactly half a cent") << "Salz 500 g"
                                         << "0,0025"
                                         << "0,01 €/kg";
    QTest::addRow("a third") << "Mehl 3 kg"
                             << "1,00"
                             << "0,33 €/kg";
    QTest::addRow("two thirds") << "Mehl 3 kg"
                                << "2,00"
                                << "0,67 €/kg";
    QTest::addRow("per piece") << "Eier 10 Stück"
                               << "2,99"
                               << "0,30 €/Stück";
    QTest::addRow("per litre from ml") << "Milch 500ml"
                                       << "0,65"
                                       << "1,30 €/l";
    // The price is divided by the whole pack: 6 times 1,5 l = 9 l, and 2,70 / 9 = 0,30.
    QTest::addRow("multipack") << "Wasser 6 x 1,5 l"
                               << "2,70"
                               << "0,30 €/l";
    // 0,1 g is 0,0001 kg, so 4,99 becomes 49900,00, written without a thousands separator.
    QTest::addRow("small pack, large unit price") << "Safran 0,1 g"
                                                  << "4,99"
                                                  << "49900,00 €/kg";
    QTest::addRow("negative price") << "Pfand 1 l"
                                    << "-0,25"
                                    << "-0,25 €/l";
    QTest::addRow("no size") << "Cola 1,99 Dose"
                             << "1,99"
                             << "";
    QTest::addRow("zero size never divides") << "Probe 0 g"
                                             << "1,00"
                                             << "";
    // Prices take a decimal comma. A point makes the text unreadable as a price, and the result is
    // empty even though the size is fine.
    QTest::addRow("price is no number") << "Butter 250 g"
                                        << "1.99"
                                        << "";
    QTest::addRow("price too large to be money") << "Butter 250 g"
                                                 << "1E60"
                                                 << "";
}

void TestEinheit::grundpreis()
{
    QFETCH(QString, name);
    QFETCH(QString, preis);
    QFETCH(QString, erwartet);
    QCOMPARE(grundpreisText(name, preis), erwartet);
}

void TestEinheit::vergleich_data()
{
    QTest::addColumn<QString>("nameA");
    QTest::addColumn<QString>("preisA");
    QTest::addColumn<QString>("nameB");
    QTest::addColumn<QString>("preisB");
    // The 2 exists only in this table: it stands for a result without a value.
    QTest::addColumn<int>("erwartet"); // -1: a cheaper, 0: equal, 1: b cheaper, 2: no comparison

    // 2,49 / 0,25 = 9,96 per kg against 4,50 / 0,5 = 9,00, so b is cheaper. In the next row 2,00 /
    // 0,25 = 8,00 makes a the cheaper one.
    QTest::addRow("big pack cheaper") << "Butter 250 g"
                                      << "2,49"
                                      << "Butter 500 g"
                                      << "4,50" << 1;
    QTest::addRow("small pack cheaper") << "Butter 250 g"
                                        << "2,00"
                                        << "Butter 500 g"
                                        << "4,50" << -1;
    QTest::addRow("the same per kg") << "Mehl 1 kg"
                                     << "1,00"
                                     << "Mehl 500 g"
                                     << "0,50" << 0;
    // Both show 0,33 €/kg; exactly, a third of a euro is more.
    QTest::addRow("equal when rounded, not exactly") << "Mehl 3 kg"
                                                     << "1,00"
                                                     << "Mehl 1 kg"
                                                     << "0,33" << 1;
    // Equal numbers do not help when the units differ: without a common unit there is no answer,
    // not a 0.
    QTest::addRow("kg against l") << "Milch 1 kg"
                                  << "1,00"
                                  << "Milch 1 l"
                                  << "1,00" << 2;
    // A price of 0 is a real price and wins the comparison; it does not count as missing.
    QTest::addRow("free against priced") << "Probe 1 kg"
                                         << "0"
                                         << "Mehl 1 kg"
                                         << "0,01" << -1;
    QTest::addRow("negative against positive") << "Pfand 1 l"
                                               << "-0,25"
                                               << "Pfand 1 l"
                                               << "0,25" << -1;
}

void TestEinheit::vergleich()
{
    QFETCH(QString, nameA);
    QFETCH(QString, preisA);
    QFETCH(QString, nameB);
    QFETCH(QString, preisB);
    QFETCH(int, erwartet);
    // The sizes are dereferenced unchecked, so a name added to the table must contain a readable
    // size. The expected 2 is for differing units, not for a missing size.
    const std::optional<int> v = vergleicheGrundpreis(Dezimal::ausText(preisA), *packungAus(nameA),
                                                      Dezimal::ausText(preisB), *packungAus(nameB));
    QCOMPARE(v.has_value(), erwartet != 2);
    // Only the sign of the result matters, so it is reduced to -1, 0 or 1 before the comparison.
    if (v)
        QCOMPARE(*v < 0 ? -1 : *v > 0 ? 1 : 0, erwartet);
    // Turned round, the answer turns round.
    const std::optional<int> umgekehrt = vergleicheGrundpreis(Dezimal::ausText(preisB), *packungAus(nameB),
                                                              Dezimal::ausText(preisA), *packungAus(nameA));
    QCOMPARE(umgekehrt.has_value(), v.has_value());
    // Rows that expect 2 have no value and skip this, so -erwartet is only taken of -1, 0 or 1.
    if (v)
        QCOMPARE(*umgekehrt < 0 ? -1 : *umgekehrt > 0 ? 1 : 0, -erwartet);
}

void TestEinheit::ohnePackung_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("schluessel");
    QTest::addRow("size at the end") << "Butter 250 g"
                                     << "butter";
    // Same key as the row above despite another size, spelling and case. This lets different packs
    // of one article be matched.
    QTest::addRow("another form of another size") << "butter 500g"
                                                  << "butter";
    // The size goes together with one of the blanks around it, so a single blank is left between
    // the remaining parts.
    QTest::addRow("text after the size") << "Wein 0,75 l – trocken"
                                         << "wein – trocken";
    QTest::addRow("only the last size goes") << "Mehl Type 405 1 kg"
                                             << "mehl type 405";
    QTest::addRow("multipack") << "Wasser 6 x 0,5 l still"
                               << "wasser still";
    // With no size to remove, the whole name is kept and only put into lower case.
    QTest::addRow("no size") << "Cola 1,99 Dose"
                             << "cola 1,99 dose";
}

void TestEinheit::ohnePackung()
{
    QFETCH(QString, name);
    QFETCH(QString, schluessel);
    QCOMPARE(schluesselOhnePackung(name), schluessel);
}

// Runs the tests without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEinheit)
#include "tst_einheit.moc"
