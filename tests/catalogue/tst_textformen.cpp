/*
 * Checks the functions that turn lines of the database file into list entries, search keys, prices
 * and dates, and prices and dates back into file text. Most cases are tables of input and exact
 * output, in which the number of blanks matters as much as the words. Entries end at 255
 * characters, so several rows are built to push a marker or a price across that limit. IndexLeser
 * is the exception among the functions: it keeps the current group between calls and is therefore
 * tested with a whole sequence of lines.
 */
#include "catalogue/textformen.h"

#include <QTest>

using namespace Katalog;

namespace {

// Makes the number of expected blanks readable in the tables, where a miscounted literal would be
// hard to spot.
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A complete article line with hints in the bracket, price and date. Several tests take different
// parts from it, so a change here touches their expected values.
const QString bananen = QStringLiteral("[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006");

} // namespace

class TestTextformen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gruppenEintragUndSchluessel_data();
    void gruppenEintragUndSchluessel();
    void artikelEintrag_data();
    void artikelEintrag();
    void preisEintrag_data();
    void preisEintrag();
    void indexEintraege();
    void artikelSchluessel_data();
    void artikelSchluessel();
    void eingabeDatum_data();
    void eingabeDatum();
    void kommaAusrichten_data();
    void kommaAusrichten();
    void preisFuerDatei_data();
    void preisFuerDatei();
    void datumText();
};

// An entry is the file line without its "#", with a TAB before the closing bracket and 123 extra
// blanks before the picture marker. The key undoes this far enough to find the line again by its
// beginning.
void TestTextformen::gruppenEintragUndSchluessel_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<bool>("schluesselPasst"); // does the key find the line again?

    QTest::addRow("plain group") << QStringLiteral("#[01]  Obst und Gemüse")
                                 << QStringLiteral("[01\t]  Obst und Gemüse")
                                 << QStringLiteral("#[01]  Obst und Gemüse") << true;
    // The 20 blanks of the file stay and 123 are added, which makes the 143 expected below.
    const QString milch = QStringLiteral("#[05]  Milchprodukte") + b(20) + QStringLiteral("#IMG=milch.jpg");
    QTest::addRow("picture marker after blanks")
        << milch << QStringLiteral("[05\t]  Milchprodukte") + b(143) + QStringLiteral("#IMG=milch.jpg")
        << QStringLiteral("#[05]  Milchprodukte") << true;
    // Without a blank before the marker the blanks land inside the name, one character early.
    QTest::addRow("picture marker without blank")
        << QStringLiteral("#[05]  Milch#IMG=m.jpg")
        << QStringLiteral("[05\t]  Milc") + b(123) + QStringLiteral("h#IMG=m.jpg")
        << QStringLiteral("#[05]  Milc") + b(123) + QStringLiteral("h") << false;
    // Nothing is left of the name, so the key is just "#". It still counts as fitting, because the
    // line begins with that character.
    QTest::addRow("marker right after hash")
        << QStringLiteral("##IMG=x") << b(123) + QStringLiteral("#IMG=x") << QStringLiteral("#") << true;
    QTest::addRow("group without bracket")
        << QStringLiteral("#Sonstiges") << QStringLiteral("Sonstiges") << QStringLiteral("#Sonstiges") << true;
    const QString lang = QStringLiteral("#[07]  ") + QString(300, QLatin1Char('x'));
    // The entry keeps 7 characters of heading and 248 x, 255 together. The expected key has 254
    // characters and is still a beginning of the file line.
    const QString x300(300, QLatin1Char('x'));
    QTest::addRow("long line cut at 255")
        << QStringLiteral("#[07]  ") + x300 << (QStringLiteral("[07\t]  ") + x300).left(255)
        << (QStringLiteral("#[07]  ") + x300).left(254) << true;
    // The 255 cut takes the picture marker and leaves inserted blanks at the end; the key
    // drops them, so the group still finds its articles.
    const QString n130(130, QLatin1Char('n'));
    QTest::addRow("picture marker lost in the cut")
        << QStringLiteral("#[08]  ") + n130 + QStringLiteral(" #IMG=a.jpg")
        << QStringLiteral("[08\t]  ") + n130 + b(118) << QStringLiteral("#[08]  ") + n130 << true;
    // With ten letters fewer the gap fits: 7 + 120 + 124 = 251, which leaves room for four
    // characters, "#IMG". The key has to stop there although the "=" is missing.
    const QString n120(120, QLatin1Char('n'));
    QTest::addRow("picture marker half cut") << QStringLiteral("#[08]  ") + n120 + QStringLiteral(" #IMG=a.jpg")
                                             << QStringLiteral("[08\t]  ") + n120 + b(124) + QStringLiteral("#IMG")
                                             << QStringLiteral("#[08]  ") + n120 << true;
}

void TestTextformen::gruppenEintragUndSchluessel()
{
    QFETCH(QString, zeile);
    QFETCH(QString, eintrag);
    QFETCH(QString, schluessel);
    QFETCH(bool, schluesselPasst);

    const QString e = gruppenEintrag(zeile);
    QCOMPARE(e, eintrag);
    QVERIFY(e.size() <= 255);
    QCOMPARE(gruppenSchluessel(e), schluessel);
    // A key is useful when the file line starts with it. The column expects false where the blanks
    // landed inside the name.
    QCOMPARE(zeile.startsWith(gruppenSchluessel(e)), schluesselPasst);
}

void TestTextformen::artikelEintrag_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("eintrag");

    // The two blanks of the file stay in front of the 147 inserted ones.
    QTest::addRow("sample line") << bananen
                                 << QStringLiteral("[01 G2 re]    Bananen  ") + b(147) +
                                        QStringLiteral("#pr EUR         0,89 #Datum:12.03.2006");
    // 8 characters up to the name, 100 letters and 2 blanks make 110. With 147 blanks that is 257,
    // so the cut at 255 removes the price marker and the price entirely.
    const QString name = QStringLiteral("[01]    ") + QString(100, QLatin1Char('n')) + QStringLiteral("  ");
    QTest::addRow("cut at 255") << name + QStringLiteral("#pr EUR 1,00")
                                << (name + b(147) + QStringLiteral("#pr EUR 1,00")).left(255);
}

void TestTextformen::artikelEintrag()
{
    QFETCH(QString, zeile);
    QFETCH(QString, eintrag);
    QCOMPARE(Katalog::artikelEintrag(zeile), eintrag);
}

// Padding goes by the length of the price: four characters get three blanks, five get two, six get
// none. A minus sign counts as a character, so "-0,25" gets two.
void TestTextformen::preisEintrag_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("preis");

    QTest::addRow("four characters") << bananen << QStringLiteral("   0,89");
    QTest::addRow("five characters") << QStringLiteral("[01]  Wein  #pr EUR        12,49 #Datum:01.01.2020")
                                     << QStringLiteral("  12,49");
    QTest::addRow("six characters") << QStringLiteral("[01]  Sekt  #pr EUR      123,00 #Datum:01.01.2020")
                                    << QStringLiteral("123,00");
    QTest::addRow("negative keeps sign") << QStringLiteral("[01]  Pfand  #pr EUR        -0,25 #Datum:01.01.2020")
                                         << QStringLiteral("  -0,25");
    // Currency and date marker are recognised in capitals and small letters alike; "#pr" itself is
    // in small letters in each row.
    QTest::addRow("currency and date in any case")
        << QStringLiteral("[01]  X  #pr eur 1,50 #DATUM:01.01.2020") << QStringLiteral("   1,50");
    QTest::addRow("no date") << QStringLiteral("[01]  X  #pr EUR    2,00") << QStringLiteral("   2,00");
    // A text that is no number comes back trimmed and without padding.
    QTest::addRow("price no number") << QStringLiteral("[01]  X  #pr EUR   -  #Datum:01.01.2020")
                                     << QStringLiteral("-");
    QTest::addRow("no currency") << QStringLiteral("[01]  X  #pr 3,99") << QStringLiteral("   3,99");
}

void TestTextformen::preisEintrag()
{
    QFETCH(QString, zeile);
    QFETCH(QString, preis);
    QCOMPARE(Katalog::preisEintrag(zeile), preis);
}

// Article lines name their group just by number, so the reader has to remember the last heading it
// saw. The lines must therefore be passed in file order.
void TestTextformen::indexEintraege()
{
    // Besides good articles the list holds lines that must give nothing: settings, headings, an
    // article without a name, one whose name is blanks, and one without a price.
    const QStringList zeilen{
        QStringLiteral("[Einstellungen]"),
        QStringLiteral("Eingang=1"),
        QStringLiteral("[00]    Vorweg  #pr EUR  1,00 #Datum:01.01.2020"),
        QStringLiteral("#[01]  Obst und Gemüse  "),
        bananen,
        QStringLiteral("[01]#pr EUR 1,00"),
        QStringLiteral("[01]      #pr EUR 1,00"),
        QStringLiteral("[01]    Ohne Preis"),
        QStringLiteral("[01]    Großschrift  #PR EUR 1,00"),
        QStringLiteral("#[05]  Milch #IMG=m.jpg"),
        QStringLiteral("[05]    Butter  #pr EUR 1,19"),
    };
    // One reader for all lines, because the heading is kept inside it from call to call.
    IndexLeser leser;
    QStringList eintraege;
    for (const QString &z : zeilen)
        eintraege << leser.naechsteZeile(z);
    // Result and input line have the same index, 11 each. The heading loses the blanks at its end,
    // as in "Obst und Gemüse", but keeps a picture marker.
    const QStringList erwartet{
        QString(),
        QString(),
        // Before the first group there is no heading: the rest with its blanks is the entry.
        QStringLiteral("    Vorweg  "),
        QString(),
        QStringLiteral("Bananen\t[01]  Obst und Gemüse"),
        QString(),
        QString(),
        QString(),
        // "#PR" does not count as the price marker.
        QString(),
        QString(),
        QStringLiteral("Butter\t[05]  Milch #IMG=m.jpg"),
    };
    QCOMPARE(eintraege, erwartet);
}

void TestTextformen::artikelSchluessel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("schluessel");

    // The price marker and what follows are cut off first, then the rest is trimmed and its dots
    // replaced.
    QTest::addRow("dot becomes blank") << QStringLiteral("[01]    Milch 1.5% 1l  #pr EUR 0,99")
                                       << QStringLiteral("Milch 1 5% 1l");
    // Six characters turn into blanks here: # . / : ? and the backslash. A "#" inside the name
    // does not end it; "#pr" does.
    QTest::addRow("all forbidden characters")
        << QStringLiteral("[01] a#b.c/d:e?f\\g #pr") << QStringLiteral("a b c d e f g");
    // A list entry gives the same key as the file line would, because the wide gap before the
    // price is trimmed away.
    QTest::addRow("from an article entry") << Katalog::artikelEintrag(bananen) << QStringLiteral("Bananen");
    QTest::addRow("no bracket, no marker") << QStringLiteral("  Brot  ") << QStringLiteral("Brot");
}

void TestTextformen::artikelSchluessel()
{
    QFETCH(QString, text);
    QFETCH(QString, schluessel);
    QCOMPARE(Katalog::artikelSchluessel(text), schluessel);
}

void TestTextformen::eingabeDatum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("datum");

    QTest::addRow("written form") << bananen << QStringLiteral("12.03.2006");
    // The date marker is compared with its case here, while preisEintrag accepts "#DATUM:" as the
    // end of the price.
    QTest::addRow("capital marker not shown") << QStringLiteral("[01] X #pr EUR 1,00 #DATUM:12.03.2006") << QString();
    QTest::addRow("no marker") << QStringLiteral("[01] X #pr EUR 1,00") << QString();
    // The text behind the marker is returned as it stands, without a check that it is a full date.
    QTest::addRow("short date") << QStringLiteral("[01] X #Datum:1.1.") << QStringLiteral("1.1.");
}

void TestTextformen::eingabeDatum()
{
    QFETCH(QString, text);
    QFETCH(QString, datum);
    QCOMPARE(Katalog::eingabeDatum(text), datum);
}

// Blanks line up the commas: a missing digit before the comma is worth two blanks, counted from
// four digits. So "1" gets 6, "12" gets 4, "123" gets 2 and "1234" none. A minus sign is worth one
// blank, so "-3" gets 5 and "-12" gets 3.
void TestTextformen::kommaAusrichten_data()
{
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("ausgerichtet");

    QTest::addRow("1,5") << QStringLiteral("1,5") << b(6) + QStringLiteral("1,50");
    QTest::addRow("12") << QStringLiteral("12") << b(4) + QStringLiteral("12,00");
    QTest::addRow("123,45") << QStringLiteral("123,45") << b(2) + QStringLiteral("123,45");
    QTest::addRow("1234,5") << QStringLiteral("1234,5") << QStringLiteral("1234,50");
    QTest::addRow("-3,5") << QStringLiteral("-3,5") << b(5) + QStringLiteral("-3,50");
    // Missing decimals are filled up to two, but a third one is kept.
    QTest::addRow("1,234") << QStringLiteral("1,234") << b(6) + QStringLiteral("1,234");
    // With nothing before the comma no blanks are added at all, here and in the next row.
    QTest::addRow("empty") << QString() << QStringLiteral(",00");
    QTest::addRow(",5") << QStringLiteral(",5") << QStringLiteral(",50");
    QTest::addRow("-12") << QStringLiteral("-12") << b(3) + QStringLiteral("-12,00");
    // The added ",00" lies behind the 300 digits and falls to the cut.
    const QString lang(300, QLatin1Char('9'));
    QTest::addRow("cut at 255") << lang << lang.left(255);
}

void TestTextformen::kommaAusrichten()
{
    QFETCH(QString, preis);
    QFETCH(QString, ausgerichtet);
    // No namespace is needed: the function starts with a capital K, so the test slot does not hide
    // it.
    QCOMPARE(KommaAusrichten(preis), ausgerichtet);
}

// The price is filled up to two decimals, then each character beyond four takes away two blanks: 8
// for "1,00", 6 for "12,00", 4 for "123,40", 2 for seven characters, none for eight. Unlike in
// KommaAusrichten, a minus sign counts like a digit.
void TestTextformen::preisFuerDatei_data()
{
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("feld");

    QTest::addRow("no comma") << QStringLiteral("1") << b(8) + QStringLiteral("1,00");
    QTest::addRow("ends in comma") << QStringLiteral("12,") << b(6) + QStringLiteral("12,00");
    QTest::addRow("one decimal") << QStringLiteral("123,4") << b(4) + QStringLiteral("123,40");
    QTest::addRow("seven characters") << QStringLiteral("1234,56") << b(2) + QStringLiteral("1234,56");
    QTest::addRow("eight characters") << QStringLiteral("12345,67") << QStringLiteral("12345,67");
    QTest::addRow("negative") << QStringLiteral("-0,5") << b(6) + QStringLiteral("-0,50");
    QTest::addRow("sample price") << QStringLiteral("0,89") << b(8) + QStringLiteral("0,89");
}

void TestTextformen::preisFuerDatei()
{
    QFETCH(QString, preis);
    QFETCH(QString, feld);
    QCOMPARE(Katalog::preisFuerDatei(preis), feld);
}

void TestTextformen::datumText()
{
    // Day and month are written with two digits; the third check shows that an invalid date gives
    // an empty text.
    QCOMPARE(Katalog::datumText(QDate(2006, 3, 2)), QStringLiteral("02.03.2006"));
    QCOMPARE(Katalog::datumText(QDate(2026, 12, 15)), QStringLiteral("15.12.2026"));
    QCOMPARE(Katalog::datumText(QDate()), QString());
}

// The tested functions work on text and dates alone, so no GUI application is created.
QTEST_GUILESS_MAIN(TestTextformen)
#include "tst_textformen.moc"
