// The article commands of the main window: new, change, delete, cut and paste, and undo and
// redo of every command that changed the database. Each one asks its dialog, lets the
// catalogue document change the file, and shows the result.
#include "mainwindow/tmainform.h"

#include "editing/artikel.h"
#include "editing/ausschnittdatei.h"
#include "editing/katalogdokument.h"
#include "editing/katalogmodelle.h"
#include "editing/katalogschritt.h"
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
    rueckgaengigVerbinden();
}

void TMainForm::neuLaden(const QString &gruppe)
{
    int index = int(m_dokument->gruppenEintraege().indexOf(gruppe));
    if (index < 0)
        index = m_dokument->gruppeZumEintrag(gruppe);
    if (index >= 0)
        ComboBox1->setCurrentIndex(index);
    ComboBox1Change();
    leerHinweisAktualisieren();
}

void TMainForm::nachNeuLaden(const QString &zeile, int ersatz)
{
    // The document has derived groups and articles again and keeps its group by its text;
    // no group change runs, so nothing moves the selection afterwards.
    leerHinweisAktualisieren();
    artikelWaehlen(zeile, ersatz);
}

void TMainForm::schrittAblegen(const Bearbeitung::Befehlsergebnis &ergebnis)
{
    if (ergebnis.schritt)
        rueckgaengigStapel()->push(new Bearbeitung::KatalogSchritt(*ergebnis.schritt));
}

void TMainForm::neu1Click()
{
    if (ComboBox1->count() == 0) {
        plattform().information(this, Bearbeitung::KeineGruppe);
        return;
    }
    m_artikelNeuDlg->vorbereiten(m_dokument->gruppenEintraege(), ComboBox1->currentIndex());
    if (plattform().ausfuehren(m_artikelNeuDlg) != QDialog::Accepted)
        return;
    const QString gruppe = m_artikelNeuDlg->gruppenEintrag();
    const Bearbeitung::Befehlsergebnis ergebnis =
        m_dokument->neuerArtikel(gruppe, m_artikelNeuDlg->artikelText(), m_artikelNeuDlg->preisText(),
                                 plattform().heute(), m_sitzung.AlphabetischSortieren);
    if (!ergebnis) {
        zeigeErgebnis(ergebnis);
        if (ergebnis.veraltet)
            nachNeuLaden(QString(), -1);
        return;
    }
    schrittAblegen(ergebnis);
    neuLaden(gruppe);
    // The new article is selected once the group change's own selection step has run.
    QMetaObject::invokeMethod(
        this, [this, zeile = ergebnis.zeile] { artikelWaehlen(zeile, -1); }, Qt::QueuedConnection);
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
    const QString gruppe = ComboBox1->currentText();
    const QString zeile = m_dokument->artikelZeile(artikel);
    const QString alterText = Bearbeitung::bisZehnBlanks(m_dokument->artikelEintrag(artikel));
    m_artikelEingDlg->zumAendern(alterText, m_dokument->preisEintrag(artikel), Bearbeitung::gruppenText(gruppe));
    if (plattform().ausfuehren(m_artikelEingDlg) != QDialog::Accepted)
        return;
    const Bearbeitung::Befehlsergebnis ergebnis =
        m_dokument->artikelAendern(artikel, zeile, m_artikelEingDlg->artikelText(), m_artikelEingDlg->preisText(),
                                   plattform().heute(), m_sitzung.AlphabetischSortieren);
    if (!ergebnis) {
        zeigeErgebnis(ergebnis);
        if (ergebnis.veraltet)
            nachNeuLaden(zeile, artikel);
        return;
    }
    schrittAblegen(ergebnis);
    neuLaden(gruppe);
    MachPause1->PauseFor(500);
    // The changed article, found by its new line: with sorting on it may stand elsewhere.
    artikelWaehlen(ergebnis.zeile, artikel);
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
    const QString gruppe = ComboBox1->currentText();
    const QString zeile = m_dokument->artikelZeile(artikel);
    const QString frage =
        QStringLiteral("Soll der Artikel „%1“ (Preis %2) aus der Warengruppe „%3“ gelöscht werden?")
            .arg(Bearbeitung::artikelKopf(m_dokument->artikelEintrag(artikel)),
                 Bearbeitung::getrimmt(m_dokument->preisEintrag(artikel)), Bearbeitung::gruppenText(gruppe).trimmed());
    if (!plattform().frage(this, frage))
        return;
    const Bearbeitung::Befehlsergebnis ergebnis = m_dokument->artikelLoeschen(artikel, zeile);
    if (!ergebnis) {
        zeigeErgebnis(ergebnis);
        if (ergebnis.veraltet)
            nachNeuLaden(zeile, artikel);
        return;
    }
    schrittAblegen(ergebnis);
    neuLaden(gruppe);
    MachPause1->PauseFor(500);
    // The article that followed now stands at the same place.
    artikelWaehlen(QString(), artikel);
}

void TMainForm::ausschneidenClick()
{
    if (ListBox1ItemIndex() < 0) {
        plattform().information(this, Bearbeitung::KeinArtikelZumAusschneiden);
        return;
    }
    loescheArtikelWegenAusschneiden();
}

std::optional<QString> TMainForm::loescheArtikelWegenAusschneiden()
{
    if (m_preisModell->rowCount() == 0)
        return std::nullopt;
    const int artikel = ListBox1ItemIndex();
    if (artikel < 0)
        return std::nullopt;
    if (gewaehlt(ListBox2) < 0)
        waehle(ListBox2, artikel);
    const QString pfad = m_dokument->pfad();
    const QString gruppe = ComboBox1->currentText();
    const QString zeile = m_dokument->artikelZeile(artikel);
    // The article is kept in its small file before its line leaves the database: a kill or a
    // power cut between cut and paste must not lose it.
    if (const QString datei = ausschnittDatei(); !datei.isEmpty()) {
        const Katalog::SchreibErgebnis gesichert =
            Bearbeitung::ausschnittSpeichern(datei, {Bearbeitung::ausschnitt(zeile), pfad, gruppe});
        if (!gesichert) {
            plattform().warnung(this, QStringLiteral("Der Artikel wurde nicht ausgeschnitten: Die Datei ") + datei +
                                          QStringLiteral(" für den ausgeschnittenen Artikel konnte nicht "
                                                         "gespeichert werden: ") +
                                          gesichert.ursache);
            return std::nullopt;
        }
    }
    const Bearbeitung::Befehlsergebnis ergebnis = m_dokument->artikelAusschneiden(artikel, zeile);
    if (!ergebnis) {
        // The buffer's file holds again what the buffer holds.
        ausschnittSetzen(m_ausschnitt, m_ausschnittPfad, m_ausschnittGruppe);
        zeigeErgebnis(ergebnis);
        if (ergebnis.veraltet)
            nachNeuLaden(zeile, artikel);
        return std::nullopt;
    }
    // The buffer holds the very line the user cut, not the first one of the same text.
    const QString puffer = Bearbeitung::ausschnitt(ergebnis.ersteZeile);
    ausschnittSetzen(puffer, pfad, gruppe);
    if (ergebnis.schritt) {
        rueckgaengigStapel()->push(new Bearbeitung::KatalogSchritt(
            *ergebnis.schritt, Bearbeitung::KatalogSchritt::Puffer::Ausgeschnitten, puffer, pfad, gruppe));
    }
    neuLaden(gruppe);
    MachPause1->PauseFor(500);
    artikelWaehlen(QString(), artikel);
    return ergebnis.ersteZeile;
}

void TMainForm::ausschnittSetzen(const QString &ausschnitt, const QString &pfad, const QString &gruppe)
{
    m_ausschnitt = ausschnitt;
    m_ausschnittPfad = pfad;
    m_ausschnittGruppe = gruppe;
    m_einfuegen->setEnabled(!ausschnitt.isEmpty());
    m_popupEinfuegen->setEnabled(!ausschnitt.isEmpty());
    if (const QString datei = ausschnittDatei(); !datei.isEmpty()) {
        if (ausschnitt.isEmpty())
            Bearbeitung::ausschnittEntfernen(datei);
        else
            Bearbeitung::ausschnittSpeichern(datei, {ausschnitt, pfad, gruppe});
    }
}

QString TMainForm::ausschnittDatei() const
{
    return m_ausschnittPlatz ? m_ausschnittPlatz->datei() : QString();
}

void TMainForm::wartendenAusschnittAnbieten()
{
    if (!m_ausschnittPlatz || !m_ausschnitt.isEmpty())
        return;
    const std::optional<Bearbeitung::Ausschnitt> wartend = m_ausschnittPlatz->wartender();
    if (!wartend || wartend->zeile.isEmpty())
        return;
    // Held in the buffer first: whatever the answer, the article stays until it is pasted.
    ausschnittSetzen(wartend->zeile, wartend->datenbankPfad, wartend->gruppe);
    const QString frage =
        QStringLiteral("Ein ausgeschnittener Artikel wartet noch auf das Einfügen: „%1“ aus der Warengruppe „%2“ "
                       "der Datei %3.\n\nSoll er dort wieder eingefügt werden? Bei „Nein“ bleibt er ausgeschnitten "
                       "und kann mit „Einfügen“ in eine Warengruppe eingefügt werden.")
            .arg(Bearbeitung::artikelKopf(m_ausschnitt), Bearbeitung::gruppenText(m_ausschnittGruppe).trimmed(),
                 m_ausschnittPfad);
    if (!plattform().frage(this, frage))
        return;
    zurueckInDieHerkunft();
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
    const QString eintrag = ComboBox1->currentText();
    QString zeile;
    if (m_ausschnitt.contains(u']')) {
        const Bearbeitung::Befehlsergebnis ergebnis =
            m_dokument->artikelEinfuegen(eintrag, m_ausschnitt, m_sitzung.AlphabetischSortieren);
        if (!ergebnis) {
            zeigeErgebnis(ergebnis);
            if (ergebnis.veraltet)
                nachNeuLaden(QString(), -1);
            return;
        }
        if (ergebnis.schritt) {
            rueckgaengigStapel()->push(
                new Bearbeitung::KatalogSchritt(*ergebnis.schritt, Bearbeitung::KatalogSchritt::Puffer::Eingefuegt,
                                                m_ausschnitt, m_ausschnittPfad, m_ausschnittGruppe));
        }
        zeile = ergebnis.zeile;
        ausschnittSetzen(QString(), QString(), QString());
    }
    neuLaden(eintrag);
    if (!zeile.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, zeile] { artikelWaehlen(zeile, -1); }, Qt::QueuedConnection);
    }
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
        ausschnittSetzen(QString(), QString(), QString());
        return true;
    }
    return zurueckInDieHerkunft();
}

bool TMainForm::zurueckInDieHerkunft()
{
    // Through a document of its own: the file is read as it is now and written under the
    // same check as every command.
    // The open database itself takes it, so that its view and its history stay its own.
    Bearbeitung::KatalogDokument herkunft;
    const bool offen = m_dokument->istOffen() && m_dokument->pfad() == m_ausschnittPfad;
    Bearbeitung::KatalogDokument &ziel = offen ? *m_dokument : herkunft;
    QString ursache;
    Bearbeitung::Befehlsergebnis ergebnis;
    if (offen || herkunft.oeffnen(m_ausschnittPfad, ursache)) {
        ergebnis = ziel.artikelEinfuegen(m_ausschnittGruppe, m_ausschnitt, m_sitzung.AlphabetischSortieren);
    } else {
        ergebnis.warnung = true;
        ergebnis.meldung = QStringLiteral("Die Datei ") + m_ausschnittPfad +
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
    ausschnittSetzen(QString(), QString(), QString());
    if (offen)
        neuLaden(ComboBox1->currentText());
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
    auto *datenbank = findChild<QMenu *>(QStringLiteral("Datenbank1"));
    datenbank->addSeparator();
    m_rueckgaengigAktion = datenbank->addAction(QStringLiteral("&Rückgängig"));
    m_rueckgaengigAktion->setObjectName(QStringLiteral("rueckgaengig1"));
    m_rueckgaengigAktion->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_rueckgaengigAktion->setEnabled(false);
    m_wiederholenAktion = datenbank->addAction(QStringLiteral("&Wiederholen"));
    m_wiederholenAktion->setObjectName(QStringLiteral("wiederholen1"));
    m_wiederholenAktion->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_wiederholenAktion->setEnabled(false);
    connect(m_rueckgaengigAktion, &QAction::triggered, this, &TMainForm::rueckgaengigClick);
    connect(m_wiederholenAktion, &QAction::triggered, this, &TMainForm::wiederholenClick);
    connect(m_rueckgaengig, &QUndoGroup::canUndoChanged, m_rueckgaengigAktion, &QAction::setEnabled);
    connect(m_rueckgaengig, &QUndoGroup::canRedoChanged, m_wiederholenAktion, &QAction::setEnabled);
    connect(m_rueckgaengig, &QUndoGroup::undoTextChanged, this, [this](const QString &text) {
        m_rueckgaengigAktion->setText(text.isEmpty() ? QStringLiteral("&Rückgängig")
                                                     : QStringLiteral("&Rückgängig: ") + text);
    });
    connect(m_rueckgaengig, &QUndoGroup::redoTextChanged, this, [this](const QString &text) {
        m_wiederholenAktion->setText(text.isEmpty() ? QStringLiteral("&Wiederholen")
                                                    : QStringLiteral("&Wiederholen: ") + text);
    });
    // A step may already lie on the stack (a settings section added while opening).
    m_rueckgaengigAktion->setEnabled(m_rueckgaengig->canUndo());
    if (m_rueckgaengig->canUndo())
        m_rueckgaengigAktion->setText(QStringLiteral("&Rückgängig: ") + m_rueckgaengig->undoText());
}

QUndoStack *TMainForm::rueckgaengigStapel() const
{
    // One stack per database file: a step belongs to the file it changed.
    const QString pfad = m_dokument->pfad();
    for (QUndoStack *stapel : m_rueckgaengig->stacks()) {
        if (stapel->objectName() == pfad)
            return stapel;
    }
    auto *stapel = new QUndoStack(m_rueckgaengig);
    stapel->setObjectName(pfad);
    m_rueckgaengig->addStack(stapel);
    m_rueckgaengig->setActiveStack(stapel);
    return stapel;
}

void TMainForm::rueckgaengigClick()
{
    rueckgaengigAnwenden(true);
}

void TMainForm::wiederholenClick()
{
    rueckgaengigAnwenden(false);
}

void TMainForm::rueckgaengigAnwenden(bool rueckwaerts)
{
    QUndoStack *stapel = m_rueckgaengig->activeStack();
    if (!stapel || !m_dokument->istOffen() || stapel->objectName() != m_dokument->pfad())
        return;
    const int index = stapel->index();
    if (rueckwaerts ? index <= 0 : index >= stapel->count())
        return;
    const auto *schritt =
        static_cast<const Bearbeitung::KatalogSchritt *>(stapel->command(rueckwaerts ? index - 1 : index));
    const Bearbeitung::Schritt &s = schritt->schritt();
    const int artikel = ListBox1ItemIndex();
    const QString zeile = m_dokument->artikelZeile(artikel);
    const QString name =
        (rueckwaerts ? QStringLiteral("Rückgängig: ") : QStringLiteral("Wiederholen: ")) + schritt->text();
    const Bearbeitung::Befehlsergebnis ergebnis =
        m_dokument->zustandSchreiben(name, rueckwaerts ? s.vorher : s.nachher, rueckwaerts ? s.nachher : s.vorher);
    if (!ergebnis) {
        zeigeErgebnis(ergebnis);
        nachNeuLaden(zeile, artikel);
        return;
    }
    // What the step did to the cut buffer is undone or done again with it.
    const bool ausgeschnitten = schritt->puffer() == Bearbeitung::KatalogSchritt::Puffer::Ausgeschnitten;
    const bool eingefuegt = schritt->puffer() == Bearbeitung::KatalogSchritt::Puffer::Eingefuegt;
    if ((ausgeschnitten && !rueckwaerts) || (eingefuegt && rueckwaerts))
        ausschnittSetzen(schritt->ausschnitt(), schritt->herkunft(), schritt->gruppe());
    else if ((ausgeschnitten || eingefuegt) && m_ausschnitt == schritt->ausschnitt())
        ausschnittSetzen(QString(), QString(), QString());
    if (rueckwaerts)
        stapel->undo();
    else
        stapel->redo();
    nachNeuLaden(zeile, artikel);
}
