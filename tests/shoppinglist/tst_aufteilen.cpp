/*
 * Checks how a shopping list is split over several shops' price files, and that each part of a
 * split can be saved as a list and read back. The hand-made cases write shop texts into a test
 * folder, read them as indexes with the list's own shop first, turn short article names into
 * summed list lines and pass both to aufteilen with a shop limit and a minimum saving. The
 * returned Aufteilung is then compared by shops, totals, item order, saving and message. The
 * expected sums follow from the price texts, so changing one price moves the results of several
 * tests.
 */
#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_aufteilen.h"
#include "shoppinglist/kern_listendatei.h"
#include "support/testverzeichnis.h"
#include "vergleichslaeden.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

#include <algorithm>

using namespace Einkauf;

namespace {

// Three shops whose best split is worked out by hand:
//   alone:  Eckladen 13,64   Grossmarkt 12,04   Biohof 7,87 without Kaffee
//   pairs:  Grossmarkt 7,57 + Biohof 2,97 (its Butter) = 10,54, Eckladen + Grossmarkt 11,14,
//           Eckladen + Biohof 13,04; all three 10,54 again (the Eckladen wins no line).
// Tee is in none of them; Käse only at the Biohof.
const QString Eckladen = QStringLiteral("[Einstellungen]\n"
                                        "#[01]  Alles\n"
                                        "[01]    Milch  #pr EUR         0,89\n"
                                        "[02]    Butter  #pr EUR         1,19\n"
                                        "[03]    Brot  #pr EUR         2,30\n"
                                        "[04]    Kaffee  #pr EUR         5,99\n");
// Alone this shop costs 2 x 0,79 + 3 x 1,49 + 1,50 + 4,49 = 12,04. Its placements are deliberately
// not in file order, which wegDurchDenLaden relies on.
const QString Grossmarkt = QStringLiteral("[Einstellungen]\n"
                                          "#[01]  Alles\n"
                                          "[08]    Milch  #pr EUR         0,79\n"
                                          "[05]    Butter  #pr EUR         1,49\n"
                                          "[01]    Brot  #pr EUR         1,50\n"
                                          "[03]    Kaffee  #pr EUR         4,49\n");
// Without Kaffee the basket costs 2,40 + 2,97 + 2,50 = 7,87 here. That is the lowest sum of the
// three, yet it must not win, because it leaves a line unbought.
const QString Biohof = QStringLiteral("[Einstellungen]\n"
                                      "#[01]  Alles\n"
                                      "[01]    Milch  #pr EUR         1,20\n"
                                      "[02]    Butter  #pr EUR         0,99\n"
                                      "[03]    Brot  #pr EUR         2,50\n"
                                      "[04]    Käse  #pr EUR         3,00\n");

// A folder of shop files together with the indexes read from it. The first pair passed in becomes
// the list's own shop, so the list of pairs must not be empty.
struct Ordner
{
    Testverzeichnis dir;
    QList<std::shared_ptr<const LadenIndex>> laeden;
    QString eigene;
    explicit Ordner(const QList<std::pair<QString, QString>> &dateien)
    {
        // The files have to exist before datenbankDateien is asked for the folder's shops, so
        // writing and reading are two separate loops.
        for (const auto &[name, inhalt] : dateien)
            dir.schreibe(name + QStringLiteral(".DAT"), cp1252Zeilen(inhalt));
        eigene = dir.datei(dateien.first().first + QStringLiteral(".DAT"));
        for (const QString &datei : datenbankDateien(dir.pfad(), eigene))
            laeden << LadenIndex::lesen(datei);
    }
};

// Returned as a temporary that initialises the caller's variable directly, so Ordner needs to be
// neither copied nor moved.
Ordner dreiLaeden()
{
    return Ordner({{QStringLiteral("Eckladen"), Eckladen},
                   {QStringLiteral("Grossmarkt"), Grossmarkt},
                   {QStringLiteral("Biohof"), Biohof}});
}

// The list's lines: "2*Milch" is Milch chosen twice. Articles are chosen in the Eckladen,
// Käse at the Biohof, and Tee in a shop that is not in the folder any more.
QList<Listenzeile> liste(const QStringList &artikel)
{
    // Holds one chosen line per piece, the form in which a list is chosen; summing them into one
    // line per article with a quantity is left to Einkaufsliste below.
    QStringList gewaehlte;
    for (const QString &a : artikel) {
        // "3*Butter" gives the parts "3" and "Butter", so the line is added three times; "Brot"
        // gives one part and counts once.
        const QStringList teile = a.split(u'*');
        const int mal = teile.size() > 1 ? teile[0].toInt() : 1;
        const QString &name = teile.last();
        QString zeile;
        if (name == QStringLiteral("Tee"))
            zeile = gewaehlt(QStringLiteral("[05]    Tee  #pr EUR         1,00"));
        else if (name == QStringLiteral("Käse"))
            zeile = gewaehlt(zeileIn(Biohof, QStringLiteral("[04]    Käse")));
        else
            for (const QString &z : Eckladen.split(u'\n'))
                if (z.contains(QStringLiteral("]    ") + name + QStringLiteral("  #pr")))
                    zeile = gewaehlt(z);
        // A misspelt article name matches no line and would silently shorten the basket. QVERIFY
        // cannot stop it here, because it leaves with a plain return and this function has to
        // return a list.
        if (zeile.isEmpty())
            qFatal("fixture line missing");
        for (int i = 0; i < mal; ++i)
            gewaehlte << zeile;
    }
    Einkaufsliste l;
    // ersetzen reports a failure by a true result, so going on means that the lines were summed.
    if (l.ersetzen(gewaehlte))
        qFatal("fixture list cannot be summed");
    return l.zeilen();
}

// Puts shop and total into one text such as "Biohof 2,97", so that a single comparison covers
// which shops were taken, their order and their sums.
QStringList ladenNamen(const Aufteilung &a)
{
    QStringList namen;
    for (const AufteilLaden &l : a.laeden)
        namen << QStringLiteral("%1 %2").arg(l.laden, l.summeText);
    return namen;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but fills
// the table for the slot of the same name, which then runs once per row.
class TestAufteilen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aufteilung_data();
    void aufteilung();
    void wegDurchDenLaden();
    void gleichstandGehtAnDenEigenenLaden();
    void geschriebeneListenOeffnenGleich();
    void nichtsZuTeilen();
    void dateiName_data();
    void dateiName();
    void beispiellaedenLassenTeilen();
};

void TestAufteilen::aufteilung_data()
{
    // The values of each row below must follow the order of these columns, and aufteilung()
    // fetches them by exactly these names and types.
    QTest::addColumn<QStringList>("artikel");
    QTest::addColumn<int>("hoechstens");
    QTest::addColumn<QString>("mindestens");
    QTest::addColumn<QStringList>("laeden");
    QTest::addColumn<QString>("summe");
    QTest::addColumn<QString>("ersparnis"); // against the cheapest single shop; "-": not comparable
    QTest::addColumn<QStringList>("nirgends");

    // The shops come in the folder's order, the list's own first: Eckladen, Biohof, Grossmarkt.
    const QStringList korb{"2*Milch", "3*Butter", "Brot", "Kaffee"};
    // The Biohof has only the Butter, 3 x 0,99 = 2,97; the Grossmarkt has the rest, 1,58 + 1,50 +
    // 4,49 = 7,57. Against 12,04 for the Grossmarkt alone the pair saves 1,50.
    const QStringList paar{"Biohof 2,97", "Grossmarkt 7,57"};
    QTest::addRow("best pair, known to the cent") << korb << 2 << "1,00" << paar << "10,54"
                                                  << "1,50" << QStringList{};
    QTest::addRow("one shop equals the cheapest single shop")
        << korb << 1 << "0" << QStringList{"Grossmarkt 12,04"} << "12,04"
        << "0" << QStringList{};
    // The pair would save 1,50, which is less than 2,00, so the result falls back to the single
    // shop and reports no saving.
    QTest::addRow("saving below the minimum keeps one shop")
        << korb << 2 << "2,00" << QStringList{"Grossmarkt 12,04"} << "12,04"
        << "0" << QStringList{};
    // The limit is inclusive: a saving of 1,50 satisfies a minimum of 1,50.
    QTest::addRow("saving exactly the minimum splits") << korb << 2 << "1,50" << paar << "10,54"
                                                       << "1,50" << QStringList{};
    QTest::addRow("a third shop that saves nothing is not added (fewer shops win a tie)")
        << korb << 3 << "0" << paar << "10,54"
        << "1,50" << QStringList{};
    // Tee is missing in every shop alike, so it changes neither the split nor the saving and only
    // shows up among the lines found nowhere.
    QTest::addRow("a line no shop holds") << korb + QStringList{"Tee"} << 2 << "1,00" << paar << "10,54"
                                          << "1,50" << QStringList{"1 x Tee"};
    // Each shop holds just one of the two articles, so coverage is equal and price decides: 3,00
    // for the Käse beats 4,49 and 5,99 for the Kaffee.
    QTest::addRow("one shop: the cheapest of those that get as many lines")
        << QStringList{"Kaffee", "Käse"} << 1 << "0" << QStringList{"Biohof 3,00"} << "3,00"
        << "0" << QStringList{"1 x Kaffee"};
    // No single shop has both articles, so there is no single-shop total to compare 7,49 with. The
    // extra line justifies the second shop even though the minimum of 100 can never be reached.
    QTest::addRow("a second shop that gets a line the first lacks, whatever the minimum")
        << QStringList{"Kaffee", "Käse"} << 2 << "100" << QStringList{"Biohof 3,00", "Grossmarkt 4,49"} << "7,49"
        << "-" << QStringList{};
    // The Grossmarkt would sell the Milch for 1,58 but has no Käse; the Biohof gets both lines for
    // 2,40 + 3,00 = 5,40.
    QTest::addRow("coverage before price")
        << QStringList{"2*Milch", "Käse"} << 1 << "0" << QStringList{"Biohof 5,40"} << "5,40"
        << "0" << QStringList{};
}

void TestAufteilen::aufteilung()
{
    QFETCH(QStringList, artikel);
    QFETCH(int, hoechstens);
    QFETCH(QString, mindestens);
    QFETCH(QStringList, laeden);
    QFETCH(QString, summe);
    QFETCH(QString, ersparnis);
    QFETCH(QStringList, nirgends);

    const Ordner o = dreiLaeden();
    const Aufteilung a = aufteilen(liste(artikel), o.laeden, o.eigene, hoechstens, Dezimal::ausText(mindestens));
    QVERIFY2(a.meldung.isEmpty(), qPrintable(a.meldung));
    QCOMPARE(ladenNamen(a), laeden);
    QCOMPARE(a.summeText, summe);
    QCOMPARE(a.nirgends, nirgends);
    // Without a comparable single shop the gain shows as additional articles instead of an amount.
    if (ersparnis == QStringLiteral("-")) {
        QVERIFY(!a.ersparnisVergleichbar);
        QVERIFY(a.mehrArtikel > 0);
    } else {
        QVERIFY(a.ersparnisVergleichbar);
        QCOMPARE(a.ersparnis, Dezimal::ausText(ersparnis));
    }
    // The shops' totals add up to the total; every line is in one shop or nowhere.
    Dezimal zusammen;
    // Counting starts with the lines found nowhere, so a line that was dropped or given to two
    // shops makes the final count differ. The basket with Tee gives 1 + 1 + 3 = 5 lines.
    qsizetype zeilen = a.nirgends.size();
    for (const AufteilLaden &l : a.laeden) {
        Dezimal posten;
        for (const AufteilPosten &p : l.posten)
            posten += p.betrag;
        QCOMPARE(posten, l.summe);
        zusammen += l.summe;
        zeilen += l.posten.size();
    }
    QCOMPARE(zusammen, a.summe);
    QCOMPARE(zeilen, liste(artikel).size());
}

void TestAufteilen::wegDurchDenLaden()
{
    // The Grossmarkt's placements run Brot [01], Kaffee [03], Milch [08]; its file lists them
    // otherwise.
    const Ordner o = dreiLaeden();
    // The minimum of 1 is below the saving of 1,50, so the split into Biohof and Grossmarkt is
    // certain and the Grossmarkt is the second entry.
    const Aufteilung a = aufteilen(liste({"2*Milch", "3*Butter", "Brot", "Kaffee"}), o.laeden, o.eigene, 2, Dezimal(1));
    QCOMPARE(a.laeden.size(), 2);
    QCOMPARE(a.laeden[1].laden, QStringLiteral("Grossmarkt"));
    QStringList artikel;
    for (const AufteilPosten &p : a.laeden[1].posten)
        artikel << p.artikel + QStringLiteral(" ") + p.betragText;
    QCOMPARE(artikel, (QStringList{"1 x Brot 1,50", "1 x Kaffee 4,49", "2 x Milch 1,58"}));
    // The item carries the Grossmarkt's own line with its placement and price, not the line [03]
    // that was chosen in the Eckladen.
    QCOMPARE(a.laeden[1].posten[0].listenZeile, gewaehlt(zeileIn(Grossmarkt, QStringLiteral("[01]    Brot"))));

    // Two articles at one place: as the shop's list orders them, by quantity before name.
    const Ordner einer({{QStringLiteral("Eine Stelle"), QStringLiteral("#[04]  Alles\n"
                                                                       "[04]    Kaffee  #pr EUR         4,00\n"
                                                                       "[04]    Milch  #pr EUR         1,00\n")}});
    // Sorting by name would put Kaffee first; the quantity 1 before 2 puts Milch first.
    const Aufteilung b = aufteilen(liste({"2*Kaffee", "Milch"}), einer.laeden, einer.eigene, 1, Dezimal());
    QCOMPARE(b.laeden.size(), 1);
    QStringList ort;
    for (const AufteilPosten &p : b.laeden[0].posten)
        ort << p.artikel;
    QCOMPARE(ort, (QStringList{"1 x Milch", "2 x Kaffee"}));
}

void TestAufteilen::gleichstandGehtAnDenEigenenLaden()
{
    // Two shops with the same prices; the one first in the folder is not the list's own.
    const QString zwilling = Eckladen;
    const Ordner o({{QStringLiteral("Eckladen"), Eckladen}, {QStringLiteral("Abladen"), zwilling}});
    QCOMPARE(o.laeden.first()->name, QStringLiteral("Eckladen")); // own first, as the window hands them in
    // Either shop costs 2 x 0,89 + 2,30 = 4,08. With two shops allowed and no minimum saving, the
    // tie must still not spread the list over both.
    for (const int k : {1, 2}) {
        const Aufteilung a = aufteilen(liste({"2*Milch", "Brot"}), o.laeden, o.eigene, k, Dezimal());
        QCOMPARE(ladenNamen(a), QStringList{"Eckladen 4,08"});
    }
    // Handed in the other way round, still the list's own shop.
    QList<std::shared_ptr<const LadenIndex>> umgekehrt{o.laeden[1], o.laeden[0]};
    // Only the order of the indexes changes here, while o.eigene still names the Eckladen's file.
    // The preference therefore has to come from that path and not from the position.
    const Aufteilung a = aufteilen(liste({"2*Milch", "Brot"}), umgekehrt, o.eigene, 1, Dezimal());
    QCOMPARE(ladenNamen(a), QStringList{"Eckladen 4,08"});
    // Without an own shop among them, the folder's first.
    const Aufteilung fremd = aufteilen(liste({"2*Milch", "Brot"}), umgekehrt, QString(), 1, Dezimal());
    QCOMPARE(ladenNamen(fremd), QStringList{"Abladen 4,08"});
}

void TestAufteilen::geschriebeneListenOeffnenGleich()
{
    const Ordner o = dreiLaeden();
    const Aufteilung a = aufteilen(liste({"2*Milch", "3*Butter", "Brot", "Kaffee"}), o.laeden, o.eigene, 2, Dezimal(1));
    QCOMPARE(a.laeden.size(), 2);
    for (const AufteilLaden &l : a.laeden) {
        const QString pfad = o.dir.datei(aufteilDateiName(QStringLiteral("Wochenende"), l.laden));
        // Saves the shop's part as an ordinary list and opens it again, so the checks below run on
        // what a user would get from the file.
        const SpeicherErgebnis s = MarktbogenSpeichern(pfad, l.gewaehlteZeilen());
        QVERIFY2(s.ok, qPrintable(s.meldung));
        QCOMPARE(s.pfad, pfad);
        const OeffnenErgebnis wieder = MarktbogenOeffnen(pfad);
        QVERIFY2(wieder.ok, qPrintable(wieder.meldung));
        const SummenErgebnis summe = GesamtSumme(wieder.ChosenLines);
        QVERIFY(summe.ok());
        QCOMPARE(Dezimal::ausText(summe.gesamt), l.summe);
        // The shop's lines in the order its list shows them.
        QStringList geoeffnet;
        // Each summed line is turned back into the "2 x Milch" form, with the name taken from its
        // first source line, so that it can be compared with the split's own item texts.
        QStringList gezeigt;
        for (const Listenzeile &z : summe.zeilen)
            geoeffnet << QStringLiteral("%1 x %2").arg(z.menge).arg(postenAus(z.quellen.first()).name);
        for (const AufteilPosten &p : l.posten)
            gezeigt << p.artikel;
        QCOMPARE(gezeigt, geoeffnet);
    }
    // The loop builds its paths with aufteilDateiName itself and would pass with other names too;
    // these literal names pin the result down.
    QVERIFY(o.dir.existiert(QStringLiteral("Wochenende – Grossmarkt.TXT")));
    QVERIFY(o.dir.existiert(QStringLiteral("Wochenende – Biohof.TXT")));
}

void TestAufteilen::nichtsZuTeilen()
{
    const Ordner o = dreiLaeden();
    // An empty list yields a message rather than an empty split that looks like a success.
    QVERIFY(!aufteilen({}, o.laeden, o.eigene, 2, Dezimal()).meldung.isEmpty());
    // No such file was written, so the only shop handed over has nothing to offer.
    const auto fehlt = LadenIndex::lesen(o.dir.datei(QStringLiteral("Fehlt.DAT")));
    const Aufteilung a = aufteilen(liste({"Brot"}), {fehlt}, o.eigene, 2, Dezimal());
    QVERIFY(!a.meldung.isEmpty());
    QVERIFY(a.laeden.isEmpty());

    // A shop whose price times the quantity is beyond the decimal's range offers nothing;
    // two such shops whose lines would add up beyond it say so instead of splitting.
    const Ordner riesig({{QStringLiteral("Eckladen"), Eckladen},
                         {QStringLiteral("Riese"), QStringLiteral("#[01]  Alles\n"
                                                                  "[01]    Milch  #pr EUR 9E63\n"
                                                                  "[02]    Brot  #pr EUR 6E63\n")}});
    // For the Riese, 2 x 9E63 = 1,8E64 is too large, so its Milch drops out. Its Brot at 6E63 is
    // still valid but loses to 2,30, and the result is the Eckladen alone without a message.
    const Aufteilung r = aufteilen(liste({"2*Milch", "Brot"}), riesig.laeden, riesig.eigene, 2, Dezimal());
    QVERIFY2(r.meldung.isEmpty(), qPrintable(r.meldung));
    QCOMPARE(ladenNamen(r), QStringList{"Eckladen 4,08"});
    const Ordner zuViel({{QStringLiteral("Riese"), QStringLiteral("#[01]  Alles\n"
                                                                  "[01]    Milch  #pr EUR 6E63\n"
                                                                  "[02]    Brot  #pr EUR 6E63\n")}});
    // Each line fits on its own, but 6E63 + 6E63 = 1,2E64 does not. The overflow therefore appears
    // only when the shop's total is added up.
    const Aufteilung z = aufteilen(liste({"Milch", "Brot"}), zuViel.laeden, zuViel.eigene, 1, Dezimal());
    QCOMPARE(z.meldung, QStringLiteral("Die Aufteilung lässt sich nicht rechnen: BCD larger than 10**64"));
}

void TestAufteilen::dateiName_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("laden");
    QTest::addColumn<QString>("erwartet");
    QTest::addRow("plain") << "Mein Marktbogen"
                           << "Biohof"
                           << "Mein Marktbogen – Biohof.TXT";
    // A slash left in the name would be taken as a folder separator when the list is saved.
    QTest::addRow("slash in the shop's name") << "Liste"
                                              << "A/B"
                                              << "Liste – A_B.TXT";
}

void TestAufteilen::dateiName()
{
    QFETCH(QString, liste);
    QFETCH(QString, laden);
    QFETCH(QString, erwartet);
    QCOMPARE(aufteilDateiName(liste, laden), erwartet);
}

// The example shops a new user finds: the list the help suggests, chosen in the Frischmarkt
// Lindenhof, splits with the settings' defaults over it and the Discountmarkt am Bahnhof,
// which holds all of it but the Kiwi for 3,30 € less.
void TestAufteilen::beispiellaedenLassenTeilen()
{
    // MARKTBOGEN_BEISPIELE must be defined as a string literal, because it is joined with "/" at
    // compile time.
    const QString ordner = QStringLiteral(MARKTBOGEN_BEISPIELE "/");
    const QString eigene = ordner + QStringLiteral("Frischmarkt Lindenhof.DAT");
    QFile datei(eigene);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // Names such as "Stück" and "grün" are matched below, so the bytes must be decoded in the
    // files' encoding. decode returns a proxy object, hence the explicit conversion before split
    // can be called.
    const QStringList zeilen = QStringDecoder("windows-1252").decode(datei.readAll()).operator QString().split(u'\n');
    QStringList gewaehlte;
    for (const QString &name : {QStringLiteral("Pils Kasten 20 x 0,5 l"), QStringLiteral("Batterien AA 4 Stück"),
                                QStringLiteral("Butter 250 g"), QStringLiteral("Kiwi grün Stück")}) {
        // The name must fill the whole space between the placement and "#pr", so a longer article
        // name beginning the same way does not match. Escaping keeps characters in the name from
        // acting as pattern syntax.
        const QRegularExpression form(QStringLiteral("\\]\\s+") + QRegularExpression::escape(name) +
                                      QStringLiteral("\\s+#pr "));
        const auto zeile =
            std::find_if(zeilen.begin(), zeilen.end(), [&](const QString &z) { return form.match(z).hasMatch(); });
        QVERIFY2(zeile != zeilen.end(), qPrintable(name));
        // Splitting at the line feed can leave a carriage return at the end of the line; trimmed
        // removes it.
        gewaehlte << gewaehlt(zeile->trimmed());
    }
    Einkaufsliste liste;
    QVERIFY(!liste.ersetzen(gewaehlte));

    LadenSpeicher speicher;
    QList<std::shared_ptr<const LadenIndex>> laeden;
    for (const QString &d : datenbankDateien(ordner, eigene))
        laeden << speicher.laden(d);
    QCOMPARE(laeden.size(), 3);
    const Aufteilung a = aufteilen(liste.zeilen(), laeden, eigene, 2, Dezimal::ausText(QStringLiteral("2,00")));
    QVERIFY2(a.meldung.isEmpty(), qPrintable(a.meldung));
    // The split costs 0,39 + 17,97 = 18,36, and with the saving of 3,30 the cheapest single shop
    // comes to 21,66. The folder's third shop is offered too but gets no line.
    QCOMPARE(ladenNamen(a), (QStringList{"Frischmarkt Lindenhof 0,39", "Discountmarkt am Bahnhof 17,97"}));
    QVERIFY(a.ersparnisVergleichbar);
    QCOMPARE(zweiStellen(a.ersparnis), QStringLiteral("3,30"));
    QVERIFY(a.nirgends.isEmpty());
}

// These tests open no windows, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestAufteilen)
#include "tst_aufteilen.moc"
