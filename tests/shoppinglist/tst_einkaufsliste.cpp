#include "catalogue/textformen.h"
#include "shoppinglist/einkaufsliste.h"
#include "support/testverzeichnis.h"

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

// What the program showed and wrote for this list, recorded from its windows: users know
// their lists by these lines, and saved lists must keep opening.
const QStringList AnzeigeVorher{
    QStringLiteral("[01 G2 re\t]    1 x Äpfel\tEUR         1,99"),
    QStringLiteral("[05\t]    1 x Butter\tEUR         1,19"),
    QStringLiteral("[05\t]    3 x Milch\t EUR         0,89\t  EUR       2,67"),
    QStringLiteral("[07\t]    3 x Milch\t EUR         0,89\t  EUR       2,67"),
};
const QStringList FensterVorher{
    QStringLiteral("[01 G2 re\t]    1 x Äpfel\t   \t\t         1,99"),
    QStringLiteral("[05\t]    1 x Butter\t   \t\t         1,19"),
    QStringLiteral("[05\t]    3 x Milch\t          0,89\t         2,67"),
    QStringLiteral("[07\t]    3 x Milch\t          0,89\t         2,67"),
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

} // namespace

class TestEinkaufsliste final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gleicheZeilenWieVorher();
    void posten_data();
    void posten();
    void falscherPreisBleibtDraussen();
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
    QCOMPARE(liste.gesamt(), QStringLiteral("8,52"));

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

QTEST_GUILESS_MAIN(TestEinkaufsliste)
#include "tst_einkaufsliste.moc"
