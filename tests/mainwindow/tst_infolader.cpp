/*
 * Checks the loader that decodes pictures and reads info texts for the panel, through its signals
 * and its cache lookup. A test takes a request number with neueAnfrage(), starts a load and lets
 * the event loop run until a result arrives. The result signals carry the request number, the path
 * and the content, and the picture signal adds an error text. The cases cover an overtaken
 * request, the ways a file can change under a cached picture, and a file that cannot be decoded.
 * Real files in a test directory feed the loads.
 */
#include "mainwindow/infolader.h"
#include "platform/jpeg.h"
#include "support/grundfarbe.h"
#include "support/testverzeichnis.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Noise on a colour, so that a large picture takes a while to decode.
QByteArray jpeg(QRgb farbe, QSize groesse = QSize(40, 30))
{
    QImage bild(groesse, QImage::Format_RGB32);
    quint32 zufall = 4711;
    for (int y = 0; y < bild.height(); ++y) {
        auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            zufall = zufall * 1103515245u + 12345u;
            // The top three bits give 0 to 7, so a channel that is set in the colour lies between
            // 248 and 255 and an unset one between 0 and 7. The main colour stays recognisable,
            // and the fixed seed yields the same picture on each run.
            const int n = int(zufall >> 29);
            zeile[x] = qRgb(qRed(farbe) ? 255 - n : n, qGreen(farbe) ? 255 - n : n, qBlue(farbe) ? 255 - n : n);
        }
    }
    return Jpeg::kodieren(bild, 90).daten;
}

QString farbe(const QImage &bild)
{
    return grundfarbe(bild, QPoint(bild.width() / 2, bild.height() / 2));
}

// Sets a file's modification time, its bytes untouched.
bool zeitSetzen(const QString &pfad, const QDateTime &zeit)
{
    QFile f(pfad);
    // The time can only be set on an open file. ReadWrite keeps the content, while WriteOnly alone
    // would truncate it.
    return f.open(QIODevice::ReadWrite) && f.setFileTime(zeit, QFileDevice::FileModificationTime);
}

} // namespace

class TstInfolader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void neuereAnfrageVerwirftAeltere_data();
    void neuereAnfrageVerwirftAeltere();
    void cache_data();
    void cache();
    void kaputtesBild();
};

void TstInfolader::neuereAnfrageVerwirftAeltere_data()
{
    QTest::addColumn<bool>("text");
    QTest::addRow("picture") << false;
    QTest::addRow("info text") << true;
}

// Two selections in a row, before the window returns to its events: only the second one's
// result arrives, even though the first one's work started earlier.
void TstInfolader::neuereAnfrageVerwirftAeltere()
{
    QFETCH(bool, text);
    Testverzeichnis dir;
    // Three million noisy pixels against the 1200 of the newer picture: the older load has far
    // more to do and is likely still running when the second request comes.
    dir.schreibe(QStringLiteral("alt.jpg"), jpeg(qRgb(0, 255, 0), QSize(2000, 1500)));
    dir.schreibe(QStringLiteral("neu.jpg"), jpeg(qRgb(0, 0, 255)));
    dir.schreibe(QStringLiteral("alt.txt"), QByteArray("alt\r\n").repeated(100000));
    dir.schreibe(QStringLiteral("neu.txt"), "neu");

    InfoLader lader;
    QSignalSpy bilder(&lader, &InfoLader::bildGeladen);
    QSignalSpy texte(&lader, &InfoLader::textGeladen);
    const QString endung = text ? QStringLiteral(".txt") : QStringLiteral(".jpg");
    // No event loop runs between here and the wait below, so a result of the first load cannot be
    // delivered before the second request exists.
    const quint64 erste = lader.neueAnfrage();
    if (text)
        lader.textLaden(dir.datei(QStringLiteral("alt") + endung));
    else
        lader.bildLaden(dir.datei(QStringLiteral("alt") + endung), 230);
    const quint64 zweite = lader.neueAnfrage();
    QVERIFY(zweite != erste);
    if (text)
        lader.textLaden(dir.datei(QStringLiteral("neu") + endung));
    else
        lader.bildLaden(dir.datei(QStringLiteral("neu") + endung), 230);
    // Waiting for the loader to be idle, not just for the first signal, gives a late result of the
    // older request the chance to show up in the count.
    QTRY_VERIFY(!lader.arbeitet());

    QSignalSpy &spy = text ? texte : bilder;
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].value<quint64>(), zweite);
    QCOMPARE(spy[0][1].toString(), dir.datei(QStringLiteral("neu") + endung));
    if (text)
        QCOMPARE(spy[0][2].value<Texte::InfoText>().klartext, QStringLiteral("neu"));
    else
        QCOMPARE(farbe(spy[0][2].value<QImage>()), QStringLiteral("blau"));
}

void TstInfolader::cache_data()
{
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<bool>("gespeichert"); // the cache still serves the picture afterwards
    QTest::addColumn<QString>("danach");   // the colour a new load gives

    QTest::addRow("unchanged file") << "keine" << true << "gruen";
    QTest::addRow("rewritten with another picture") << "neu" << false << "rot";
    QTest::addRow("only the time changed") << "zeit" << false << "gruen";
    QTest::addRow("replaced by a renamed copy") << "kopie" << false << "gruen";
    QTest::addRow("another panel width") << "breite" << false << "gruen";
    // An empty colour stands for a load that must fail.
    QTest::addRow("file removed") << "weg" << false << QString();
}

void TstInfolader::cache()
{
    QFETCH(QString, aenderung);
    QFETCH(bool, gespeichert);
    QFETCH(QString, danach);

    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("bild.jpg"));
    dir.schreibe(QStringLiteral("bild.jpg"), jpeg(qRgb(0, 255, 0)));
    InfoLader lader;
    QVERIFY(!lader.gespeichert(pfad, 230));
    QSignalSpy bilder(&lader, &InfoLader::bildGeladen);
    lader.neueAnfrage();
    lader.bildLaden(pfad, 230);
    QTRY_COMPARE(bilder.size(), 1);
    const std::optional<QImage> erst = lader.gespeichert(pfad, 230);
    QVERIFY(erst);
    // The 40 x 30 picture comes back as a square of the requested width.
    QCOMPARE(erst->size(), QSize(230, 230));
    QCOMPARE(farbe(*erst), QStringLiteral("gruen"));

    int breite = 230;
    if (aenderung == QLatin1String("neu")) {
        dir.schreibe(QStringLiteral("bild.jpg"), jpeg(qRgb(255, 0, 0), QSize(41, 30)));
    } else if (aenderung == QLatin1String("zeit")) {
        // Two whole seconds, so the change survives a file system that stores times coarsely.
        QVERIFY(zeitSetzen(pfad, QFileInfo(pfad).lastModified().addSecs(2)));
    } else if (aenderung == QLatin1String("kopie")) {
        // Same bytes and the same time to the nanosecond, but another file.
        const QByteArray alt = QFile::encodeName(pfad);
        const QByteArray kopie = alt + ".neu";
        struct stat st = {};
        QCOMPARE(::stat(alt.constData(), &st), 0);
        // The copy is made while the original still exists, so the two cannot share an inode.
        // Removing the original first could let the new file get the same number.
        QVERIFY(QFile::copy(pfad, QFile::decodeName(kopie)));
        // utimensat() expects the access time first, then the modification time.
        const struct timespec zeiten[2] = {st.st_atim, st.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, kopie.constData(), zeiten, 0), 0);
        QVERIFY(QFile::remove(pfad));
        QVERIFY(QFile::rename(QFile::decodeName(kopie), pfad));
    } else if (aenderung == QLatin1String("breite")) {
        breite = 260;
    } else if (aenderung == QLatin1String("weg")) {
        QVERIFY(QFile::remove(pfad));
    }
    // Asked before the new load, which would fill the cache again and hide a stale or dropped
    // entry.
    QCOMPARE(bool(lader.gespeichert(pfad, breite)), gespeichert);

    lader.neueAnfrage();
    lader.bildLaden(pfad, breite);
    QTRY_COMPARE(bilder.size(), 2);
    const QImage neu = bilder[1][2].value<QImage>();
    // A failed load still sends its signal, with a null picture and a reason, so the wait above
    // ends in this case too.
    if (danach.isEmpty()) {
        QVERIFY(neu.isNull());
        QVERIFY(!bilder[1][3].toString().isEmpty());
    } else {
        QCOMPARE(neu.size(), QSize(breite, breite));
        QCOMPARE(farbe(neu), danach);
        QVERIFY(lader.gespeichert(pfad, breite));
    }
}

// A file that is no picture gives its reason and is not kept: it is decoded again next
// time, in case it has been mended.
void TstInfolader::kaputtesBild()
{
    Testverzeichnis dir;
    const QString pfad = dir.datei(QStringLiteral("bild.jpg"));
    // The content contradicts the ending, so the failure has to come from decoding and not from
    // opening the file.
    dir.schreibe(QStringLiteral("bild.jpg"), "BM kein JPEG");
    InfoLader lader;
    QSignalSpy bilder(&lader, &InfoLader::bildGeladen);
    lader.neueAnfrage();
    lader.bildLaden(pfad, 230);
    QTRY_COMPARE(bilder.size(), 1);
    QVERIFY(bilder[0][2].value<QImage>().isNull());
    QVERIFY(!bilder[0][3].toString().isEmpty());
    QVERIFY(!lader.gespeichert(pfad, 230));
}

QTEST_GUILESS_MAIN(TstInfolader)
#include "tst_infolader.moc"
