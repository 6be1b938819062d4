/*
 * Checks how a number of pages and a print mode are spread over printed sides with four places
 * each. Each data row gives the page count, the mode as an int and the expected sides, and plan()
 * compares the nested list as a whole, so the order of the sides, the order within a side and
 * empty sides all count.
 */
#include "preview/schnittbogen.h"

#include <QTest>

using namespace Schnittbogen;

// The macro has to stand outside any namespace and ahead of the addColumn and QFETCH calls that
// use the type.
Q_DECLARE_METATYPE(QList<Schnittbogen::Blattseite>)

namespace {

// "1 lo" is page 1 at the top left: l/r for the column, o/u for the row.
Blattseite seite(const QStringList &felder)
{
    Blattseite s;
    for (const QString &f : felder) {
        const QStringList teile = f.split(u' ');
        // "3 lu" becomes {3, 0, 1}: page 3, column 0, row 1. A letter other than r or u reads as
        // 0.
        s.append({teile[0].toInt(), teile[1][0] == u'r' ? 1 : 0, teile[1][1] == u'u' ? 1 : 0});
    }
    return s;
}

} // namespace

class TestSchnittbogen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plan_data();
    void plan();
};

void TestSchnittbogen::plan_data()
{
    QTest::addColumn<int>("seiten");
    QTest::addColumn<int>("druck");
    QTest::addColumn<QList<Blattseite>>("erwartet");

    const int ein = int(Druck::Einseitig), lang = int(Druck::LangeKante), kurz = int(Druck::KurzeKante);
    QTest::addRow("keine Seite") << 0 << ein << QList<Blattseite>();
    QTest::addRow("sechs Seiten auf zwei Blatt, in Lesefolge")
        << 6 << ein << QList<Blattseite>{seite({"1 lo", "2 ro", "3 lu", "4 ru"}), seite({"5 lo", "6 ro"})};
    QTest::addRow("genau vier Seiten") << 4 << ein << QList<Blattseite>{seite({"1 lo", "2 ro", "3 lu", "4 ru"})};
    // Turned over the long edge, the back of the top left leaf lies top right.
    QTest::addRow("sechs Seiten doppelseitig, lange Kante")
        << 6 << lang << QList<Blattseite>{seite({"1 lo", "3 ro", "5 lu"}), seite({"2 ro", "4 lo", "6 ru"})};
    // Over the short edge the column stays and the row flips: page 2 lies bottom left, behind page
    // 1.
    QTest::addRow("sechs Seiten doppelseitig, kurze Kante")
        << 6 << kurz << QList<Blattseite>{seite({"1 lo", "3 ro", "5 lu"}), seite({"2 lu", "4 ru", "6 lo"})};
    QTest::addRow("neun Seiten doppelseitig: das zweite Blatt hat eine leere Rueckseite")
        << 9 << lang
        << QList<Blattseite>{seite({"1 lo", "3 ro", "5 lu", "7 ru"}), seite({"2 ro", "4 lo", "6 ru", "8 lu"}),
                             seite({"9 lo"}), Blattseite()};
}

void TestSchnittbogen::plan()
{
    QFETCH(int, seiten);
    QFETCH(int, druck);
    QFETCH(QList<Blattseite>, erwartet);

    const QList<Blattseite> ist = Schnittbogen::plan(seiten, Druck(druck));
    QCOMPARE(ist, erwartet);
}

QTEST_GUILESS_MAIN(TestSchnittbogen)
#include "tst_schnittbogen.moc"
