/*
 * Tests the logic behind staples, articles bought again after a set number of days, without any
 * window. One group of tests reads a small shop file into a LadenIndex, asks faelligeArtikel what
 * is due and turns the answer into list lines. Another dates staples as bought and merges new
 * marks into old ones. The rest works on the side file beside the shop's database: its exact
 * bytes, its tolerance for CR LF, the refusal of files it cannot read, and a save cut off halfway.
 */
#include "catalogue/sicheresschreiben.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_stamm.h"
#include "shoppinglist/kern_vergleich.h"
#include "support/testverzeichnis.h"

#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace Einkauf;

namespace {

// The day handed to the functions as today. Purchase dates are given relative to it, so the
// results do not depend on the clock.
const QDate D(2026, 12, 18);

// Lines starting with "#[" head a section, the others are articles. Tests rely on this order, on
// the prices and on Kaffee being absent.
const QString laden = QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=99\n \n"
                                     "#[01]  Obst und Gemüse\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:01.02.2026\n"
                                     "#[05]  Milchprodukte\n"
                                     "[05]    Milch 1,5%  #pr EUR         0,89 #Datum:01.02.2026\n"
                                     "[05]    Butter  #pr EUR         1,19 #Datum:01.02.2026\n"
                                     "#[12]  Getränke\n"
                                     "[12 G3 re]    Mineralwasser  #pr EUR         0,19 #Datum:01.02.2026\n");

// Derives the key from the name as the program does. A test that needs key and name to differ in
// form has to fill the struct by hand.
Stammartikel stamm(const QString &name, int intervall, int menge, const QDate &zuletzt)
{
    return {vergleichsSchluessel(name), name, intervall, menge, zuletzt};
}

// Flattens the result to names, so one comparison covers selection, order and whether the shop
// still sells the article.
QStringList namen(const QList<FaelligerArtikel> &faellige)
{
    QStringList n;
    for (const FaelligerArtikel &f : faellige)
        n << f.stamm.name + (f.imLaden ? QString() : QStringLiteral(" (fehlt)"));
    return n;
}

} // namespace

class TstStamm final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void faellig_data();
    void faellig();
    void hinzufuegen();
    void gekauft();
    void schreibenUndLesen();
    void gekauftImSeitenfile();
    void markieren();
    void abgebrochenesSchreiben();
    void fremdeDatei_data();
    void fremdeDatei();
};

void TstStamm::faellig_data()
{
    QTest::addColumn<QList<Stammartikel>>("artikel");
    QTest::addColumn<QStringList>("faellig"); // names, in the order offered
    QTest::addColumn<QStringList>("liste");   // the chosen lines of the list

    // 15 days have passed against an interval of 14, so Milch is due; Butter with 3 days is not.
    QTest::addRow("14 days: bought D-15 is due, D-3 is not")
        << QList<Stammartikel>{stamm("Milch 1,5%", 14, 2, D.addDays(-15)), stamm("Butter", 14, 1, D.addDays(-3))}
        << QStringList{"Milch 1,5%"} << QStringList();
    // The limit is inclusive: 14 days of 14 is due, 13 is not.
    QTest::addRow("exactly the interval ago is due")
        << QList<Stammartikel>{stamm("Butter", 14, 1, D.addDays(-14)), stamm("Äpfel", 14, 1, D.addDays(-13))}
        << QStringList{"Butter"} << QStringList();
    // An invalid date means never bought, and the interval then does not matter.
    QTest::addRow("never bought is due") << QList<Stammartikel>{stamm("Butter", 30, 1, QDate())}
                                         << QStringList{"Butter"} << QStringList();
    // Kaffee comes first in the input yet last in the result, since it has no place in the shop's
    // walk order.
    QTest::addRow("an article gone from the shop is shown, after the others")
        << QList<Stammartikel>{stamm("Kaffee", 7, 1, QDate()), stamm("Butter", 7, 1, QDate())}
        << QStringList{"Butter", "Kaffee (fehlt)"} << QStringList();
    QTest::addRow("walk order, not file or name order")
        << QList<Stammartikel>{stamm("Mineralwasser", 7, 6, QDate()), stamm("Milch 1,5%", 7, 1, QDate()),
                               stamm("Äpfel", 7, 1, QDate())}
        << QStringList{"Äpfel", "Milch 1,5%", "Mineralwasser"} << QStringList();
    // The list spells the article in capitals and still silences the reminder, because the
    // comparison goes by key.
    QTest::addRow("already on the list needs no reminder")
        << QList<Stammartikel>{stamm("Milch 1,5%", 14, 2, QDate()), stamm("Butter", 14, 1, QDate())}
        << QStringList{"Butter"} << QStringList{QStringLiteral("[05\t]    MILCH 1,5%\tEUR         0,89")};
    // The shop is searched by the key, while the name with its two blanks is passed on for display
    // unchanged.
    QTest::addRow("matched like the price comparison: case and blanks")
        << QList<Stammartikel>{{QStringLiteral("milch 1,5%"), QStringLiteral("MILCH  1,5%"), 7, 1, QDate()}}
        << QStringList{"MILCH  1,5%"} << QStringList();
}

void TstStamm::faellig()
{
    QFETCH(QList<Stammartikel>, artikel);
    QFETCH(QStringList, faellig);
    QFETCH(QStringList, liste);

    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Frischmarkt.DAT"), cp1252Zeilen(laden));
    const auto index = LadenIndex::lesen(dir.datei(QStringLiteral("Frischmarkt.DAT")));
    QVERIFY(index->lesbar());
    QCOMPARE(namen(faelligeArtikel(artikel, *index, D, liste)), faellig);
}

void TstStamm::hinzufuegen()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Frischmarkt.DAT"), cp1252Zeilen(laden));
    const auto index = LadenIndex::lesen(dir.datei(QStringLiteral("Frischmarkt.DAT")));
    // Deliberately out of walk order, with an article the shop lacks in the middle.
    const QList<FaelligerArtikel> faellige = faelligeArtikel(
        {stamm("Mineralwasser", 7, 3, QDate()), stamm("Kaffee", 7, 1, QDate()), stamm("Milch 1,5%", 7, 2, QDate())},
        *index, D);
    // Each with its quantity, in walk order; the one the shop lacks adds nothing.
    const QStringList zeilen = hinzuzufuegendeZeilen(faellige);
    // Summing the new lines reads the quantities back from them: 2 x 0,89 + 3 x 0,19 = 1,78 + 0,57
    // = 2,35.
    const SummenErgebnis summe = GesamtSumme(zeilen);
    QVERIFY(summe.ok());
    QCOMPARE(summe.fensterZeilen.size(), 2);
    QCOMPARE(summe.zeilen[0].menge, 2);
    QVERIFY(summe.zeilen[0].anzeige.contains(QStringLiteral("Milch 1,5%")));
    QCOMPARE(summe.zeilen[1].menge, 3);
    QVERIFY(summe.zeilen[1].anzeige.startsWith(QStringLiteral("[12 G3 re")));
    QCOMPARE(summe.gesamt, QStringLiteral("2,35"));
}

void TstStamm::gekauft()
{
    QList<Stammartikel> artikel{stamm("Milch 1,5%", 14, 2, D.addDays(-20)), stamm("Butter", 14, 1, QDate()),
                                stamm("Äpfel", 14, 1, D.addDays(2))};
    // Three cases: a plain match, a match despite the small initial letter, and a placeholder for
    // an article the list's shop did not sell.
    const QStringList liste{QStringLiteral("[05\t]    Milch 1,5%\tEUR         0,89"),
                            QStringLiteral("[01\t]    äpfel\tEUR         1,99"), fehlendZeile("Butter", "Bauernhof")};
    // The return value tells whether a date changed. Only Milch moves here, from D-20 to D.
    QVERIFY(alsGekauftMarkieren(artikel, liste, D));
    QCOMPARE(artikel[0].zuletztGekauft, D);
    QVERIFY(!artikel[1].zuletztGekauft.isValid());     // on the list, but not sold where it was made
    QCOMPARE(artikel[2].zuletztGekauft, D.addDays(2)); // a later purchase stays
    // The same list on the same day changes nothing more, so the answer is now false.
    QVERIFY(!alsGekauftMarkieren(artikel, liste, D));
}

void TstStamm::schreibenUndLesen()
{
    Testverzeichnis dir;
    const QString pfad = stammPfad(dir.datei(QStringLiteral("Frischmarkt Lindenhof.DAT")));
    QCOMPARE(pfad, dir.datei(QStringLiteral("Frischmarkt Lindenhof.stamm")));
    // A file that does not exist yet counts as an empty set of staples, not as an error; an
    // existing empty file is refused, see fremdeDatei_data.
    QVERIFY(leseStamm(pfad).ok && leseStamm(pfad).artikel.isEmpty()); // no file yet

    // The tab in the second name matters because tabs separate the fields of the side file.
    const QList<Stammartikel> artikel{stamm("Milch 1,5%", 14, 2, QDate(2026, 12, 3)),
                                      stamm("Äpfel\tElstar", 7, 1, QDate())};
    QCOMPARE(schreibeStamm(pfad, artikel), QString());
    // The fields are key, interval, quantity, ISO date and name, with the date left empty if never
    // bought. The tab in the name has become a blank in both key and name, otherwise the line
    // would have more than five fields. The text is UTF-8: C3 A4 is ä.
    QCOMPARE(dir.lies(QStringLiteral("Frischmarkt Lindenhof.stamm")),
             QByteArray("Marktbogen-Stammartikel 1\n"
                        "milch 1,5%\t14\t2\t2026-12-03\tMilch 1,5%\n"
                        "\xC3\xA4pfel elstar\t7\t1\t\t\xC3\x84pfel Elstar\n"));
    const StammDatei gelesen = leseStamm(pfad);
    QVERIFY2(gelesen.ok, qPrintable(gelesen.meldung));
    QCOMPARE(gelesen.artikel.size(), 2);
    QCOMPARE(gelesen.artikel[0].name, QStringLiteral("Milch 1,5%"));
    QCOMPARE(gelesen.artikel[0].zuletztGekauft, QDate(2026, 12, 3));
    QCOMPARE(gelesen.artikel[0].menge, 2);
    QVERIFY(!gelesen.artikel[1].zuletztGekauft.isValid());
    QCOMPARE(gelesen.artikel[1].schluessel, QStringLiteral("äpfel elstar"));
    // Saved again by an editor with CR LF: the same staples.
    QByteArray crlf = dir.lies(QStringLiteral("Frischmarkt Lindenhof.stamm"));
    crlf.replace("\n", "\r\n");
    dir.schreibe(QStringLiteral("Frischmarkt Lindenhof.stamm"), crlf);
    const StammDatei mitCr = leseStamm(pfad);
    QVERIFY2(mitCr.ok, qPrintable(mitCr.meldung));
    // Comparing the serialised form covers every stored field at once. A CR left at the line end
    // would show up in the name, the last field.
    QCOMPARE(stammBytes(mitCr.artikel), stammBytes(gelesen.artikel));
    // A missing folder: the message names the file.
    QVERIFY(
        schreibeStamm(dir.datei(QStringLiteral("fehlt/x.stamm")), artikel).contains(QStringLiteral("fehlt/x.stamm")));
}

void TstStamm::gekauftImSeitenfile()
{
    Testverzeichnis dir;
    const QString datenbank = dir.datei(QStringLiteral("Frischmarkt.DAT"));
    const QStringList liste{QStringLiteral("[05\t]    Milch 1,5%\tEUR         0,89")};
    // A shop without staples gets no side file from a saved list.
    QCOMPARE(stammGekauft(datenbank, liste, D), QString());
    QVERIFY(!dir.existiert(QStringLiteral("Frischmarkt.stamm")));

    QCOMPARE(schreibeStamm(stammPfad(datenbank), {stamm("Milch 1,5%", 14, 2, QDate()), stamm("Butter", 7, 1, QDate())}),
             QString());
    QCOMPARE(stammGekauft(datenbank, liste, D), QString());
    const StammDatei gelesen = leseStamm(stammPfad(datenbank));
    // Written as Milch, Butter, but read back as Butter, Milch, so the indexes do not follow the
    // input. Butter was not on the list and stays without a date.
    QCOMPARE(gelesen.artikel[0].name, QStringLiteral("Butter"));
    QVERIFY(!gelesen.artikel[0].zuletztGekauft.isValid());
    QCOMPARE(gelesen.artikel[1].zuletztGekauft, D);
}

void TstStamm::markieren()
{
    // markiere takes the old staples, the keys shown on the list and the staples now marked. A key
    // that is shown but no longer marked is dropped; one that is not shown is left alone, since
    // the user had no chance to unmark it.
    const QList<Stammartikel> vorher{stamm("Milch 1,5%", 14, 2, D.addDays(-5)), stamm("Butter", 7, 1, D),
                                     stamm("Kaffee", 30, 1, QDate())};
    // On the list: Milch (kept, new interval), Butter (unmarked), Äpfel (new). Kaffee is not on it.
    const QList<Stammartikel> nachher = markiere(vorher, {"milch 1,5%", "butter", "äpfel"},
                                                 {stamm("Milch 1,5%", 10, 3, QDate()), stamm("Äpfel", 14, 1, QDate())});
    QCOMPARE(nachher.size(), 3);
    // Untouched staples come first, then the marked ones in the order given.
    QCOMPARE(nachher[0].name, QStringLiteral("Kaffee"));
    QCOMPARE(nachher[1].name, QStringLiteral("Milch 1,5%"));
    QCOMPARE(nachher[1].intervallTage, 10);
    QCOMPARE(nachher[1].menge, 3);
    QCOMPARE(nachher[1].zuletztGekauft, D.addDays(-5)); // the purchase stays with the staple
    QCOMPARE(nachher[2].name, QStringLiteral("Äpfel"));
}

// A save killed before its rename leaves the old side file, and the next save leaves nothing
// beside the new one.
void TstStamm::abgebrochenesSchreiben()
{
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("Markt.stamm"));
    QCOMPARE(schreibeStamm(pfad, {stamm("Milch", 14, 1, D)}), QString());
    const QByteArray alt = dir.lies(QStringLiteral("Markt.stamm"));

    // The save is cut off in a child process, so the hook set there never reaches this one and
    // needs no reset.
    const pid_t kind = ::fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        // The hook is called with the step of the save. Returning 0 lets a step go ahead; at the
        // rename the child ends at once, with the new content not yet in place.
        Katalog::setzeSchreibFehlerInjektion([](Katalog::SchreibSchritt s) {
            if (s == Katalog::SchreibSchritt::Umbenennen)
                ::_exit(0); // as sudden as kill -9: no clean-up runs
            return 0;
        });
        (void)schreibeStamm(pfad, {stamm("Milch", 14, 1, D), stamm("Butter", 7, 1, QDate())});
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(kind, &status, 0), kind);
    // Exit code 0 comes only from the hook. Had the save finished without reaching the rename
    // step, the child would have ended with 1 and the test would fail here.
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(dir.lies(QStringLiteral("Markt.stamm")), alt);
    QVERIFY(leseStamm(pfad).ok);

    QCOMPARE(schreibeStamm(pfad, {stamm("Butter", 7, 1, QDate())}), QString());
    // Whatever the child left behind must be gone after a complete save.
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Markt.stamm")});
}

void TstStamm::fremdeDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("grund");

    QTest::addRow("another program's file") << QByteArray("Einkauf\nMilch\n") << QStringLiteral("Zeile 1");
    QTest::addRow("empty file") << QByteArray() << QStringLiteral("Zeile 1");
    // E4 is ä in Latin-1 but starts a multi-byte sequence in UTF-8, which the following "l" cannot
    // continue.
    QTest::addRow("not UTF-8") << QByteArray("Marktbogen-Stammartikel 1\nm\xE4lch\t14\t1\t\tM\xE4lch\n")
                               << QStringLiteral("kein UTF-8");
    // The empty date field was left out together with its tab, so four fields remain.
    QTest::addRow("missing field") << QByteArray("Marktbogen-Stammartikel 1\nmilch\t14\t1\tMilch\n")
                                   << QStringLiteral("Zeile 2: 4 statt 5 Felder");
    QTest::addRow("interval zero") << QByteArray("Marktbogen-Stammartikel 1\nmilch\t0\t1\t\tMilch\n")
                                   << QStringLiteral("Zeile 2: Abstand „0“");
    // Only the ISO form is accepted, as in 2026-12-18.
    QTest::addRow("bad date") << QByteArray("Marktbogen-Stammartikel 1\nmilch\t14\t1\t18.12.2026\tMilch\n")
                              << QStringLiteral("Zeile 2: Datum „18.12.2026“");
    // The names differ in case but the keys are equal. The message points to the second
    // occurrence.
    QTest::addRow("key twice") << QByteArray("Marktbogen-Stammartikel 1\nmilch\t14\t1\t\tMilch\nmilch\t7\t1\t\tmilch\n")
                               << QStringLiteral("Zeile 3: „milch“ steht zweimal");
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // escape.
    QTest::addRow("control character") << QByteArray("Marktbogen-Stammartikel 1\nmilch\t14\t1\t\tMil\x01"
                                                     "ch\n")
                                       << QStringLiteral("Zeile 2: Steuerzeichen");
    // The stored key must already be in the form vergleichsSchluessel produces; the capital M
    // breaks that.
    QTest::addRow("key not in key form") << QByteArray("Marktbogen-Stammartikel 1\nMilch\t14\t1\t\tMilch\n")
                                         << QStringLiteral("Zeile 2: ungültiger Schlüssel");
}

void TstStamm::fremdeDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, grund);

    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Frischmarkt.stamm"), inhalt);
    const QString pfad = dir.datei(QStringLiteral("Frischmarkt.stamm"));
    const StammDatei gelesen = leseStamm(pfad);
    QVERIFY(!gelesen.ok);
    // The message has to name both the file and the reason, so that the user can find and mend it.
    QVERIFY2(gelesen.meldung.contains(pfad) && gelesen.meldung.contains(grund), qPrintable(gelesen.meldung));
    // Reported, never written over.
    QCOMPARE(schreibeStamm(pfad, {stamm("Milch", 14, 1, D)}), gelesen.meldung);
    // The refused save leaves the content as it was and, as the next check shows, no extra file
    // beside it.
    QCOMPARE(dir.lies(QStringLiteral("Frischmarkt.stamm")), inhalt);
    QCOMPARE(dir.dateien(), QStringList{QStringLiteral("Frischmarkt.stamm")});
}

// No widgets are used, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TstStamm)
#include "tst_stamm.moc"
