/*
 * Runs the built program from the command line and checks what it makes of a shopping list: text,
 * QR code images and a PDF, along with its error messages. init() lays a shop file, a list and the
 * settings into a fresh folder, starte() runs the program there and returns a Lauf, and the tests
 * compare that result and the files left behind. Codes and PDFs are read back with outside tools
 * such as zbarimg and pdftotext, and the program's own --text output serves as the measure for
 * what a code must hold.
 */
#include "shoppinglist/kern_handytext.h"
#include "support/testverzeichnis.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// The shop's data: section 01 holds the apples at 2,49 and section 05 the milk at 0,89. The text
// passes through cp1252Zeilen() before init() writes it.
const QString laden = QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=99\n \n"
                                     "#[01]  Obst und Gemüse\n"
                                     "[01]    Äpfel Elstar 1 kg  #pr EUR         2,49 #Datum:27.09.2024\n"
                                     "#[05]  Milchprodukte\n"
                                     "[05]    Milch 1,5%  #pr EUR         0,89 #Datum:14.03.2026\n");
// The milk stands in the list twice and before the apples, so the tests can see that equal
// articles are counted together and the sections come in the order of the shop: 2 x 0,89 is 1,78,
// and with 2,49 the total is 4,27.
const QString liste = QStringLiteral("[05\t]    Milch 1,5%\tEUR         0,89\n"
                                     "[01\t]    Äpfel Elstar 1 kg\tEUR         2,49\n"
                                     "[05\t]    Milch 1,5%\tEUR         0,89\n");

// The page numbers of the images in a PDF file, one entry per image (pdfimages -list).
QStringList bilder(const QString &pdf)
{
    // On failure the result is a message rather than an empty list, because an empty list means a
    // PDF without images and a test expecting none would pass.
    QProcess liste;
    liste.start(QStringLiteral("pdfimages"), {"-list", pdf});
    if (!liste.waitForFinished(60000) || liste.exitCode() != 0)
        return {QStringLiteral("pdfimages ging nicht")};
    QStringList seiten;
    const QStringList zeilen = QString::fromUtf8(liste.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The first two lines of pdfimages are the table's head. Below them simplified() reduces the
    // padding to single blanks, and the first column is the page: "   2     0 image" gives "2".
    for (const QString &zeile : zeilen.mid(2))
        seiten.append(zeile.simplified().section(u' ', 0, 0));
    return seiten;
}

// The result of one run. An exit code of -1 means that the program did not end normally in time.
struct Lauf
{
    int exitCode = -1;
    QByteArray ausgabe;
    QString fehler;
};

} // namespace

class TstHandyausgabe final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void text_data();
    void text();
    void qr();
    void drucken_data();
    void drucken();
    void druckenMitCode_data();
    void druckenMitCode();
    void fehler_data();
    void fehler();

private:
    // Runs the program in the test folder, with no display and no Qt platform set: a
    // window or an application object that needs a screen would end it at once.
    Lauf starte(const QStringList &argumente);

    std::unique_ptr<Testverzeichnis> m_ordner;
    QTemporaryDir m_laufzeit;
};

// Qt Test calls this before each row of each test, so a row starts with its own folder and cannot
// see files or settings that an earlier one left.
void TstHandyausgabe::init()
{
    m_ordner = std::make_unique<Testverzeichnis>();
    m_ordner->schreibe(QStringLiteral("Frischmarkt Lindenhof.DAT"), cp1252Zeilen(laden));
    m_ordner->schreibe(QStringLiteral("Woche.TXT"), cp1252Zeilen(liste));
    // This is where the program looks for its settings once starte() has set XDG_CONFIG_HOME to
    // "config" in the test folder. They name the shop for calls without --laden.
    QVERIFY(QDir().mkpath(m_ordner->datei(QStringLiteral("config/Tannwerk"))));
    m_ordner->schreibe(QStringLiteral("config/Tannwerk/Marktbogen.ini"),
                       "[General]\nDatendatei=Frischmarkt Lindenhof\n");
}

Lauf TstHandyausgabe::starte(const QStringList &argumente)
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.remove(QStringLiteral("DISPLAY"));
    umgebung.remove(QStringLiteral("WAYLAND_DISPLAY"));
    umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
    umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_laufzeit.path());
    // Settings and home point into the test folder, which keeps the settings of the user who runs
    // the tests out of the run.
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ordner->datei(QStringLiteral("config")));
    umgebung.insert(QStringLiteral("HOME"), m_ordner->datei(QStringLiteral("home")));
    QProcess programm;
    programm.setProcessEnvironment(umgebung);
    programm.setWorkingDirectory(m_ordner->pfad());
    programm.start(QStringLiteral(MARKTBOGEN_PROGRAMM), argumente);
    Lauf lauf;
    // A hanging or crashed program gives the untouched Lauf; its exit code -1 matches none of the
    // expected ones, so the test fails. The QProcess destructor kills a program that is still
    // running.
    if (!programm.waitForFinished(60000) || programm.exitStatus() != QProcess::NormalExit)
        return lauf;
    lauf.exitCode = programm.exitCode();
    lauf.ausgabe = programm.readAllStandardOutput();
    lauf.fehler = QString::fromUtf8(programm.readAllStandardError());
    return lauf;
}

void TstHandyausgabe::text_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QStringList>("zeilen"); // lines the output holds, in this order

    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QStringList text{QStringLiteral("Frischmarkt Lindenhof"), heute,
                           QStringLiteral("Obst und Gemüse"),       QStringLiteral("[ ] 1 x Äpfel Elstar 1 kg  2,49"),
                           QStringLiteral("Milchprodukte"),         QStringLiteral("[ ] 2 x Milch 1,5%  1,78"),
                           QStringLiteral("Gesamt: 4,27 €")};
    QTest::addRow("shop from the settings") << QStringList{"--text", "Woche.TXT"} << text;
    // --laden takes the shop's name, and the extension of the list may be left out: "Woche" finds
    // "Woche.TXT".
    QTest::addRow("shop named, list without extension")
        << QStringList{"--text", "Woche", "--laden", "Frischmarkt Lindenhof"} << text;
    QTest::addRow("shop by its file") << QStringList{"--laden", "./Frischmarkt Lindenhof.DAT", "--text", "Woche.TXT"}
                                      << text;
    QTest::addRow("Markdown") << QStringList{"--text", "Woche.TXT", "--markdown"}
                              << QStringList{QStringLiteral("# Frischmarkt Lindenhof"),
                                             QStringLiteral("## Obst und Gemüse"),
                                             QStringLiteral("- [ ] 1 x Äpfel Elstar 1 kg  2,49"),
                                             QStringLiteral("**Gesamt: 4,27 €**")};
}

void TstHandyausgabe::text()
{
    QFETCH(QStringList, argumente);
    QFETCH(QStringList, zeilen);

    const Lauf lauf = starte(argumente);
    QVERIFY2(lauf.exitCode == 0, qPrintable(lauf.fehler));
    QVERIFY2(lauf.fehler.isEmpty(), qPrintable(lauf.fehler));
    const QStringList ausgabe = QString::fromUtf8(lauf.ausgabe).split(u'\n');
    // Each search begins after the line found last, which checks the order as well. indexOf()
    // compares whole lines, so "Gesamt: 4,27 €" would not match inside "**Gesamt: 4,27 €**".
    qsizetype ab = 0;
    for (const QString &zeile : zeilen) {
        const qsizetype i = ausgabe.indexOf(zeile, ab);
        QVERIFY2(i >= 0, qPrintable(zeile + QStringLiteral(" fehlt in:\n") + ausgabe.join(u'\n')));
        ab = i + 1;
    }
}

void TstHandyausgabe::qr()
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QFAIL("zbarimg fehlt: scripts/install-deps installiert zbar-tools");
    // A list long enough for three codes, with umlauts and "€".
    QString lang;
    // The prices run from 1,10 to 1,99: i + 10 has two digits for each i, so the cents stay well
    // formed.
    for (int i = 0; i < 90; ++i)
        lang += QStringLiteral("[05\t]    Grüne Äpfel Sorte %1 für 2 €\tEUR         1,%2\n").arg(i).arg(i + 10);
    m_ordner->schreibe(QStringLiteral("Lang.TXT"), lang.toUtf8());

    const Lauf text = starte({"--text", "Lang.TXT"});
    QCOMPARE(text.exitCode, 0);
    const Lauf lauf = starte({"--qr", "Lang.TXT", "--png", "codes/liste.png"});
    QVERIFY2(lauf.exitCode == 1 && lauf.fehler.contains(QStringLiteral("codes/liste.png")), qPrintable(lauf.fehler));
    QVERIFY(!m_ordner->existiert(QStringLiteral("codes/liste.png"))); // no folder: nothing written

    const Lauf qr = starte({"--qr", "Lang.TXT", "--png", "liste.png"});
    QVERIFY2(qr.exitCode == 0, qPrintable(qr.fehler));
    const QStringList dateien = QString::fromUtf8(qr.ausgabe).split(u'\n', Qt::SkipEmptyParts);
    // The expected parts come from the same text through handyTeile(); at least three are
    // required, so that the numbering of the files is tested beyond the second one.
    const QStringList teile = Einkauf::handyTeile(QString::fromUtf8(text.ausgabe));
    QVERIFY2(teile.size() >= 3, qPrintable(QString::number(teile.size())));
    QCOMPARE(dateien.size(), teile.size());
    QByteArray zusammen;
    for (qsizetype k = 0; k < dateien.size(); ++k) {
        // The first file keeps the name from the call, the further ones count from 2: liste.png,
        // liste-2.png, liste-3.png.
        const QString name = k == 0 ? QStringLiteral("liste.png") : QStringLiteral("liste-%1.png").arg(k + 1);
        QCOMPARE(dateien[k], m_ordner->datei(name));
        QProcess leser;
        leser.start(QStringLiteral("zbarimg"), {"--raw", "-q", "--nodbus", dateien[k]});
        QVERIFY(leser.waitForFinished(60000));
        QCOMPARE(leser.exitCode(), 0);
        QByteArray daten = leser.readAllStandardOutput();
        daten.chop(1); // zbarimg's own line break
        QCOMPARE(daten, teile[k].toUtf8());
        zusammen += Einkauf::ohneTeilKennung(QString::fromUtf8(daten)).toUtf8();
    }
    QCOMPARE(zusammen, text.ausgabe);
}

void TstHandyausgabe::drucken_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("papierformat"); // what the settings remember before and after

    QTest::addRow("layout from the settings")
        << QStringList{"--drucken", "Woche.TXT", "--pdf", "Woche.pdf"} << QStringLiteral("DINA5");
    // The settings hold DINA6 here while the call names a format of its own; drucken() then checks
    // that the settings file is unchanged. The lower-case "a4" must be accepted too.
    for (const char *format : {"A6", "A5", "a4"})
        QTest::addRow("--format %s", format)
            << QStringList{"--drucken", "Woche.TXT", "--pdf", "Woche.pdf", "--format", QString::fromLatin1(format)}
            << QStringLiteral("DINA6");
}

void TstHandyausgabe::drucken()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, papierformat);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext fehlt: scripts/install-deps installiert poppler-utils");
    const QByteArray einstellungen =
        "[General]\nDatendatei=Frischmarkt Lindenhof\nPapierformat=" + papierformat.toLatin1() +
        "\nPositionsangabeRegaleWeglassen=0\n";
    m_ordner->schreibe(QStringLiteral("config/Tannwerk/Marktbogen.ini"), einstellungen);

    const Lauf lauf = starte(argumente);
    QVERIFY2(lauf.exitCode == 0, qPrintable(lauf.fehler));
    // Also no window of Qt's offscreen platform: it would complain here.
    QVERIFY2(lauf.fehler.isEmpty(), qPrintable(lauf.fehler));
    // The program answers with the full path of the PDF and nothing else.
    QCOMPARE(QString::fromUtf8(lauf.ausgabe), m_ordner->datei(QStringLiteral("Woche.pdf")) + u'\n');
    QVERIFY(m_ordner->lies(QStringLiteral("Woche.pdf")).startsWith("%PDF"));

    QProcess leser;
    leser.start(QStringLiteral("pdftotext"), {"-layout", m_ordner->datei(QStringLiteral("Woche.pdf")), "-"});
    QVERIFY(leser.waitForFinished(60000));
    QCOMPARE(leser.exitCode(), 0);
    const QString text = QString::fromUtf8(leser.readAllStandardOutput());
    // The total of 4,27 is only right if the milk is counted twice: 2,49 + 0,89 would give 3,38.
    for (const QString &gesucht :
         {QStringLiteral("Frischmarkt Lindenhof"), QStringLiteral("Äpfel Elstar 1 kg"), QStringLiteral("Milch 1,5%"),
          QStringLiteral("4,27"), QStringLiteral("Erstellt mit Marktbogen")})
        QVERIFY2(text.contains(gesucht), qPrintable(gesucht + QStringLiteral(" fehlt in:\n") + text));
    // Without the setting, no code of the phone text on the printout.
    QCOMPARE(bilder(m_ordner->datei(QStringLiteral("Woche.pdf"))), QStringList());
    // The format of the call is no choice of the user's: the settings stay as they were.
    QCOMPARE(m_ordner->lies(QStringLiteral("config/Tannwerk/Marktbogen.ini")), einstellungen);
}

void TstHandyausgabe::druckenMitCode_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("zeilen");      // articles added to the two of Woche.TXT
    QTest::addColumn<QString>("artikel"); // their name, %1 their number
    QTest::addColumn<bool>("code");       // whether the printout carries the code

    QTest::addRow("small list, DIN A6") << QStringLiteral("A6") << 0 << QString() << true;
    QTest::addRow("small list, DIN A4") << QStringLiteral("A4") << 0 << QString() << true;
    // Two pages, the text still one code: it goes under the last line of the last page.
    QTest::addRow("two DIN A6 pages") << QStringLiteral("A6") << 40 << QStringLiteral("Ei %1") << true;
    // More than one code holds: no code and no error.
    QTest::addRow("text beyond one code")
        << QStringLiteral("A4") << 40 << QStringLiteral("Joghurt Sorte %1 mit Erdbeeren aus Bayern") << false;
}

// Prints a list with the QR code switched on, finds the code's page in the PDF, paints that page
// as an image and reads the code from it. The content must equal the output of --text for the same
// list.
void TstHandyausgabe::druckenMitCode()
{
    QFETCH(QString, format);
    QFETCH(int, zeilen);
    QFETCH(QString, artikel);
    QFETCH(bool, code);
    for (const char *programm : {"pdfimages", "pdftoppm", "zbarimg"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(programm)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 fehlt: scripts/install-deps").arg(QString::fromLatin1(programm))));
    }
    QString text =
        QStringLiteral("[05\t]    Milch 1,5%\tEUR         0,89\n[01\t]    Äpfel Elstar 1 kg\tEUR         2,49\n");
    // The row "two DIN A6 pages" gives "Ei 10" at 0,10 up to "Ei 49" at 0,49. The number goes into
    // the name first, then name and price go into the line.
    for (int i = 0; i < zeilen; ++i)
        text += QStringLiteral("[05\t]    %1\tEUR         0,%2\n").arg(artikel.arg(i + 10)).arg(i + 10);
    m_ordner->schreibe(QStringLiteral("Lang.TXT"), cp1252Zeilen(text));
    // Replaces the settings from init(): the shop is the same, with the code on the printout
    // switched on.
    m_ordner->schreibe(QStringLiteral("config/Tannwerk/Marktbogen.ini"),
                       "[General]\nDatendatei=Frischmarkt Lindenhof\nQrCodeAufAusdruck=1\n");

    const Lauf handy = starte({"--text", "Lang.TXT"});
    QCOMPARE(handy.exitCode, 0);
    const Lauf lauf = starte({"--drucken", "Lang.TXT", "--pdf", "Lang.pdf", "--format", format});
    QVERIFY2(lauf.exitCode == 0 && lauf.fehler.isEmpty(), qPrintable(lauf.fehler));
    const QString pdf = m_ordner->datei(QStringLiteral("Lang.pdf"));
    const QStringList seiten = bilder(pdf);
    // Too long a text is no failure: the run above already had to end with 0 and an empty error
    // stream, and here the PDF must hold no image at all.
    if (!code) {
        QCOMPARE(seiten, QStringList());
        return;
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    // pdfinfo writes a line such as "Pages:          2", from which the number is taken as text.
    // If the line is missing, captured() is empty and the next check stops the test.
    const QString letzte = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromUtf8(info.readAllStandardOutput()))
                               .captured(1);
    QVERIFY(!letzte.isEmpty());
    // One image, on the last sheet.
    QCOMPARE(seiten, QStringList{letzte});

    QProcess maler;
    // Only the last page is painted, at 200 dots per inch. With -singlefile pdftoppm adds no page
    // number, so the image is "seite.png" whatever the page.
    maler.start(QStringLiteral("pdftoppm"), {"-r", "200", "-png", "-f", letzte, "-l", letzte, "-singlefile", pdf,
                                             m_ordner->datei(QStringLiteral("seite"))});
    QVERIFY(maler.waitForFinished(60000));
    QCOMPARE(maler.exitCode(), 0);
    QProcess leser;
    leser.start(QStringLiteral("zbarimg"), {"--raw", "-q", "--nodbus", m_ordner->datei(QStringLiteral("seite.png"))});
    QVERIFY(leser.waitForFinished(60000));
    QCOMPARE(leser.exitCode(), 0);
    QByteArray daten = leser.readAllStandardOutput();
    daten.chop(1); // zbarimg's own line break
    // The printed code holds the whole text in one piece, so nothing has to be stripped as in
    // qr().
    QCOMPARE(daten, handy.ausgabe);
}

// The exit code tells two kinds of failure apart: 1 if the call was well formed but a file, shop
// or printer let it down, 2 if the arguments themselves are wrong.
void TstHandyausgabe::fehler_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("meldung");

    QTest::addRow("missing list file") << QStringList{"--text", "Fehlt.TXT"} << 1
                                       << QStringLiteral("Fehlt.TXT konnte nicht geöffnet werden");
    QTest::addRow("unknown shop") << QStringList{"--text", "Woche.TXT", "--laden", "Bauernmarkt"} << 1
                                  << QStringLiteral("Der Laden „Bauernmarkt“ wurde nicht gefunden");
    QTest::addRow("--qr without --png") << QStringList{"--qr", "Woche.TXT"} << 2
                                        << QStringLiteral("zu „--qr“ fehlt „--png DATEI“");
    QTest::addRow("--text without its list")
        << QStringList{"--text"} << 2 << QStringLiteral("zur Option „--text“ fehlt die Datei");
    QTest::addRow("unknown option") << QStringList{"--text", "Woche.TXT", "--falsch"} << 2
                                    << QStringLiteral("unbekannte Option „--falsch“");
    QTest::addRow("printout of a missing list") << QStringList{"--drucken", "Fehlt.TXT", "--pdf", "a.pdf"} << 1
                                                << QStringLiteral("Fehlt.TXT konnte nicht geöffnet werden");
    QTest::addRow("printout to an unknown printer")
        << QStringList{"--drucken", "Woche.TXT", "--drucker", "Gibt-es-nicht-42"} << 1
        << QStringLiteral("Den Drucker „Gibt-es-nicht-42“ gibt es nicht");
    QTest::addRow("printout into a missing folder")
        << QStringList{"--drucken", "Woche.TXT", "--pdf", "fehlt/a.pdf"} << 1 << QStringLiteral("fehlt/a.pdf");
    QTest::addRow("wrong paper format") << QStringList{"--drucken", "Woche.TXT", "--pdf", "a.pdf", "--format", "A3"}
                                        << 2 << QStringLiteral("unbekanntes Papierformat „A3“");
    QTest::addRow("--drucken without a target")
        << QStringList{"--drucken", "Woche.TXT"} << 2
        << QStringLiteral("zu „--drucken“ fehlt „--pdf DATEI“ oder „--drucker NAME“");
    QTest::addRow("--format without --drucken")
        << QStringList{"--text", "Woche.TXT", "--format", "A4"} << 2 << QStringLiteral("„--format“ gilt nur mit");
    QTest::addRow("--text and --qr") << QStringList{"--text", "Woche.TXT", "--qr", "Woche.TXT", "--png", "a.png"} << 2
                                     << QStringLiteral("„--text“, „--qr“ und „--drucken“ gehen nicht zusammen");
}

void TstHandyausgabe::fehler()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, exitCode);
    QFETCH(QString, meldung);

    // Listed before the run to show that a failed call leaves no new file behind, such as an empty
    // a.pdf.
    const QStringList vorher = m_ordner->dateien();
    const Lauf lauf = starte(argumente);
    QVERIFY2(lauf.exitCode == exitCode, qPrintable(QString::number(lauf.exitCode) + u' ' + lauf.fehler));
    QVERIFY2(lauf.fehler.contains(meldung), qPrintable(lauf.fehler));
    // The message belongs on standard error alone, so a caller that redirects the output gets no
    // error text in its file.
    QVERIFY(lauf.ausgabe.isEmpty());
    QCOMPARE(m_ordner->dateien(), vorher);
}

QTEST_GUILESS_MAIN(TstHandyausgabe)
#include "tst_handyausgabe.moc"
