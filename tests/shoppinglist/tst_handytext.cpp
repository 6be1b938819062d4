/*
 * Checks how a chosen list becomes text for a phone and how that text is cut into parts that fit
 * one code. Fixture articles take the program's own way: a database line becomes a list line, and
 * eingaben() adds shop name, date and group names before handyText() writes the result. That
 * result is also the input for handyTeile(), whose parts must give back the same text once their
 * marks are removed. Sizes and most expected texts are in UTF-8 bytes, because the limit of a part
 * counts bytes and not characters.
 */
#include "shoppinglist/kern_handytext.h"

#include "catalogue/textformen.h"
#include "shoppinglist/kern_einkaufsliste.h"

#include <QTest>

using namespace Einkauf;

namespace {

// A small shop: two groups (one with a picture marker), a shelf position, a deposit.
const QStringList laden = {
    QStringLiteral("[Einstellungen]"),
    QStringLiteral(" "),
    QStringLiteral("Eingang=1"),
    QStringLiteral("Kasse=99"),
    QStringLiteral(" "),
    QStringLiteral("#[01]  Obst und Gemüse"),
    QStringLiteral("[01 G1 li]    Äpfel Elstar 1 kg  #pr EUR         2,49 #Datum:27.09.2024"),
    QStringLiteral("[01]    Möhren 1 kg  #pr EUR         1,09 #Datum:07.01.2026"),
    QStringLiteral("#[05]  Milchprodukte                    #IMG=milch.jpg"),
    QStringLiteral("[05]    Milch 1,5%  #pr EUR         0,89 #Datum:14.03.2026"),
    QStringLiteral("[05]    Pfand  #pr EUR        -0,25 #Datum:14.03.2026"),
    QStringLiteral("[05]    *Angebot* Quark_fett #1  #pr EUR         0,80 #Datum:14.03.2026"),
};

// The list line a double click makes of a database line.
QString gewaehlt(int index)
{
    // The index counts all lines of laden, settings and group lines included: articles are at 6,
    // 7, 9, 10 and 11. A line inserted further up shifts the numbers used in the tests.
    return einkaufsZeile(Katalog::artikelEintrag(laden[index]));
}

// Milch twice, chosen between the others: the list counts it once with quantity 2. The
// phone shows the lines in the order of the list window: bracket text, then quantity, then name.
QStringList fixtureListe()
{
    // The total is 2 x 0,89 + 1,09 - 0,25 + 2,49 = 5,11; Käse has no price and adds nothing.
    return {gewaehlt(9), gewaehlt(7), gewaehlt(10),
            gewaehlt(6), gewaehlt(9), fehlendZeile(QStringLiteral("Käse"), QStringLiteral("Bauernmarkt"))};
}

// The date is fixed so that the expected texts stay valid on any day. The group names come from
// the "#[..]" lines of laden; the expected heading "Milchprodukte" shows that the picture marker
// is not part of the name.
HandyEingaben eingaben(const QStringList &liste)
{
    HandyEingaben e;
    e.laden = QStringLiteral("Frischmarkt Lindenhof");
    e.datum = QDate(2026, 12, 18);
    e.ChosenLines = liste;
    e.gruppen = gruppenNamen(laden);
    return e;
}

// QString::size() would count UTF-16 units: "€" is one unit but three bytes.
qsizetype bytes(const QString &text)
{
    return text.toUtf8().size();
}

} // namespace

class TstHandytext final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
    void summeNichtBerechenbar();
    void teile_data();
    void teile();
    void einTeil();
};

void TstHandytext::text_data()
{
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<HandyForm>("form");
    // Expected bytes are written as escapes. A hex escape takes in all hex digits that follow it,
    // so the next character must not be a digit or a letter from a to f: "\xBCse" works because s
    // is neither.
    QTest::addColumn<QByteArray>("erwartet");

    // Möhren come before Äpfel because the bracket text "[01" sorts before "[01 G1 li"; Pfand
    // comes before Milch because quantity 1 sorts before 2. Käse belongs to no group and goes
    // under the closing heading with the shop's name in place of a price.
    QTest::addRow("fixture list as text") << fixtureListe() << HandyForm::Text
                                          << QByteArray("Frischmarkt Lindenhof\n"
                                                        "18.12.2026\n"
                                                        "\n"
                                                        "Obst und Gem\xC3\xBCse\n"
                                                        "[ ] 1 x M\xC3\xB6hren 1 kg  1,09\n"
                                                        "[ ] 1 x \xC3\x84pfel Elstar 1 kg  2,49\n"
                                                        "\n"
                                                        "Milchprodukte\n"
                                                        "[ ] 1 x Pfand  -0,25\n"
                                                        "[ ] 2 x Milch 1,5%  1,78\n"
                                                        "\n"
                                                        "Weitere Artikel\n"
                                                        "[ ] 1 x K\xC3\xA4se  (nicht in Bauernmarkt)\n"
                                                        "\n"
                                                        "Gesamt: 5,11 \xE2\x82\xAC\n");
    // Same list, order and amounts as the row above; only the heading marks, the list dashes and
    // the bold total differ.
    QTest::addRow("fixture list as Markdown checklist") << fixtureListe() << HandyForm::Markdown
                                                        << QByteArray("# Frischmarkt Lindenhof\n"
                                                                      "18.12.2026\n"
                                                                      "\n"
                                                                      "## Obst und Gem\xC3\xBCse\n"
                                                                      "- [ ] 1 x M\xC3\xB6hren 1 kg  1,09\n"
                                                                      "- [ ] 1 x \xC3\x84pfel Elstar 1 kg  2,49\n"
                                                                      "\n"
                                                                      "## Milchprodukte\n"
                                                                      "- [ ] 1 x Pfand  -0,25\n"
                                                                      "- [ ] 2 x Milch 1,5%  1,78\n"
                                                                      "\n"
                                                                      "## Weitere Artikel\n"
                                                                      "- [ ] 1 x K\xC3\xA4se  (nicht in Bauernmarkt)\n"
                                                                      "\n"
                                                                      "**Gesamt: 5,11 \xE2\x82\xAC**\n");
    // A backslash goes before *, _ and #, while the marks the form itself adds stay bare.
    QTest::addRow("Markdown characters in a name stay text")
        << QStringList{gewaehlt(11)} << HandyForm::Markdown
        << QByteArray("# Frischmarkt Lindenhof\n18.12.2026\n\n## Milchprodukte\n"
                      "- [ ] 1 x \\*Angebot\\* Quark\\_fett \\#1  0,80\n\n**Gesamt: 0,80 \xE2\x82\xAC**\n");
    // Group 77 has no "#[77]" line in laden, so its article moves to the closing heading. 2 x 2,00
    // must appear as 4,00, with both decimals, in the line and in the total.
    QTest::addRow("a group the shop does not know, a whole-euro total")
        << QStringList{QStringLiteral("[77\t]    Kerzen\tEUR         2,00"),
                       QStringLiteral("[77\t]    Kerzen\tEUR         2,00")}
        << HandyForm::Text
        << QByteArray("Frischmarkt Lindenhof\n18.12.2026\n\nWeitere Artikel\n[ ] 2 x Kerzen  4,00\n\n"
                      "Gesamt: 4,00 \xE2\x82\xAC\n");
    // An empty list is no error here: the head and a total of 0,00 remain, without a heading. The
    // dialog turns such a list away itself.
    QTest::addRow("empty list") << QStringList{} << HandyForm::Text
                                << QByteArray("Frischmarkt Lindenhof\n18.12.2026\n\nGesamt: 0,00 \xE2\x82\xAC\n");
}

void TstHandytext::text()
{
    QFETCH(QStringList, liste);
    QFETCH(HandyForm, form);
    QFETCH(QByteArray, erwartet);

    const HandyErgebnis ergebnis = handyText(eingaben(liste), form);
    QVERIFY(ergebnis.ok());
    QCOMPARE(ergebnis.text.toUtf8(), erwartet);
}

void TstHandytext::summeNichtBerechenbar()
{
    // A price typed with a point cannot be summed: no text, and the line is named.
    const QString falsch = QStringLiteral("[05\t]    Butter\tEUR 1.19");
    // The valid Milch line stands first to show that one bad price suppresses the whole text
    // instead of giving a partial one.
    const HandyErgebnis ergebnis = handyText(eingaben({gewaehlt(9), falsch}));
    QVERIFY(!ergebnis.ok());
    QVERIFY(ergebnis.text.isEmpty());
    QVERIFY2(ergebnis.fehler->contains(falsch), qPrintable(*ergebnis.fehler));
}

void TstHandytext::teile_data()
{
    QTest::addColumn<QString>("text");
    // The type must match the column exactly, which is why the literals in the rows are wrapped in
    // qsizetype().
    QTest::addColumn<qsizetype>("maxBytes");
    QTest::addColumn<bool>("ganzeZeilen"); // every line fits a part

    // 120 articles with umlauts and "€" in their names: several codes.
    QStringList lang;
    // Groups run from 01 to 20 and prices start again at 1,10 after 90 articles, but the running
    // number keeps the names distinct, so no two lines are counted together.
    for (int i = 0; i < 120; ++i)
        lang << QStringLiteral("[%1\t]    Grüne Äpfel Sorte %2 für 2 €\tEUR         1,%3")
                    .arg(i % 20 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(i % 90 + 10);
    const QString langText = handyText(eingaben(lang)).text;
    QTest::addRow("a long list splits") << langText << HandyTeilBytes << true;
    // From ten parts on the mark grows, from "1/9" to "1/10", and leaves less room for text; the
    // limit must hold with the wider marks too.
    QTest::addRow("more than nine parts (wider marks)") << langText << qsizetype(300) << true;
    // A part smaller than one line: the line is cut between characters, never inside one.
    QTest::addRow("a line longer than a part")
        << QString(QStringLiteral("€ä😀x")).repeated(40) + u'\n' << qsizetype(64) << false;
}

void TstHandytext::teile()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, maxBytes);
    QFETCH(bool, ganzeZeilen);

    const QStringList teile = handyTeile(text, maxBytes);
    // A single part carries no mark, so the checks in the loop apply only to a text that was
    // really split.
    QVERIFY2(teile.size() > 1, qPrintable(QString::number(teile.size())));
    QString zusammen;
    for (qsizetype k = 0; k < teile.size(); ++k) {
        const QString &teil = teile[k];
        // The limit includes the mark: of 64 bytes, "1/7" and its line break take four and leave
        // 60, room for six repeats of the ten-byte "€ä😀x".
        QVERIFY2(bytes(teil) <= maxBytes, qPrintable(teil));
        const QString kennung = QStringLiteral("%1/%2\n").arg(k + 1).arg(teile.size());
        QVERIFY2(teil.startsWith(kennung), qPrintable(teil));
        const QString inhalt = ohneTeilKennung(teil);
        // Exactly the mark is removed, so a line break or blank at the start of the content would
        // survive.
        QCOMPARE(inhalt, teil.mid(kennung.size()));
        // Every part is valid UTF-8 on its own: no character is split between two codes.
        QVERIFY(!inhalt.isEmpty() && !inhalt.front().isLowSurrogate() && !inhalt.back().isHighSurrogate());
        if (ganzeZeilen) {
            // Cut at line ends, and no part could have taken the next part's first line.
            QVERIFY2(inhalt.endsWith(u'\n'), qPrintable(inhalt));
            if (k + 1 < teile.size()) {
                const QString naechste = ohneTeilKennung(teile[k + 1]);
                // The + 1 takes in the line break, which needs room as well. With a limit of 300,
                // a part of 280 bytes passes if the next line has 46, since 326 would not fit; a
                // next line of 20 bytes would fail, because it still had room.
                QVERIFY(bytes(teil) + bytes(naechste.left(naechste.indexOf(u'\n') + 1)) > maxBytes);
            }
        }
        zusammen += inhalt;
    }
    // Joining the contents must give the text exactly, so nothing is lost, doubled or added at a
    // cut.
    QCOMPARE(zusammen, text);
}

void TstHandytext::einTeil()
{
    // A list that fits one code stays as it is, without a "1/1".
    const QString text = handyText(eingaben(fixtureListe())).text;
    QCOMPARE(handyTeile(text), QStringList{text});
    // Text without a mark comes back unchanged, so a caller can strip a part without knowing
    // whether the list was split.
    QCOMPARE(ohneTeilKennung(text), text);
}

// Only text is handled here, so the main function without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TstHandytext)
#include "tst_handytext.moc"
