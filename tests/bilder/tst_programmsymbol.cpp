#include "bilder/programmsymbol.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <QTest>
#include <algorithm>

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
        QVERIFY(symbol.availableSizes().contains(QSize(groesse, groesse)));
        // The picture handed out for a size is that size's own drawing, not a scaled one.
        const QPixmap datei(QStringLiteral(":/bilder/marktbogen-%1.png").arg(groesse));
        QCOMPARE(symbol.pixmap(groesse).toImage(), datei.toImage());
    }

    // Every drawn size is offered, and nothing else: the window system takes them all.
    void alleGroessenAngeboten()
    {
        QList<QSize> erwartet;
        for (int g : {16, 22, 24, 32, 48, 64, 128, 256})
            erwartet.append(QSize(g, g));
        QList<QSize> angeboten = Bilder::programmSymbol().availableSizes();
        std::sort(angeboten.begin(), angeboten.end(),
                  [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
        QCOMPARE(angeboten, erwartet);
        QVERIFY(!Bilder::programmSymbol().isNull());
    }

    void symbol128HatSeineGroesse()
    {
        QCOMPARE(QImage(QString::fromLatin1(Bilder::programmSymbol128)).size(), QSize(128, 128));
    }
};

QTEST_MAIN(TestProgrammsymbol)
#include "tst_programmsymbol.moc"
