#include "bilder/programmsymbol.h"

#include <QImage>
#include <QTest>

class TestProgrammsymbol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The icon reaches the program through the linked resource, with a drawn picture in
    // the middle, and the icon hands out a sharp picture for the usual sizes.
    void symbolIstEingebunden_data()
    {
        QTest::addColumn<int>("groesse");
        for (int groesse : {16, 32, 48, 128, 256})
            QTest::addRow("%d px", groesse) << groesse;
    }
    void symbolIstEingebunden()
    {
        QFETCH(int, groesse);
        const QImage bild(QStringLiteral(":/bilder/marktbogen-%1.png").arg(groesse));
        QCOMPARE(bild.size(), QSize(groesse, groesse));
        QVERIFY2(qAlpha(bild.pixel(groesse / 2, groesse / 2)) > 0, "the middle of the icon is transparent");

        const QIcon symbol = Bilder::programmSymbol();
        QCOMPARE(symbol.actualSize(QSize(groesse, groesse)), QSize(groesse, groesse));
    }

    void symbol128HatSeineGroesse()
    {
        QCOMPARE(QImage(QString::fromLatin1(Bilder::programmSymbol128)).size(), QSize(128, 128));
    }
};

QTEST_MAIN(TestProgrammsymbol)
#include "tst_programmsymbol.moc"
