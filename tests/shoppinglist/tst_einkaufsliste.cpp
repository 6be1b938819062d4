#include "catalogue/textformen.h"
#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_dezimal.h"
#include "support/testverzeichnis.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace Einkauf;

namespace {

QString gewaehlt(const QString &artikelZeile)
{
    return einkaufsZeile(Katalog::artikelEintrag(artikelZeile));
}

// The window's lines after its re-layout, at six pixels a character.
QStringList fenster(const Einkaufsliste &liste)
{
    return neuAusrichten(liste.fensterZeilen(), 600, [](const QString &t) { return int(t.size()) * 6; });
}

const QString Milch05 = QStringLiteral("[05]    Milch  #pr EUR         0,89 #Datum:12.03.2006");
const QString Milch07 = QStringLiteral("[07]    Milch  #pr EUR         0,89 #Datum:12.03.2006");
const QString Aepfel = QStringLiteral("[01 G2 re]    Äpfel  #pr EUR         1,99 #Datum:12.03.2006");
const QString Butter = QStringLiteral("[05]    Butter  #pr EUR         1,19 #Datum:14.03.2006");

// What the program shows and writes for this list: users know their lists by these lines,
// and saved lists must keep opening. Milch chosen in two groups is fetched at two places:
// each line counts the units of its own group, and the total counts every unit once.
const QStringList AnzeigeVorher{
    QStringLiteral("[01 G2 re\t]    1 x Äpfel\tEUR         1,99"),
    QStringLiteral("[05\t]    1 x Butter\tEUR         1,19"),
    QStringLiteral("[05\t]    2 x Milch\t EUR         0,89\t  EUR       1,78"),
    QStringLiteral("[07\t]    1 x Milch\tEUR         0,89"),
};
const QStringList FensterVorher{
    QStringLiteral("[01 G2 re\t]    1 x Äpfel\t   \t\t         1,99"),
    QStringLiteral("[05\t]    1 x Butter\t   \t\t         1,19"),
    QStringLiteral("[05\t]    2 x Milch\t          0,89\t         1,78"),
    QStringLiteral("[07\t]    1 x Milch\t   \t\t         0,89"),
};
const QStringList AnzeigeNachher{
    QStringLiteral("[01 G2 re\t]    1 x Äpfel\tEUR         1,99"),
    QStringLiteral("[05\t]    1 x Butter\tEUR         1,19"),
    QStringLiteral("[05\t]    2 x Milch\t EUR         0,89\t  EUR       1,78"),
};
const QStringList FensterNachher{
    QStringLiteral("[01 G2 re\t]    1 x Äpfel\t   \t\t         1,99"),
    QStringLiteral("[05\t]    1 x Butter\t   \t\t         1,19"),
    QStringLiteral("[05\t]    2 x Milch\t          0,89\t         1,78"),
};
const QByteArray DateiNachher = QByteArray::fromHex(
    "5b3035095d202020204d696c636809455552202020202020202020302c38390d0a5b3031204732207265095d20202020c47066656c0945"
    "5552202020202020202020312c39390d0a5b3035095d2020202042757474657209455552202020202020202020312c31390d0a5b303509"
    "5d202020204d696c636809455552202020202020202020302c38390d0a");

// A random shopping-list line of the kinds that reach the list: from the catalogue, from
// hand-edited databases and list files (blanks and tabs in odd places, no bracket text,
// too few blanks after "]", a blank before the tab of the price).
QString zufallsZeile(QRandomGenerator &z)
{
    const auto eines = [&z](const QStringList &aus) { return aus.at(z.bounded(int(aus.size()))); };
    const auto blanks = [&z](int max) { return QString(int(z.bounded(int(max + 1))), u' '); };
    QString zeile;
    if (z.bounded(8) != 0)
        zeile += eines({"[01", "[05 G2 re", "[7", "[100", " [05"}) + eines({"\t]", "\t] ", "]"}) + blanks(5);
    zeile += eines({"Milch", "Grüne Äpfel", "Cola 1 x 6", "Brot ", "EURO-Paket", "x", "Öl\t"});
    zeile += eines({"\t", " \t", "  ", "\t \t"});
    zeile += eines({"EUR", "EUR", "EUR ", "EUR\t"}) + blanks(9) + eines({"", "", "\t", " \t"});
    zeile += eines({"0,89", "1,99", "-0,25", "12", "0,5", "1234,56", "0,00"});
    zeile += blanks(2);
    return zeile;
}

// The articles of a list as a sorted multiset, and its total: what "the same list" means.
QStringList artikelMenge(const Einkaufsliste &liste)
{
    QStringList menge;
    for (const Posten &p : liste.posten())
        menge << p.klammerText + u'|' + p.name + u'|' +
                     Dezimal::ausText(p.preis.isEmpty() ? QStringLiteral("0") : p.preis).text();
    menge.sort();
    return menge;
}

} // namespace

class TestEinkaufsliste final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gleicheZeilenWieVorher();
    void posten_data();
    void posten();
    void falscherPreisBleibtDraussen();
    void leerenSetztSummeZurueck();
    void speichernUndOeffnen_data();
    void speichernUndOeffnen();
    void namenDieWieUtf8AussehenBleiben();
    void zufaelligeListenUeberstehenSpeichern();
    void gleicherNameAnZweiStellen();
    void oeffnenZaehltUebergangeneZeilen();
    void langeZeilenBleibenGanz();
};

// The same article three times from two groups, among others; one line deleted; saved
// and opened again.
void TestEinkaufsliste::gleicheZeilenWieVorher()
{
    Testverzeichnis dir;
    Einkaufsliste liste;
    QSignalSpy geaendert(&liste, &Einkaufsliste::geaendert);
    for (const QString &artikel : {Milch05, Aepfel, Milch07, Butter, Milch05})
        QVERIFY(!liste.hinzufuegen(gewaehlt(artikel)).has_value());
    QCOMPARE(geaendert.size(), 5);
    QCOMPARE(liste.anzeigeZeilen(), AnzeigeVorher);
    QCOMPARE(fenster(liste), FensterVorher);
    QCOMPARE(liste.gesamt(), QStringLiteral("5,85"));

    // The line of the third group stands for its one chosen unit only.
    QVERIFY(liste.loeschen(3));
    QCOMPARE(geaendert.size(), 6);
    QCOMPARE(liste.anzeigeZeilen(), AnzeigeNachher);
    QCOMPARE(fenster(liste), FensterNachher);
    QCOMPARE(liste.gesamt(), QStringLiteral("4,96"));

    const SpeicherErgebnis s = liste.speichern(dir.datei(QStringLiteral("Liste")));
    QVERIFY2(s.ok, qPrintable(s.meldung));
    QCOMPARE(dir.lies(QStringLiteral("Liste.TXT")), DateiNachher);

    Einkaufsliste geoeffnet;
    const LadeErgebnis l = geoeffnet.laden(dir.datei(QStringLiteral("Liste.TXT")));
    QVERIFY(l.geladen);
    QCOMPARE(geoeffnet.anzeigeZeilen(), AnzeigeNachher);
    QCOMPARE(fenster(geoeffnet), FensterNachher);
    QCOMPARE(geoeffnet.gesamt(), QStringLiteral("4,96"));

    liste.leeren();
    QVERIFY(liste.istLeer());
    QVERIFY(liste.zeilen().isEmpty());
}

void TestEinkaufsliste::posten_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("klammer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("preis");

    QTest::addRow("catalogue article") << gewaehlt(Aepfel) << "[01 G2 re"
                                       << "Äpfel"
                                       << "1,99";
    QTest::addRow("negative price") << "[05\t]    Pfand\tEUR -0,25"
                                    << "[05"
                                    << "Pfand"
                                    << "-0,25";
    QTest::addRow("without bracket") << "Notiz\tEUR 1,00"
                                     << ""
                                     << "Notiz"
                                     << "1,00";
    QTest::addRow("without price") << "[07\t]    Brot"
                                   << "[07"
                                   << "Brot"
                                   << "";
}

void TestEinkaufsliste::posten()
{
    QFETCH(QString, zeile);
    QFETCH(QString, klammer);
    QFETCH(QString, name);
    QFETCH(QString, preis);
    const Posten p = postenAus(zeile);
    QCOMPARE(p.zeile, zeile);
    QCOMPARE(p.klammerText, klammer);
    QCOMPARE(p.name, name);
    QCOMPARE(p.preis, preis);
}

void TestEinkaufsliste::falscherPreisBleibtDraussen()
{
    Einkaufsliste liste;
    QVERIFY(!liste.hinzufuegen(gewaehlt(Butter)).has_value());
    QSignalSpy geaendert(&liste, &Einkaufsliste::geaendert);
    const std::optional<SummenFehler> fehler = liste.hinzufuegen(QStringLiteral("[05\t]    Joghurt\tEUR 1.49"));
    QVERIFY(fehler.has_value());
    QCOMPARE(fehler->meldung, QStringLiteral("Bad BCD format"));
    QCOMPARE(geaendert.size(), 0);
    QCOMPARE(liste.gewaehlteZeilen(), QStringList{gewaehlt(Butter)});
    QCOMPARE(liste.gesamt(), QStringLiteral("1,19"));
}

// An emptied list is a fresh list: its total, its print text and the next article's total
// know nothing of what was chosen before.
void TestEinkaufsliste::leerenSetztSummeZurueck()
{
    Einkaufsliste liste;
    QVERIFY(!liste.hinzufuegen(gewaehlt(Butter)).has_value());
    QVERIFY(!liste.hinzufuegen(gewaehlt(Milch05)).has_value());
    QCOMPARE(liste.gesamt(), QStringLiteral("2,08"));
    QSignalSpy geaendert(&liste, &Einkaufsliste::geaendert);
    liste.leeren();
    QCOMPARE(geaendert.size(), 1);
    QCOMPARE(liste.gesamt(), Einkaufsliste().gesamt());
    QVERIFY(!liste.hinzufuegen(gewaehlt(Aepfel)).has_value());
    QCOMPARE(liste.gesamt(), QStringLiteral("1,99"));
}

void TestEinkaufsliste::speichernUndOeffnen_data()
{
    QTest::addColumn<QStringList>("gewaehlt");
    QTest::addColumn<QStringList>("datei"); // the lines as the file holds them

    QTest::addRow("catalogue article") << QStringList{gewaehlt(Aepfel), gewaehlt(Aepfel)}
                                       << QStringList{gewaehlt(Aepfel), gewaehlt(Aepfel)};
    // Removing the blank before the tab would leave "EUR" without its blank: no price.
    QTest::addRow("blank before the price's tab")
        << QStringList{"[01\t]    Bananen\tEUR \t1,69"} << QStringList{"[01\t]    Bananen\tEUR \t1,69"};
    QTest::addRow("blank before the name's tab")
        << QStringList{"[01\t]    Bananen \tEUR 1,69"} << QStringList{"[01\t]    Bananen\tEUR 1,69"};
    // Opening needs "]" and three blanks.
    QTest::addRow("two blanks after the bracket")
        << QStringList{"[05\t]  Milch\tEUR 0,89"} << QStringList{"[05\t]    Milch\tEUR 0,89"};
    QTest::addRow("no bracket text") << QStringList{"Notiz\tEUR 1,00"} << QStringList{"]    Notiz\tEUR 1,00"};
    // Without "EUR " the article has no price, yet the total reads the amount from the end
    // of the shown line: the blanks that put it there must stay.
    QTest::addRow("amount after tabs") << QStringList{"[01\t]    Grüne Äpfel\tEUR\t        \t1234,56"}
                                       << QStringList{"[01\t]    Grüne Äpfel\tEUR\t        \t1234,56"};
    QTest::addRow("name at the bracket, amount after tabs")
        << QStringList{"[7]Grüne Äpfel\t \tEUR\t       \t1234,56"}
        << QStringList{"[7\t]    Grüne Äpfel\t \tEUR\t       \t1234,56"};
    // Two lines of one name at different positions are counted apart, in the list and in
    // the file; the second gets the bracket start opening needs.
    QTest::addRow("two lines of one article stay apart")
        << QStringList{"[100]     EURO-Paket\tEUR    1234,56", "[01]EURO-Paket\tEUR    1234,56"}
        << QStringList{"[100]     EURO-Paket\tEUR    1234,56", "[01\t]    EURO-Paket\tEUR    1234,56"};
    // One article under two starts of its bracket is written in the program's form both
    // times: it opens as one line with both units, and the same total.
    QTest::addRow("one article under two bracket starts")
        << QStringList{"[05 G2 re]  EURO-Paket\tEUR -0,25", "[05 G2 re\t]    EURO-Paket\tEUR -0,25"}
        << QStringList{"[05 G2 re\t]    EURO-Paket\tEUR -0,25", "[05 G2 re\t]    EURO-Paket\tEUR -0,25"};
}

void TestEinkaufsliste::speichernUndOeffnen()
{
    QFETCH(QStringList, gewaehlt);
    QFETCH(QStringList, datei);
    Testverzeichnis dir;
    Einkaufsliste liste;
    for (const QString &zeile : gewaehlt)
        QVERIFY(!liste.hinzufuegen(zeile).has_value());
    const SpeicherErgebnis s = liste.speichern(dir.datei(QStringLiteral("Liste")));
    QVERIFY2(s.ok, qPrintable(s.meldung));
    QCOMPARE(dir.lies(QStringLiteral("Liste.TXT")), cp1252Zeilen(datei.join(u'\n') + u'\n'));

    Einkaufsliste geoeffnet;
    const LadeErgebnis l = geoeffnet.laden(dir.datei(QStringLiteral("Liste.TXT")));
    QVERIFY(l.geladen);
    QCOMPARE(l.hinweis, QString());
    QCOMPARE(artikelMenge(geoeffnet), artikelMenge(liste));
    QCOMPARE(geoeffnet.gesamt(), liste.gesamt());
}

// "Ã¤" written in Windows-1252 is valid UTF-8 for "ä": such a list would open with other
// names if it were written like any other.
void TestEinkaufsliste::namenDieWieUtf8AussehenBleiben()
{
    Testverzeichnis dir;
    Einkaufsliste liste;
    QVERIFY(!liste.hinzufuegen(QStringLiteral("[01\t]    Ã¤pfel\tEUR 1,99")).has_value());
    const SpeicherErgebnis s = liste.speichern(dir.datei(QStringLiteral("Liste")));
    QVERIFY2(s.ok, qPrintable(s.meldung));
    QCOMPARE(dir.lies(QStringLiteral("Liste.TXT")),
             QByteArray("\xEF\xBB\xBF") + QStringLiteral("[01\t]    Ã¤pfel\tEUR 1,99\r\n").toUtf8());
    Einkaufsliste geoeffnet;
    QVERIFY(geoeffnet.laden(dir.datei(QStringLiteral("Liste.TXT"))).geladen);
    QCOMPARE(geoeffnet.gewaehlteZeilen(), liste.gewaehlteZeilen());
}

// Saving a list the program accepted gives a file that opens to the same articles and
// total, and saving that again gives the same file.
void TestEinkaufsliste::zufaelligeListenUeberstehenSpeichern()
{
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("Liste.TXT"));
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QRandomGenerator z(seed);
        Einkaufsliste liste;
        const int n = 1 + int(z.bounded(12));
        for (int i = 0; i < n; ++i)
            liste.hinzufuegen(zufallsZeile(z)); // a refused line just stays out
        if (liste.istLeer())
            continue;
        const SpeicherErgebnis s = liste.speichern(pfad);
        QVERIFY2(s.ok, qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(s.meldung)));
        Einkaufsliste geoeffnet;
        const LadeErgebnis l = geoeffnet.laden(pfad);
        QVERIFY2(l.geladen && l.hinweis.isEmpty(), qPrintable(QStringLiteral("seed %1").arg(seed)));
        QCOMPARE(artikelMenge(geoeffnet), artikelMenge(liste));
        QCOMPARE(geoeffnet.gesamt(), liste.gesamt());
        const QByteArray erstesMal = dir.lies(QStringLiteral("Liste.TXT"));
        QVERIFY(geoeffnet.speichern(pfad).ok);
        QCOMPARE(dir.lies(QStringLiteral("Liste.TXT")), erstesMal);
    }
}

// Two names that the list reads without their first letter ("]" directly before the name)
// count as one article shown twice, and the total counts both units twice. No file can
// bring that back: the save says so and the old file stays.
// Two names that the list reads as one article ("Milch" after one odd character each) but
// at two positions: each unit counts once, and the saved list opens to the same total.
void TestEinkaufsliste::gleicherNameAnZweiStellen()
{
    Testverzeichnis dir;
    Einkaufsliste liste;
    QVERIFY(!liste.hinzufuegen(QStringLiteral("[01]xMilch\tEUR 1,00")).has_value());
    QVERIFY(!liste.hinzufuegen(QStringLiteral("[05]yMilch\tEUR 1,00")).has_value());
    QCOMPARE(liste.gesamt(), QStringLiteral("2"));
    const SpeicherErgebnis s = liste.speichern(dir.datei(QStringLiteral("Liste")));
    QVERIFY2(s.ok, qPrintable(s.meldung));
    Einkaufsliste geoeffnet;
    QVERIFY(geoeffnet.laden(dir.datei(QStringLiteral("Liste.TXT"))).geladen);
    QCOMPARE(artikelMenge(geoeffnet), artikelMenge(liste));
    QCOMPARE(geoeffnet.gesamt(), QStringLiteral("2"));
}

void TestEinkaufsliste::oeffnenZaehltUebergangeneZeilen()
{
    Testverzeichnis dir;
    dir.schreibe(QStringLiteral("Liste.TXT"),
                 cp1252Zeilen(QStringLiteral("Notiz: Pfand mitnehmen\n\n[05\t]    Joghurt\tEUR 1.49\n") +
                              gewaehlt(Butter) + QStringLiteral("\nBrot\n")));
    Einkaufsliste liste;
    const LadeErgebnis l = liste.laden(dir.datei(QStringLiteral("Liste.TXT")));
    QVERIFY(l.geladen);
    QCOMPARE(liste.gewaehlteZeilen(), QStringList{gewaehlt(Butter)});
    QCOMPARE(l.hinweis, QStringLiteral("Aus der Datei %1 wurden nicht übernommen: 2 Zeilen ohne Artikel und 1 Zeile "
                                       "mit einem Preis, der keine Zahl ist.")
                            .arg(dir.datei(QStringLiteral("Liste.TXT"))));
}

// The list window shows a line longer than 255 characters whole, with its price: cutting
// it would cut the amount off the end.
void TestEinkaufsliste::langeZeilenBleibenGanz()
{
    const QString name(220, u'N');
    const QString zeile = QStringLiteral("[05\t]    ") + name + QStringLiteral("\tEUR         1,25");
    QVERIFY(zeile.size() <= 255);
    Einkaufsliste liste;
    QVERIFY(!liste.hinzufuegen(zeile).has_value());
    QVERIFY(!liste.hinzufuegen(zeile).has_value());
    const QString fensterZeile = liste.fensterZeilen().value(0);
    QVERIFY(fensterZeile.size() > 255);
    QVERIFY(fensterZeile.endsWith(QStringLiteral("2,50")));
    QVERIFY(fensterZeile.contains(name));
    QCOMPARE(liste.gesamt(), QStringLiteral("2,50"));
}

QTEST_GUILESS_MAIN(TestEinkaufsliste)
#include "tst_einkaufsliste.moc"
