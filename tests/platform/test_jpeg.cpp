/*
 * Round-trips a painted image through the JPEG encoder and decoder, then feeds the decoder damaged
 * data. Both directions report failure through a "fehler" text that is empty on success, and a
 * failed decode must also return a null image.
 */
#include "platform/jpeg.h"

#include <QPainter>
#include <QTest>

class TestJpeg final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kodierenUndDekodieren();
    void kaputteDatenGebenFehlerStattAbsturz_data();
    void kaputteDatenGebenFehlerStattAbsturz();
};

void TestJpeg::kodierenUndDekodieren()
{
    QImage bild(120, 80, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    // Covers pixels 10 to 49 in both directions. The samples at (30, 30) and (100, 60) lie well
    // away from its edges, where lossy compression blurs colours, and the limits below allow for
    // small shifts.
    p.fillRect(10, 10, 40, 40, Qt::red);
    // The painter must finish before the image is read by the encoder.
    p.end();

    const Jpeg::Kodiert kodiert = Jpeg::kodieren(bild, 90);
    QVERIFY2(kodiert.fehler.isEmpty(), qPrintable(kodiert.fehler));
    // FF D8 is the start-of-image marker that opens a JPEG stream.
    QVERIFY(kodiert.daten.startsWith("\xFF\xD8"));

    const Jpeg::Bild gelesen = Jpeg::dekodieren(kodiert.daten);
    QVERIFY2(gelesen.fehler.isEmpty(), qPrintable(gelesen.fehler));
    QCOMPARE(gelesen.bild.size(), QSize(120, 80));
    const QColor innen = gelesen.bild.pixelColor(30, 30);
    const QColor aussen = gelesen.bild.pixelColor(100, 60);
    QVERIFY(innen.red() > 200 && innen.green() < 60);
    QVERIFY(aussen.red() > 240 && aussen.green() > 240 && aussen.blue() > 240);
}

void TestJpeg::kaputteDatenGebenFehlerStattAbsturz_data()
{
    QTest::addColumn<QByteArray>("daten");
    QImage bild(64, 64, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    const QByteArray gut = Jpeg::kodieren(bild, 90).daten;

    QTest::addRow("empty") << QByteArray();
    QTest::addRow("not a jpeg") << QByteArray("GIF89a........");
    // A genuine start cut off long before any image data.
    QTest::addRow("header only") << gut.left(20);
    // The 500 bytes are all 0x37, so no further marker, which would begin with FF, follows the
    // start.
    QTest::addRow("random bytes after SOI") << (QByteArray("\xFF\xD8") + QByteArray(500, '\x37'));
}

void TestJpeg::kaputteDatenGebenFehlerStattAbsturz()
{
    QFETCH(QByteArray, daten);
    // libjpeg's default handler would exit() the program here.
    const Jpeg::Bild ergebnis = Jpeg::dekodieren(daten);
    QVERIFY(ergebnis.bild.isNull());
    QVERIFY(!ergebnis.fehler.isEmpty());
}

QTEST_GUILESS_MAIN(TestJpeg)
#include "test_jpeg.moc"
