/*
 * Tests the encoding and decoding of JPEG pictures: a drawn picture goes through Jpeg::kodieren
 * and, in some tests, back through Jpeg::dekodieren, and the results are compared by colour, by
 * bytes or by error message. Encoding is lossy, so decoded colours are checked with a margin,
 * while two encodings of the same pixels must match byte for byte. Both directions report failure
 * through fehler together with an empty result, which the tests with bad input look at. The
 * encoder takes either a whole picture or a size and a callback that delivers bands of rows.
 */
#include "platform/jpeg.h"

#include <QPainter>
#include <QTest>

#include <algorithm>

class TestJpeg final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kodierenUndDekodieren();
    void gleicheBytesInJedemFormat_data();
    void gleicheBytesInJedemFormat();
    void streifenGebenDasGanzeBild_data();
    void streifenGebenDasGanzeBild();
    void falscheStreifenGebenFehler();
    void kaputteDatenGebenFehlerStattAbsturz_data();
    void kaputteDatenGebenFehlerStattAbsturz();
};

void TestJpeg::kodierenUndDekodieren()
{
    QImage bild(120, 80, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.fillRect(10, 10, 40, 40, Qt::red);
    // The painter has to let go of the picture before it is encoded.
    p.end();

    const Jpeg::Kodiert kodiert = Jpeg::kodieren(bild, 90);
    QVERIFY2(kodiert.fehler.isEmpty(), qPrintable(kodiert.fehler));
    // A JPEG file begins with the two bytes FF D8, the start-of-image marker.
    QVERIFY(kodiert.daten.startsWith("\xFF\xD8"));

    const Jpeg::Bild gelesen = Jpeg::dekodieren(kodiert.daten);
    QVERIFY2(gelesen.fehler.isEmpty(), qPrintable(gelesen.fehler));
    QCOMPARE(gelesen.bild.size(), QSize(120, 80));
    // Both points lie far from the edge of the red square, which covers 10 to 49 in each
    // direction, so the blur of the compression there does not reach them.
    const QColor innen = gelesen.bild.pixelColor(30, 30);
    const QColor aussen = gelesen.bild.pixelColor(100, 60);
    QVERIFY(innen.red() > 200 && innen.green() < 60);
    QVERIFY(aussen.red() > 240 && aussen.green() > 240 && aussen.blue() > 240);
}

namespace {

// White paper with fine strokes, every colour channel different, so a swapped channel shows.
QImage probebild(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // For 131 x 77 pixels this block is 43 x 19; the slanted, antialiased lines below add many
    // mixed colours.
    p.fillRect(5, 5, breite / 3, hoehe / 4, QColor(200, 40, 90));
    p.setPen(QPen(QColor(20, 120, 230), 1.3));
    for (int y = 12; y < hoehe; y += 9)
        p.drawLine(QPointF(4, y), QPointF(breite - 4, y + 3.5));
    p.end();
    return bild;
}

} // namespace

void TestJpeg::gleicheBytesInJedemFormat_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addRow("RGB32") << QImage::Format_RGB32;
    QTest::addRow("ARGB32") << QImage::Format_ARGB32;
    QTest::addRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::addRow("RGBX8888") << QImage::Format_RGBX8888;
    QTest::addRow("RGBA8888") << QImage::Format_RGBA8888;
    // Five or six bits per channel: the conversion loses colour, so the expected file is made from
    // the converted picture and not from the one first drawn.
    QTest::addRow("RGB16") << QImage::Format_RGB16;
}

void TestJpeg::gleicheBytesInJedemFormat()
{
    // Formats read directly by libjpeg must give the file the RGB888 picture gives.
    QFETCH(QImage::Format, format);
    // Neither 131 nor 77 is a multiple of 8, so the last blocks at the right and lower edges are
    // only partly filled.
    const QImage bild = probebild(131, 77).convertToFormat(format);
    const Jpeg::Kodiert erwartet = Jpeg::kodieren(bild.convertToFormat(QImage::Format_RGB888), 90);
    const Jpeg::Kodiert kodiert = Jpeg::kodieren(bild, 90);
    QVERIFY2(kodiert.fehler.isEmpty(), qPrintable(kodiert.fehler));
    // Two failed encodings would both give empty data and compare equal.
    QVERIFY(!erwartet.daten.isEmpty());
    QCOMPARE(kodiert.daten, erwartet.daten);
}

void TestJpeg::streifenGebenDasGanzeBild_data()
{
    QTest::addColumn<int>("streifenHoehe");
    QTest::addColumn<QImage::Format>("format");
    QTest::addRow("one row at a time") << 1 << QImage::Format_RGB32;
    // 300 rows make 13 bands of 23 and a last one of a single row.
    QTest::addRow("bands across libjpeg's 16-row groups") << 23 << QImage::Format_RGB32;
    QTest::addRow("bands to be converted") << 40 << QImage::Format_RGB16;
    QTest::addRow("one band for all") << 300 << QImage::Format_RGB888;
}

void TestJpeg::streifenGebenDasGanzeBild()
{
    QFETCH(int, streifenHoehe);
    QFETCH(QImage::Format, format);
    const QImage bild = probebild(90, 300).convertToFormat(format);
    QList<int> gefragt;
    // The callback gets the first row wanted and returns the band that starts there. The last band
    // is cut to the rows left: with 40 rows per band, 20 at y = 280.
    const Jpeg::Kodiert kodiert = Jpeg::kodieren(bild.size(), 90, [&](int y) {
        gefragt.append(y);
        return bild.copy(0, y, bild.width(), std::min(streifenHoehe, bild.height() - y));
    });
    QVERIFY2(kodiert.fehler.isEmpty(), qPrintable(kodiert.fehler));
    QCOMPARE(kodiert.daten, Jpeg::kodieren(bild, 90).daten);
    // Each band is asked for once, in order.
    QCOMPARE(gefragt.size(), (bild.height() + streifenHoehe - 1) / streifenHoehe);
    // Rounded up, 300 rows in bands of 23 are (300 + 22) / 23 = 14 calls, at 0, 23 and so on up to
    // 299.
    for (int i = 0; i < gefragt.size(); ++i)
        QCOMPARE(gefragt.at(i), i * streifenHoehe);
}

// The first band is right and the second, at row 64, is not, so the failure comes when half of the
// picture has already been delivered; even then no partial data may come back.
void TestJpeg::falscheStreifenGebenFehler()
{
    const QImage bild = probebild(64, 64);
    const Jpeg::Kodiert schmal =
        Jpeg::kodieren(QSize(64, 128), 90, [&](int y) { return y == 0 ? bild : bild.copy(0, 0, 32, 64); });
    QVERIFY(schmal.daten.isEmpty());
    QCOMPARE(schmal.fehler, QStringLiteral("Kein Bild zum Speichern."));
    const Jpeg::Kodiert leer = Jpeg::kodieren(QSize(64, 128), 90, [&](int y) { return y == 0 ? bild : QImage(); });
    QVERIFY(leer.daten.isEmpty());
    QVERIFY(!leer.fehler.isEmpty());
    QVERIFY(Jpeg::kodieren(QImage(), 90).daten.isEmpty());
}

void TestJpeg::kaputteDatenGebenFehlerStattAbsturz_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QString>("grund"); // German, whatever libjpeg says in English
    QImage bild(64, 64, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    const QByteArray gut = Jpeg::kodieren(bild, 90).daten;
    const QString kaputt = QStringLiteral("Die Datei ist beschädigt oder kein lesbares JPEG-Bild.");

    QTest::addRow("empty") << QByteArray() << "Die Datei ist leer.";
    QTest::addRow("not a jpeg") << QByteArray("\xa4\xba GIF89a........") << "Die Datei ist kein JPEG-Bild.";
    // Keeps the start marker but breaks off before any picture data.
    QTest::addRow("header only") << gut.left(20) << kaputt;
    QTest::addRow("random bytes after SOI") << (QByteArray("\xFF\xD8") + QByteArray(500, '\x37')) << kaputt;
}

void TestJpeg::kaputteDatenGebenFehlerStattAbsturz()
{
    QFETCH(QByteArray, daten);
    QFETCH(QString, grund);
    // libjpeg's default handler would exit() the program here.
    const Jpeg::Bild ergebnis = Jpeg::dekodieren(daten);
    QVERIFY(ergebnis.bild.isNull());
    QCOMPARE(ergebnis.fehler, grund);
}

// The pictures are drawn without text, so no fonts and no GUI application are needed.
QTEST_GUILESS_MAIN(TestJpeg)
#include "tst_jpeg.moc"
