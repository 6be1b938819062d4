// The article commands of the main window: new, change, delete, cut and paste. Each one
// gathers what the user chose, lets the editing core change the database file, and reloads
// the lists from the file.
#include "mainwindow/tmainform.h"

#include "editing/artikel.h"
#include "editing/tartikeleingdlg.h"
#include "editing/tartikelneudlg.h"
#include "editing/tmachpause.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"

#include <QAction>
#include <QCloseEvent>
#include <QListWidget>

namespace {

int gewaehlt(const QListWidget *l)
{
    const QModelIndexList zeilen = l->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

// Selects a row without running the selection handlers, as a program's own selection does.
void waehle(QListWidget *l, int zeile)
{
    const QSignalBlocker still(l);
    if (zeile >= 0 && zeile < l->count())
        l->setCurrentRow(zeile);
    else
        l->clearSelection();
}

} // namespace

void TMainForm::artikelBefehleVerbinden()
{
    MachPause1 = new TMachPause(this);
    MachPause1->setObjectName(QStringLiteral("MachPause1"));
    MachPause1->setInterval(1000);

    // The dialogs are windows of their own (their controls carry the same names as the main
    // window's); they live as long as the main window.
    auto *auswahl = new GruppenAuswahl(nullptr);
    auswahl->setFont(ComboBox1->font());
    auswahl->setTextSchrift(ComboBox1->textSchrift());
    m_artikelNeuDlg = new TArtikelNeuDlg(auswahl);
    m_artikelEingDlg = new TArtikelEingDlg;
    connect(this, &QObject::destroyed, this, [neu = m_artikelNeuDlg, eing = m_artikelEingDlg] {
        delete neu;
        delete eing;
    });

    const auto verbinde = [this](const char *name, void (TMainForm::*handler)(), bool frei) {
        auto *a = findChild<QAction *>(QLatin1String(name));
        if (!a)
            return;
        a->setEnabled(frei);
        connect(a, &QAction::triggered, this, handler);
    };
    verbinde("neu1", &TMainForm::neu1Click, true);
    verbinde("ArtikelNeu1", &TMainForm::neu1Click, true);
    verbinde("bearbeiten1", &TMainForm::bearbeiten1Click, true);
    verbinde("ArtikelBearbeiten1", &TMainForm::bearbeiten1Click, true);
    verbinde("lschen1", &TMainForm::lschen1Click, true);
    verbinde("ArtikelLoeschen1", &TMainForm::lschen1Click, true);
    verbinde("ausschneiden", &TMainForm::ausschneidenClick, true);
    verbinde("ArtikelAusschneiden1", &TMainForm::ausschneidenClick, true);
    // Paste stays off until something is cut.
    verbinde("Einfuegen", &TMainForm::EinfuegenClick, false);
    verbinde("ArtikelEinfuegen1", &TMainForm::EinfuegenClick, false);
}

void TMainForm::zeigeBearbeitungsFehler(const Bearbeitung::ArtikelErgebnis &ergebnis)
{
    if (ergebnis.warnung)
        plattform().warnung(this, ergebnis.meldung);
    else
        plattform().information(this, ergebnis.meldung);
}

void TMainForm::neuLaden(int gruppe)
{
    {
        const QSignalBlocker b1(ListBox1);
        const QSignalBlocker b2(ListBox2);
        ListBox1->clear();
        ListBox2->clear();
    }
    BereicheEinlesen(m_sitzung.Datenbankdatei);
    ComboBox1->setCurrentIndex(gruppe < ComboBox1->count() ? gruppe : -1);
    ComboBox1Change();
}

void TMainForm::neu1Click()
{
    if (ComboBox1->count() == 0) {
        plattform().information(this, Bearbeitung::KeineGruppe);
        return;
    }
    QStringList gruppen;
    gruppen.reserve(ComboBox1->count());
    for (int i = 0; i < ComboBox1->count(); ++i)
        gruppen.append(ComboBox1->itemText(i));
    m_artikelNeuDlg->vorbereiten(gruppen, ComboBox1->currentIndex());
    if (plattform().ausfuehren(m_artikelNeuDlg) != QDialog::Accepted)
        return;
    const int gruppe = m_artikelNeuDlg->gruppenIndex();
    const Bearbeitung::ArtikelErgebnis ergebnis =
        Bearbeitung::neuerArtikel(m_sitzung.Datenbankdatei, m_artikelNeuDlg->gruppenEintrag(),
                                  m_artikelNeuDlg->artikelText(), m_artikelNeuDlg->preisText(), plattform().heute());
    if (!ergebnis) {
        zeigeBearbeitungsFehler(ergebnis);
        return;
    }
    DatenbankSortieren();
    neuLaden(gruppe);
}

void TMainForm::bearbeiten1Click()
{
    if (ListBox2->count() == 0)
        return;
    if (ComboBox1->count() == 0) {
        plattform().information(this, Bearbeitung::KeineGruppe);
        return;
    }
    const int artikel = ListBox1ItemIndex();
    if (artikel < 0) {
        plattform().information(this, Bearbeitung::KeinArtikelZumBearbeiten);
        return;
    }
    if (gewaehlt(ListBox2) < 0)
        waehle(ListBox2, artikel);
    const int gruppe = ComboBox1->currentIndex();
    const QString alterText = Bearbeitung::bisZehnBlanks(ListBox1->item(artikel)->text());
    const QString preisEintrag = ListBox2->item(artikel)->text();
    m_artikelEingDlg->zumAendern(alterText, preisEintrag, Bearbeitung::gruppenText(ComboBox1->currentText()));
    if (plattform().ausfuehren(m_artikelEingDlg) != QDialog::Accepted)
        return;
    const Bearbeitung::ArtikelErgebnis ergebnis =
        Bearbeitung::artikelAendern(m_sitzung.Datenbankdatei, alterText, preisEintrag, m_artikelEingDlg->artikelText(),
                                    m_artikelEingDlg->preisText(), plattform().heute());
    if (!ergebnis) {
        zeigeBearbeitungsFehler(ergebnis);
        return;
    }
    DatenbankSortieren();
    neuLaden(gruppe);
    MachPause1->PauseFor(500);
    waehle(ListBox1, artikel);
    waehle(ListBox2, artikel);
    ListBox1Click();
}

void TMainForm::lschen1Click()
{
    if (ListBox2->count() == 0)
        return;
    const int artikel = ListBox1ItemIndex();
    if (artikel < 0) {
        plattform().information(this, QStringLiteral("Wählen Sie zuerst einen Artikel zum Löschen aus!"));
        return;
    }
    if (gewaehlt(ListBox2) < 0)
        waehle(ListBox2, artikel);
    const int gruppe = ComboBox1->currentIndex();
    const QString eintrag = ListBox1->item(artikel)->text();
    m_artikelEingDlg->zumLoeschen(eintrag, ListBox2->item(artikel)->text(),
                                  Bearbeitung::gruppenText(ComboBox1->currentText()));
    if (plattform().ausfuehren(m_artikelEingDlg) != QDialog::Accepted)
        return;
    const Bearbeitung::ArtikelErgebnis ergebnis =
        Bearbeitung::artikelLoeschen(m_sitzung.Datenbankdatei, Bearbeitung::artikelKopf(eintrag));
    if (!ergebnis) {
        zeigeBearbeitungsFehler(ergebnis);
        return;
    }
    neuLaden(gruppe);
    MachPause1->PauseFor(500);
    waehle(ListBox1, artikel);
    waehle(ListBox2, artikel);
}

void TMainForm::ausschneidenClick()
{
    const int artikel = ListBox1ItemIndex();
    if (artikel < 0) {
        plattform().information(this, Bearbeitung::KeinArtikelZumAusschneiden);
        return;
    }
    const QString pfad = m_sitzung.Datenbankdatei;
    const QString gruppe = ComboBox1->currentText();
    const std::optional<QString> zeile = loescheArtikelWegenAusschneiden();
    // Only an article that has left the file goes into the buffer: after a failed write it is
    // still in the file, and a paste would double it.
    if (!zeile)
        return;
    m_ausschnitt = Bearbeitung::ausschnitt(*zeile);
    m_ausschnittPfad = pfad;
    m_ausschnittGruppe = gruppe;
    m_einfuegen->setEnabled(true);
    m_popupEinfuegen->setEnabled(true);
}

std::optional<QString> TMainForm::loescheArtikelWegenAusschneiden()
{
    if (ListBox2->count() == 0)
        return std::nullopt;
    const int artikel = ListBox1ItemIndex();
    if (artikel < 0)
        return std::nullopt;
    if (gewaehlt(ListBox2) < 0)
        waehle(ListBox2, artikel);
    const int gruppe = ComboBox1->currentIndex();
    const QString kopf = Bearbeitung::artikelKopf(ListBox1->item(artikel)->text());
    const Bearbeitung::ArtikelErgebnis ergebnis = Bearbeitung::artikelLoeschen(m_sitzung.Datenbankdatei, kopf);
    if (!ergebnis) {
        zeigeBearbeitungsFehler(ergebnis);
        return std::nullopt;
    }
    neuLaden(gruppe);
    MachPause1->PauseFor(500);
    waehle(ListBox1, artikel);
    waehle(ListBox2, artikel);
    return ergebnis.ersteZeile;
}

void TMainForm::EinfuegenClick()
{
    if (m_ausschnitt.isEmpty()) {
        plattform().information(this, Bearbeitung::NichtsAusgeschnitten);
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        plattform().information(this, Bearbeitung::KeineGruppe);
        return;
    }
    const int gruppe = ComboBox1->currentIndex();
    const QString eintrag = ComboBox1->currentText();
    if (m_ausschnitt.contains(u']')) {
        const Bearbeitung::ArtikelErgebnis ergebnis =
            Bearbeitung::artikelEinfuegen(m_sitzung.Datenbankdatei, eintrag, m_ausschnitt);
        if (!ergebnis) {
            zeigeBearbeitungsFehler(ergebnis);
            return;
        }
        m_ausschnitt.clear();
        m_ausschnittPfad.clear();
        m_ausschnittGruppe.clear();
        m_einfuegen->setEnabled(false);
        m_popupEinfuegen->setEnabled(false);
    }
    // Reloaded whole, so that the search index knows the article in its new place.
    neuLaden(gruppe);
    if (Bearbeitung::gruppenNummer(eintrag).hinweis)
        plattform().information(this, Bearbeitung::NurGruppenNummer);
}

bool TMainForm::ausschnittBeimBeenden()
{
    if (m_ausschnitt.isEmpty())
        return true;
    const QString frage =
        QStringLiteral("Der ausgeschnittene Artikel „%1“ wurde noch nicht eingefügt.\n\nSoll er wieder in die "
                       "Warengruppe „%2“ der Datei %3 eingefügt werden, aus der er ausgeschnitten wurde? Bei „Nein“ "
                       "geht er verloren.")
            .arg(Bearbeitung::artikelKopf(m_ausschnitt), Bearbeitung::gruppenText(m_ausschnittGruppe).trimmed(),
                 m_ausschnittPfad);
    if (!plattform().frage(this, frage)) {
        m_ausschnitt.clear();
        return true;
    }
    const Bearbeitung::ArtikelErgebnis ergebnis =
        Bearbeitung::artikelEinfuegen(m_ausschnittPfad, m_ausschnittGruppe, m_ausschnitt);
    if (!ergebnis) {
        // The article exists only in the buffer now: the program stays open so that it can be
        // pasted elsewhere.
        plattform().warnung(this, ergebnis.meldung +
                                      QStringLiteral("\n\nDas Programm bleibt geöffnet, damit Sie den Artikel in "
                                                     "eine andere Warengruppe einfügen können."));
        return false;
    }
    m_ausschnitt.clear();
    return true;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!ausschnittBeimBeenden()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
