// Printing a shopping list for real: through the print path of the preview dialog onto a
// CUPS queue that makes PDF files (cups-pdf), and into a PDF file that QPrinter writes
// itself. The test runs its own cupsd in a temporary directory and stops it at the end,
// so it never touches the machine's printers.
#include "pageprinter/tmyprinter.h"
#include "platform/einstellungen.h"
#include "platform/qtdruckgeraet.h"
#include "platform/sitzung.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "support/fakeplattform.h"
#include "support/testverzeichnis.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Warteschlange = QStringLiteral("MarktbogenPDF");

QStringList drucktext(int artikel)
{
    Einkauf::DruckEingaben e;
    for (int i = 0; i < artikel; ++i)
        e.listenZeilen.append(QStringLiteral("[%1\t]    2 x Artikel %2\t 1,99\t  3,98").arg(10 + i % 80).arg(i + 1));
    e.datenbankName = QStringLiteral("Testladen");
    e.eingang = QStringLiteral("1");
    e.kasse = QStringLiteral("20");
    e.gesamt = QStringLiteral("12,34");
    // The first article's price is old: marked on paper as in the list window.
    e.altePreise = {true};
    e.fussnote = QStringLiteral("* Preis älter als 12 Monate");
    e.breite = [](const QString &s) { return int(s.size()) * 6; };
    return Einkauf::druckText(e);
}

struct Lauf
{
    int code = -1;
    QString ausgabe;
};

Lauf starte(const QString &programm, const QStringList &argumente, int ms = 60000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    if (!p.waitForStarted(ms))
        return {-1, QStringLiteral("%1 startet nicht").arg(programm)};
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("%1 bleibt hängen").arg(programm)};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

int pdfSeiten(const QString &pdf)
{
    const Lauf info = starte(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info.ausgabe);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Where cups-pdf puts the files of a job of this user: "Out" of its configuration with
// ${HOME} and ${USER} filled in, and the directory of anonymous jobs.
QStringList cupsPdfOrdner()
{
    QString aus = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QString anonym = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    QFile konf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (konf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &roh : konf.readAll().split('\n')) {
            const QString zeile = QString::fromUtf8(roh).trimmed();
            if (zeile.startsWith(QLatin1StringView("Out ")))
                aus = zeile.mid(4).trimmed();
            else if (zeile.startsWith(QLatin1StringView("AnonDirName ")))
                anonym = zeile.mid(12).trimmed();
        }
    }
    const passwd *pw = getpwuid(getuid());
    if (pw) {
        aus.replace(QLatin1StringView("${HOME}"), QString::fromLocal8Bit(pw->pw_dir));
        aus.replace(QLatin1StringView("${USER}"), QString::fromLocal8Bit(pw->pw_name));
    }
    return {aus, anonym};
}

QStringList pdfDateien(const QStringList &ordner, const QString &muster = QStringLiteral("*.pdf"))
{
    QStringList aus;
    for (const QString &o : ordner)
        for (const QFileInfo &f : QDir(o).entryInfoList({muster}, QDir::Files))
            aus.append(f.absoluteFilePath());
    return aus;
}

} // namespace

class TestVorschauDruck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pdfDateiEnthaeltDieSeiten();
    void zweiSeitenAufCupsWarteschlange();

private:
    // Builds a DIN A4 printout of the list and prints it through the dialog's print button
    // with the desktop's print dialog, which the platform seam answers with OK.
    void druckeUeberDialog(int artikel, int seiten, const QString &listenname = QString());

    std::unique_ptr<Testverzeichnis> m_dir;
    std::unique_ptr<FakePlattform> m_plattform;
    std::unique_ptr<Einstellungsspeicher> m_speicher;
    std::unique_ptr<Sitzung> m_sitzung;

    QTemporaryDir m_cups{QStringLiteral("/tmp/mbcups-XXXXXX")};
    QProcess m_cupsd;
    QString m_cupsGrund; // why the CUPS test cannot run here, empty when it can
    QStringList m_erzeugtePdf;
};

void TestVorschauDruck::initTestCase()
{
    // The queue's backend, cups-pdf, runs only when cupsd runs as root (it is installed
    // for root alone); a private cupsd as another user cannot use it.
    for (const QString &programm : {QStringLiteral("cupsd"), QStringLiteral("lpadmin"), QStringLiteral("lpstat")}) {
        if (QStandardPaths::findExecutable(programm, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
                .isEmpty())
            m_cupsGrund = programm + QStringLiteral(" fehlt (Paket cups)");
    }
    if (m_cupsGrund.isEmpty() && !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
        m_cupsGrund = QStringLiteral("das CUPS-Backend cups-pdf fehlt (Paket printer-driver-cups-pdf)");
    if (m_cupsGrund.isEmpty() && geteuid() != 0)
        m_cupsGrund = QStringLiteral("cups-pdf druckt nur unter einem cupsd, der als root läuft");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "pdfinfo fehlt (poppler-utils)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext fehlt (poppler-utils)");
    if (!m_cupsGrund.isEmpty())
        return;

    // A cupsd of our own: its configuration, spool and a local socket in a temporary
    // directory, no network port, no authentication.
    QVERIFY(m_cups.isValid());
    const QString d = m_cups.path();
    for (const char *unter : {"root/ppd", "state", "cache", "spool", "tmp", "log"})
        QVERIFY(QDir().mkpath(d + u'/' + QLatin1StringView(unter)));
    QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The filters run as an unprivileged user and keep their temporary files here.
    QVERIFY(chmod(QFile::encodeName(d + QStringLiteral("/tmp")).constData(), 01777) == 0);
    const QString socket = d + QStringLiteral("/cups.sock");
    QFile konf(d + QStringLiteral("/cupsd.conf"));
    QVERIFY(konf.open(QIODevice::WriteOnly));
    konf.write(QStringLiteral("Listen %1\nLogLevel info\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                   .arg(socket)
                   .toUtf8());
    konf.close();
    QFile dateien(d + QStringLiteral("/cups-files.conf"));
    QVERIFY(dateien.open(QIODevice::WriteOnly));
    dateien.write(QStringLiteral("ServerRoot %1/root\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                                 "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\nSystemGroup root\nFileDevice No\n")
                      .arg(d)
                      .toUtf8());
    dateien.close();

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), konf.fileName(),
                                            QStringLiteral("-s"), dateien.fileName()});
    QVERIFY2(m_cupsd.waitForStarted(), "cupsd startet nicht");
    // Everything printed from here on, by us and by the CUPS tools, goes to our cupsd.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(socket) && starte(QStringLiteral("lpstat"), {QStringLiteral("-r")}).code == 0, 20000);

    // The model of the PDF queue as this machine's CUPS names it.
    const Lauf modelle = starte(QStringLiteral("lpinfo"), {QStringLiteral("-m")});
    QString modell;
    for (const QString &zeile : modelle.ausgabe.split(u'\n')) {
        if (zeile.contains(QLatin1StringView("CUPS-PDF_opt")) || (modell.isEmpty() && zeile.contains("CUPS-PDF")))
            modell = zeile.section(u' ', 0, 0);
    }
    QVERIFY2(!modell.isEmpty(), qPrintable(QStringLiteral("kein CUPS-PDF-Modell: ") + modelle.ausgabe));
    const Lauf anlegen = starte(QStringLiteral("lpadmin"),
                                {QStringLiteral("-p"), Warteschlange, QStringLiteral("-E"), QStringLiteral("-v"),
                                 QStringLiteral("cups-pdf:/"), QStringLiteral("-m"), modell});
    QVERIFY2(anlegen.code == 0, qPrintable(anlegen.ausgabe));
}

void TestVorschauDruck::cleanupTestCase()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        starte(QStringLiteral("lpadmin"), {QStringLiteral("-x"), Warteschlange});
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished();
        }
    }
    // The PDF files our jobs left in the user's cups-pdf folder.
    for (const QString &pdf : std::as_const(m_erzeugtePdf))
        QFile::remove(pdf);
}

void TestVorschauDruck::init()
{
    m_dir = std::make_unique<Testverzeichnis>();
    m_plattform = std::make_unique<FakePlattform>();
    m_speicher = std::make_unique<Einstellungsspeicher>(m_dir->einstellungsdatei());
    QVERIFY(m_speicher->SchreibeRegKey(QStringLiteral("Papierformat"), QStringLiteral("DINA4")).isEmpty());
    m_sitzung = std::make_unique<Sitzung>(*m_speicher);
    m_sitzung->Startverzeichnis = m_dir->pfad();
    m_sitzung->einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false);
}

void TestVorschauDruck::cleanup()
{
    m_sitzung.reset();
    m_speicher.reset();
    m_plattform.reset();
    m_dir.reset();
}

void TestVorschauDruck::druckeUeberDialog(int artikel, int seiten, const QString &listenname)
{
    TVorschauDlg dlg(*m_sitzung);
    dlg.setzeListenname(listenname);
    // Pages of the wanted count: grow the list until the printout has them.
    for (int n = artikel; n < artikel + 400; n += 5) {
        dlg.setzeDrucktext(drucktext(n), QFont(QStringLiteral("Arial"), 10));
        dlg.A4BtnClick();
        if (int(dlg.MyPrinter1->SeitenAnzahl()) >= seiten)
            break;
    }
    QCOMPARE(int(dlg.MyPrinter1->SeitenAnzahl()), seiten);
    QCOMPARE(dlg.Label1->text(), QStringLiteral("Seite 1 von %1").arg(seiten));

    bool dialogGezeigt = false;
    m_plattform->dialogAntworten.enqueue([&](QDialog *d) {
        dialogGezeigt = d->inherits("QPrintDialog");
        return int(QDialog::Accepted);
    });
    dlg.BitBtn1->click();
    QVERIFY(dialogGezeigt);
    QCOMPARE(m_plattform->nachrichten.size(), 0);
}

void TestVorschauDruck::pdfDateiEnthaeltDieSeiten()
{
    QtDruckgeraet geraet;
    const QString pdf = m_dir->datei(QStringLiteral("marktbogen.pdf"));
    geraet.setzeAusgabedatei(pdf);
    setzeDruckgeraet(&geraet);
    druckeUeberDialog(100, 2);
    setzeDruckgeraet(nullptr);

    QCOMPARE(pdfSeiten(pdf), 2);
    const Lauf text = starte(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QCOMPARE(text.code, 0);
    const QStringList seiten = text.ausgabe.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY(seiten.size() >= 2);
    QVERIFY2(seiten[0].contains(QLatin1StringView("Testladen")), qPrintable(seiten[0]));
    QVERIFY(seiten[0].contains(QRegularExpression(QStringLiteral("\\[1\\] = Eingang\\s+-\\s+\\[20\\] = Kasse"))));
    QVERIFY2(seiten[0].contains(QRegularExpression(QStringLiteral("2 x Artikel 1\\s+1,99\\s+3,98 \\*"))),
             qPrintable(seiten[0]));
    QVERIFY(seiten[0].contains(QRegularExpression(QStringLiteral("2 x Artikel 2\\s+1,99\\s+3,98\\s*\n"))));
    QVERIFY(seiten[0].contains(QRegularExpression(QStringLiteral("Seite\\s+1 von 2"))));
    QVERIFY(seiten[1].contains(QRegularExpression(QStringLiteral("Gesamt EUR:\\s+12,34"))));
    QVERIFY2(seiten[1].contains(QStringLiteral("* Preis älter als 12 Monate")), qPrintable(seiten[1]));
    QVERIFY(seiten[1].contains(QRegularExpression(QStringLiteral("Seite\\s+2 von 2"))));
}

void TestVorschauDruck::zweiSeitenAufCupsWarteschlange()
{
    if (!m_cupsGrund.isEmpty())
        QSKIP(qPrintable(m_cupsGrund));

    QtDruckgeraet geraet;
    geraet.printer().setPrinterName(Warteschlange);
    QVERIFY2(geraet.printer().isValid() && geraet.printer().printerName() == Warteschlange,
             "Qt sieht die Warteschlange des eigenen cupsd nicht");
    // The job is named after the list; cups-pdf names the file after the job.
    const QString titel = QStringLiteral("Test-%1").arg(QCoreApplication::applicationPid());
    setzeDruckgeraet(&geraet);
    const QStringList ordner = cupsPdfOrdner();
    druckeUeberDialog(100, 2, titel);
    setzeDruckgeraet(nullptr);

    // The job leaves the queue and cups-pdf writes its file.
    QDeadlineTimer frist(90000);
    QStringList pdf;
    while (!frist.hasExpired()) {
        const Lauf offen = starte(QStringLiteral("lpstat"), {QStringLiteral("-o"), Warteschlange});
        pdf = pdfDateien(ordner, QStringLiteral("*%1*.pdf").arg(titel));
        if (offen.ausgabe.trimmed().isEmpty() && !pdf.isEmpty() && pdfSeiten(pdf.first()) > 0)
            break;
        QThread::msleep(300);
    }
    // Only the files named after this job are ours: the folder belongs to the user, and a
    // second run of this test (another build tree) prints into it at the same time.
    m_erzeugtePdf.append(pdf);
    if (pdf.isEmpty()) {
        QFile log(m_cups.path() + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        QFAIL(qPrintable(QStringLiteral("kein PDF in %1; cupsd meldet:\n%2")
                             .arg(ordner.join(QStringLiteral(", ")), QString::fromUtf8(log.readAll().right(3000)))));
    }
    QCOMPARE(pdf.size(), 1);
    QCOMPARE(pdfSeiten(pdf.first()), 2);
    // The text of this file is not checked: after the queue's PostScript round trip its
    // fonts carry no character map, so pdftotext reads glyph codes only.
}

QTEST_MAIN(TestVorschauDruck)
#include "tst_vorschau_druck.moc"
