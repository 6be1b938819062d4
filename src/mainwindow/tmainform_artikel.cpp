// The article commands of the main window: new, change, delete, cut and paste, and the
// actions for undo and redo of the document's history. Each one asks its dialog, lets the
// catalogue document change the file, and ends the same way (befehlBeenden).
#include "mainwindow/tmainform.h"

#include "editing/artikel.h"
#include "editing/ausschnittpuffer.h"
#include "editing/katalogdokument.h"
#include "editing/katalogmodelle.h"
#include "editing/tartikeleingdlg.h"
#include "editing/tartikelneudlg.h"
#include "editing/tmachpause.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

int gewaehlt(const QAbstractItemView *l)
{
    const QModelIndexList zeilen = l->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

// Selects a row without running the selection handlers, as a program's own selection does.
void waehle(QAbstractItemView *l, int zeile)
{
    const QSignalBlocker still(l->selectionModel());
    if (zeile >= 0 && zeile < l->model()->rowCount())
        l->selectionModel()->setCurrentIndex(l->model()->index(zeile, 0), QItemSelectionModel::ClearAndSelect);
    else
        l->clearSelection();
}

} // namespace

void TMainForm::artikelBefehleVerbinden()
{
    MachPause1 = new TMachPause(this);
    MachPause1->setObjectName(QStringLiteral("MachPause1"));
    MachPause1->setInterval(1000);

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
    // Paste is there while something is cut, whichever command or step cut it.
    connect(&m_dokument->puffer(), &Bearbeitung::Ausschnittpuffer::geaendert, this, [this] {
        const bool etwas = !m_dokument->puffer().leer();
        m_einfuegen->setEnabled(etwas);
        m_popupEinfuegen->setEnabled(etwas);
    });
    // An undo or redo ends as every command does; a notice the document has for the user
    // (a reload that lost lines) is shown as it comes.
    connect(m_dokument, &Bearbeitung::KatalogDokument::verlaufGeschrieben, this,
            [this](const Bearbeitung::Befehlsergebnis &ergebnis) {
                Befehlsende ende;
                ende.zeile = m_zuletztGewaehlt;
                ende.ersatz = m_zuletztZeile;
                ende.bleibt = true;
                befehlBeenden(ergebnis, ende);
            });
    connect(m_dokument, &Bearbeitung::KatalogDokument::meldung, this, [this](const QString &text, bool warnung) {
        if (warnung)
            plattform().warnung(this, text);
        else
            plattform().information(this, text);
    });
    // The selected article, remembered also before a command replaces only some rows.
    connect(m_dokument, &Bearbeitung::KatalogDokument::artikelZeilenWerdenErsetzt, this, [this] {
        m_zuletztZeile = ListBox1ItemIndex();
        m_zuletztGewaehlt = m_dokument->artikelZeile(m_zuletztZeile);
    });
    rueckgaengigVerbinden();
}

// The dialogs are windows of their own (their controls carry the same names as the main
// window's), made when a command first asks for them; they live as long as the main window.
TArtikelNeuDlg *TMainForm::artikelNeuDlg()
{
    if (!m_artikelNeuDlg) {
        auto *auswahl = new GruppenAuswahl(nullptr);
        auswahl->setFont(ComboBox1->font());
        auswahl->setTextSchrift(ComboBox1->textSchrift());
        m_artikelNeuDlg = new TArtikelNeuDlg(auswahl);
        connect(this, &QObject::destroyed, this, [neu = m_artikelNeuDlg] { delete neu; });
    }
    return m_artikelNeuDlg;
}

TArtikelEingDlg *TMainForm::artikelEingDlg()
{
    if (!m_artikelEingDlg) {
        m_artikelEingDlg = new TArtikelEingDlg;
        connect(this, &QObject::destroyed, this, [eing = m_artikelEingDlg] { delete eing; });
    }
    return m_artikelEingDlg;
}

void TMainForm::befehlBeenden(const Bearbeitung::Befehlsergebnis &ergebnis, const Befehlsende &ende)
{
    zeigeErgebnis(ergebnis);
    // Refused before anything was read or written: everything shows what it showed.
    if (!ergebnis.ok && !ergebnis.veraltet && ergebnis.gefunden)
        return;
    if (ende.gruppenBefehl && (ergebnis.ok || !ergebnis.gefunden)) {
        // The changed group stays selected, wherever its new number sorts it.
        gruppenNeuLaden(ergebnis.ok ? ergebnis.eintrag : QString(), ende.gruppenErsatz);
        return;
    }
    leerHinweisAktualisieren();
    if (!ergebnis.ok) {
        // Reloaded: the same article, found by its line, if it is still there.
        artikelWaehlen(ende.zeile, ende.ersatz);
        return;
    }
    const QString zeile = ende.neueZeile ? ergebnis.zeile : ende.bleibt ? ende.zeile : QString();
    // The document has updated the rows it changed. Only a command that wrote into another
    // group than the one shown changes the group.
    if (!ende.gruppe.isEmpty() && m_dokument->gruppenEintrag().compare(ende.gruppe, Qt::CaseInsensitive) != 0) {
        int index = int(m_dokument->gruppenEintraege().indexOf(ende.gruppe));
        if (index < 0)
            index = m_dokument->gruppeZumEintrag(ende.gruppe);
        if (index >= 0)
            ComboBox1->setCurrentIndex(index);
        ComboBox1Change();
        // Selected once the group change's own selection step has run.
        QMetaObject::invokeMethod(
            this, [this, zeile, ersatz = ende.ersatz] { artikelWaehlen(zeile, ersatz); }, Qt::QueuedConnection);
        return;
    }
    if (ende.pause)
        MachPause1->PauseFor(500);
    artikelWaehlen(zeile, ende.ersatz);
}

void TMainForm::neu1Click()
{
    if (ComboBox1->count() == 0) {
        plattform().information(this, Bearbeitung::KeineGruppe);
        return;
    }
    artikelNeuDlg()->vorbereiten(m_dokument->gruppenEintraege(), ComboBox1->currentIndex());
    if (plattform().ausfuehren(artikelNeuDlg()) != QDialog::Accepted)
        return;
    Befehlsende ende;
    ende.gruppe = artikelNeuDlg()->gruppenEintrag();
    ende.neueZeile = true;
    befehlBeenden(m_dokument->neuerArtikel(ende.gruppe, artikelNeuDlg()->artikelText(), artikelNeuDlg()->preisText(),
                                           plattform().heute(), alphabetischSortieren()),
                  ende);
}

void TMainForm::bearbeiten1Click()
{
    if (m_preisModell->rowCount() == 0)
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
    Befehlsende ende;
    ende.zeile = m_dokument->artikelZeile(artikel);
    ende.ersatz = artikel;
    // The changed article, found by its new line: with sorting on it may stand elsewhere.
    ende.neueZeile = true;
    ende.pause = true;
    const QString alterText = Bearbeitung::bisZehnBlanks(m_dokument->artikelEintrag(artikel));
    artikelEingDlg()->zumAendern(alterText, m_dokument->preisEintrag(artikel),
                                 Bearbeitung::gruppenText(ComboBox1->currentText()));
    if (plattform().ausfuehren(artikelEingDlg()) != QDialog::Accepted)
        return;
    befehlBeenden(m_dokument->artikelAendern(artikel, ende.zeile, artikelEingDlg()->artikelText(),
                                             artikelEingDlg()->preisText(), plattform().heute(),
                                             alphabetischSortieren()),
                  ende);
}

void TMainForm::lschen1Click()
{
    if (m_preisModell->rowCount() == 0)
        return;
    const int artikel = ListBox1ItemIndex();
    if (artikel < 0) {
        plattform().information(this, QStringLiteral("Wählen Sie zuerst einen Artikel zum Löschen aus!"));
        return;
    }
    if (gewaehlt(ListBox2) < 0)
        waehle(ListBox2, artikel);
    Befehlsende ende;
    ende.zeile = m_dokument->artikelZeile(artikel);
    // The article that followed now stands at the same place.
    ende.ersatz = artikel;
    ende.pause = true;
    const QString frage = QStringLiteral("Soll der Artikel „%1“ (Preis %2) aus der Warengruppe „%3“ gelöscht werden?")
                              .arg(Bearbeitung::artikelKopf(m_dokument->artikelEintrag(artikel)),
                                   Bearbeitung::getrimmt(m_dokument->preisEintrag(artikel)),
                                   Bearbeitung::gruppenText(ComboBox1->currentText()).trimmed());
    if (!plattform().frage(this, frage))
        return;
    befehlBeenden(m_dokument->artikelLoeschen(artikel, ende.zeile), ende);
}

void TMainForm::ausschneidenClick()
{
    if (ListBox1ItemIndex() < 0) {
        plattform().information(this, Bearbeitung::KeinArtikelZumAusschneiden);
        return;
    }
    if (m_preisModell->rowCount() == 0)
        return;
    const int artikel = ListBox1ItemIndex();
    if (gewaehlt(ListBox2) < 0)
        waehle(ListBox2, artikel);
    Befehlsende ende;
    ende.zeile = m_dokument->artikelZeile(artikel);
    ende.ersatz = artikel;
    ende.pause = true;
    befehlBeenden(m_dokument->artikelAusschneiden(artikel, ende.zeile), ende);
}

void TMainForm::wartendenAusschnittAnbieten()
{
    Bearbeitung::Ausschnittpuffer &puffer = m_dokument->puffer();
    if (!puffer.leer())
        return;
    const std::optional<Bearbeitung::Ausschnitt> wartend = puffer.wartender();
    if (!wartend || wartend->zeile.isEmpty())
        return;
    // Held in the buffer first: whatever the answer, the article stays until it is pasted.
    puffer.setzen(*wartend);
    const QString frage =
        QStringLiteral("Ein ausgeschnittener Artikel wartet noch auf das Einfügen: „%1“ aus der Warengruppe „%2“ "
                       "der Datei %3.\n\nSoll er dort wieder eingefügt werden? Bei „Nein“ bleibt er ausgeschnitten "
                       "und kann mit „Einfügen“ in eine Warengruppe eingefügt werden.")
            .arg(Bearbeitung::artikelKopf(wartend->zeile), Bearbeitung::gruppenText(wartend->gruppe).trimmed(),
                 wartend->datenbankPfad);
    if (!plattform().frage(this, frage))
        return;
    zurueckInDieHerkunft();
}

void TMainForm::EinfuegenClick()
{
    const QString ausschnitt = m_dokument->puffer().inhalt().zeile;
    if (ausschnitt.isEmpty()) {
        plattform().information(this, Bearbeitung::NichtsAusgeschnitten);
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        plattform().information(this, Bearbeitung::KeineGruppe);
        return;
    }
    const QString eintrag = ComboBox1->currentText();
    if (ausschnitt.contains(u']')) {
        Befehlsende ende;
        ende.gruppe = eintrag;
        ende.neueZeile = true;
        const Bearbeitung::Befehlsergebnis ergebnis =
            m_dokument->artikelEinfuegen(eintrag, ausschnitt, alphabetischSortieren());
        befehlBeenden(ergebnis, ende);
        if (!ergebnis)
            return;
    }
    if (Bearbeitung::gruppenNummer(eintrag).hinweis)
        plattform().information(this, Bearbeitung::NurGruppenNummer);
}

bool TMainForm::ausschnittBeimBeenden()
{
    const Bearbeitung::Ausschnitt &a = m_dokument->puffer().inhalt();
    if (a.zeile.isEmpty())
        return true;
    const QString frage =
        QStringLiteral("Der ausgeschnittene Artikel „%1“ wurde noch nicht eingefügt.\n\nSoll er wieder in die "
                       "Warengruppe „%2“ der Datei %3 eingefügt werden, aus der er ausgeschnitten wurde? Bei „Nein“ "
                       "geht er verloren.")
            .arg(Bearbeitung::artikelKopf(a.zeile), Bearbeitung::gruppenText(a.gruppe).trimmed(), a.datenbankPfad);
    if (!plattform().frage(this, frage)) {
        m_dokument->puffer().leeren();
        return true;
    }
    return zurueckInDieHerkunft();
}

bool TMainForm::zurueckInDieHerkunft()
{
    // The open database itself takes it, so that its view and its history stay its own;
    // another file through a document of its own, read as it is now and written under the
    // same check as every command.
    const Bearbeitung::Ausschnitt a = m_dokument->puffer().inhalt();
    Bearbeitung::KatalogDokument herkunft;
    const bool offen = m_dokument->istOffen() && m_dokument->pfad() == a.datenbankPfad;
    Bearbeitung::KatalogDokument &ziel = offen ? *m_dokument : herkunft;
    QString ursache;
    Bearbeitung::Befehlsergebnis ergebnis;
    if (offen || herkunft.oeffnen(a.datenbankPfad, ursache)) {
        ergebnis = ziel.artikelEinfuegen(a.gruppe, a.zeile, alphabetischSortieren());
    } else {
        ergebnis.warnung = true;
        ergebnis.meldung = QStringLiteral("Die Datei ") + a.datenbankPfad +
                           QStringLiteral(" konnte nicht geöffnet werden: ") + ursache;
    }
    if (!ergebnis) {
        // The article exists only in the buffer now: the program stays open so that it can be
        // pasted elsewhere.
        plattform().warnung(this, ergebnis.meldung +
                                      QStringLiteral("\n\nDas Programm bleibt geöffnet, damit Sie den Artikel in "
                                                     "eine andere Warengruppe einfügen können."));
        return false;
    }
    m_dokument->puffer().leeren();
    if (offen) {
        leerHinweisAktualisieren();
        artikelWaehlen(ergebnis.zeile, -1);
    }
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

// ---- Undo and redo ---------------------------------------------------------------------------

void TMainForm::rueckgaengigVerbinden()
{
    // The document keeps the histories; the window only offers them in its menu.
    QUndoGroup *verlauf = m_dokument->verlauf();
    auto *datenbank = findChild<QMenu *>(QStringLiteral("Datenbank1"));
    datenbank->addSeparator();
    m_rueckgaengigAktion = verlauf->createUndoAction(this, QStringLiteral("&Rückgängig:"));
    m_rueckgaengigAktion->setObjectName(QStringLiteral("rueckgaengig1"));
    m_rueckgaengigAktion->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_wiederholenAktion = verlauf->createRedoAction(this, QStringLiteral("&Wiederholen:"));
    m_wiederholenAktion->setObjectName(QStringLiteral("wiederholen1"));
    m_wiederholenAktion->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    datenbank->addAction(m_rueckgaengigAktion);
    datenbank->addAction(m_wiederholenAktion);
    // Without a step the captions are the plain words, without the colon.
    const auto beschriften = [this] {
        const QString zurueck = m_dokument->verlauf()->undoText();
        const QString vor = m_dokument->verlauf()->redoText();
        m_rueckgaengigAktion->setText(zurueck.isEmpty() ? QStringLiteral("&Rückgängig")
                                                        : QStringLiteral("&Rückgängig: ") + zurueck);
        m_wiederholenAktion->setText(vor.isEmpty() ? QStringLiteral("&Wiederholen")
                                                   : QStringLiteral("&Wiederholen: ") + vor);
    };
    connect(verlauf, &QUndoGroup::undoTextChanged, this, beschriften);
    connect(verlauf, &QUndoGroup::redoTextChanged, this, beschriften);
    connect(verlauf, &QUndoGroup::activeStackChanged, this, beschriften);
    beschriften();
}

QUndoStack *TMainForm::rueckgaengigStapel() const
{
    return m_dokument->stapel();
}

void TMainForm::rueckgaengigClick()
{
    m_dokument->verlauf()->undo();
}

void TMainForm::wiederholenClick()
{
    m_dokument->verlauf()->redo();
}
