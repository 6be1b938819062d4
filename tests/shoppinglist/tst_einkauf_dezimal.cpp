/*
 * Checks how Dezimal reads, writes, adds and multiplies decimal text with a comma. Values enter
 * through ausText and are compared as the text they give back, so a row fixes rounding to 18
 * significant digits, the normal form and the limit of 10^64 together. A DezimalFehler is turned
 * into its message, which lets one column of expected text hold either a result or an error. The
 * tests share no state beyond the constants below, so their order does not matter.
 */
#include "shoppinglist/kern_dezimal.h"

#include <QTest>

using namespace Einkauf;

namespace {

// The text of a value, or the message it fails with.
QString gelesen(const QString &text)
{
    try {
        // Reading and writing back share the try block, so the caller gets the normal form:
        // "007,50" comes out as "7,5".
        return Dezimal::ausText(text).text();
    } catch (const DezimalFehler &f) {
        return f.meldung();
    }
}

// Both texts must match DezimalFehler::meldung() word for word. lesenUndSchreiben also uses them
// to tell the failing rows from the good ones, so a changed wording has to be changed here too.
const QString Format = QStringLiteral("Bad BCD format");
const QString Groesse = QStringLiteral("BCD larger than 10**64");

// Long digit runs stay countable this way: ziffern(u'9', 3) is "999".
QString ziffern(QChar c, int n)
{
    return QString(n, c);
}

} // namespace

// Qt Test pairs a slot with its rows by name: rechnen runs once per row of rechnen_data. Renaming
// one without the other leaves the test without its rows.
class TestEinkaufDezimal final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lesenUndSchreiben_data();
    void lesenUndSchreiben();
    void rechnen_data();
    void rechnen();
    void malGanzzahl_data();
    void malGanzzahl();
};

void TestEinkaufDezimal::lesenUndSchreiben_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet"); // the value written back, or the error message

    QTest::addRow("price") << "1,99"
                           << "1,99";
    QTest::addRow("leading blanks skipped") << "   5,90"
                                            << "5,9";
    QTest::addRow("whole number") << "6"
                                  << "6";
    QTest::addRow("plus sign") << "+6,00"
                               << "6";
    QTest::addRow("negative") << "-1,25"
                              << "-1,25";
    QTest::addRow("below one") << "0,5"
                               << "0,5";
    QTest::addRow("comma first") << ",5"
                                 << "0,5";
    QTest::addRow("comma last") << "5,"
                                << "5";
    QTest::addRow("comma alone is zero") << ","
                                         << "0";
    QTest::addRow("leading zeros") << "007,50"
                                   << "7,5";
    QTest::addRow("zero") << "0,000"
                          << "0";
    QTest::addRow("negative zero") << "-0"
                                   << "0";
    QTest::addRow("exponent") << "1E3"
                              << "1000";
    QTest::addRow("negative exponent") << "1,5e-2"
                                       << "0,015";
    QTest::addRow("exponent with plus") << "2E+2"
                                        << "200";
    // 18 significant digits are the most a value keeps; the rows after this one show what happens
    // to the digits beyond.
    QTest::addRow("18 digits kept") << "123456789012345678"
                                    << "123456789012345678";
    // The first 18 digits end in 678; the 5 after them lifts that to 679, and a zero holds the
    // last place, which gives ...6790.
    QTest::addRow("19th digit 5 rounds up") << "1234567890123456785"
                                            << "1234567890123456790";
    QTest::addRow("19th digit 4 rounds down") << "1234567890123456784"
                                              << "1234567890123456780";
    QTest::addRow("fraction rounds half up") << "0,1234567890123456785"
                                             << "0,123456789012345679";
    // The rounding works on the digits without the sign. Rounding a tie towards plus infinity
    // would end in 678 here instead of 679.
    QTest::addRow("negative rounds away from zero") << "-0,1234567890123456785"
                                                    << "-0,123456789012345679";
    // Eighteen nines and a 5 round to 10^18. The text has 19 digits, but just one of them is
    // significant, so nothing more is lost.
    QTest::addRow("rounding carries into a new digit") << "999999999999999999,5"
                                                       << "1000000000000000000";
    QTest::addRow("zeros after the comma are not significant") << "0,000000000000000000001"
                                                               << "0,000000000000000000001";
    // 18 nines followed by 46 zeros make 64 digits, the largest value that 18 significant digits
    // can hold below the limit.
    QTest::addRow("just below 10^64") << ziffern(u'9', 18) + ziffern(u'0', 46) << ziffern(u'9', 18) + ziffern(u'0', 46);
    // The number as typed is still below 10^64. It fails because rounding to 18 digits carries it
    // up to exactly 10^64, so the limit has to be tested after rounding.
    QTest::addRow("64 nines round to 10^64") << ziffern(u'9', 64) << Groesse;
    QTest::addRow("10^63") << "1E63"
                           << "1" + ziffern(u'0', 63);
    QTest::addRow("10^64") << "1E64" << Groesse;
    // This exponent does not fit into 32 bits. It must still be reported as too large, not wrap
    // round to a small one or count as a format error.
    QTest::addRow("huge exponent") << "1E999999999999" << Groesse;
    // A zero mantissa stays zero whatever the exponent, so the size check must not look at the
    // exponent alone.
    QTest::addRow("zero with huge exponent") << "0E999999999999"
                                             << "0";

    // From here on the text itself is refused. Leading blanks are skipped, but there must be a
    // digit or a comma after them, and nothing may follow the number, not even a blank.
    QTest::addRow("empty") << "" << Format;
    QTest::addRow("blanks only") << "   " << Format;
    QTest::addRow("sign only") << "-" << Format;
    QTest::addRow("decimal point typed by hand") << "1.99" << Format;
    QTest::addRow("letters") << "abc" << Format;
    QTest::addRow("trailing blank") << "1,99 " << Format;
    QTest::addRow("two commas") << "1,2,3" << Format;
    QTest::addRow("exponent without mantissa") << "E5" << Format;
    QTest::addRow("exponent without digits") << "1E" << Format;
    QTest::addRow("exponent sign without digits") << "1E+" << Format;
    QTest::addRow("thousands blank") << "1 000" << Format;
    QTest::addRow("two signs") << "--1" << Format;
    QTest::addRow("leading tab") << "\t1" << Format;
    QTest::addRow("currency word") << "EUR 1,99" << Format;
}

void TestEinkaufDezimal::lesenUndSchreiben()
{
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    QCOMPARE(gelesen(text), erwartet);
    // istZahl has to agree with ausText: true where reading succeeds, false for bad format and
    // also for a well-formed number that is too large, such as 1E64.
    QCOMPARE(Dezimal::istZahl(text), erwartet != Format && erwartet != Groesse);
}

void TestEinkaufDezimal::rechnen_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("summe");
    QTest::addColumn<QString>("produkt");

    QTest::addRow("no binary rounding") << "0,1"
                                        << "0,8"
                                        << "0,9"
                                        << "0,08";
    QTest::addRow("whole result") << "1,5"
                                  << "2,5"
                                  << "4"
                                  << "3,75";
    QTest::addRow("cancel to zero") << "0,1"
                                    << "-0,1"
                                    << "0"
                                    << "-0,01";
    QTest::addRow("negative") << "-0,25"
                              << "-0,25"
                              << "-0,5"
                              << "0,0625";
    QTest::addRow("carry to 19 digits") << "999999999999999999"
                                        << "1"
                                        << "1000000000000000000"
                                        << "999999999999999999";
    // The sum 999999999999999999,5 and the product 499999999999999999,5 both have a 5 as
    // nineteenth digit, so both round up.
    QTest::addRow("half rounds up") << "999999999999999999"
                                    << "0,5"
                                    << "1000000000000000000"
                                    << "500000000000000000";
    // 10^17 already fills 18 digits, so the 0,4 would be the nineteenth and is rounded away. The
    // product has one significant digit and stays exact.
    QTest::addRow("below the last digit") << "100000000000000000"
                                          << "0,4"
                                          << "100000000000000000"
                                          << "40000000000000000";
    QTest::addRow("far apart") << "1E30"
                               << "1"
                               << "1" + ziffern(u'0', 30) << "1" + ziffern(u'0', 30);
    // 1 - 10^-30 is 0,999...9 with 30 nines; 18 digits of it round back to 1.
    QTest::addRow("tiny subtrahend") << "1"
                                     << "-1E-30"
                                     << "1"
                                     << "-0," + ziffern(u'0', 29) + "1";
    // 1 - 5E-19 is 0,9999999999999999995: the nineteenth digit is a 5 and rounds up.
    QTest::addRow("tie rounds up") << "1"
                                   << "-0,0000000000000000005"
                                   << "1"
                                   << "-0,0000000000000000005";
    // The exact sum is 0,9999999999999999994999..., so its nineteenth digit is a 4 and it rounds
    // down. An addition that drops the far 1 of the second operand would see a tie and give 1.
    QTest::addRow("just below the tie") << "1"
                                        << "-0,00000000000000000050000000000000001"
                                        << "0,999999999999999999"
                                        << "-0,00000000000000000050000000000000001";
    QTest::addRow("sum too large") << "9E63"
                                   << "9E63" << Groesse << Groesse;
    // The sum needs just 11 significant digits and is exact, while the product 10^70 is past the
    // limit. One row can therefore expect a value and an error side by side.
    QTest::addRow("product too large") << "1E40"
                                       << "1E30"
                                       << "10000000001" + ziffern(u'0', 30) << Groesse;
}

void TestEinkaufDezimal::rechnen()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, summe);
    QFETCH(QString, produkt);
    // The operands are read outside the lambda, so a row with an unreadable operand ends in an
    // uncaught exception and cannot pass as an expected error.
    const Dezimal x = Dezimal::ausText(a);
    const Dezimal y = Dezimal::ausText(b);
    const auto ergebnis = [](auto rechnung) {
        try {
            return rechnung().text();
        } catch (const DezimalFehler &f) {
            return f.meldung();
        }
    };
    QCOMPARE(ergebnis([&] { return x + y; }), summe);
    // Adding in both orders covers the small operand on the left as well as on the right, where
    // lining up the digits could differ.
    QCOMPARE(ergebnis([&] { return y + x; }), summe);
    QCOMPARE(ergebnis([&] { return x * y; }), produkt);
}

void TestEinkaufDezimal::malGanzzahl_data()
{
    QTest::addColumn<QString>("preis");
    QTest::addColumn<qint64>("menge");
    QTest::addColumn<QString>("erwartet");

    QTest::addRow("three times 1,99") << "1,99" << qint64(3) << "5,97";
    QTest::addRow("negative price twice") << "-0,25" << qint64(2) << "-0,5";
    QTest::addRow("times zero") << "1,99" << qint64(0) << "0";
    // The quantity is the largest qint64. The exact product 92233720368547758,07 has 19 digits,
    // and rounding to 18 turns ,07 into ,1.
    QTest::addRow("large quantity") << "0,01" << qint64(9223372036854775807) << "92233720368547758,1";
    QTest::addRow("overflow") << "9E63" << qint64(2) << Groesse;
}

void TestEinkaufDezimal::malGanzzahl()
{
    QFETCH(QString, preis);
    QFETCH(qint64, menge);
    QFETCH(QString, erwartet);
    try {
        // A result and an error are compared with the same column. If the overflow row did not
        // throw, the number it gives would still differ from the expected message.
        QCOMPARE((Dezimal::ausText(preis) * menge).text(), erwartet);
    } catch (const DezimalFehler &f) {
        QCOMPARE(f.meldung(), erwartet);
    }
}

QTEST_GUILESS_MAIN(TestEinkaufDezimal)
#include "tst_einkauf_dezimal.moc"
