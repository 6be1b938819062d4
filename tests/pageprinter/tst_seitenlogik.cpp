// The page printer's arithmetic without any painting: units, page geometry, column
// formats, tab expansion, line breaking, header and footer codes and positions, the
// preview's sheet and scroll sizes.
#include "pageprinter/geometrie.h"
#include "pageprinter/kopffuss.h"
#include "pageprinter/spaltenformat.h"

#include <QTest>

using namespace Seitenmass;

namespace {

// Ten pixels per character: widths that a reader can check by counting.
int zehnProZeichen(QStringView s)
{
    return int(s.size()) * 10;
}

// Value-initialised data without a printer, so Geometrie has to fall back on its own paper size,
// margins and resolution.
Druckerdaten keinDrucker()
{
    return {};
}

// 210 x 297 mm at 300 dpi give 2480 x 3508 pixels; the unprintable strip is 60/300 = 0.2 inch on
// the left and 48/300 = 0.16 inch at the top.
Druckerdaten drucker300()
{
    Druckerdaten d;
    d.vorhanden = true;
    d.dpiX = 300;
    d.dpiY = 300;
    d.papierPx = QSize(2480, 3508); // A4
    d.randPx = QPoint(60, 48);
    return d;
}

} // namespace

// Most slots come in pairs: the _data slot fills a table, and the slot of the same name runs once
// for each row. All functions under test get their input as arguments, so the order of the tests
// has no influence.
class TstSeitenlogik : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runden_data();
    void runden();
    void ohneDrucker_data();
    void ohneDrucker();
    void mitDrucker();
    void randKlemmen();
    void textflaeche_data();
    void textflaeche();

    void spalteLesen_data();
    void spalteLesen();
    void teilen_data();
    void teilen();
    void normalform_data();
    void normalform();

    void tabs_data();
    void tabs();
    void tabStopp_data();
    void tabStopp();
    void praefix_data();
    void praefix();
    void umbruch_data();
    void umbruch();
    void riesigerTextOhneHaenger();

    void codes_data();
    void codes();
    void platzhalter();
    void kopfPosition_data();
    void kopfPosition();
    void fussPosition_data();
    void fussPosition();
    void randlinienImDruckbereich();

    void blatt_data();
    void blatt();
    void scrollZiel_data();
    void scrollZiel();
    void verlauf();
};

void TstSeitenlogik::runden_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("erwartet");
    // An exact half goes to the even neighbour, 2.5 to 2 and 3.5 to 4, where qRound would give 3
    // for the first.
    QTest::addRow("half down to even") << 2.5 << 2;
    QTest::addRow("half up to even") << 3.5 << 4;
    QTest::addRow("negative half") << -2.5 << -2;
    QTest::addRow("below half") << 7.49 << 7;
    // Converting NaN or 1e300 to int is undefined in C++, so both need a fixed result: 0, and a
    // limit of 2000000000 that still fits into 32 bits.
    QTest::addRow("not a number") << qQNaN() << 0;
    QTest::addRow("absurd") << 1e300 << 2000000000;
}

void TstSeitenlogik::runden()
{
    QFETCH(double, wert);
    QFETCH(int, erwartet);
    QCOMPARE(rundeGerade(wert), erwartet);
}

void TstSeitenlogik::ohneDrucker_data()
{
    QTest::addColumn<int>("einheit");
    QTest::addColumn<double>("breite");
    QTest::addColumn<double>("hoehe");
    QTest::addColumn<double>("minRand");
    QTest::addColumn<double>("druckBreite");
    QTest::addColumn<double>("druckHoehe");
    // Letter paper: 8.5 - 2 x 0.25 = 8.0 and 11 - 2 x 0.25 = 10.5.
    QTest::addRow("inches") << int(muInches) << 8.5 << 11.0 << 0.25 << 8.0 << 10.5;
    // The width follows from 210 - 2 x 6 = 198, but the height is 284 where 297 - 12 would give
    // 285. A geometry that derives the height from paper and margin breaks this row.
    QTest::addRow("millimetres, 284 not 285") << int(muMillimeters) << 210.0 << 297.0 << 6.0 << 198.0 << 284.0;
}

void TstSeitenlogik::ohneDrucker()
{
    QFETCH(int, einheit);
    QFETCH(double, breite);
    QFETCH(double, hoehe);
    QFETCH(double, minRand);
    QFETCH(double, druckBreite);
    QFETCH(double, druckHoehe);
    const Geometrie g(keinDrucker(), TMasseinheit(einheit));
    QCOMPARE(g.dpiX(), 300);
    QCOMPARE(g.dpiY(), 300);
    QCOMPARE(g.papierBreite(), breite);
    QCOMPARE(g.papierHoehe(), hoehe);
    QCOMPARE(g.minRandLinks(), minRand);
    QCOMPARE(g.minRandOben(), minRand);
    QCOMPARE(g.druckBreite(), druckBreite);
    QCOMPARE(g.druckHoehe(), druckHoehe);
    // 300 dpi stand in for the missing printer in both directions.
    QCOMPARE(g.pixelX(TMasseinheit(einheit) == muInches ? 1.0 : 25.4), 300);
    // 150 pixels at 300 dpi are half an inch, or 12.7 mm.
    QCOMPARE(g.einheitY(150), TMasseinheit(einheit) == muInches ? 0.5 : 12.7);
}

void TstSeitenlogik::mitDrucker()
{
    Druckerdaten d = drucker300();
    // Twice the vertical resolution with twice the vertical pixels leaves the lengths as they
    // were: 7016/600 equals 3508/300. Any mix-up of the two axes now shows as a factor of 2.
    d.dpiY = 600;
    d.papierPx = QSize(2480, 7016);
    d.randPx = QPoint(60, 96);
    const Geometrie zoll(d, muInches);
    QCOMPARE(zoll.papierBreite(), 2480.0 / 300);
    QCOMPARE(zoll.papierHoehe(), 7016.0 / 600);
    QCOMPARE(zoll.minRandLinks(), 0.2);
    QCOMPARE(zoll.minRandOben(), 0.16);
    QCOMPARE(zoll.pixelY(1.0), 600);
    const Geometrie mm(d, muMillimeters);
    QCOMPARE(mm.pixelX(25.4), 300);
    // 2480 pixels are not exactly 210 mm: 2480/300 x 25.4 is about 209.973, hence the tolerance.
    QVERIFY(qAbs(mm.papierBreite() - 209.97) < 0.01);
    // The page picture spans from the printable origin to the right and bottom paper edge.
    QCOMPARE(mm.seitenPixel(), QSize(2480 - 60, 7016 - 96));
}

void TstSeitenlogik::randKlemmen()
{
    const Geometrie g(keinDrucker(), muMillimeters);
    // A margin is at least the unprintable strip of 6 mm and at most the paper size less that
    // strip: 297 - 6 = 291 vertically, 210 - 6 = 204 horizontally.
    QCOMPARE(g.klemmeRandVertikal(1.0), 6.0);
    QCOMPARE(g.klemmeRandVertikal(400.0), 291.0);
    QCOMPARE(g.klemmeRandVertikal(200.0), 200.0);
    QCOMPARE(g.klemmeRandHorizontal(-5.0), 6.0);
    QCOMPARE(g.klemmeRandHorizontal(1e9), 204.0);
    // NaN fails every comparison and could slip through a plain range check; it has to end at the
    // lower limit.
    QCOMPARE(g.klemmeRandHorizontal(qQNaN()), 6.0);
}

void TstSeitenlogik::textflaeche_data()
{
    QTest::addColumn<double>("oben");
    QTest::addColumn<double>("unten");
    QTest::addColumn<double>("links");
    QTest::addColumn<double>("rechts");
    QTest::addColumn<QRect>("erwartet"); // TextLinks, TextOben, TextBreite, TextHoehe
    // 300 dpi, no printer: 6 mm unprintable strip, printable 198 x 284 mm = 2339 x 3354 px.
    QTest::addRow("smallest margins") << 6.0 << 6.0 << 6.0 << 6.0 << QRect(0, 0, 2339, 3354);
    // 1 mm inside the strip is 1/25.4 x 300 = 11.8, rounded to 12 pixels. The area starts 12
    // pixels before the printable origin and grows by 12 on each side.
    QTest::addRow("preview margins 5 mm lie in the strip")
        << 5.0 << 5.0 << 5.0 << 5.0 << QRect(-12, -12, 2339 + 24, 3354 + 24);
    // The top lies at (200 - 6)/25.4 x 300 = 2291 pixels. Both margins together exceed the 297 mm
    // of the paper, so the height becomes 0 and not negative.
    QTest::addRow("200 top and 150 bottom leave no room") << 200.0 << 150.0 << 6.0 << 6.0 << QRect(0, 2291, 2339, 0);
    // Likewise across: (150 - 6)/25.4 x 300 gives 1701, and 300 mm of margins on 210 mm of paper
    // leave a width of 0.
    QTest::addRow("left and right overlap") << 6.0 << 6.0 << 150.0 << 150.0 << QRect(1701, 0, 0, 3354);
}

void TstSeitenlogik::textflaeche()
{
    QFETCH(double, oben);
    QFETCH(double, unten);
    QFETCH(double, links);
    QFETCH(double, rechts);
    QFETCH(QRect, erwartet);
    const Geometrie g(keinDrucker(), muMillimeters);
    const Raender r{oben, unten, links, rechts};
    // The QRect only carries the four numbers, so that one comparison reports them together.
    QCOMPARE(QRect(g.textLinks(r), g.textOben(r), g.textBreite(r), g.textHoehe(r)), erwartet);
}

void TstSeitenlogik::spalteLesen_data()
{
    QTest::addColumn<QString>("angabe");
    QTest::addColumn<int>("ausrichtung");
    QTest::addColumn<double>("breite");
    QTest::addRow("right") << ">2" << int(taRightJustify) << 2.0;
    // The minus sign survives reading; it is part of the width and no error.
    QTest::addRow("centred negative") << "^-10" << int(taCenter) << -10.0;
    QTest::addRow("decimal comma, no sign") << "3,5" << int(taLeftJustify) << 3.5;
    // Numbers use the decimal comma only. A point makes the whole number unreadable instead of
    // yielding 3, and the default applies.
    QTest::addRow("decimal point is no width") << "<3.5" << int(taLeftJustify) << 7.0;
    QTest::addRow("garbage") << "<x" << int(taLeftJustify) << 7.0;
    QTest::addRow("alignment only") << ">" << int(taRightJustify) << 7.0;
    QTest::addRow("empty") << "" << int(taLeftJustify) << 7.0;
    // Too large for a double; an infinite width would spoil all later arithmetic, so it counts as
    // unreadable.
    QTest::addRow("infinite") << "<1e999" << int(taLeftJustify) << 7.0;
    QTest::addRow("blanks before the number") << "^ 4" << int(taCenter) << 4.0;
}

void TstSeitenlogik::spalteLesen()
{
    QFETCH(QString, angabe);
    QFETCH(int, ausrichtung);
    QFETCH(double, breite);
    // 7.0 is the default passed in. Where the table expects 7, the text held no usable number,
    // though an alignment sign before it still counts.
    const Spaltenformat::Spalte s = Spaltenformat::liesSpalte(angabe, 7.0);
    QCOMPARE(int(s.ausrichtung), ausrichtung);
    QCOMPARE(s.breite, breite);
}

void TstSeitenlogik::teilen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("teile");
    // The number of parts is the number of separators plus one: two give three cells, one gives
    // two, and none gives one, even for an empty text. Cells therefore keep their column when some
    // are empty.
    QTest::addRow("inner empty cell") << "a||b" << QStringList{"a", "", "b"};
    QTest::addRow("trailing separator") << "a|" << QStringList{"a", ""};
    QTest::addRow("empty text is one empty cell") << "" << QStringList{""};
}

void TstSeitenlogik::teilen()
{
    QFETCH(QString, text);
    QFETCH(QStringList, teile);
    QCOMPARE(Spaltenformat::teile(text, QLatin1Char('|')), teile);
}

void TstSeitenlogik::normalform_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("faktor");
    QTest::addColumn<QString>("erwartet");
    QTest::addRow("stays") << ">2" << 1.0 << ">2";
    QTest::addRow("left added") << "3,5" << 1.0 << "<3,5";
    // The result names alignment and width for each column; missing or unreadable parts become "<"
    // and the default 1.25, written with a decimal comma.
    QTest::addRow("garbage gets the default") << "<x|>" << 1.0 << "<1,25|>1,25";
    // An entirely empty format stays empty, while an empty piece between separators, as in the
    // next row, is a column and gets the default.
    QTest::addRow("empty stays empty") << "" << 1.0 << "";
    QTest::addRow("empty piece gets the default") << "<2||^-1" << 1.0 << "<2|<1,25|^-1";
    // The factor applies to each width: 2 x 25.4 = 50.8 and 1 x 25.4 = 25.4.
    QTest::addRow("inches to millimetres") << "<2|>1" << 25.4 << "<50,8|>25,4";
    // 1/25.4 has no exact binary form, yet the text must read 2 and -1 without trailing digits.
    // The sign passes through the conversion.
    QTest::addRow("millimetres to inches") << "<50,8|^-25,4" << 1 / 25.4 << "<2|^-1";
    QTest::addRow("preview header") << "<199,97" << 1.0 << "<199,97";
}

void TstSeitenlogik::normalform()
{
    QFETCH(QString, format);
    QFETCH(double, faktor);
    QFETCH(QString, erwartet);
    QCOMPARE(Spaltenformat::normalform(format, QLatin1Char('|'), 1.25, faktor), erwartet);
}

void TstSeitenlogik::tabs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("tabSize");
    QTest::addColumn<QString>("erwartet");
    // A tab fills up to the next multiple of the tab size: after two letters six blanks follow,
    // and "c" lands in column 8.
    QTest::addRow("two letters, tab, letter") << "ab\tc" << 8u << "ab      c";
    // Already on a stop, the tab still moves on by a full eight columns, so it never vanishes.
    QTest::addRow("tab after eight characters") << "abcdefgh\tx" << 8u << "abcdefgh        x";
    QTest::addRow("two tabs") << "\t\tx" << 4u << "        x";
    QTest::addRow("tab size 1") << "a\tb" << 1u << "a b";
    // Size 0 has no multiples to fill up to, and taking a remainder by it would be a division by
    // zero; each tab becomes one blank instead.
    QTest::addRow("tab size 0 is one blank") << "a\t\tb" << 0u << "a  b";
    QTest::addRow("no tab untouched") << "a b" << 0u << "a b";
}

void TstSeitenlogik::tabs()
{
    QFETCH(QString, text);
    QFETCH(uint, tabSize);
    QFETCH(QString, erwartet);
    QCOMPARE(Spaltenformat::tabsErweitern(text, tabSize), erwartet);
}

void TstSeitenlogik::tabStopp_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("erwartet");
    // Origin 80, a stop every 150 pixels.
    QTest::addRow("short text before the origin") << 40.0 << 230.0;
    QTest::addRow("longer text past the origin") << 200.0 << 230.0;
    // The first stop is 80 + 150 = 230, however far left the text starts; stops are not continued
    // to the left of the origin.
    QTest::addRow("far left of the origin") << -400.0 << 230.0;
    QTest::addRow("on the origin") << 80.0 << 230.0;
    // The next stop must lie strictly to the right, otherwise a tab on a stop would not advance.
    QTest::addRow("on a stop goes to the next") << 230.0 << 380.0;
    // 80 + 2 x 150 = 380 is already passed, so the third stop at 530 follows.
    QTest::addRow("between later stops") << 500.0 << 530.0;
}

void TstSeitenlogik::tabStopp()
{
    QFETCH(double, x);
    QFETCH(double, erwartet);
    QCOMPARE(Spaltenformat::naechsterTabStopp(x, 80, 150), erwartet);
}

void TstSeitenlogik::praefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("breite");
    QTest::addColumn<int>("laenge");
    QTest::addRow("all fits") << "Milch" << 50 << 5;
    // Five characters need 50 pixels; with 49 only four fit.
    QTest::addRow("exactly one short") << "Milch" << 49 << 4;
    // A text that is not empty yields at least one character, even if it does not fit. brichUm
    // relies on such progress to come to an end in a column that is too narrow.
    QTest::addRow("one character wider than the column") << "Milch" << 3 << 1;
    QTest::addRow("zero width") << "Milch" << 0 << 1;
    QTest::addRow("negative width") << "Milch" << -40 << 1;
    QTest::addRow("empty") << "" << 10 << 0;
    // 1234 pixels hold 123 whole characters; the remaining 4 pixels are not enough for another.
    QTest::addRow("long text") << QString(10000, QLatin1Char('x')) << 1234 << 123;
}

void TstSeitenlogik::praefix()
{
    QFETCH(QString, text);
    QFETCH(int, breite);
    QFETCH(int, laenge);
    QCOMPARE(int(Spaltenformat::laengstesPraefix(text, breite, zehnProZeichen)), laenge);
}

void TstSeitenlogik::umbruch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("breite");
    QTest::addColumn<bool>("verbrauche");
    QTest::addColumn<QStringList>("stuecke");
    // "Milch und B" is 110 pixels wide, "Milch und Bu" 120.
    QTest::addRow("break inside a word goes back to the blank")
        << "Milch und Butter" << 115 << false << QStringList{"Milch und ", "Butter"};
    // Nine characters fill the 90 pixels exactly and the next one is a blank, so the cut already
    // lies between words and nothing is moved back. The blank then leads the next piece unless it
    // is consumed, as the row below shows.
    QTest::addRow("exactly wide enough keeps the blank with the rest")
        << "Milch und Butter" << 90 << false << QStringList{"Milch und", " Butter"};
    QTest::addRow("consumed blank") << "Milch und Butter" << 90 << true << QStringList{"Milch und", "Butter"};
    // Without a blank to go back to, the piece ends where the width does: four characters at 40
    // pixels.
    QTest::addRow("no blank: hard cut") << "Buttermilch" << 40 << false << QStringList{"Butt", "ermi", "lch"};
    QTest::addRow("column narrower than a character") << "abc" << 5 << false << QStringList{"a", "b", "c"};
    QTest::addRow("fits whole") << "Milch" << 200 << false << QStringList{"Milch"};
}

void TstSeitenlogik::umbruch()
{
    QFETCH(QString, text);
    QFETCH(int, breite);
    QFETCH(bool, verbrauche);
    QFETCH(QStringList, stuecke);
    QStringList ergebnis;
    QString rest = text;
    // brichUm takes each piece off the front of rest. The limit of 100 ends the loop should a call
    // ever take nothing, so the test fails instead of hanging.
    while (!rest.isEmpty() && ergebnis.size() < 100)
        ergebnis << Spaltenformat::brichUm(rest, breite, verbrauche, zehnProZeichen);
    QCOMPARE(ergebnis, stuecke);
}

void TstSeitenlogik::riesigerTextOhneHaenger()
{
    // Ten thousand characters in a narrow column: every step takes at least one
    // character, and the measuring effort follows the piece, not the whole text.
    int messungen = 0;
    // Counts the calls, since measuring text is the costly part with real fonts.
    auto messer = [&messungen](QStringView s) {
        ++messungen;
        return int(s.size()) * 10;
    };
    QString rest = QString(10000, QLatin1Char('x'));
    int zeilen = 0;
    while (!rest.isEmpty()) {
        const QString stueck = Spaltenformat::brichUm(rest, 200, false, messer);
        // 200 pixels at 10 per character make 20 characters a line, and 10000 / 20 = 500 lines.
        QCOMPARE(stueck.size(), 20);
        ++zeilen;
    }
    QCOMPARE(zeilen, 500);
    // At most about twelve measurements a line. Trying one character after another would need some
    // 20 a line, 10000 in all, and exceed the 6000 allowed here.
    QVERIFY2(messungen < 500 * 12, qPrintable(QString::number(messungen)));
}

void TstSeitenlogik::codes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("format");
    QTest::addRow("centred page") << "&cSeite &p"
                                  << ""
                                  << "Seite {$PAGE}"
                                  << "^190,00";
    // Each column code starts a cell, and the text width of 190 is shared equally: 190 / 3 =
    // 63,33. The date is filled in at once, whereas the page number stays a placeholder because it
    // differs from page to page.
    QTest::addRow("three columns") << "&lListe&c&d&rSeite &p"
                                   << ""
                                   << "Liste|15.12.2026|Seite {$PAGE}"
                                   << "<63,33|^63,33|>63,33";
    // Text before the first column code makes a left column of its own, so two columns of 95
    // result.
    QTest::addRow("text before a column is a left column") << "A&rB"
                                                           << ""
                                                           << "A|B"
                                                           << "<95,00|>95,00";
    QTest::addRow("unknown code is a blank") << "&x"
                                             << ""
                                             << " "
                                             << "<190,00";
    QTest::addRow("double ampersand") << "A&&B"
                                      << ""
                                      << "A&B"
                                      << "<190,00";
    QTest::addRow("ampersand at the end") << "A&"
                                          << ""
                                          << "A"
                                          << "<190,00";
    QTest::addRow("empty file name is a blank") << "&f"
                                                << ""
                                                << " "
                                                << "<190,00";
    // A separator typed into the code passes into the line but creates no column: the format still
    // has the single width 190.
    QTest::addRow("file name without folder") << "&f|&F"
                                              << "/tmp/liste.txt"
                                              << "liste.txt|/tmp/liste.txt"
                                              << "<190,00";
    QTest::addRow("times and title") << "&t &T &i"
                                     << ""
                                     << "10:30 10:30:05 {$TITLE}"
                                     << "<190,00";
    QTest::addRow("long date") << "&D"
                               << ""
                               << "Dienstag, 15. Dezember 2026"
                               << "<190,00";
}

void TstSeitenlogik::codes()
{
    QFETCH(QString, code);
    QFETCH(QString, fileName);
    QFETCH(QString, zeile);
    QFETCH(QString, format);
    KopfFuss::CodeKontext k;
    // Fixed date and time keep the expected texts independent of the clock and the day of the run.
    k.datum = QDate(2026, 12, 15);
    k.zeit = QTime(10, 30, 5);
    k.fileName = fileName;
    k.textBreiteEinheit = 190;
    const KopfFuss::Zeile z = KopfFuss::wendeCodesAn(code, k);
    QCOMPARE(z.zeile, zeile);
    QCOMPARE(z.format, format);
}

void TstSeitenlogik::platzhalter()
{
    KopfFuss::PlatzhalterWerte w;
    // Line and page differ, so exchanging the two would be noticed.
    w.zeile = 4;
    w.seite = 3;
    w.datum = QDate(2026, 1, 2);
    w.zeit = QTime(8, 5, 9);
    w.titel = QStringLiteral("Einkauf");
    // Every occurrence of a known name is replaced, {$PAGE} here twice. An unknown placeholder
    // stays in the text as typed, unlike an unknown & code, which turns into a blank.
    QCOMPARE(KopfFuss::ersetzePlatzhalter(QStringLiteral("{$PAGE}/{$PAGE} {$LINE} {$DATE} {$TIME} {$TITLE} {$X}"), w),
             QStringLiteral("3/3 4 02.01.2026 08:05:09 Einkauf {$X}"));
}

void TstSeitenlogik::kopfPosition_data()
{
    QTest::addColumn<bool>("linie");
    QTest::addColumn<int>("textOben");
    QTest::addColumn<int>("erwartet");
    // 20 mm top margin at 300 dpi = 236 px, 5 mm header line = 59 px, offset 5 mm.
    // Without a line: top of the header (TextOben + AktY) 7.5 mm = 88 px below the paper edge.
    QTest::addRow("no border line") << false << 236 << (236 - 59) / 2 - 236;
    QTest::addRow("with top line, centred above it") << true << 236 << (177 - 59) / 2 - 236;
    // The formula alone would give 88 - 236 = -148 and put the header at 20 - 148 = -128. It is
    // held at -20, which is the printable edge exactly.
    QTest::addRow("never above the printable area") << false << 20 << -20;
}

void TstSeitenlogik::kopfPosition()
{
    QFETCH(bool, linie);
    QFETCH(int, textOben);
    QFETCH(int, erwartet);
    KopfFuss::Band b;
    b.randPx = 236;
    b.randMinusAbstand = 177;
    b.abstandPx = 59;
    b.mitLinie = linie;
    const int y = KopfFuss::kopfY(b, 59, textOben);
    QCOMPARE(y, erwartet);
    if (!linie && textOben == 236)
        QCOMPARE(textOben + y, 88); // 7.5 mm from the paper edge when the origin is there
}

void TstSeitenlogik::fussPosition_data()
{
    QTest::addColumn<bool>("linie");
    QTest::addColumn<int>("druckHoehe");
    QTest::addColumn<int>("erwartet");
    // The strip below the text is treated like the one at the head: (236 - 59) / 2 = 88 pixels
    // below the text height of 3000, so 3088.
    QTest::addRow("no border line") << false << 5000 << (236 - 59) / 2 + 3000;
    // The line runs 59 pixels below the text; the footer is centred in the 177 pixels beyond it,
    // which gives 59 + 3000 + 59 = 3118.
    QTest::addRow("bottom line") << true << 5000 << 59 + 3000 + (177 - 59) / 2;
    // With the text starting at 100, a footer at 3088 would end at 3247, past the printable 3100.
    // Moved up to 2941 it ends exactly there.
    QTest::addRow("kept inside the printable area") << false << 3100 << 3100 - 100 - 59;
}

void TstSeitenlogik::fussPosition()
{
    QFETCH(bool, linie);
    QFETCH(int, druckHoehe);
    QFETCH(int, erwartet);
    KopfFuss::Band b;
    b.randPx = 236;
    b.randMinusAbstand = 177;
    b.abstandPx = 59;
    b.mitLinie = linie;
    QCOMPARE(KopfFuss::fussY(b, 59, 100, 3000, druckHoehe), erwartet);
}

void TstSeitenlogik::randlinienImDruckbereich()
{
    // The text spans 100 to 1100 across and 100 to 2100 down. An offset of 50 on each side gives
    // the frame from 50 to 1150 and from 50 to 2150.
    const QRect text(100, 100, 1000, 2000);
    const QSize druck(1200, 2200);
    auto linien =
        KopfFuss::randLinien(TPageBorders(pbTop | pbBottom | pbLeft | pbRight), text, 50, 50, druck, 300, 600);
    QCOMPARE(linien.size(), 4);
    QCOMPARE(linien.at(0).linie, QLine(50, 50, 1150, 50));
    // Pen widths follow the resolution across the line: a horizontal line is 4 wide at 600 dpi
    // vertically, a vertical one 2 at 300 dpi, so both look equally thick on paper.
    QCOMPARE(linien.at(0).stiftBreite, 4);
    QCOMPARE(linien.at(1).linie, QLine(50, 2150, 1150, 2150));
    QCOMPARE(linien.at(2).linie, QLine(50, 50, 50, 2150));
    QCOMPARE(linien.at(2).stiftBreite, 2);
    QCOMPARE(linien.at(3).linie, QLine(1150, 50, 1150, 2150));

    // An offset beyond the printable strip keeps the lines on its edge.
    linien = KopfFuss::randLinien(TPageBorders(pbTop | pbRight), text, 400, 400, druck, 300, 300);
    // 100 - 400 is clamped to 0, and 1100 + 400 to the printable width of 1200. With only two
    // borders asked for, the right one moves up to position 1.
    QCOMPARE(linien.at(0).linie, QLine(0, 0, 1200, 0));
    QCOMPARE(linien.at(1).linie, QLine(1200, 0, 1200, 2200));
    QVERIFY(KopfFuss::randLinien(TPageBorders(), text, 0, 0, druck, 300, 300).isEmpty());
}

void TstSeitenlogik::blatt_data()
{
    QTest::addColumn<bool>("drucker");
    QTest::addColumn<int>("einheit");
    QTest::addColumn<uint>("zoom");
    QTest::addColumn<QSize>("blatt");
    QTest::addColumn<QSize>("bereich");
    // On a 96 dpi screen 8.5 x 96 = 816, of which 25 percent are 204; 11 x 96 gives 264 in the
    // same way. The scroll range is 12 pixels larger than the sheet in each direction.
    QTest::addRow("no printer 25 percent") << false << int(muInches) << 25u << QSize(204, 264) << QSize(216, 276);
    QTest::addRow("no printer 100 percent") << false << int(muInches) << 100u << QSize(816, 1056) << QSize(828, 1068);
    // 318 needs whole pixels at full size first: 210 mm are 793.7, so 794, and 40 percent of that
    // are 317.6. Rounding only at the end would give 317.
    QTest::addRow("no printer in millimetres 40 percent")
        << false << int(muMillimeters) << 40u << QSize(318, 449) << QSize(330, 461);
    QTest::addRow("A4 printer 100 percent")
        << true << int(muMillimeters) << 100u << QSize(794, 1123) << QSize(806, 1135);
    // A zoom of 0 empties the sheet, but the scroll range keeps its surrounding 12 pixels and
    // stays a valid size.
    QTest::addRow("zoom 0") << true << int(muMillimeters) << 0u << QSize(0, 0) << QSize(12, 12);
}

void TstSeitenlogik::blatt()
{
    QFETCH(bool, drucker);
    QFETCH(int, einheit);
    QFETCH(uint, zoom);
    QFETCH(QSize, blatt);
    QFETCH(QSize, bereich);
    const Geometrie g(drucker ? drucker300() : keinDrucker(), TMasseinheit(einheit));
    // Both screen directions use 96 dpi; the printer's resolution enters only through the paper
    // size that Geometrie derives from it.
    const QSize b = blattGroesse(g, Schirm{96, 96}, zoom);
    QCOMPARE(b, blatt);
    QCOMPARE(scrollBereich(b, 5), bereich);
}

void TstSeitenlogik::scrollZiel_data()
{
    QTest::addColumn<int>("ort");
    QTest::addColumn<QSize>("sichtbar");
    QTest::addColumn<QPoint>("ziel");
    QTest::addRow("top left") << int(zlTopLeft) << QSize(300, 300) << QPoint(0, 0);
    // Half of what does not fit: (828 - 300) / 2 = 264 across, and for the centre also (1068 -
    // 300) / 2 = 384 down.
    QTest::addRow("top centre") << int(zlTopCenter) << QSize(300, 300) << QPoint(264, 0);
    QTest::addRow("centre") << int(zlCenter) << QSize(300, 300) << QPoint(264, 384);
    // (828 - 900) / 2 would be -36; a view larger than the range stays at 0.
    QTest::addRow("centre, view larger than the sheet") << int(zlCenter) << QSize(900, 1200) << QPoint(0, 0);
}

void TstSeitenlogik::scrollZiel()
{
    QFETCH(int, ort);
    QFETCH(QSize, sichtbar);
    QFETCH(QPoint, ziel);
    // Qualified although the namespace is in use, because inside the class the plain name finds
    // the test slot and not the function.
    QCOMPARE(Seitenmass::scrollZiel(TZoomLocation(ort), QSize(828, 1068), sichtbar), ziel);
}

void TstSeitenlogik::verlauf()
{
    const QColor ende(200, 100, 51);
    // The gradient starts at black and reaches the end colour at the last step, without
    // overshooting it.
    QCOMPARE(verlaufsFarbe(0, 10, ende), QColor(0, 0, 0));
    QCOMPARE(verlaufsFarbe(10, 10, ende), ende);
    // Three tenths of each channel: 60, 30 and 15.3, which becomes 15.
    QCOMPARE(verlaufsFarbe(3, 10, ende), QColor(60, 30, 15));
}

// Needs no display: the guiless main creates only a QCoreApplication, and QColor, QRect and QSize
// are plain values that work without a window system.
QTEST_GUILESS_MAIN(TstSeitenlogik)
#include "tst_seitenlogik.moc"
