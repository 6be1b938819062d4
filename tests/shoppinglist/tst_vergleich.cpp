/*
 * Runs the comparison of one shopping list against several shop files, from file text on disk to
 * the finished table. A fixture's text is written into a temporary directory, read back as a
 * LadenIndex, and vergleiche() sets the list's lines against those indexes. In the result
 * v.zeilen[r].zellen[s] belongs to v.spalten[s], and s follows the order in which the shops were
 * passed. The same indexes serve uebernehmen(), which rewrites the list's lines for another shop;
 * the list changes once ersetzen() is given the result. Dates are passed in as fixed values, so no
 * test depends on the clock.
 */
#include "catalogue/textformen.h"
#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"
#include "support/testverzeichnis.h"
#include "vergleichslaeden.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

using namespace Einkauf;

namespace {

// Both fixture shops as files in a directory of their own, one set per test. dir has to stay the
// first member: the two paths are initialised from it, and members are built in the order of their
// declaration.
struct Laeden
{
    Testverzeichnis dir;
    // The two extensions differ in case, so the directory scan in unlesbarerLaden() has to accept
    // .DAT as well as .dat.
    QString frisch = dir.datei(QStringLiteral("Frischmarkt.DAT"));
    QString bauer = dir.datei(QStringLiteral("Bauernhof.dat"));
    Laeden()
    {
        // cp1252Zeilen() gives the bytes to store, because the shops are read back from disk and
        // not from the QString.
        dir.schreibe(QStringLiteral("Frischmarkt.DAT"), cp1252Zeilen(Frischmarkt));
        dir.schreibe(QStringLiteral("Bauernhof.dat"), cp1252Zeilen(Bauernhof));
    }
};

// The window's lines with every run of blanks as one: the columns are the total's business.
QStringList ohneFuellung(QStringList zeilen)
{
    // Works on the by-value copy, so the caller's list keeps its padding. The pattern takes blanks
    // and no tabs: the column breaks stay visible in the expected lines.
    for (QString &z : zeilen)
        z.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    return zeilen;
}

} // namespace

// Qt Test runs the slots in the order declared here and fills a table from the slot with the same
// name plus _data. Because the class has Q_OBJECT inside a .cpp file, the .moc include at the end
// is needed for it to link.
class TestVergleich : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findetArtikel_data();
    void findetArtikel();
    void vergleichSummen();
    void unlesbarerLaden();
    void ladenBleibtUnveraendertUndWirdEinmalGelesen();
    void uebernehmen();
    void uebernommeneListeOeffnetGleich();
    void herkunftDerListe();
    void sortieren();
    void preisAlter_data();
    void preisAlter();
    void alteZeilenDerListe();
    void fussnoteImDruck();
    void eigeneSpalteZeigtDieListe();
    void zeileOhnePreis();
    void betragZuGross();
};

void TestVergleich::findetArtikel_data()
{
    // A whole line as the shopping list holds it. Its name is what the lookup uses; bracket and
    // price may differ from the shop's.
    QTest::addColumn<QString>("listenZeile");
    QTest::addColumn<QString>("erwartet"); // the shop's line that is taken, or empty
    QTest::addColumn<bool>("mehrfach");

    // The list has bracket 07 and 2,30, the shop 02 and 2,10, and still the line is found: the
    // name decides.
    QTest::addRow("exact") << QStringLiteral("[07\t]    Vollkorn Brot\tEUR         2,30")
                           << QStringLiteral("[02]    Vollkorn Brot") << false;
    QTest::addRow("letter case") << QStringLiteral("[05\t]    MILCH\tEUR         0,89")
                                 << QStringLiteral("[09]    milch") << false;
    // Three blanks inside the name and one before the tab: both have to vanish in the key.
    QTest::addRow("extra blanks") << QStringLiteral("[07\t]    Vollkorn   Brot \tEUR         2,30")
                                  << QStringLiteral("[02]    Vollkorn Brot") << false;
    // The shop has "Musli" without the umlaut. Folding ü to u would find it and put a wrong
    // article's price into the comparison.
    QTest::addRow("umlaut differs") << QStringLiteral("[02\t]    Müsli\tEUR         2,99") << QString() << false;
    QTest::addRow("umlaut kept, Äpfel") << QStringLiteral("[01\t]    Äpfel\tEUR         1,99")
                                        << QStringLiteral("[02]    Äpfel") << false;
    QTest::addRow("umlaut kept, Apfel") << QStringLiteral("[01\t]    Apfel\tEUR         1,99")
                                        << QStringLiteral("[02]    Apfel") << false;
    QTest::addRow("bracket with shelf hint")
        << QStringLiteral("[01 G2 re\t]    Äpfel\tEUR         1,99") << QStringLiteral("[02]    Äpfel") << false;
    // "Milchr" begins "Milchreis" and itself begins with "milch", yet neither may match: the whole
    // key counts.
    QTest::addRow("prefix of another name")
        << QStringLiteral("[05\t]    Milchr\tEUR         0,89") << QString() << false;
    // The opposite direction: the shop's "Milchreis" is only the beginning of the name looked for.
    QTest::addRow("longer than a name") << QStringLiteral("[05\t]    Milchreis lose\tEUR         0,89") << QString()
                                        << false;
    // In the file [09 K1] Butter at 1,05 comes before [04] Butter at 1,15. The way through the
    // shop reaches 04 first, so that line is taken although it is dearer, and mehrfach reports the
    // second one.
    QTest::addRow("two lines: first on the way")
        << QStringLiteral("[05\t]    Butter\tEUR         1,19") << QStringLiteral("[04]    Butter") << true;
    // Bauernhof has a Wasser line, but it stands above the first "#[" heading and so belongs to no
    // group; it must not be offered.
    QTest::addRow("line before the first group")
        << QStringLiteral("[07\t]    Wasser\tEUR         0,10") << QString() << false;
}

void TestVergleich::findetArtikel()
{
    QFETCH(QString, listenZeile);
    QFETCH(QString, erwartet);
    QFETCH(bool, mehrfach);
    // The shop as the program writes it, as a text editor saves it in UTF-8, and in UTF-8
    // with a character Windows-1252 cannot hold (an article of its own at the end).
    const QList<std::pair<const char *, QByteArray>> formen{
        {"Windows-1252", cp1252Zeilen(Bauernhof)},
        {"UTF-8", Bauernhof.toUtf8()},
        {"UTF-8 beyond Windows-1252",
         (Bauernhof + QStringLiteral("[04]    Grüner Tee 茶  #pr EUR         3,50 #Datum:01.02.2025\n")).toUtf8()},
    };
    // The row's expectation is the same for all three encodings. The form's name goes into the
    // failure text, as the row name alone would not tell which one broke.
    for (const auto &[form, inhalt] : formen) {
        // A new directory for each encoding, since the file name is the same every time.
        Testverzeichnis dir;
        dir.schreibe(QStringLiteral("Bauernhof.DAT"), inhalt);
        const auto laden = LadenIndex::lesen(dir.datei(QStringLiteral("Bauernhof.DAT")));
        QVERIFY2(laden->lesbar(), form);
        // finde() is given a key and not a raw name: postenAus() cuts the name out of the list
        // line, vergleichsSchluessel() evens out case and blanks.
        const LadenTreffer t = laden->finde(vergleichsSchluessel(postenAus(listenZeile).name));
        // An empty expectation means not found, so both sides are compared as booleans.
        QVERIFY2(t.gefunden == !erwartet.isEmpty(), form);
        // The hit has to carry the very line that choosing the article in that shop would add,
        // with the shop's own bracket and price.
        if (!erwartet.isEmpty())
            QVERIFY2(t.listenZeile == gewaehlt(zeileIn(Bauernhof, erwartet)), form);
        QVERIFY2(t.mehrfach == mehrfach, form);
        // The three bytes are 茶 in UTF-8. They occur in the last form alone, so the tea must be
        // found there and missed in the two others. A reader that fell back to Windows-1252 would
        // lose it.
        QCOMPARE(laden->finde(QStringLiteral("grüner tee 茶")).gefunden, inhalt.contains("\xe8\x8c\xb6"));
    }
}

void TestVergleich::vergleichSummen()
{
    Laeden l;
    Einkaufsliste liste;
    QVERIFY(!liste.ersetzen(frischListe()));
    // The order fixes the column numbers used below: 0 is Frischmarkt, 1 is Bauernhof.
    const QList<std::shared_ptr<const LadenIndex>> laeden{LadenIndex::lesen(l.frisch), LadenIndex::lesen(l.bauer)};
    // 1 June 2025 as today and twelve months as the age limit decide the alt flags checked at the
    // end.
    const Preisvergleich v = vergleiche(liste.zeilen(), laeden, QDate(2025, 6, 1), 12);

    QCOMPARE(v.spalten.size(), 2);
    QCOMPARE(v.spalten[0].laden, QStringLiteral("Frischmarkt"));
    QCOMPARE(v.spalten[1].laden, QStringLiteral("Bauernhof"));
    QStringList artikel;
    for (const VergleichsZeile &z : v.zeilen)
        artikel << z.artikel;
    // Seven list lines become four rows, equal lines being counted together, and Äpfel sorts
    // beside A instead of behind W.
    QCOMPARE(artikel, (QStringList{"1 x Äpfel", "1 x Butter", "2 x Milch", "3 x Wasser"}));

    // Line totals and totals in the list's own decimals: 3 x 0,10 is 0,30, never 0,3000001.
    const auto zellen = [&](int s) {
        // One column as text, top to bottom. The dash is this test's own sign for an article that
        // was not found.
        QStringList texte;
        for (const VergleichsZeile &z : v.zeilen)
            texte << (z.zellen[s].gefunden ? z.zellen[s].betragText : QStringLiteral("–"));
        return texte;
    };
    // Cells hold line totals, not unit prices: 2 x 0,89 is 1,78.
    QCOMPARE(zellen(0), (QStringList{"1,99", "1,19", "1,78", "0,30"}));
    QCOMPARE(zellen(1), (QStringList{"2,49", "1,15", "1,90", "–"}));
    // 1,99 + 1,19 + 1,78 + 0,30.
    QCOMPARE(v.spalten[0].summeText, QStringLiteral("5,26"));
    // 2,49 + 1,15 + 1,90. Wasser is missing from this sum, so it covers fewer articles than the
    // other one; the found count tells the reader so.
    QCOMPARE(v.spalten[1].summeText, QStringLiteral("5,54"));
    QCOMPARE(v.gefundenText(0), QStringLiteral("4 von 4 gefunden"));
    QCOMPARE(v.gefundenText(1), QStringLiteral("3 von 4 gefunden"));
    // The list's own total and its column agree.
    QCOMPARE(liste.gesamt(), QStringLiteral("5,26"));

    // The cheapest of each row, and the shop's Butter twice.
    QCOMPARE(v.zeilen[0].zellen[0].billigste, true);
    QCOMPARE(v.zeilen[0].zellen[1].billigste, false);
    QCOMPARE(v.zeilen[1].zellen[1].billigste, true);
    QCOMPARE(v.zeilen[1].zellen[1].mehrfach, true);
    // One shop alone sells Wasser, and a sole offer counts as the cheapest.
    QCOMPARE(v.zeilen[3].zellen[0].billigste, true);
    QCOMPARE(v.zeilen[0].zellen[0].datum, QDate(2024, 10, 3));
    // The shop's Wasser line has no #Datum, which has to give an invalid date and not some default
    // day.
    QVERIFY(!v.zeilen[3].zellen[0].datum.isValid());
    // Milch is dated 12.03.2006 in the one shop and 01.02.2025 in the other, so of the same row
    // one cell is old and the other is not.
    QCOMPARE(v.zeilen[2].zellen[0].alt, true);
    QCOMPARE(v.zeilen[2].zellen[1].alt, false);
}

// Two entries that look like databases but cannot be read must each get a column with a cause,
// without stopping or disturbing the rest.
void TestVergleich::unlesbarerLaden()
{
    Laeden l;
    const QString fifo = l.dir.datei(QStringLiteral("Warteschlange.DAT"));
    // Opening a FIFO for reading normally waits for a writer, and here none ever comes. A reader
    // that simply opened the path would hang the whole test run.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fehlt = l.dir.datei(QStringLiteral("Fehlt.DAT"));
    // A symbolic link whose target does not exist: the directory lists the name, opening it fails.
    QVERIFY(QFile::link(l.dir.datei(QStringLiteral("weg")), fehlt));

    const QStringList dateien = datenbankDateien(l.dir.pfad(), l.frisch);
    // The file given as second argument comes first, the others follow by name. The broken link
    // and the FIFO stay in the list, so that the user is told about them instead of missing them
    // silently.
    QCOMPARE(dateien, (QStringList{l.frisch, l.bauer, fehlt, fifo}));

    Einkaufsliste liste;
    QVERIFY(!liste.ersetzen(frischListe()));
    QList<std::shared_ptr<const LadenIndex>> laeden;
    for (const QString &d : dateien)
        laeden << LadenIndex::lesen(d); // a FIFO must not block the reader
    const Preisvergleich v = vergleiche(liste.zeilen(), laeden, QDate(2025, 6, 1), 12);
    // The columns follow dateien, so 2 is the broken link and 3 the FIFO. The cause has to name
    // the full path.
    QVERIFY(v.spalten[2].ursache.contains(fehlt));
    QVERIFY(v.spalten[3].ursache.contains(fifo));
    QCOMPARE(v.spalten[3].gefunden, 0);
    QVERIFY(!v.zeilen[0].zellen[3].gefunden);
    // The readable shops are compared as before.
    QCOMPARE(v.spalten[1].summeText, QStringLiteral("5,54"));
}

// Comparing must leave a shop file as it is, and LadenSpeicher must read it again only after a
// change.
void TestVergleich::ladenBleibtUnveraendertUndWirdEinmalGelesen()
{
    Laeden l;
    const QByteArray vorher = l.dir.lies(QStringLiteral("Bauernhof.dat"));
    // Taken before the first read, because rewriting identical bytes would show in the time stamp
    // and not in the content.
    const QDateTime zeitVorher = QFileInfo(l.bauer).lastModified();
    LadenSpeicher speicher;
    const auto erst = speicher.laden(l.bauer);
    const auto wieder = speicher.laden(l.bauer);
    QCOMPARE(speicher.gelesen(), 1);
    // The raw pointers are compared: the second call hands out the same index, not an equal one.
    QCOMPARE(wieder.get(), erst.get());
    QCOMPARE(l.dir.lies(QStringLiteral("Bauernhof.dat")), vorher);
    QCOMPARE(QFileInfo(l.bauer).lastModified(), zeitVorher);

    // A changed file is read again and its new price counts.
    QString neu = Bauernhof;
    // 0,75 is as long as 0,95. The line break added below makes the file longer too, so the change
    // shows in its size as well as in its content.
    neu.replace(QStringLiteral("0,95"), QStringLiteral("0,75"));
    l.dir.schreibe(QStringLiteral("Bauernhof.dat"), cp1252Zeilen(neu + QStringLiteral("\n")));
    const auto geaendert = speicher.laden(l.bauer);
    QCOMPARE(speicher.gelesen(), 2);
    // The lookup key is written in lower case already, as finde() expects it. Dezimal compares the
    // price exactly.
    QCOMPARE(*geaendert->finde(QStringLiteral("milch")).einzelpreis, Dezimal::ausText(u"0,75"));
}

// Moves a list to a shop that lacks one article and then back, to show that nothing is lost on the
// way.
void TestVergleich::uebernehmen()
{
    Laeden l;
    Einkaufsliste liste;
    liste.setzeLaden({QStringLiteral("Frischmarkt"), l.frisch});
    QVERIFY(!liste.ersetzen(frischListe()));

    const auto bauer = LadenIndex::lesen(l.bauer);
    // The namespace has to be written out: inside this class the plain name means the test slot.
    const Uebernahme u = Einkauf::uebernehmen(liste.gewaehlteZeilen(), *bauer);
    // Lines are counted here, not rows: twice Milch, Äpfel and Butter make 4, the three Wasser
    // lines are the 3 missing.
    QCOMPARE(u.gefunden, 4);
    QCOMPARE(u.fehlend, 3);
    QVERIFY(!liste.ersetzen(u.zeilen));
    // The lines came from another shop, so the list's shop is set along with them; the printout's
    // heading below is taken from it.
    liste.setzeLaden({bauer->name, bauer->datei});

    // The shop's walk order, its brackets and prices; Wasser kept at the end, uncounted.
    QCOMPARE(ohneFuellung(liste.fensterZeilen()), (QStringList{
                                                      "[02\t] 1 x Äpfel\t 2,49",
                                                      "[04\t] 1 x Butter\t 1,15",
                                                      "[09\t] 2 x milch\t 0,95\t 1,90",
                                                      "[\t] 3 x Wasser\t(nicht in Bauernhof)",
                                                  }));
    QCOMPARE(liste.gesamt(), QStringLiteral("5,54"));

    Einkauf::DruckEingaben eingaben;
    eingaben.datenbankName = liste.laden().name;
    const QStringList druck = liste.druckText(eingaben, 600);
    // The heading is the new shop's name, and the missing article is printed with its remark, so
    // it can still be bought by hand elsewhere.
    QCOMPARE(druck.first(), QStringLiteral("Bauernhof"));
    QVERIFY(druck.contains(QStringLiteral("[\t]    3 x Wasser\t(nicht in Bauernhof)")));

    // Moving on to a shop that sells Wasser finds it again.
    const Uebernahme zurueck = Einkauf::uebernehmen(liste.gewaehlteZeilen(), *LadenIndex::lesen(l.frisch));
    // The missing lines kept their name, which is all a lookup needs. Had they been dropped, the
    // total would come back as 4,96 instead of 5,26.
    QCOMPARE(zurueck.fehlend, 0);
    QVERIFY(!liste.ersetzen(zurueck.zeilen));
    QCOMPARE(liste.gesamt(), QStringLiteral("5,26"));
}

// Lines with a remark in place of a price have to survive saving and loading, or a moved list
// would come back changed.
void TestVergleich::uebernommeneListeOeffnetGleich()
{
    Laeden l;
    Einkaufsliste liste;
    QVERIFY(!liste.ersetzen(Einkauf::uebernehmen(frischListe(), *LadenIndex::lesen(l.bauer)).zeilen));
    // Saved without an extension and opened below as .TXT: speichern() adds it.
    const SpeicherErgebnis gespeichert = liste.speichern(l.dir.datei(QStringLiteral("Bauernhof-Liste")));
    QVERIFY2(gespeichert.ok, qPrintable(gespeichert.meldung));

    Einkaufsliste wieder;
    const LadeErgebnis geladen = wieder.laden(l.dir.datei(QStringLiteral("Bauernhof-Liste.TXT")));
    QVERIFY(geladen.geladen);
    // An empty hint means that the lines without a price are accepted as ordinary content.
    QVERIFY(geladen.hinweis.isEmpty());
    // Both the stored lines and their display are compared; the total then shows that Wasser still
    // counts for nothing.
    QCOMPARE(wieder.gewaehlteZeilen(), liste.gewaehlteZeilen());
    QCOMPARE(wieder.fensterZeilen(), liste.fensterZeilen());
    QCOMPARE(wieder.gesamt(), QStringLiteral("5,54"));
}

// Finds the shop a list was made in from the lines alone. Bauernhof is passed first, so the
// expected Frischmarkt cannot come from simply taking the first shop.
void TestVergleich::herkunftDerListe()
{
    Laeden l;
    const QList<std::shared_ptr<const LadenIndex>> laeden{LadenIndex::lesen(l.bauer), LadenIndex::lesen(l.frisch)};
    QCOMPARE(herkunftsLaden(frischListe(), laeden), l.frisch);
    const QStringList bauernListe = Einkauf::uebernehmen(frischListe(), *laeden[0]).zeilen;
    // The three Wasser lines are not in Bauernhof, yet the rest of the moved list is enough to
    // recognise it.
    QCOMPARE(herkunftsLaden(bauernListe, laeden), l.bauer);
    // Quark is in neither shop: the answer is an empty path, not a guess.
    QCOMPARE(herkunftsLaden({QStringLiteral("[05\t]    Quark\tEUR 0,49")}, laeden), QString());
}

void TestVergleich::sortieren()
{
    Laeden l;
    Einkaufsliste liste;
    QVERIFY(!liste.ersetzen(frischListe()));
    Preisvergleich v =
        vergleiche(liste.zeilen(), {LadenIndex::lesen(l.frisch), LadenIndex::lesen(l.bauer)}, QDate(2025, 6, 1), 12);
    // Captures v by reference, so each call reads the rows in the order the latest sort left them.
    const auto namen = [&] {
        QStringList n;
        for (const VergleichsZeile &z : v.zeilen)
            n << z.name;
        return n;
    };
    // Sorted by line total, not unit price: Butter 1,15 comes before Milch with 2 x 0,95. Wasser
    // has no price in this column and goes last.
    v.sortiere(1, false);
    QCOMPARE(namen(), (QStringList{"Butter", "Milch", "Äpfel", "Wasser"}));
    // Turning the order round must not bring the article without a price to the top.
    v.sortiere(1, true);
    QCOMPARE(namen(), (QStringList{"Äpfel", "Milch", "Butter", "Wasser"}));
    // 0,30, 1,19, 1,78, 1,99.
    v.sortiere(0, false);
    QCOMPARE(namen(), (QStringList{"Wasser", "Butter", "Milch", "Äpfel"}));
    // Column -1 stands for the article's name, true for descending.
    v.sortiere(-1, true);
    QCOMPARE(namen(), (QStringList{"Wasser", "Milch", "Butter", "Äpfel"}));
}

void TestVergleich::preisAlter_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<int>("monate");
    QTest::addColumn<bool>("alt");

    // %1 takes the row's date; the lines without a date are written out in full.
    const QString milch = QStringLiteral("[05]    Milch  #pr EUR         0,89 #Datum:%1");
    // The limit itself is still allowed: a price turns old on the day after twelve full months.
    QTest::addRow("exactly twelve months") << milch.arg("03.10.2023") << QDate(2024, 10, 3) << 12 << false;
    QTest::addRow("one day over") << milch.arg("02.10.2023") << QDate(2024, 10, 3) << 12 << true;
    QTest::addRow("younger") << milch.arg("03.10.2024") << QDate(2024, 10, 3) << 12 << false;
    // 29.02.2024 plus twelve months falls on 28.02.2025, as 2025 has no 29th. That day is still
    // within the limit, 1 March is not.
    QTest::addRow("end of February, border") << milch.arg("29.02.2024") << QDate(2025, 2, 28) << 12 << false;
    QTest::addRow("end of February, day over") << milch.arg("29.02.2024") << QDate(2025, 3, 1) << 12 << true;
    // 30.06. plus three months is 30.09., so 1 October is one day over. This row shows that the
    // setting is used and not a fixed year.
    QTest::addRow("three months") << milch.arg("30.06.2024") << QDate(2024, 10, 1) << 3 << true;
    // Without a date nothing is known about the age, so the price is not marked.
    QTest::addRow("no date") << QStringLiteral("[05]    Milch  #pr EUR         0,89") << QDate(2024, 10, 3) << 12
                             << false;
    // 31 February does not exist and counts like no date at all.
    QTest::addRow("date no date") << milch.arg("31.02.2023") << QDate(2024, 10, 3) << 12 << false;
    // 0 months turns the marking off, even for a price from the year 2000.
    QTest::addRow("setting 0") << milch.arg("01.01.2000") << QDate(2024, 10, 3) << 0 << false;
}

void TestVergleich::preisAlter()
{
    QFETCH(QString, zeile);
    QFETCH(QDate, heute);
    QFETCH(int, monate);
    QFETCH(bool, alt);
    // Reading the date from the line and judging it are tested as one chain, because an unreadable
    // date has to pass from one to the other.
    QCOMPARE(preisIstAlt(eingabeDatumVon(zeile), heute, monate), alt);
}

void TestVergleich::alteZeilenDerListe()
{
    Laeden l;
    Einkaufsliste liste;
    QVERIFY(!liste.ersetzen(frischListe()));
    const auto frisch = LadenIndex::lesen(l.frisch);
    // Äpfel of 03.10.2024, Butter and Milch of 2006, Wasser without a date.
    QCOMPARE(alteZeilen(liste.zeilen(), *frisch, QDate(2025, 10, 3), 12), (QList<bool>{false, true, true, false}));
    // The flags run parallel to the list's rows. One day later Äpfel passes its twelve months and
    // is the only flag to change.
    QCOMPARE(alteZeilen(liste.zeilen(), *frisch, QDate(2025, 10, 4), 12), (QList<bool>{true, true, true, false}));
    // With 0 months even the prices of 2006 stay unmarked.
    QCOMPARE(alteZeilen(liste.zeilen(), *frisch, QDate(2025, 10, 4), 0), (QList<bool>{false, false, false, false}));
}

void TestVergleich::fussnoteImDruck()
{
    Einkaufsliste liste;
    QVERIFY(!liste.ersetzen(frischListe()));
    DruckEingaben eingaben;
    eingaben.datenbankName = QStringLiteral("Frischmarkt");
    const QStringList ohne = liste.druckText(eingaben, 600);
    eingaben.fussnote = altFussnote(12);
    const QStringList mit = liste.druckText(eingaben, 600);
    // The footnote adds one line and must not push out or wrap another.
    QCOMPARE(mit.size(), ohne.size() + 1);
    // indexOf() wants the pattern to match the whole line, hence the .* at both ends. If no line
    // matched, the index would be -1 and the next check would compare the first line and fail.
    const qsizetype gesamt = mit.indexOf(QRegularExpression(QStringLiteral(".*Gesamt EUR.*")));
    QCOMPARE(mit[gesamt + 1], QStringLiteral("* Preis älter als 12 Monate"));
    QCOMPARE(mit.last(), DruckSchlusszeile);
}

// The column of the list's own shop shows the list's lines, whatever the shop holds now:
// its total is the list's total.
void TestVergleich::eigeneSpalteZeigtDieListe()
{
    Laeden l;
    Einkaufsliste liste;
    liste.setzeLaden({QStringLiteral("Frischmarkt"), l.frisch});
    // The shop asks 0,89 for Milch. With 3,98 in the list, a column filled from the shop file
    // would show at once.
    const QString milchAlt = QStringLiteral("[05\t]    Milch\tEUR         3,98");
    // Frischmarkt has no Kakao at all, so its cell can come from nowhere but the list.
    const QString kakao = QStringLiteral("[05\t]    Kakao\tEUR         2,00");
    const QString butter = gewaehlt(zeileIn(Frischmarkt, QStringLiteral("[05]    Butter")));
    QVERIFY(!liste.ersetzen({milchAlt, kakao, butter, milchAlt}));
    const QList<std::shared_ptr<const LadenIndex>> laeden{LadenIndex::lesen(l.frisch), LadenIndex::lesen(l.bauer)};
    // The last argument names the list's own shop by its file; its column is then filled from the
    // list's lines, the other one by lookup.
    const Preisvergleich v = vergleiche(liste.zeilen(), laeden, QDate(2025, 6, 1), 12, l.frisch);

    QStringList artikel;
    QStringList eigene;
    for (const VergleichsZeile &z : v.zeilen) {
        artikel << z.artikel;
        eigene << (z.zellen[0].gefunden ? z.zellen[0].betragText : QStringLiteral("–"));
    }
    QCOMPARE(artikel, (QStringList{"1 x Butter", "1 x Kakao", "2 x Milch"}));
    // Milch is 2 x 3,98 = 7,96, and the column adds up to 11,15.
    QCOMPARE(eigene, (QStringList{"1,19", "2,00", "7,96"}));
    QCOMPARE(v.spalten[0].summeText, liste.gesamt());
    QCOMPARE(v.gefundenText(0), QStringLiteral("3 von 3 gefunden"));
    // Butter is the shop's own line and carries its date; the changed Milch line has none.
    QCOMPARE(v.zeilen[0].zellen[0].datum, QDate(2006, 3, 14));
    // The mark for old prices works in this column too, though the cell comes from the list.
    QVERIFY(v.zeilen[0].zellen[0].alt);
    QVERIFY(!v.zeilen[2].zellen[0].datum.isValid());
    QVERIFY(!v.zeilen[2].zellen[0].alt);
    // The other shop is looked up by name as before.
    QCOMPARE(v.zeilen[2].zellen[1].betragText, QStringLiteral("1,90"));
}

// A shop line without an amount does not hide a priced line of the same name; an article a
// shop holds only without an amount is found "ohne Preis" and left out of its total, and a
// list moved there still totals.
void TestVergleich::zeileOhnePreis()
{
    Laeden l;
    l.dir.schreibe(QStringLiteral("Eckladen.DAT"),
                   cp1252Zeilen(QStringLiteral("[Einstellungen]\nEingang=1\nKasse=9\n#[03]  Milch\n"
                                               "[03]    milch  #pr EUR\n"
                                               "[03]    Butter  #pr EUR\n"
                                               "#[04]  Kühlregal\n"
                                               "[04]    Milch  #pr EUR         1,10 #Datum:01.02.2025\n")));
    Einkaufsliste liste;
    liste.setzeLaden({QStringLiteral("Frischmarkt"), l.frisch});
    QVERIFY(!liste.ersetzen(frischListe()));
    const auto eck = LadenIndex::lesen(l.dir.datei(QStringLiteral("Eckladen.DAT")));
    // A single shop is passed, so each row has just the cell 0.
    const Preisvergleich v = vergleiche(liste.zeilen(), {eck}, QDate(2025, 6, 1), 12);
    QStringList zellen;
    // An article held without an amount is not gefunden but has ohnePreis set. Both flags have to
    // be asked before the cell's text means anything.
    for (const VergleichsZeile &z : v.zeilen)
        zellen << z.artikel + u'=' +
                      (z.zellen[0].gefunden || z.zellen[0].ohnePreis ? z.zellen[0].betragText : QStringLiteral("–"));
    // Milch takes 1,10 from group 04 although the line without an amount stands in group 03: 2 x
    // 1,10 is 2,20.
    QCOMPARE(zellen, (QStringList{"1 x Äpfel=–", "1 x Butter=ohne Preis", "2 x Milch=2,20", "3 x Wasser=–"}));
    QCOMPARE(v.spalten[0].summeText, QStringLiteral("2,20"));
    QCOMPARE(v.gefundenText(0), QStringLiteral("1 von 4 gefunden"));

    const Uebernahme u = Einkauf::uebernehmen(liste.gewaehlteZeilen(), *eck);
    // The three counts split the seven lines: twice Milch found, Butter without a price, Äpfel and
    // three times Wasser missing.
    QCOMPARE(u.gefunden, 2);
    QCOMPARE(u.ohnePreis, 1);
    QCOMPARE(u.fehlend, 4);
    QVERIFY(!liste.ersetzen(u.zeilen));
    QCOMPARE(liste.gesamt(), QStringLiteral("2,20"));
    // Lines without a price lose their bracket and move behind the priced ones, and the remark
    // tells the two reasons apart.
    QCOMPARE(ohneFuellung(liste.fensterZeilen()), (QStringList{
                                                      "[04\t] 2 x Milch\t 1,10\t 2,20",
                                                      "[\t] 1 x Äpfel\t(nicht in Eckladen)",
                                                      "[\t] 1 x Butter\t(ohne Preis in Eckladen)",
                                                      "[\t] 3 x Wasser\t(nicht in Eckladen)",
                                                  }));
}

// Makes a main() with a QCoreApplication and no GUI, so the tests run without a display. The body
// of the last slot may follow it, since the class already declares it.
QTEST_GUILESS_MAIN(TestVergleich)
void TestVergleich::betragZuGross()
{
    // A foreign shop's price of 63 digits reads, but ten of it leave the exact decimal's
    // range: that cell is no amount, and the comparison goes on with the others.
    Laeden l;
    const QString riesig = l.dir.datei(QStringLiteral("Riesig.DAT"));
    l.dir.schreibe(QStringLiteral("Riesig.DAT"),
                   cp1252Zeilen(QStringLiteral("#[07]  Getränke\n[07]    Wasser  #pr EUR ") + QString(63, u'9') +
                                QStringLiteral("\n#[05]  Milch\n[05]    Butter  #pr EUR         1,00\n")));
    const QString wasser = gewaehlt(zeileIn(Frischmarkt, QStringLiteral("[07]    Wasser")));
    const QString butter = gewaehlt(zeileIn(Frischmarkt, QStringLiteral("[05]    Butter")));
    Einkaufsliste liste;
    // Ten equal lines become one row with the count 10, and that multiplication is what leaves the
    // range.
    QVERIFY(!liste.ersetzen(QStringList(10, wasser) << butter));
    const QList<std::shared_ptr<const LadenIndex>> laeden{LadenIndex::lesen(l.frisch), LadenIndex::lesen(riesig)};
    const Preisvergleich v = vergleiche(liste.zeilen(), laeden, QDate(2025, 6, 1), 12);

    QCOMPARE(v.zeilen.size(), 2);
    // The row is picked by its article, so the test does not hang on the sort order; the other row
    // is then found by comparing addresses.
    const VergleichsZeile &w = v.zeilen[0].artikel.contains(QStringLiteral("Wasser")) ? v.zeilen[0] : v.zeilen[1];
    const VergleichsZeile &b = &w == &v.zeilen[0] ? v.zeilen[1] : v.zeilen[0];
    QCOMPARE(w.artikel, QStringLiteral("10 x Wasser"));
    QVERIFY(!w.zellen[1].gefunden);
    // The cell carries a text although it is not found, so the user sees why there is no amount.
    QCOMPARE(w.zellen[1].betragText, QStringLiteral("Preis zu groß"));
    // 10 x 0,10: the same row is still worked out for the other shop.
    QCOMPARE(w.zellen[0].betragText, QStringLiteral("1,00"));
    QCOMPARE(b.zellen[1].betragText, QStringLiteral("1,00"));
    // Butter alone. The oversized cell must neither spoil the total nor be counted as found.
    QCOMPARE(v.spalten[1].summeText, QStringLiteral("1,00"));
    QCOMPARE(v.gefundenText(1), QStringLiteral("1 von 2 gefunden"));
}

#include "tst_vergleich.moc"
