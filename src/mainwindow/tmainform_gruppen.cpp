/*
 * Runs the menu commands that add, change and delete product groups and create a database, and
 * keeps the hint shown in place of an empty list. The group commands share one path: check the
 * precondition, prepare a modal dialog, run it through plattform().ausfuehren(), then let
 * m_dokument make the change and give its result to befehlBeenden() with a Befehlsende. Changing
 * and deleting name the group by its entry text in ComboBox1. Creating a database goes past the
 * document: the file is written first, then ComboBox2 is refilled from disk and the new database
 * opened.
 */
#include "mainwindow/tmainform.h"

#include "catalogue/datenbanken.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "editing/datenbankneu.h"
#include "editing/gruppe.h"
#include "editing/katalogdokument.h"
#include "editing/tdatenbankneudlg.h"
#include "editing/tgruppebearbeitendlg.h"
#include "editing/tgruppeneudlg.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

// The four actions must already exist below this window under these object names, since each
// findChild() result is used at once. Call it once: a second call would connect every action again
// and run its command twice per click.
void TMainForm::gruppenBefehleVerbinden()
{
    const struct
    {
        const char *name;
        void (TMainForm::*handler)();
    } befehle[] = {{"neu2", &TMainForm::neu2Click},
                   {"bearbeiten2", &TMainForm::bearbeiten2Click},
                   {"lschen2", &TMainForm::lschen2Click},
                   {"neu3", &TMainForm::neu3Click}};
    for (const auto &b : befehle) {
        QAction *a = findChild<QAction *>(QLatin1String(b.name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, b.handler);
    }
    leerHinweisAktualisieren();
}

// The dialogs are made when a command first asks for them: the window shows sooner, and
// most runs never open them.
TGruppeNeuDlg *TMainForm::gruppeNeuDlg()
{
    if (!m_gruppeNeuDlg)
        m_gruppeNeuDlg = new TGruppeNeuDlg(this);
    return m_gruppeNeuDlg;
}

// Changing and deleting share this one dialog, so zumBearbeiten() or zumLoeschen() has to set it
// up before each run.
TGruppebearbeitenDlg *TMainForm::gruppebearbeitenDlg()
{
    if (!m_gruppebearbeitenDlg)
        m_gruppebearbeitenDlg = new TGruppebearbeitenDlg(this);
    return m_gruppebearbeitenDlg;
}

TDatenbankneuDlg *TMainForm::datenbankneuDlg()
{
    if (!m_datenbankneuDlg)
        m_datenbankneuDlg = new TDatenbankneuDlg(this);
    return m_datenbankneuDlg;
}

void TMainForm::leerHinweisAktualisieren()
{
    if (!m_leerHinweis) {
        m_leerHinweis = new QLabel(ListBox1->viewport());
        m_leerHinweis->setObjectName(QStringLiteral("LeerHinweis"));
        m_leerHinweis->setAlignment(Qt::AlignCenter);
        m_leerHinweis->setWordWrap(true);
        // The label covers the list's viewport; clicks have to pass through it to the list.
        m_leerHinweis->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_leerHinweis->setForegroundRole(QPalette::PlaceholderText);
        QFont f = m_leerHinweis->font();
        f.setBold(false);
        m_leerHinweis->setFont(f);
        // The layout keeps the label as large as the viewport when the list is resized.
        auto *lage = new QVBoxLayout(ListBox1->viewport());
        lage->setContentsMargins(24, 12, 24, 12);
        lage->addWidget(m_leerHinweis);
    }
    QString text;
    // The order matters: each case relies on the ones before it being ruled out, from no database
    // at all, through none chosen and one not opened, to one without groups. With at least one
    // group the text stays empty and the label is hidden, even if that group has no articles.
    if (ComboBox2->count() == 0) {
        text = QStringLiteral("Es gibt noch keine Datenbank.\n\nLegen Sie mit dem Menü „Datenbank > Neu“ die "
                              "Datenbank Ihres Geschäfts an.");
    } else if (m_sitzung.Datenbankdatei.isEmpty()) {
        text = QStringLiteral("Es ist keine Datenbank geöffnet.\n\nWählen Sie rechts unten eine Datenbank aus oder "
                              "legen Sie mit dem Menü „Datenbank > Neu“ eine neue an.");
    } else if (!m_dokument->istOffen()) {
        // A file that could not be opened takes no group either: point to the ways that work.
        text = QStringLiteral("Die Datenbank „%1“ konnte nicht geöffnet werden.\n\nWählen Sie rechts unten eine "
                              "andere Datenbank aus oder legen Sie mit dem Menü „Datenbank > Neu“ eine neue an.")
                   .arg(m_sitzung.Datenbankname());
    } else if (ComboBox1->count() == 0) {
        text = QStringLiteral("Diese Datenbank enthält noch keine Warengruppe.\n\nLegen Sie mit dem Menü „Gruppe > "
                              "Neu“ die erste Warengruppe an.");
    }
    m_leerHinweis->setText(text);
    m_leerHinweis->setVisible(!text.isEmpty());
}

// Fills zeilen only when it returns true. On false the user has already been told the reason, so
// the caller just stops.
bool TMainForm::datenbankZeilenLesen(QStringList &zeilen)
{
    if (!m_dokument->istOffen()) {
        // A database that could not be opened is tried again, so the user learns why.
        if (m_sitzung.Datenbankdatei.isEmpty()) {
            plattform().information(this, Bearbeitung::KeineDatenbank);
            return false;
        }
        QString ursache;
        if (!m_dokument->oeffnen(m_sitzung.Datenbankdatei, ursache)) {
            plattform().warnung(this, Katalog::nichtGeoeffnetMeldung(m_sitzung.Datenbankdatei, ursache));
            return false;
        }
    }
    zeilen = m_dokument->zeilen();
    return true;
}

// ComboBox1 must already hold the document's current groups, because the index found in the
// document is used in the box. An empty or unknown entry falls back to ersatzIndex, limited to the
// last group: with 3 groups, 4 becomes 2. With no groups the result is -1 and the selection is
// left alone.
void TMainForm::gruppenNeuLaden(const QString &eintrag, int ersatzIndex)
{
    int index = eintrag.isEmpty() ? -1 : m_dokument->gruppeZumEintrag(eintrag);
    if (index < 0)
        index = qMin(ersatzIndex, ComboBox1->count() - 1);
    if (index >= 0)
        ComboBox1->setCurrentIndex(index);
    // Called directly because setCurrentIndex() signals nothing when the index stays the same,
    // although the group's content may have changed.
    ComboBox1Change();
    leerHinweisAktualisieren();
}

void TMainForm::neu2Click()
{
    QStringList zeilen;
    if (!datenbankZeilenLesen(zeilen))
        return;
    const Bearbeitung::Platzierungsbereich bereich = Bearbeitung::platzierungsbereich(zeilen, m_sitzung.Datenbankdatei);
    // A message here ends the command before the dialog is shown.
    if (!bereich.meldung.isEmpty()) {
        plattform().information(this, bereich.meldung);
        return;
    }
    gruppeNeuDlg()->vorbereiten(bereich.eingang, bereich.kasse, bereich.von, bereich.bis, zeilen);
    if (plattform().ausfuehren(gruppeNeuDlg()) != QDialog::Accepted)
        return;
    Befehlsende ende;
    ende.gruppenBefehl = true;
    befehlBeenden(m_dokument->gruppeNeu(gruppeNeuDlg()->nummer(), gruppeNeuDlg()->name()), ende);
}

void TMainForm::bearbeiten2Click()
{
    if (ComboBox1->count() == 0) {
        plattform().information(this, Bearbeitung::KeineGruppe);
        return;
    }
    // Entry and position are both noted before the change: the entry tells the document which
    // group is meant, the position goes along as the substitute in gruppenErsatz.
    const int index = ComboBox1->currentIndex();
    const QString eintrag = ComboBox1->currentText();
    gruppebearbeitenDlg()->zumBearbeiten(Bearbeitung::gruppenText(eintrag));
    if (plattform().ausfuehren(gruppebearbeitenDlg()) != QDialog::Accepted)
        return;
    Befehlsende ende;
    ende.gruppenBefehl = true;
    ende.gruppenErsatz = index;
    befehlBeenden(m_dokument->gruppeAendern(eintrag, gruppebearbeitenDlg()->text()), ende);
}

void TMainForm::lschen2Click()
{
    if (ComboBox1->count() == 0)
        return;
    const QString eintrag = ComboBox1->currentText();
    gruppebearbeitenDlg()->zumLoeschen(Bearbeitung::gruppenText(eintrag));
    if (plattform().ausfuehren(gruppebearbeitenDlg()) != QDialog::Accepted)
        return;
    Befehlsende ende;
    ende.gruppenBefehl = true;
    befehlBeenden(m_dokument->gruppeLoeschen(eintrag, gruppebearbeitenDlg()->text()), ende);
}

void TMainForm::neu3Click()
{
    Sitzung &s = m_sitzung;
    datenbankneuDlg()->vorbereiten(s.Startverzeichnis);
    if (plattform().ausfuehren(datenbankneuDlg()) != QDialog::Accepted)
        return;
    const QString name = datenbankneuDlg()->name();
    const QDir start(s.Startverzeichnis);
    // Hidden and system entries and folders are listed too, so the name check also sees what a
    // plain listing would leave out.
    const QStringList eintraege =
        start.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (const QString fehler = Bearbeitung::datenbankNameFehler(name, eintraege, s.Startverzeichnis);
        !fehler.isEmpty()) {
        plattform().information(this, fehler);
        return;
    }
    // The file first: a name the file system refuses then leaves no folder behind.
    const QString pfad = s.Startverzeichnis + Bearbeitung::datenbankDateiname(name);
    // The path is joined without a separator, so Startverzeichnis has to end with one. If writing
    // fails, the command stops with the box and the open database unchanged.
    const Katalog::SchreibErgebnis geschrieben = Katalog::schreibeZeilenSicher(
        pfad, Bearbeitung::neueDatenbankZeilen(datenbankneuDlg()->eingang(), datenbankneuDlg()->kasse()));
    if (!geschrieben.ok) {
        plattform().warnung(this, QStringLiteral("Die Datei ") + pfad +
                                      QStringLiteral(" konnte nicht erzeugt werden: ") + geschrieben.ursache);
        return;
    }
    // A missing folder only brings a warning: the database file exists by now, so it is still
    // listed and opened.
    if (!start.mkdir(name))
        plattform().warnung(this, QStringLiteral("Verzeichnis kann nicht angelegt werden!"));

    ComboBox2->clear();
    ComboBox2->addItems(Katalog::datenbankNamen(s.Startverzeichnis));
    // Filling an empty box selects its first entry; this is undone so that no other database
    // appears chosen if the new name is not found.
    ComboBox2->setCurrentIndex(-1);
    for (int i = 0; i < ComboBox2->count(); ++i) {
        // Case is ignored, so an entry spelled with other capitals than the typed name still
        // matches.
        if (ComboBox2->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            ComboBox2->setCurrentIndex(i);
            break;
        }
    }
    Label1->clear();
    datenbankOeffnen(name);
    datenbankMerken(name);
}
