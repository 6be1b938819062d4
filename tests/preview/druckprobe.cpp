// Prints a whole shop by eye (not run by the tests): every article of a database once,
// through the print preview, into one PDF file per layout, font size and with or without
// positions, and the preview window as a picture; then, with "--ansehen", leaves the
// preview of a six-page DIN A6 list open for a look and for keys sent from outside.
//
//   druckprobe DATENBANK.DAT AUSGABEORDNER [--ansehen]
#include "catalogue/cp1252.h"
#include "pageprinter/tmyprinter.h"
#include "platform/druckgeraet.h"
#include "platform/einstellungen.h"
#include "platform/qtdruckgeraet.h"
#include "platform/sitzung.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "support/fakeplattform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

// Turns the articles of the database into list lines, sums them, and prints the text through a new
// preview dialog for each combination. Returns 2 for missing arguments, 1 if the database cannot
// be opened or summed, and 0 after the last print; with the option it returns when the event loop
// ends.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("druckprobe DATENBANK.DAT AUSGABEORDNER [--ansehen]\n", stderr);
        return 2;
    }
    QFile datei(args[1]);
    if (!datei.open(QIODevice::ReadOnly))
        return 1;
    QStringList gewaehlt;
    // Only lines that begin with a bracket and contain "#pr " are taken; the others in the file
    // are skipped.
    for (const QString &zeile : Katalog::dekodiereDatei(datei.readAll()).split(QStringLiteral("\r\n")))
        if (zeile.startsWith(u'[') && zeile.contains(QStringLiteral("#pr ")))
            gewaehlt.append(Einkauf::einkaufsZeile(zeile));
    const Einkauf::SummenErgebnis summe = Einkauf::GesamtSumme(gewaehlt);
    if (!summe.ok())
        return 1;
    const QString ordner = args[2];
    QDir().mkpath(ordner);

    FakePlattform plattform;
    // The settings file and the start directory of this run lie in a temporary directory. It is
    // declared before the store and the session, so it is removed only after they are gone.
    QTemporaryDir arbeit;
    Einstellungsspeicher speicher(arbeit.filePath(QStringLiteral("e.ini")));
    Sitzung sitzung(speicher);
    sitzung.Startverzeichnis = arbeit.path() + u'/';
    sitzung.einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false);
    // The cast throws if druckgeraet() gives another kind of device; the page size and the output
    // file are set through this type.
    auto &drucker = dynamic_cast<QtDruckgeraet &>(druckgeraet());
    // The printer's sheet is set to A4 once, whatever page format the settings name later.
    drucker.printer().setPageSize(QPageSize(QPageSize::A4));

    // Builds the print text from the given lines. Entrance and checkout are fixed at 1 and 20, and
    // the total is that of the sum above, also when repeated lines are passed.
    auto drucktext = [&](bool weglassen, const QStringList &zeilen) {
        Einkauf::DruckEingaben e;
        e.listenZeilen = zeilen;
        e.PositionWeglassen = weglassen;
        e.datenbankName = QFileInfo(args[1]).completeBaseName();
        e.eingang = QStringLiteral("1");
        e.kasse = QStringLiteral("20");
        e.gesamt = summe.gesamt;
        return Einkauf::druckText(e);
    };

    // Three formats, two font sizes and with or without positions give 12 PDF files and 12
    // pictures, with names like DINA6-10pt-mitPos.pdf.
    for (const char *format : {"DINA6", "DINA5", "DINA4"}) {
        for (const int punkte : {10, 12}) {
            for (const bool weglassen : {false, true}) {
                speicher.setze(Einstellung::Papierformat, QString::fromLatin1(format));
                speicher.setzeSchalter(Einstellung::VierSeitenJeBlatt, false);
                sitzung.einstellungen.setzeSchalter(Einstellung::PositionsangabeRegaleWeglassen, weglassen);
                TVorschauDlg dlg(sitzung);
                // Answers yes in place of a print dialog, so the run does not stop for input.
                dlg.druckDialog = [](QWidget *) { return true; };
                QFont schrift(QStringLiteral("Arial"), punkte);
                schrift.setBold(true);
                dlg.zeigeDruckvorschau(drucktext(weglassen, summe.fensterZeilen), schrift, QString(), false);
                // The dialog is not on the screen, so the paint step is called directly; the page
                // count is read after it.
                dlg.FormPaint();
                const QString name = QStringLiteral("%1-%2pt-%3")
                                         .arg(QString::fromLatin1(format))
                                         .arg(punkte)
                                         .arg(weglassen ? QStringLiteral("ohnePos") : QStringLiteral("mitPos"));
                // The file name has to be set before the click that prints.
                drucker.setzeAusgabedatei(ordner + u'/' + name + QStringLiteral(".pdf"));
                dlg.BitBtn1Click();
                // Lets pending events run before the picture of the window is taken.
                QApplication::processEvents();
                dlg.grab().save(ordner + u'/' + name + QStringLiteral("-vorschau.png"));
                std::printf("%s: %u Seiten\n", qPrintable(name), dlg.MyPrinter1->SeitenAnzahl());
            }
        }
    }

    // Six DIN A6 pages, four to a sheet.
    speicher.setze(Einstellung::Papierformat, QStringLiteral("DINA6"));
    speicher.setzeSchalter(Einstellung::VierSeitenJeBlatt, true);
    sitzung.einstellungen.setzeSchalter(Einstellung::PositionsangabeRegaleWeglassen, false);
    TVorschauDlg dlg(sitzung);
    dlg.druckDialog = [](QWidget *) { return true; };
    QStringList zeilen = summe.fensterZeilen;
    QFont schrift(QStringLiteral("Arial"), 10);
    schrift.setBold(true);
    dlg.zeigeDruckvorschau(drucktext(false, zeilen), schrift, QString(), false);
    dlg.FormPaint();
    // The page count is read after the paint step, so each round adds up to ten lines, builds the
    // whole text again and counts once more. A database that already fills six pages skips the
    // loop.
    while (dlg.MyPrinter1->SeitenAnzahl() < 6) {
        zeilen.append(summe.fensterZeilen.mid(0, 10));
        dlg.zeigeDruckvorschau(drucktext(false, zeilen), schrift, QString(), false);
        dlg.FormPaint();
    }
    drucker.setzeAusgabedatei(ordner + QStringLiteral("/schnittbogen-A6.pdf"));
    dlg.BitBtn1Click();
    std::printf("Schnittbogen: %u Seiten, %s\n", dlg.MyPrinter1->SeitenAnzahl(), qPrintable(dlg.BlattLabel->text()));
    // The messages collected by the fake platform during all prints come out here together.
    for (const FakePlattform::Nachricht &n : plattform.nachrichten)
        std::printf("Meldung: %s\n", qPrintable(n.text));
    if (!args.contains(QStringLiteral("--ansehen")))
        return 0;
    drucker.setzeAusgabedatei(QString());
    dlg.show();
    // dlg lives on main's stack, so the event loop has to run before main returns.
    return app.exec();
}
