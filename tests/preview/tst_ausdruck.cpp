#include "preview/ausdruck.h"

#include <QTest>

using namespace Vorschau;

namespace {

const QString Regel = QStringLiteral("-------------------------------");
const QString Summe = QStringLiteral("\t\t\t\t\tGesamt EUR:\t   ");

Aufbau aufbau(Papierformat format, int punkte = 10, bool weglassen = false, int gesamt = 1)
{
    Aufbau a;
    a.layout = parameter(format);
    a.schriftPunkte = punkte;
    a.positionWeglassen = weglassen;
    a.gesamtSeiten = gesamt;
    return a;
}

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
    void artikelnameWirdAufSpalteGekuerzt_data();
    void artikelnameWirdAufSpalteGekuerzt();
    void dreiSeitenA4();
    void erzwungenesSeitenendeZaehltQuellzeilen();
    void papierformatAusEinstellung_data();
    void papierformatAusEinstellung();
};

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
        << QStringList{QStringLiteral("[01 G2 re\t]    3 x Bananen|") + blanks(6) + "0,89|" + blanks(6) + "2,67"};
    QTest::addRow("Anzeigezeile ohne Zeilensumme")
        << a6 << 10 << false << QStringLiteral("[05\t]    1 x Butter\t1,19")
        << QStringList{QStringLiteral("[05\t]    1 x Butter||") + blanks(6) + "1,19"};
    QTest::addRow("Zeilensumme dreistellig, Preis ohne Komma")
        << a4 << 10 << false << QStringLiteral("[12\t]    40 x Wasser\t 3\t  120")
        << QStringList{QStringLiteral("[12\t]    40 x Wasser|") + blanks(6) + "3,00|" + blanks(2) + "120,00"};
    QTest::addRow("negativer Betrag") << a5 << 10 << false << QStringLiteral("[07\t]    2 x Pfand\t -0,25\t  -0,50")
                                      << QStringList{QStringLiteral("[07\t]    2 x Pfand|") + blanks(5) + "-0,25|" +
                                                     blanks(5) + "-0,50"};
    QTest::addRow("PositionWeglassen mit Zeilensumme")
        << a6 << 10 << true << QStringLiteral("[\t]    3 x Bananen\t 0,89\t  2,67")
        << QStringList{QStringLiteral("3 x Bananen|") + blanks(6) + "0,89|" + blanks(6) + "2,67"};
    QTest::addRow("PositionWeglassen ohne Zeilensumme")
        << a4 << 12 << true << QStringLiteral("[\t]    1 x Butter\t1,19")
        << QStringList{QStringLiteral("1 x Butter||") + blanks(6) + "1,19"};
    QTest::addRow("Gesamtzeile") << a6 << 10 << false << Summe + QStringLiteral("12,35")
                                 << QStringList{QStringLiteral("Gesamt EUR:||") + blanks(4) + "12,35",
                                                QStringLiteral("| | ")};
    QTest::addRow("Gesamtzeile ohne Nachkommastellen")
        << a4 << 10 << false << Summe + QStringLiteral("6")
        << QStringList{QStringLiteral("Gesamt EUR:||") + blanks(6) + "6,00", QStringLiteral("| | ")};
    QTest::addRow("Titel") << a6 << 10 << false << QStringLiteral("Edeka Mitte")
                           << QStringList{QStringLiteral("Edeka Mitte| | ")};
    QTest::addRow("Eingang und Kasse ohne Tab")
        << a6 << 10 << false << QStringLiteral("[1] = Eingang  -  [20] = Kasse ")
        << QStringList{QStringLiteral("[1] = Eingang  -  [20] = Kasse | | ")};
    QTest::addRow("Leerzeile aus einem Blank")
        << a6 << 10 << false << QStringLiteral(" ") << QStringList{QStringLiteral(" | | ")};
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
    QCOMPARE(p.schritte.at(p.schritte.size() - 2), (Schritt{Schritt::Art::Zeile, QStringLiteral(" ")}));
}

void TestAusdruck::artikelnameWirdAufSpalteGekuerzt_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("zeichen");

    // 20 device pixels per character: A6 allows 1420 / 20 = 71 characters, A5 100, A4 150.
    QTest::addRow("A6") << int(Papierformat::A6) << 71;
    QTest::addRow("A5") << int(Papierformat::A5) << 100;
    QTest::addRow("A4") << int(Papierformat::A4) << 150;
}

void TestAusdruck::artikelnameWirdAufSpalteGekuerzt()
{
    QFETCH(int, format);
    QFETCH(int, zeichen);

    const QString vorne = QStringLiteral("[01\t]    2 x ");
    const QString name = vorne + QString(200, u'K');
    Protokoll p(20);
    ausdruckSchreiben({name + QStringLiteral("\t 1,00\t 2,00")}, aufbau(Papierformat(format)), p);

    const QString zeile = p.zeilen().first();
    QCOMPARE(zeile.section(u'|', 0, 0), name.left(zeichen));
    QCOMPARE(zeile.section(u'|', 1), blanks(6) + "1,00|" + blanks(6) + "2,00");

    // A short name is left alone.
    Protokoll kurz(20);
    ausdruckSchreiben({vorne + QStringLiteral("Milch\t 1,00\t 2,00")}, aufbau(Papierformat(format)), kurz);
    QCOMPARE(kurz.zeilen().first().section(u'|', 0, 0), vorne + QStringLiteral("Milch"));
}

void TestAusdruck::dreiSeitenA4()
{
    // Line height 100 against the A4 threshold of 6900: a page ends after 69 source lines.
    QStringList text{QStringLiteral("Edeka"), QString(), QStringLiteral("[1] = Eingang  -  [20] = Kasse "), Regel};
    for (int i = 1; text.size() < 146; ++i)
        text.append(QStringLiteral("[%1\t]    1 x Artikel %1\t1,00").arg(10 + i));
    text << Regel << Summe + QStringLiteral("146,00") << QStringLiteral(" ") << QStringLiteral(" ");

    Protokoll erster;
    ausdruckSchreiben(text, aufbau(Papierformat::A4, 10, false, 0), erster);
    QCOMPARE(erster.seite, 3);

    Protokoll p;
    ausdruckSchreiben(text, aufbau(Papierformat::A4, 10, false, erster.seite), p);

    QStringList seitenZeilen;
    QList<int> zeilenJeSeite{0};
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
            ++zeilenJeSeite.last();
        }
    }
    QCOMPARE(seitenZeilen, (QStringList{QStringLiteral("|Seite |1 von 3"), QStringLiteral("|Seite |2 von 3"),
                                        QStringLiteral("|Seite |3 von 3")}));
    // Rows per page: 69 source lines, a rule and the total line adding one row each.
    QCOMPARE(zeilenJeSeite, (QList<int>{69 + 1, 69, 12 + 2}));
    // The first build does not know the count yet.
    QVERIFY(erster.zeilen().contains(QStringLiteral("|Seite |1 von 0")));
    QVERIFY(erster.zeilen().contains(QStringLiteral("|Seite |3 von 3")));
}

void TestAusdruck::erzwungenesSeitenendeZaehltQuellzeilen()
{
    // A6 at line height 100: 31 source lines per page, however many rows a line becomes.
    QStringList text;
    for (int i = 0; i < 31; ++i)
        text.append(i % 2 ? Regel : Summe + QStringLiteral("1,00"));
    text.append(QStringLiteral("Zweite Seite"));

    Protokoll p;
    ausdruckSchreiben(text, aufbau(Papierformat::A6, 10, false, 2), p);
    const QStringList zeilen = p.zeilen();
    const qsizetype ende = zeilen.indexOf(QStringLiteral("--"));
    QCOMPARE(ende, 31 * 2 + 1);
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

    bool a6 = vorher == int(Papierformat::A6), a5 = vorher == int(Papierformat::A5),
         a4 = vorher == int(Papierformat::A4);
    QCOMPARE(int(formatWaehlen(a6, a5, a4, wert)), format);
}

QTEST_GUILESS_MAIN(TestAusdruck)
#include "tst_ausdruck.moc"
