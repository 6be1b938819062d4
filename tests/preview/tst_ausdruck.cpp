/*
 * Tests how the text of a shopping list becomes a printout. The layout tests hand source lines and
 * an Aufbau to ausdruckSchreiben, which writes into a Protokoll in place of a printer. They then
 * read the recorded rows, with cells parted by '|' and "--" for a new page, or the single steps
 * where order or column formats matter. Protokoll(60) gives a character 60 pixels, so widths and
 * line breaks can be worked out by hand. The page total goes in with the Aufbau, so finding the
 * real one takes two runs. The last test checks the choice of the paper format alone.
 */
#include "preview/ausdruck.h"

#include <QTest>

using namespace Vorschau;

namespace {

const QString Regel = QStringLiteral("-------------------------------");
// Start of the total line; the tests append the amount, with or without decimals.
const QString Summe = QStringLiteral("\t\t\t\t\tGesamt EUR:\t   ");

// gesamt is the page total that the page lines name, as in "1 von 2"; it is passed in because the
// first page is written before the last one is known.
Aufbau aufbau(Papierformat format, int punkte = 10, bool weglassen = false, int gesamt = 1)
{
    Aufbau a;
    a.layout = parameter(format);
    a.schriftPunkte = punkte;
    a.positionWeglassen = weglassen;
    a.gesamtSeiten = gesamt;
    return a;
}

// Amounts are aligned by leading blanks: each further digit before the comma takes two away and a
// minus sign one. So "2,67" gets 6, "12,35" gets 4, "120,00" gets 2 and "-0,25" gets 5.
QString blanks(int n)
{
    return QString(n, u' ');
}

} // namespace

class TestAusdruck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeilen_data();
    void zeilen();
    void langerNameGehtUnterSichWeiter_data();
    void langerNameGehtUnterSichWeiter();
    void klammerSpalteSoBreitWieIhrBreitesterEintrag();
    void langeTextzeileGehtGanzAufsPapier();
    void umbrocheneZeilenZaehlenZumSeitenende_data();
    void umbrocheneZeilenZaehlenZumSeitenende();
    void dreiSeitenA4();
    void erzwungenesSeitenendeZaehltQuellzeilen();
    void papierformatAusEinstellung_data();
    void papierformatAusEinstellung();
};

// Expected article rows have five cells: position, quantity, name, unit price and line sum. The
// tab before the closing bracket is dropped, so "[01 G2 re\t]" becomes "[01 G2 re]". Other lines
// start with a row of three cells, and the rule and the total line bring a second, blank row.
void TestAusdruck::zeilen_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("punkte");
    QTest::addColumn<bool>("weglassen");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QStringList>("erwartet");

    const int a6 = int(Papierformat::A6), a5 = int(Papierformat::A5), a4 = int(Papierformat::A4);

    QTest::addRow("Anzeigezeile mit Zeilensumme")
        << a6 << 10 << false << QStringLiteral("[01 G2 re\t]    3 x Bananen\t 0,89\t  2,67")
        << QStringList{QStringLiteral("[01 G2 re]|3 x|Bananen|") + blanks(6) + "0,89|" + blanks(6) + "2,67"};
    // The star stays behind the sum and does not count for the alignment: six blanks, as without
    // it.
    QTest::addRow("alter Preis mit Stern")
        << a6 << 10 << false << QStringLiteral("[01 G2 re\t]    3 x Bananen\t 0,89\t  2,67 *")
        << QStringList{QStringLiteral("[01 G2 re]|3 x|Bananen|") + blanks(6) + "0,89|" + blanks(6) + "2,67 *"};
    // A note in place of a price joins the name, and both price cells stay empty.
    QTest::addRow("Artikel fehlt im Laden")
        << a6 << 10 << false << QStringLiteral("[\t]    1 x Kaffee\t(nicht in Discount)")
        << QStringList{QStringLiteral("|1 x|Kaffee (nicht in Discount)||")};
    // A single amount goes into the last column, and the unit price stays empty.
    QTest::addRow("Anzeigezeile ohne Zeilensumme")
        << a6 << 10 << false << QStringLiteral("[05\t]    1 x Butter\t1,19")
        << QStringList{QStringLiteral("[05]|1 x|Butter||") + blanks(6) + "1,19"};
    // Missing decimals are filled in: 3 becomes 3,00 and 120 becomes 120,00.
    QTest::addRow("Zeilensumme dreistellig, Preis ohne Komma")
        << a4 << 10 << false << QStringLiteral("[12\t]    40 x Wasser\t 3\t  120")
        << QStringList{QStringLiteral("[12]|40 x|Wasser|") + blanks(6) + "3,00|" + blanks(2) + "120,00"};
    QTest::addRow("negativer Betrag") << a5 << 10 << false << QStringLiteral("[07\t]    2 x Pfand\t -0,25\t  -0,50")
                                      << QStringList{QStringLiteral("[07]|2 x|Pfand|") + blanks(5) + "-0,25|" +
                                                     blanks(5) + "-0,50"};
    QTest::addRow("PositionWeglassen mit Zeilensumme")
        << a6 << 10 << true << QStringLiteral("[\t]    3 x Bananen\t 0,89\t  2,67")
        << QStringList{QStringLiteral("|3 x|Bananen|") + blanks(6) + "0,89|" + blanks(6) + "2,67"};
    QTest::addRow("PositionWeglassen ohne Zeilensumme")
        << a4 << 12 << true << QStringLiteral("[\t]    1 x Butter\t1,19")
        << QStringList{QStringLiteral("|1 x|Butter||") + blanks(6) + "1,19"};
    QTest::addRow("Gesamtzeile") << a6 << 10 << false << Summe + QStringLiteral("12,35")
                                 << QStringList{QStringLiteral("Gesamt EUR:||") + blanks(4) + "12,35",
                                                QStringLiteral("| | ")};
    QTest::addRow("Gesamtzeile ohne Nachkommastellen")
        << a4 << 10 << false << Summe + QStringLiteral("6")
        << QStringList{QStringLiteral("Gesamt EUR:||") + blanks(6) + "6,00", QStringLiteral("| | ")};
    // Without a number and "x" in front, the quantity cell stays empty and the whole text is the
    // name.
    QTest::addRow("ohne Menge vorne") << a6 << 10 << false << QStringLiteral("[03\t]    Pfand Flasche\t 0,25")
                                      << QStringList{QStringLiteral("[03]||Pfand Flasche||") + blanks(6) + "0,25"};
    QTest::addRow("Titel") << a6 << 10 << false << QStringLiteral("Edeka Mitte")
                           << QStringList{QStringLiteral("Edeka Mitte| | ")};
    // Begins with a bracket like an article but has no tab, so it stays together as text.
    QTest::addRow("Eingang und Kasse ohne Tab")
        << a6 << 10 << false << QStringLiteral("[1] = Eingang  -  [20] = Kasse ")
        << QStringList{QStringLiteral("[1] = Eingang  -  [20] = Kasse | | ")};
    QTest::addRow("Leerzeile aus einem Blank")
        << a6 << 10 << false << QStringLiteral(" ") << QStringList{QStringLiteral(" | | ")};
    // The dashes only mark a rule; it is drawn as underscores for each column, their number
    // depending on format and font size. In A6 the first and the last cell get shorter from 10 to
    // 11 points.
    QTest::addRow("Trenner A6 10 Punkt") << a6 << 10 << false << Regel
                                         << QStringList{
                                                QStringLiteral("_________________________________|  _____|  ______"),
                                                QStringLiteral(" ")};
    QTest::addRow("Trenner A6 11 Punkt") << a6 << 11 << false << Regel
                                         << QStringList{QStringLiteral("________________________|  _____|  _____"),
                                                        QStringLiteral(" ")};
    QTest::addRow("Trenner A5 8 Punkt")
        << a5 << 8 << false << Regel
        << QStringList{QStringLiteral("_____________________________________________|  _____|  ______"),
                       QStringLiteral(" ")};
    // Three dashes more are still a rule, and its first cell is as long as in the A5 row above.
    QTest::addRow("Trenner A5 12 Punkt")
        << a5 << 12 << false << Regel + QStringLiteral("---")
        << QStringList{QStringLiteral("_____________________________________________|  _____|  _____"),
                       QStringLiteral(" ")};
    QTest::addRow("Trenner A4 10 Punkt")
        << a4 << 10 << false << Regel
        << QStringList{QStringLiteral("________________________________________________|  _____|  ______"),
                       QStringLiteral(" ")};
    QTest::addRow("Trenner A4 12 Punkt")
        << a4 << 12 << false << Regel
        << QStringList{QStringLiteral("________________________________________________|  _____|  _____"),
                       QStringLiteral(" ")};
}

void TestAusdruck::zeilen()
{
    QFETCH(int, format);
    QFETCH(int, punkte);
    QFETCH(bool, weglassen);
    QFETCH(QString, zeile);
    QFETCH(QStringList, erwartet);

    Protokoll p;
    ausdruckSchreiben({zeile}, aufbau(Papierformat(format), punkte, weglassen), p);

    // Every printout ends with a blank line and the page line of its last page.
    erwartet.append(QStringLiteral("|Seite |1 von 1"));
    QCOMPARE(p.zeilen(), erwartet);
    // zeilen() does not list the blank line above the page line, so it is looked up among the
    // steps, as the last but one.
    QCOMPARE(p.schritte.at(p.schritte.size() - 2), (Schritt{Schritt::Art::Zeile, QStringLiteral(" ")}));
}

void TestAusdruck::langerNameGehtUnterSichWeiter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("weglassen");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QStringList>("erwartet");

    // 60 pixels per character, about the width of a bold 10-point letter at 600 dpi. In
    // DIN A6 the bracket column "[01] " and the quantity column "1 x " leave the name
    // 23 characters (its own 66 mm and the 16 mm of the unit price column, empty in this
    // list), without positions 28. The price, aligned by blanks, would not fit its 16 mm
    // column and goes without them.
    const int a6 = int(Papierformat::A6), a4 = int(Papierformat::A4);
    // With its six blanks the price would be 10 characters or 600 pixels wide, while 16 mm at 600
    // dpi are about 378; without them it needs 240.
    const QString preis = QStringLiteral("\t 1,79");
    const QString rechts = QStringLiteral("||1,79");

    // 66 mm and 16 mm are about 1937 pixels. Less 300 for "[01] " and 240 for "1 x ", 1397 are
    // left, which is 23 characters. "Champignons braun 250 g" has just 23, so only the B moves
    // down.
    QTest::addRow("A6, zwei Namen mit gleichem Anfang")
        << a6 << false << QStringLiteral("[01\t]    1 x Champignons braun 250 g B") + preis
        << QStringList{QStringLiteral("[01]|1 x|Champignons braun 250 g") + rechts, QStringLiteral("||B||")};
    QTest::addRow("A6, der kuerzere der beiden")
        << a6 << false << QStringLiteral("[01\t]    1 x Champignons braun 250 g") + preis
        << QStringList{QStringLiteral("[01]|1 x|Champignons braun 250 g") + rechts};
    // With "frisch" the first row would need 24 characters, so it ends after "braun", and "250 g"
    // moves down undivided.
    QTest::addRow("A6, die Zahl bleibt bei ihrer Einheit")
        << a6 << false << QStringLiteral("[01\t]    1 x Champignons braun frisch 250 g") + preis
        << QStringList{QStringLiteral("[01]|1 x|Champignons braun") + rechts, QStringLiteral("||frisch 250 g||")};
    // Without the 300 pixels of the position about 1697 remain, enough for 28 characters, and the
    // name has 25.
    QTest::addRow("A6 ohne Positionen: die Breite geht an den Namen")
        << a6 << true << QStringLiteral("[\t]    1 x Champignons braun 250 g B") + preis
        << QStringList{QStringLiteral("|1 x|Champignons braun 250 g B") + rechts};
    QTest::addRow("A4 passt in eine Zeile")
        << a4 << false << QStringLiteral("[01\t]    1 x Champignons braun 250 g B") + preis
        << QStringList{QStringLiteral("[01]|1 x|Champignons braun 250 g B") + rechts};
    // A word too long for the column is cut, with a hyphen in the last place: 22 + 22 + 16 letters
    // make up the 60.
    QTest::addRow("A6, ein Wort laenger als die Spalte")
        << a6 << false << QStringLiteral("[01\t]    1 x ") + QString(60, u'K') + preis
        << QStringList{QStringLiteral("[01]|1 x|") + QString(22, u'K') + u'-' + rechts,
                       QStringLiteral("||") + QString(22, u'K') + QStringLiteral("-||"),
                       QStringLiteral("||") + QString(16, u'K') + QStringLiteral("||")};
}

// The price stands in the first row of the name, and the rows below it leave the other cells
// empty. In the page line, the seven characters of "1 von 1" need 420 pixels, more than the 378 or
// so of the A6 column.
void TestAusdruck::langerNameGehtUnterSichWeiter()
{
    QFETCH(int, format);
    QFETCH(bool, weglassen);
    QFETCH(QString, zeile);
    QFETCH(QStringList, erwartet);

    Protokoll p(60);
    ausdruckSchreiben({zeile}, aufbau(Papierformat(format), 10, weglassen), p);
    // "1 von 1" is wider than DIN A6's 16 mm column at this width: the page line is then
    // one cell, never wrapped.
    erwartet.append(Papierformat(format) == Papierformat::A6 ? QStringLiteral("|Seite 1 von 1")
                                                             : QStringLiteral("|Seite |1 von 1"));
    QCOMPARE(p.zeilen(), erwartet);
}

void TestAusdruck::klammerSpalteSoBreitWieIhrBreitesterEintrag()
{
    // 60 pixels per character at 600 dpi: 300 pixels are 12,7 mm.
    const QStringList text{QStringLiteral("Laden"), QStringLiteral("[01\t]    1 x Brot\t 1,00"),
                           QStringLiteral("[01 G1\t]    12 x Ei\t 0,20\t 2,40"), QStringLiteral("Ende")};
    Protokoll p(60);
    const Aufbau a = aufbau(Papierformat::A6);
    ausdruckSchreiben(text, a, p);

    // A change of columns is recorded as a step of its own, with the new widths in its text.
    QList<Schritt> formate;
    for (const Schritt &s : std::as_const(p.schritte))
        if (s.art == Schritt::Art::Format)
            formate.append(s);
    // Into the article columns for the two articles and back for the rest (the page line,
    // too wide for its columns at this width, has its own).
    QVERIFY(formate.size() >= 2);
    QCOMPARE(formate.at(1).text, a.layout.tabellenFormat);
    // The layout's first column is divided into position, quantity and name, and its two price
    // columns are taken over unchanged, which makes five.
    const QStringList spalten = formate.first().text.split(u'|');
    QCOMPARE(spalten.size(), 5);
    QCOMPARE(spalten.mid(3), a.layout.tabellenFormat.split(u'|').mid(1));
    for (const QString &spalte : spalten.mid(0, 3))
        QVERIFY2(spalte.startsWith(u'<'), qPrintable(spalte));
    auto pixel = [&p](const QString &spalte) { return p.pixel(spalte.mid(1).replace(u',', u'.').toDouble()); };
    // "[01 G1]" and "12 x", each with a blank after it.
    QCOMPARE(pixel(spalten[0]), 8 * 60);
    // The widest entry sets the column for both articles, although the first has only "1 x". With
    // 480 pixels for the position and 300 here, about 779 of the 1559 in 66 mm stay for the name.
    QCOMPARE(pixel(spalten[1]), 5 * 60);
    // Together they are as wide as the layout's name column.
    QCOMPARE(pixel(spalten[0]) + pixel(spalten[1]) + pixel(spalten[2]), p.pixel(66));
    // The second article has a unit price, so that column is kept, and the first article has an
    // empty cell there.
    QCOMPARE(p.zeilen().mid(0, 3), (QStringList{QStringLiteral("Laden| | "), QStringLiteral("[01]|1 x|Brot||1,00"),
                                                QStringLiteral("[01 G1]|12 x|Ei|0,20|2,40")}));
}

void TestAusdruck::langeTextzeileGehtGanzAufsPapier()
{
    const QString fussnote = QStringLiteral("* Preis aelter als drei Monate, bitte im Laden nachsehen ob er noch gilt");
    Protokoll p(60);
    // The footnote's 72 characters need 4320 pixels against about 1559 in the name column, so it
    // has to break.
    ausdruckSchreiben({fussnote}, aufbau(Papierformat::A6), p);
    QStringList zeilen = p.zeilen();
    // The page line at the end is not part of the footnote.
    zeilen.removeLast();
    QVERIFY(zeilen.size() > 1);
    QStringList teile;
    for (const QString &z : std::as_const(zeilen)) {
        // Too wide for the name column, it spreads over the blank price columns.
        QVERIFY2(z.endsWith(QStringLiteral("||")), qPrintable(z));
        teile.append(z.chopped(2));
    }
    // Joined with blanks, the rows give the line back, so no word is lost, cut or doubled.
    QCOMPARE(teile.join(u' '), fussnote);
}

void TestAusdruck::umbrocheneZeilenZaehlenZumSeitenende_data()
{
    QTest::addColumn<int>("kurzeZeilen");
    QTest::addColumn<int>("seiteDesLangen");

    // A6 at line height 100: lines start on a page up to 3000, 31 in all. The long name
    // takes three lines.
    QTest::addRow("letzte Zeile beginnt bei 3000") << 28 << 1;
    // After 28 short lines the three rows of the long name begin at 2800, 2900 and 3000. One line
    // more would put the third at 3100, so the whole name moves to page 2.
    QTest::addRow("letzte Zeile wuerde bei 3100 beginnen") << 29 << 2;
}

void TestAusdruck::umbrocheneZeilenZaehlenZumSeitenende()
{
    QFETCH(int, kurzeZeilen);
    QFETCH(int, seiteDesLangen);

    QStringList text;
    for (int i = 0; i < kurzeZeilen; ++i)
        text.append(QStringLiteral("[01\t]    1 x Brot %1\t 1,00").arg(i));
    text.append(QStringLiteral("[01\t]    1 x ") + QString(60, u'K') + QStringLiteral("\t 1,79"));
    // More text behind the long name, so that both cases reach a second page.
    for (int i = 0; i < 5; ++i)
        text.append(QStringLiteral("Zeile %1").arg(i));

    Protokoll p(60);
    ausdruckSchreiben(text, aufbau(Papierformat::A6, 10, false, 2), p);
    // Splits the rows at each "--"; the list starts with one empty page for the rows before the
    // first break.
    QList<QStringList> seiten{{}};
    for (const QString &z : p.zeilen()) {
        if (z == QStringLiteral("--"))
            seiten.append(QStringList());
        else
            seiten.last().append(z);
    }
    // At most 31 rows of text, wrapped ones included, and the page line.
    for (const QStringList &seite : std::as_const(seiten))
        QVERIFY2(seite.size() <= 31 + 1, qPrintable(QString::number(seite.size())));
    const QString kopf = QStringLiteral("[01]|1 x|") + QString(22, u'K') + QStringLiteral("-||1,79");
    QVERIFY(seiten.at(seiteDesLangen - 1).contains(kopf));
    // Its continuation lines stay with it.
    const qsizetype k = seiten.at(seiteDesLangen - 1).indexOf(kopf);
    // This is the third row of the name. value() gives an empty string past the end, so a name
    // torn apart fails the comparison.
    QCOMPARE(seiten.at(seiteDesLangen - 1).value(k + 2),
             QStringLiteral("||") + QString(16, u'K') + QStringLiteral("||"));
}

void TestAusdruck::dreiSeitenA4()
{
    // Line height 100 against the A4 threshold of 6900: a page ends after 69 source lines.
    QStringList text{QStringLiteral("Edeka"), QString(), QStringLiteral("[1] = Eingang  -  [20] = Kasse "), Regel};
    // Four lines stand already, so this adds 142 articles to reach 146. With the four lines below,
    // the text has 150, which split into pages of 69, 69 and 12.
    for (int i = 1; text.size() < 146; ++i)
        text.append(QStringLiteral("[%1\t]    1 x Artikel %1\t1,00").arg(10 + i));
    text << Regel << Summe + QStringLiteral("146,00") << QStringLiteral(" ") << QStringLiteral(" ");

    Protokoll erster;
    // Run once with a total of 0 to learn the number of pages, which the second run then gets.
    ausdruckSchreiben(text, aufbau(Papierformat::A4, 10, false, 0), erster);
    QCOMPARE(erster.seite, 3);

    Protokoll p;
    ausdruckSchreiben(text, aufbau(Papierformat::A4, 10, false, erster.seite), p);

    QStringList seitenZeilen;
    QList<int> zeilenJeSeite{0};
    // Goes by index because the page line is checked against the steps before and after it.
    for (qsizetype i = 0; i < p.schritte.size(); ++i) {
        const Schritt &s = p.schritte[i];
        if (s.art == Schritt::Art::NeueSeite) {
            zeilenJeSeite.append(0);
        } else if (s.art == Schritt::Art::Tabelle && s.text.startsWith(QLatin1StringView("|Seite |"))) {
            seitenZeilen.append(s.text);
            // The page line stands below a blank line and ends its page.
            QCOMPARE(p.schritte[i - 1], (Schritt{Schritt::Art::Zeile, QStringLiteral(" ")}));
            QVERIFY(i + 1 == p.schritte.size() || p.schritte[i + 1].art == Schritt::Art::NeueSeite);
        } else if (s.art == Schritt::Art::Tabelle) {
            // Counts rows of text only; the page line and the blank line above it are left out.
            ++zeilenJeSeite.last();
        }
    }
    QCOMPARE(seitenZeilen, (QStringList{QStringLiteral("|Seite |1 von 3"), QStringLiteral("|Seite |2 von 3"),
                                        QStringLiteral("|Seite |3 von 3")}));
    // Rows per page: 69 source lines, a rule and the total line adding one row each.
    QCOMPARE(zeilenJeSeite, (QList<int>{69 + 1, 69, 12 + 2}));
    // The first build does not know the count yet.
    QVERIFY(erster.zeilen().contains(QStringLiteral("|Seite |1 von 0")));
    // The last page names the right total even so, because the count is known by the time its line
    // is written.
    QVERIFY(erster.zeilen().contains(QStringLiteral("|Seite |3 von 3")));
}

// The second row that a rule brings does not count towards the end of the page, unlike the rows a
// wrapped name adds.
void TestAusdruck::erzwungenesSeitenendeZaehltQuellzeilen()
{
    // A6 at line height 100: 31 source lines per page, however many rows a line becomes.
    QStringList text;
    // The lines alternate: 16 of text at the even numbers and 15 rules at the odd ones, just
    // enough to fill the page.
    for (int i = 0; i < 31; ++i)
        text.append(i % 2 ? Regel : QStringLiteral("Zeile"));
    text.append(QStringLiteral("Zweite Seite"));

    Protokoll p;
    ausdruckSchreiben(text, aufbau(Papierformat::A6, 10, false, 2), p);
    const QStringList zeilen = p.zeilen();
    const qsizetype ende = zeilen.indexOf(QStringLiteral("--"));
    // 16 rows of text, 15 rules of two rows each and the page line: 47 rows stand before the
    // break, so its index is 47.
    QCOMPARE(ende, 16 + 15 * 2 + 1);
    QCOMPARE(zeilen[ende - 1], QStringLiteral("|Seite |1 von 2"));
    QCOMPARE(zeilen.mid(ende + 1),
             (QStringList{QStringLiteral("Zweite Seite| | "), QStringLiteral("|Seite |2 von 2")}));
}

void TestAusdruck::papierformatAusEinstellung_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<int>("vorher"); // the layout chosen before, whose flag alone is set
    QTest::addColumn<int>("format");

    const int a6 = int(Papierformat::A6), a5 = int(Papierformat::A5), a4 = int(Papierformat::A4);
    QTest::addRow("nichts gespeichert, Programmstart") << QString() << a6 << a6;
    QTest::addRow("DINA5 gespeichert") << QStringLiteral("DINA5") << a6 << a5;
    QTest::addRow("DINA4 gespeichert") << QStringLiteral("DINA4") << a6 << a4;
    // The name of the format may stand anywhere in the value, but its case must match.
    QTest::addRow("DINA4 irgendwo im Text") << QStringLiteral("x DINA4 y") << a6 << a4;
    QTest::addRow("unbekannter Wert laesst die Wahl") << QStringLiteral("Letter") << a5 << a5;
    QTest::addRow("Kleinschreibung zaehlt nicht") << QStringLiteral("dina4") << a6 << a6;
    QTest::addRow("leerer Wert laesst A4") << QString() << a4 << a4;
    // Flags are only ever set from the store: A6 stored cannot undo an earlier A5.
    QTest::addRow("DINA6 gegen gewaehltes A5") << QStringLiteral("DINA6") << a5 << a5;
}

void TestAusdruck::papierformatAusEinstellung()
{
    QFETCH(QString, wert);
    QFETCH(int, vorher);
    QFETCH(int, format);

    // Just one flag is true at the start. Where the stored value names another format, the larger
    // paper wins in these rows: A6 before and DINA5 stored give A5, and so do A5 before and DINA6
    // stored.
    bool a6 = vorher == int(Papierformat::A6), a5 = vorher == int(Papierformat::A5),
         a4 = vorher == int(Papierformat::A4);
    QCOMPARE(int(formatWaehlen(a6, a5, a4, wert)), format);
}

// The printout is recorded and not painted, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestAusdruck)
#include "tst_ausdruck.moc"
