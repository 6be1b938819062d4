/*
 * Checks how a shop file turns into the group list, the search index and the articles and prices
 * of one group. There are two routes: from decoded lines (bereicheAusZeilen, artikelDerGruppe) and
 * directly from the file's bytes (bereicheAusBytes, artikelDerGruppeAusBytes). Small tables fix
 * the results of the line route, and random files then require the byte route to return the same
 * lists. A group's articles are looked up by its entry from gruppenEintraege, so the exact form of
 * that string matters to both steps.
 */
#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"
#include "catalogue/laden.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Katalog;

namespace {

// Gives n blanks, for the wide gaps that the entries carry in front of their markers.
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

QStringList zeilen(const QString &text)
{
    return zerlegeZeilen(text);
}

const QString beispiel = QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n"
                                        "#[01]  Obst und Gemüse\n"
                                        "[01 G2 re]    Bananen  #pr EUR         0,89 #Datum:12.03.2006\n"
                                        "[01]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006\n"
                                        "#[05]  Milchprodukte                    #IMG=milch.jpg\n"
                                        "[05]    Butter  #pr EUR         1,19 #Datum:14.03.2006\n");

} // namespace

class TestLaden final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void beispielDatei();
    void gruppenUndIndex_data();
    void gruppenUndIndex();
    void artikelDerGruppe_data();
    void artikelDerGruppe();
    void kaputteEingaben();
    void bytesWieZeilen();
    void indexMitLangenGleichenAnfaengen();
    void kodierungDerDatei_data();
    void kodierungDerDatei();
};

void TestLaden::beispielDatei()
{
    const Bereiche bereiche = bereicheAusZeilen(zeilen(beispiel));
    // A group entry is the heading line without "#" and with a TAB before "]", so "#[01]" becomes
    // "[01\t]". The picture marker is kept, but moved away from the name by 143 blanks.
    QCOMPARE(bereiche.gruppenEintraege,
             (QStringList{QStringLiteral("[01\t]  Obst und Gemüse"),
                          QStringLiteral("[05\t]  Milchprodukte") + b(143) + QStringLiteral("#IMG=milch.jpg")}));
    // An index entry is the article name, a TAB and the heading without "#"; shelf, price and date
    // are dropped. The index is sorted by collation, which puts "Äpfel" before "Bananen" although
    // the file has them the other way round.
    QCOMPARE(
        bereiche.suchListe,
        (QStringList{QStringLiteral("Äpfel\t[01]  Obst und Gemüse"), QStringLiteral("Bananen\t[01]  Obst und Gemüse"),
                     QStringLiteral("Butter\t[05]  Milchprodukte                    #IMG=milch.jpg")}));

    // The qualification is needed: inside this class the plain name would find the test slot
    // artikelDerGruppe instead of the function.
    const GruppenArtikel milch = Katalog::artikelDerGruppe(zeilen(beispiel), bereiche.gruppenEintraege[1]);
    // The article keeps its own two blanks after the name and gets 147 more before "#pr", so the
    // marker and everything behind it stay in the entry, far to the right.
    QCOMPARE(milch.artikel, QStringList{QStringLiteral("[05]    Butter  ") + b(147) +
                                        QStringLiteral("#pr EUR         1,19 #Datum:14.03.2006")});
    // The currency and the file's own run of blanks are gone: "EUR         1,19" becomes three
    // blanks and "1,19", and "EUR 0,30" in a later table has the same form.
    QCOMPARE(milch.preise, QStringList{QStringLiteral("   1,19")});

    const GruppenArtikel obst = Katalog::artikelDerGruppe(zeilen(beispiel), bereiche.gruppenEintraege[0]);
    QCOMPARE(obst.artikel.size(), 2);
    QVERIFY(obst.artikel[0].startsWith(QStringLiteral("[01 G2 re]    Bananen  ")));
    QVERIFY(obst.artikel[1].startsWith(QStringLiteral("[01]    Äpfel  ")));
    QCOMPARE(obst.preise, (QStringList{QStringLiteral("   0,89"), QStringLiteral("   1,99")}));
}

void TestLaden::gruppenUndIndex_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QStringList>("gruppen");
    QTest::addColumn<QStringList>("index");

    QTest::addRow("settings only") << QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=25\n \n") << QStringList()
                                   << QStringList();
    // Identical headings are not merged in the group list, unlike equal entries in the index.
    QTest::addRow("two identical group lines")
        << QStringLiteral("#[02]  Brot\n[02]  Semmel  #pr EUR 0,30\n#[02]  Brot\n[02]  Laib  #pr EUR 2,00\n")
        << QStringList{QStringLiteral("[02\t]  Brot"), QStringLiteral("[02\t]  Brot")}
        << QStringList{QStringLiteral("Laib\t[02]  Brot"), QStringLiteral("Semmel\t[02]  Brot")};
    // Without a current group the index entry has neither TAB nor heading, and the blanks around
    // the name stay.
    QTest::addRow("articles before the first group")
        << QStringLiteral("[Einstellungen]\nKasse=3\n[00]    Vorweg  #pr EUR 1,00\n#[01]  Obst\n")
        << QStringList{QStringLiteral("[01\t]  Obst")} << QStringList{QStringLiteral("    Vorweg  ")};
    // Groups are ordered as text, so 100 stands between 10 and 11. "[10\t]" comes before "[100\t]"
    // because a TAB sorts before "0". A heading without a bracket only loses its "#" and gets no
    // TAB; its letter sorts after "[".
    QTest::addRow("groups sorted, hash lines without bracket too")
        << QStringLiteral("#[10]  Tiefkühl\n#Sonstiges\n#[100]  Getränke\n#[11]  Kasse\n#[02]  Brot\n")
        << QStringList{QStringLiteral("[02\t]  Brot"), QStringLiteral("[10\t]  Tiefkühl"),
                       QStringLiteral("[100\t]  Getränke"), QStringLiteral("[11\t]  Kasse"),
                       QStringLiteral("Sonstiges")}
        << QStringList();
    // "KIWI" equals "Kiwi" in the collation and belongs to the same group, so the spelling that
    // came first is the one that remains.
    QTest::addRow("index ignores case duplicates, keeps the first")
        << QStringLiteral("#[01]  Obst\n[01]  Kiwi  #pr EUR 1,00\n[01]  KIWI  #pr EUR 1,00\n[01]  Kiwi  #PR EUR 1\n")
        << QStringList{QStringLiteral("[01\t]  Obst")} << QStringList{QStringLiteral("Kiwi\t[01]  Obst")};
}

void TestLaden::gruppenUndIndex()
{
    QFETCH(QString, datei);
    QFETCH(QStringList, gruppen);
    QFETCH(QStringList, index);
    const Bereiche bereiche = bereicheAusZeilen(zeilen(datei));
    QCOMPARE(bereiche.gruppenEintraege, gruppen);
    QCOMPARE(bereiche.suchListe, index);
}

void TestLaden::artikelDerGruppe_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("gruppenEintrag");
    QTest::addColumn<QStringList>("namen"); // the article entries up to their 147 blanks
    QTest::addColumn<QStringList>("preise");

    // Another group lies between the two equal headings. Asking for "Brot" has to collect both
    // blocks in file order, "Semmel" before "Laib", and leave out "Salami".
    const QString zweiGleiche =
        QStringLiteral("#[02]  Brot\n[02]  Semmel  #pr EUR 0,30\n#[03]  Wurst\n[03]  Salami  #pr EUR 2,50\n"
                       "#[02]  Brot\n[02]  Laib  #pr EUR 2,00\n");
    QTest::addRow("two identical group lines show both")
        << zweiGleiche << QStringLiteral("[02\t]  Brot")
        << QStringList{QStringLiteral("[02]  Semmel  "), QStringLiteral("[02]  Laib  ")}
        << QStringList{QStringLiteral("   0,30"), QStringLiteral("   2,00")};
    // The shorter name is a prefix of the longer one, and headings are matched by their beginning:
    // "Käse" also brings the articles of "Käsekuchen", while the reverse does not hold.
    const QString praefix = QStringLiteral("#[04]  Käse\n[04]  Gouda  #pr EUR 1,50\n#[04]  Käsekuchen\n"
                                           "[04]  Kuchen  #pr EUR 3,00\n");
    QTest::addRow("prefix name shows both groups")
        << praefix << QStringLiteral("[04\t]  Käse")
        << QStringList{QStringLiteral("[04]  Gouda  "), QStringLiteral("[04]  Kuchen  ")}
        << QStringList{QStringLiteral("   1,50"), QStringLiteral("   3,00")};
    QTest::addRow("longer name shows its own")
        << praefix << QStringLiteral("[04\t]  Käsekuchen") << QStringList{QStringLiteral("[04]  Kuchen  ")}
        << QStringList{QStringLiteral("   3,00")};
    // "Ohne" has no marker and "#PR" in capitals does not count as one. "#DATUM" in capitals still
    // ends the price, which stays "1,00". "#Ende" closes the group even without a bracket, so
    // "Danach" is not reached.
    QTest::addRow("lines without price marker are skipped")
        << QStringLiteral("#[01]  Obst\n\n   \n[01]  Ohne\n[01]  Gross  #PR EUR 1,00\n[01]  Datum  #pr EUR 1,00 "
                          "#DATUM:01.01.2020\n#Ende\n[01]  Danach  #pr EUR 9,99\n")
        << QStringLiteral("[01\t]  Obst") << QStringList{QStringLiteral("[01]  Datum  ")}
        << QStringList{QStringLiteral("   1,00")};
    QTest::addRow("group without articles") << QStringLiteral("#[01]  Leer\n#[02]  Voll\n[02]  A  #pr EUR 1\n")
                                            << QStringLiteral("[01\t]  Leer") << QStringList() << QStringList();
    // The key is built with gruppenEintrag from the same heading as in the file. Whether the group
    // is found depends on the blank before "#IMG=", as the row after this one shows.
    QTest::addRow("picture marker with blank finds the group")
        << QStringLiteral("#[05]  Milch #IMG=m.jpg\n[05]  Butter  #pr EUR 1,19\n")
        << gruppenEintrag(u"#[05]  Milch #IMG=m.jpg") << QStringList{QStringLiteral("[05]  Butter  ")}
        << QStringList{QStringLiteral("   1,19")};
    QTest::addRow("picture marker without blank finds nothing")
        << QStringLiteral("#[05]  Milch#IMG=m.jpg\n[05]  Butter  #pr EUR 1,19\n")
        << gruppenEintrag(u"#[05]  Milch#IMG=m.jpg") << QStringList() << QStringList();
}

void TestLaden::artikelDerGruppe()
{
    QFETCH(QString, datei);
    QFETCH(QString, gruppenEintrag);
    QFETCH(QStringList, namen);
    QFETCH(QStringList, preise);

    const GruppenArtikel g = Katalog::artikelDerGruppe(zeilen(datei), gruppenEintrag);
    QStringList sichtbar;
    for (const QString &a : g.artikel) {
        // First requires the 147 characters before the marker to be blanks, then cuts them off.
        // For "[02]  Semmel  ", 14 characters long, the marker stands at 161 and the first 14
        // characters remain for the comparison.
        QCOMPARE(a.mid(a.indexOf(QLatin1StringView("#pr ")) - 147, 147), b(147));
        sichtbar << a.left(a.indexOf(QLatin1StringView("#pr ")) - 147);
    }
    QCOMPARE(sichtbar, namen);
    QCOMPARE(g.preise, preise);
}

void TestLaden::kaputteEingaben()
{
    // A 100,000-character article line is read as its first 255 characters.
    const QString lang = QStringLiteral("[01]    ") + QString(100000, u'x') + QStringLiteral("  #pr EUR 1,00");
    // In the long line the price marker stands far behind character 255, so the line counts as one
    // without a price and is left out of both the article list and the index.
    QStringList datei{QStringLiteral("#[01]  Obst"), lang, QStringLiteral("[01]    Kiwi  #pr EUR 0,50")};
    GruppenArtikel g = Katalog::artikelDerGruppe(datei, u"[01\t]  Obst");
    QCOMPARE(g.artikel.size(), 1);
    QCOMPARE(g.preise, QStringList{QStringLiteral("   0,50")});
    QCOMPARE(bereicheAusZeilen(datei).suchListe, QStringList{QStringLiteral("Kiwi\t[01]  Obst")});

    // NUL characters and other control codes are just characters.
    datei = QStringList{QStringLiteral("#[01]  O") + QChar(0) + QStringLiteral("bst"),
                        QStringLiteral("[01]    K") + QChar(0) + QStringLiteral("iwi  #pr EUR 0,50\x01")};
    const Bereiche bereiche = bereicheAusZeilen(datei);
    QCOMPARE(bereiche.gruppenEintraege.size(), 1);
    // The entry taken from the group list has to find its group again even with a NUL in the
    // middle of the name.
    g = Katalog::artikelDerGruppe(datei, bereiche.gruppenEintraege[0]);
    QCOMPARE(g.artikel.size(), 1);
    // A stray control character at the end is trimmed like a blank.
    QCOMPARE(g.preise, QStringList{QStringLiteral("   0,50")});

    // 100,000 lines in 1,000 groups.
    QStringList viele;
    for (int gruppe = 0; gruppe < 1000; ++gruppe) {
        // Padding to four digits makes the text order match the numeric order, so group 0999 ends
        // up last in the sorted list.
        viele << QStringLiteral("#[%1]  Gruppe %1").arg(gruppe, 4, 10, QLatin1Char('0'));
        for (int a = 0; a < 99; ++a)
            viele << QStringLiteral("[%1]    Artikel %2  #pr EUR 1,00").arg(gruppe, 4, 10, QLatin1Char('0')).arg(a);
    }
    const Bereiche gross = bereicheAusZeilen(viele);
    QCOMPARE(gross.gruppenEintraege.size(), 1000);
    // The same 99 article names return in each group, yet none is dropped as a duplicate, because
    // the heading is part of the index entry: 1,000 times 99 makes 99,000.
    QCOMPARE(gross.suchListe.size(), 99000);
    QCOMPARE(gross.gruppenEintraege.last(), QStringLiteral("[0999\t]  Gruppe 0999"));
    QCOMPARE(Katalog::artikelDerGruppe(viele, gross.gruppenEintraege[500]).artikel.size(), 99);
}

// Loading from the file's bytes gives the same lists as loading its decoded lines, and the
// index is the list that adding its entries one by one to the sorted list gives.
void TestLaden::bytesWieZeilen()
{
    // Building blocks for random lines: markers, near misses such as "#pr" without its blank or in
    // capitals, and spellings that the collation treats as equal or nearly so. "Stra\xdf" and "e"
    // are separate literals because the hex escape would otherwise take in the "e" as a further
    // digit.
    const char *const stuecke[] = {"#[",
                                   "[",
                                   "]",
                                   "#pr ",
                                   "#pr",
                                   "#PR ",
                                   " ",
                                   "  ",
                                   "    ",
                                   "#",
                                   "#IMG=",
                                   "\t",
                                   "0",
                                   "1",
                                   "10",
                                   "Apfel",
                                   "apfel",
                                   "APFEL",
                                   "\xc4pfel",
                                   "\xe4pfel",
                                   "Stra\xdf"
                                   "e",
                                   "strasse",
                                   "\xd6l",
                                   "\xf6l",
                                   "oel",
                                   "EUR ",
                                   "1,99",
                                   "#Datum:",
                                   "12.03.2006",
                                   "\xe9",
                                   "e",
                                   "\x80",
                                   "\x9c",
                                   "oe",
                                   "\xa0",
                                   "x"};
    QRandomGenerator zufall(2026);
    for (int runde = 0; runde < 60; ++runde) {
        QByteArray datei("[Einstellungen]\r\n \r\nEingang=1\r\nKasse=9\r\n");
        const int zeilen = int(zufall.bounded(400));
        for (int z = 0; z < zeilen; ++z) {
            // Of ten values, 0 starts a group line, now and then just a bare "#", and 1 to 7 start
            // an article line; 8 and 9 leave the line to the random pieces. Only the numbers 00 to
            // 03 are used, so headings and articles meet again and again.
            const quint32 art = zufall.bounded(10);
            QByteArray zeile;
            if (art == 0)
                zeile = zufall.bounded(6) ? "#[0" + QByteArray::number(zufall.bounded(4)) + "]  " : "#";
            else if (art < 8)
                zeile = "[0" + QByteArray::number(zufall.bounded(4)) + "]    ";
            const int teile = int(zufall.bounded(12));
            for (int t = 0; t < teile; ++t)
                zeile += stuecke[zufall.bounded(int(std::size(stuecke)))];
            // Values below 7 include the group lines, so a heading may carry a price marker as
            // well.
            if (art < 7 && zufall.bounded(4) != 0)
                zeile += "  #pr EUR " + QByteArray::number(zufall.bounded(100)) + ",99 #Datum:12.03.2006";
            // About one line in forty gets up to 299 further characters, enough to take it past
            // the 255 that are read of an article line.
            if (zufall.bounded(40) == 0)
                zeile += QByteArray(int(zufall.bounded(300)), zufall.bounded(2) ? 'x' : ' ');
            datei += zeile;
            const quint32 ende = zufall.bounded(8);
            // Line ends are mixed within a file, mostly CR LF with single LF and CR between them,
            // so both routes have to split the lines alike.
            datei += ende == 0 ? "\n" : ende == 1 ? "\r" : "\r\n";
        }
        const QStringList text = zerlegeZeilen(decodeCp1252(datei));
        const Bereiche ausZeilen = bereicheAusZeilen(text);
        const Bereiche ausBytes = bereicheAusBytes(datei);
        QCOMPARE(ausBytes.gruppenEintraege, ausZeilen.gruppenEintraege);
        QCOMPARE(ausBytes.suchListe, ausZeilen.suchListe);

        SortierteTextliste einzeln(true);
        // The reader carries the current group from line to line, so one instance has to see the
        // lines in file order. An empty result means that the line gives no index entry.
        IndexLeser index;
        for (const QString &zeile : text) {
            const QString eintrag = index.naechsteZeile(zeile);
            if (!eintrag.isEmpty())
                einzeln.hinzufuegen(eintrag);
        }
        // The list is filled one entry at a time, as a slow but simple reference for the sorting
        // done in bulk.
        QCOMPARE(ausBytes.suchListe, einzeln.eintraege());

        for (const QString &gruppe : ausZeilen.gruppenEintraege) {
            const GruppenArtikel a = Katalog::artikelDerGruppe(text, gruppe);
            const GruppenArtikel b = artikelDerGruppeAusBytes(datei, gruppe);
            QCOMPARE(b.artikel, a.artikel);
            QCOMPARE(b.preise, a.preise);
        }
    }
    // A group key that Windows-1252 cannot hold finds nothing.
    QCOMPARE(artikelDerGruppeAusBytes("#[01]  Obst\r\n[01]  A  #pr EUR 1\r\n", u"[01\t]  Obst\u0100").artikel,
             QStringList());
}

// Index entries that agree in their first 30 to 70 characters, many of them equal but for
// letter case, an accent or "ß" against "ss" (also across the 32nd character), in runs
// long enough to be sorted by their bytes: the index is the one that adding the entries
// one by one gives.
void TestLaden::indexMitLangenGleichenAnfaengen()
{
    // Endings chosen to collide: "a" and "A" compare equal, an accent or "ß" against "ss" only
    // breaks a tie, and "" makes one name the beginning of another.
    const char *const enden[] = {"a", "A", "\xe4", "ss", "SS", "\xdf", "s", "", " ", "\xe6", "ae", "0", "#", "z"};
    QRandomGenerator zufall(99);
    QByteArray datei("[Einstellungen]\r\nEingang=1\r\nKasse=2\r\n#[01]  Obst\r\n");
    for (int z = 0; z < 3000; ++z) {
        // Names begin with 30, 40, 50 or 60 times "x", so a comparison has to go far into the
        // entry before it finds a difference.
        QByteArray name = QByteArray(30 + int(zufall.bounded(4)) * 10, 'x');
        // The capital does not change the order but marks the spelling. If several names are
        // equal, its position shows whether the one that came first in the file was kept.
        name[int(zufall.bounded(name.size()))] = 'X';
        for (int t = int(zufall.bounded(4)); t > 0; --t)
            name += enden[zufall.bounded(int(std::size(enden)))];
        // Halfway through, a second group begins. A name that was a duplicate before now gives an
        // entry of its own, as its heading differs; the articles' own "[01]" plays no part in
        // that.
        if (z == 1500)
            datei += "#[02]  Gem\xfcse\r\n";
        datei += "[01]    " + name + "  #pr EUR 1,99\r\n";
    }
    const QStringList text = zerlegeZeilen(decodeCp1252(datei));
    SortierteTextliste einzeln(true);
    IndexLeser index;
    for (const QString &zeile : text) {
        const QString eintrag = index.naechsteZeile(zeile);
        if (!eintrag.isEmpty())
            einzeln.hinzufuegen(eintrag);
    }
    // Makes sure that the random names did produce duplicates; without them the comparison below
    // would not test which spelling is kept.
    QVERIFY(einzeln.anzahl() < 3000); // some entries were equal
    QCOMPARE(bereicheAusBytes(datei).suchListe, einzeln.eintraege());
}

// A database saved as UTF-8 by a text editor reads as the editor showed it; a Windows-1252
// file is never taken for UTF-8, and an empty file (a view without any data) is no fault.
void TestLaden::kodierungDerDatei_data()
{
    // In the row for Windows-1252 that is no UTF-8, the "ü" of "Tüte" is the single byte 0xFC,
    // which UTF-8 never contains. It makes the two bytes of "Ã¶" in the heading stay two
    // characters.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("gruppen");
    QTest::addColumn<QStringList>("artikel"); // names of the first group's articles

    const QString text = QStringLiteral("[Einstellungen]\r\nEingang=Tür\r\n#[01]  Bäckerei\r\n"
                                        "[01]    Brötchen €  #pr EUR         0,39\r\n");
    const QStringList gruppe{QStringLiteral("[01\t]  Bäckerei")};
    QTest::addRow("Windows-1252") << encodeCp1252(text).value() << gruppe << QStringList{QStringLiteral("Brötchen €")};
    QTest::addRow("UTF-8") << text.toUtf8() << gruppe << QStringList{QStringLiteral("Brötchen €")};
    QTest::addRow("UTF-8 with byte order mark")
        << (QByteArray("\xEF\xBB\xBF") + text.toUtf8()) << gruppe << QStringList{QStringLiteral("Brötchen €")};
    // The replacement has no code in Windows-1252, so the name comes through only if the text is
    // never converted to that encoding on its way.
    QTest::addRow("UTF-8 with a character outside Windows-1252")
        << QString(text).replace(u'€', QStringLiteral("🥐")).toUtf8() << gruppe
        << QStringList{QStringLiteral("Brötchen 🥐")};
    // "Ã¶" in Windows-1252 is the UTF-8 form of "ö": without any other hint it is taken as UTF-8,
    // but one byte that UTF-8 does not allow keeps the whole file Windows-1252.
    QTest::addRow("Windows-1252 that is no UTF-8")
        << encodeCp1252(u"#[01]  BrÃ¶tchen\r\n[01]    Tüte  #pr EUR 0,10\r\n").value()
        << QStringList{QStringLiteral("[01\t]  BrÃ¶tchen")} << QStringList{QStringLiteral("Tüte")};
    QTest::addRow("empty") << QByteArray() << QStringList() << QStringList();
}

void TestLaden::kodierungDerDatei()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, gruppen);
    QFETCH(QStringList, artikel);
    // An empty file may come as a view without data at all.
    const QByteArrayView datei = bytes.isEmpty() ? QByteArrayView() : QByteArrayView(bytes);
    const Bereiche bereiche = bereicheAusBytes(datei);
    QCOMPARE(bereiche.gruppenEintraege, gruppen);
    // The empty file has no group to ask for, so a made-up key takes its place and has to give no
    // articles.
    const GruppenArtikel g = artikelDerGruppeAusBytes(datei, gruppen.value(0, QStringLiteral("[01\t]  X")));
    // An entry begins with "[01]" and four blanks, so the name starts at 8 and runs to the next
    // two blanks in a row. The single blank in "Brötchen €" therefore stays in the name.
    QStringList namen;
    for (const QString &a : g.artikel)
        namen.append(a.mid(8, a.indexOf(QStringLiteral("  "), 8) - 8)); // up to the 147 blanks
    QCOMPARE(namen, artikel);
    QCOMPARE(g.preise.size(), artikel.size());
}

QTEST_GUILESS_MAIN(TestLaden)
#include "tst_laden.moc"
