#include "editing/artikel.h"

#include <QTest>

using namespace Bearbeitung;

class TestArtikelKern final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void artikelTextNormalisieren_data();
    void artikelTextNormalisieren();
};

void TestArtikelKern::artikelTextNormalisieren_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("erwartet");

    QTest::addRow("one blank") << QStringLiteral("[05] Äpfel") << QStringLiteral("[05]    Äpfel");
    QTest::addRow("three blanks") << QStringLiteral("[05]   Äpfel") << QStringLiteral("[05]    Äpfel");
    QTest::addRow("no blank") << QStringLiteral("[05]Äpfel") << QStringLiteral("[05]    Äpfel");
    QTest::addRow("hints in the bracket")
        << QStringLiteral("[05 G3 re] Äpfel") << QStringLiteral("[05 G3 re]    Äpfel");
    QTest::addRow("blank after a later bracket goes too")
        << QStringLiteral("[05] Saft [bio] rot") << QStringLiteral("[05]    Saft [bio]rot");
    QTest::addRow("no bracket") << QStringLiteral("Äpfel") << QStringLiteral("    Äpfel");
    QTest::addRow("blanks inside the name stay")
        << QStringLiteral("[05] Cola  light") << QStringLiteral("[05]    Cola  light");
    QTest::addRow("cut at 255") << QStringLiteral("[05] ") + QString(260, QLatin1Char('x'))
                                << (QStringLiteral("[05]    ") + QString(260, QLatin1Char('x'))).left(255);
}

void TestArtikelKern::artikelTextNormalisieren()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, erwartet);
    QCOMPARE(Bearbeitung::artikelTextNormalisieren(eingabe), erwartet);
}

QTEST_GUILESS_MAIN(TestArtikelKern)
#include "tst_artikel_kern.moc"
