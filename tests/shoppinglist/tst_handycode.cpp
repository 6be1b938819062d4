#include "shoppinglist/handycode.h"
#include "shoppinglist/kern_handytext.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Einkauf;

namespace {

// What a phone reads from the picture: zbarimg, which like the phones honours the code's
// mark for UTF-8 and prints the text in UTF-8.
QByteArray gelesen(const QImage &bild, const QString &ordner, const QString &name)
{
    const QString datei = ordner + u'/' + name + QStringLiteral(".png");
    if (!bild.save(datei, "PNG"))
        return "(nicht gespeichert)";
    QProcess leser;
    leser.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("--nodbus"),
                                            QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"), datei});
    if (!leser.waitForFinished(60000) || leser.exitCode() != 0)
        return "(nicht gelesen: " + leser.readAllStandardError() + ')';
    QByteArray daten = leser.readAllStandardOutput();
    // zbarimg ends each symbol it prints with a line break of its own.
    if (daten.endsWith('\n'))
        daten.chop(1);
    return daten;
}

} // namespace

class TstHandycode final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void zurueckGelesen_data();
    void zurueckGelesen();
    void zuGrossFuerEinenCode();
};

void TstHandycode::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QFAIL("zbarimg fehlt: scripts/install-deps installiert zbar-tools");
}

void TstHandycode::zurueckGelesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modulPixel");

    QTest::addRow("umlauts, ß and the euro sign")
        << QStringLiteral("Frischmarkt Lindenhof\n18.12.2026\n\nObst und Gemüse\n[ ] 2 x Äpfel  3,98\n"
                          "[ ] 1 x Weißbrot  1,39\n\nGesamt: 5,37 €\n")
        << 6;
    QTest::addRow("three pixels per module") << QStringLiteral("[ ] 1 x Müsli  2,49\n") << 3;

    // A list of several codes: each reads back as exactly its part.
    QString lang = QStringLiteral("Bauernmarkt\n18.12.2026\n\n");
    for (int i = 0; i < 60; ++i)
        lang += QStringLiteral("[ ] %1 x Grüne Äpfel Sorte %2 für 2 €  1,%3\n").arg(i % 3 + 1).arg(i).arg(i + 10);
    const QStringList teile = handyTeile(lang);
    for (qsizetype k = 0; k < teile.size(); ++k)
        QTest::addRow("part %d of %d of a long list", int(k + 1), int(teile.size())) << teile[k] << 4;
}

void TstHandycode::zurueckGelesen()
{
    QFETCH(QString, text);
    QFETCH(int, modulPixel);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QByteArray daten = text.toUtf8();
    QVERIFY(daten.size() <= HandyTeilBytes);
    const QImage bild = qrBild(daten, modulPixel);
    QVERIFY(!bild.isNull());
    // Square, whole modules, and the quiet zone of four white modules on every side.
    const int module = qrModule(daten);
    QCOMPARE(bild.width(), (module + 8) * modulPixel);
    QCOMPARE(bild.height(), bild.width());
    QCOMPARE(bild.pixelColor(4 * modulPixel - 1, 4 * modulPixel - 1), QColor(Qt::white));
    QCOMPARE(bild.pixelColor(4 * modulPixel, 4 * modulPixel), QColor(Qt::black)); // finder pattern's corner
    QCOMPARE(gelesen(bild, ordner.path(), QStringLiteral("code")), daten);
}

void TstHandycode::zuGrossFuerEinenCode()
{
    // More than the largest code holds at level M: no picture rather than a cut one.
    const QByteArray daten(3000, 'x');
    QVERIFY(qrBild(daten).isNull());
    QCOMPARE(qrModule(daten), 0);
    QVERIFY(qrBild("Milch", 0).isNull());
}

QTEST_GUILESS_MAIN(TstHandycode)
#include "tst_handycode.moc"
