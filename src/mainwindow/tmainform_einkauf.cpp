#include "mainwindow/tmainform.h"

#include "catalogue/textdatei.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_listendatei.h"
#include "shoppinglist/tbtnrightdlg.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

// The open dialog offers list files first and every file second; Qt writes its filters
// with ";;".
const QString OeffnenFilterQt = QStringLiteral("Textdateien (*.TXT);;Alle Dateien (*)");

// A shopping list of a few thousand lines is a few hundred kilobytes. A file far beyond
// that was picked by mistake through "Alle Dateien" and would only fill the memory.
constexpr qint64 MaxListenGroesse = 16 * 1024 * 1024;

} // namespace

void TMainForm::ListBox1DblClick()
{
    TBtnRightDlg *fenster = m_listenfenster;
    if (!fenster || ListBox1->count() == 0)
        return;
    const int index = ListBox1ItemIndex();
    if (index < 0)
        return;
    Sitzung &s = m_sitzung;
    const QString zeile = Einkauf::einkaufsZeile(Katalog::schneide255(ListBox1->item(index)->text()));

    // An article whose price is no number would make the whole list impossible to sum up
    // or to open again once saved: it is refused with the message of the total. Checking
    // the line on its own is enough, since an article counts with its quantity only.
    if (const std::optional<Einkauf::SummenFehler> fehler = Einkauf::pruefeNeueZeile({}, zeile)) {
        plattform().meldung(this, fehler->anzeigeText());
        return;
    }

    s.ChosenLines.append(zeile);
    if (s.Waehrung == QLatin1String("EUR"))
        fenster->Label1->setText(QStringLiteral("EUR Gesamt:"));
    fenster->Timer1->start();
    fenster->show();
    if (s.FirstAdd) {
        if (!isMaximized()) {
            const QRect rahmen = frameGeometry();
            fenster->move(rahmen.left(), rahmen.top() + rahmen.height() - 5);
        }
        s.FirstAdd = false;
    }
    if (!fenster->GesamtSumme()) {
        // The window still shows the list without the article; keep the list like it.
        s.ChosenLines.removeLast();
        return;
    }
    s.ListChanged = true;
    fenster->SpeedButton2Click();
}

void TMainForm::inMarktbogeneinfgen1Click()
{
    if (ListBox1->count() > 0)
        ListBox1DblClick();
}

void TMainForm::oeffnen1Click()
{
    TBtnRightDlg *fenster = m_listenfenster;
    if (!fenster)
        return;
    Sitzung &s = m_sitzung;
    const std::optional<QString> wahl = plattform().dateiOeffnen(
        fenster, QStringLiteral("Öffnen"), Einkauf::vorgeschlagenerListenpfad(s.Startverzeichnis), OeffnenFilterQt);
    if (!wahl)
        return;
    const QString pfad = Einkauf::oeffnenPfad(Katalog::schneide255(*wahl));
    if (!QFileInfo(pfad).isFile()) {
        plattform().warnung(this, Einkauf::nichtGeoeffnetWarnung(pfad));
        return;
    }
    if (!MarktbogenEinlesen(pfad))
        return;

    fenster->listenDateiGesetzt(pfad);
    fenster->Label1->setText(QStringLiteral("EUR Gesamt:"));
    s.ListChanged = false;
    fenster->Timer1->start();
    if (!isMaximized()) {
        const QRect rahmen = frameGeometry();
        fenster->move(rahmen.left(), rahmen.top() + rahmen.height() - 5);
    }
    fenster->show();
    if (!fenster->GesamtSumme())
        return;
    fenster->SpeedButton2Click();
}

bool TMainForm::MarktbogenEinlesen(const QString &pfad)
{
    const QFileInfo info(pfad);
    if (!info.exists())
        return false;
    if (info.size() > MaxListenGroesse) {
        plattform().warnung(this, Einkauf::nichtGeoeffnetWarnung(pfad) +
                                      QStringLiteral("\nDie Datei ist zu groß für einen Marktbogen."));
        return false;
    }
    const Katalog::LeseErgebnis datei = Katalog::leseTextdatei(pfad);
    if (!datei.ok) {
        // The list on the screen stays: nothing of it is cleared before the file is read.
        QString text = Einkauf::nichtGeoeffnetWarnung(pfad);
        if (!datei.ursache.isEmpty())
            text += u'\n' + datei.ursache;
        plattform().warnung(this, text);
        return false;
    }
    const Einkauf::ListenInhalt inhalt = Einkauf::MarktbogenEinlesen(datei.zeilen);
    if (inhalt.dmGefunden)
        plattform().warnung(this, Einkauf::dmWarnung(pfad));
    // A line edited by hand into a price that is no number would leave a list that cannot
    // be summed up; the file is refused with the line named, the current list stays.
    const Einkauf::SummenErgebnis probe = Einkauf::GesamtSumme(inhalt.ChosenLines);
    if (!probe.ok()) {
        plattform().meldung(this, probe.fehler->anzeigeText());
        return false;
    }
    m_sitzung.ChosenLines = inhalt.ChosenLines;
    return true;
}
