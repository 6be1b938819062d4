// A printout through the real printer path: QPrinter writing a PDF file, read back
// with poppler's command line tools.
#include "pageprinter/tmyprinter.h"
#include "platform/qtdruckgeraet.h"
#include "support/fakeplattform.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the program's output, or a text in angle brackets with its error output if it timed out
// after 60 s, crashed or ended with a nonzero code. No pattern matches that text, so the calling
// check fails and prints the reason.
QString laufe(const QString &programm, const QStringList &argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(programm, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstDruckPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dreiSeitenAlsPdf();
};

void TstDruckPdf::dreiSeitenAlsPdf()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "poppler-utils missing");
    FakePlattform plattform;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("marktbogen.pdf"));
    QtDruckgeraet geraet;
    geraet.setzeAusgabedatei(pdf);
    // The printer uses whichever device is set here, so this comes before TMyPrinter is built. The
    // inner block ends its life before the device is unset and geraet goes out of scope.
    setzeDruckgeraet(&geraet);
    {
        TMyPrinter p;
        QVERIFY(geraet.vorhanden());
        QVERIFY(geraet.aufloesungX() >= 300);
        p.setMasseinheit(muMillimeters);
        p.setRandTop(15);
        p.setRandLeft(15);
        // Three columns in the millimetres set above: 110 left, 20 centred and 30 right-aligned.
        p.setTableFormat(QStringLiteral("<110|^-20|>30"));
        p.setTitle(QStringLiteral("Wochenmarkt"));
        p.setZeigFortschritt(false);
        p.DokumentStarten();
        for (int seite = 1; seite <= 3; ++seite) {
            // DokumentStarten already opens page 1, so two calls of NeueSeite make three pages.
            if (seite > 1)
                p.NeueSeite();
            for (int i = 1; i <= 5; ++i)
                p.TabellenZeileSchreiben(QStringLiteral("Artikel %1-%2|1|%3,99").arg(seite).arg(i).arg(seite + i));
            p.TabellenZeileSchreiben(QStringLiteral("|Seite |%1 von 3").arg(seite));
        }
        p.DokumentBeenden();
        QCOMPARE(p.SeitenAnzahl(), 3u);
        QVERIFY(p.Drucken());
    }
    setzeDruckgeraet(nullptr);
    // Keeps a copy for viewing if the variable names a path; QFile::copy does not replace an
    // existing file.
    if (qEnvironmentVariableIsSet("DRUCKPDF_KOPIE"))
        QFile::copy(pdf, qEnvironmentVariable("DRUCKPDF_KOPIE"));

    const QString info = laufe(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Wochenmarkt")), qPrintable(info));
    for (int seite = 1; seite <= 3; ++seite) {
        // Equal first and last page extract a single page, "-" sends it to standard output, and
        // -layout keeps the cells of a row on one line.
        const QString text = laufe(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(seite),
                                    QStringLiteral("-l"), QString::number(seite), pdf, QStringLiteral("-")});
        for (int i = 1; i <= 5; ++i) {
            // Page 2, row 3 reads "Artikel 2-3", 1 and 5,99.
            const QRegularExpression zeile(
                QStringLiteral("Artikel %1-%2\\s+1\\s+%3,99").arg(seite).arg(i).arg(seite + i));
            QVERIFY2(text.contains(zeile), qPrintable(text));
        }
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Seite\\s+%1 von 3").arg(seite))), qPrintable(text));
        // Looks for the articles of the following page, 1 to 2, 2 to 3 and 3 to 1, which must not
        // appear here.
        QVERIFY(!text.contains(QStringLiteral("Artikel %1-").arg(seite % 3 + 1)));
    }
}

QTEST_MAIN(TstDruckPdf)
#include "tst_druckpdf.moc"
