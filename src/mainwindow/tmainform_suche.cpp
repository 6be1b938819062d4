#include "mainwindow/tmainform.h"

#include "catalogue/suche.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "start/startort.h"

#include "editing/katalogdokument.h"
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>

#include <QAbstractItemView>
#include <QSignalBlocker>

void TMainForm::sucheBefehleVerbinden()
{
    const auto verbinde = [this](const char *name, void (TMainForm::*handler)()) {
        if (auto *a = findChild<QAction *>(QLatin1String(name))) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    };
    verbinde("suche1", &TMainForm::suche1Click);
    verbinde("Einstellungen1", &TMainForm::Einstellungen1Click);
    verbinde("Hilfethemen1", &TMainForm::Hilfethemen1Click);
    verbinde("Infober1", &TMainForm::Infober1Click);
}

void TMainForm::suche1Click()
{
    Q_EMIT suchfensterZeigen(ArtikelSuchListe());
}

void TMainForm::Einstellungen1Click()
{
    Q_EMIT einstellungenZeigen();
}

void TMainForm::Infober1Click()
{
    Q_EMIT infoZeigen();
}

QString TMainForm::hilfeDokument() const
{
    // The shop folder's copy first (the user may have put another there), else the one an
    // installation brought; the message for a missing document names the shop folder's.
    const QString gefunden = Start::hilfeDokument(m_sitzung.Startverzeichnis,
                                                  Start::datenVerzeichnis(QCoreApplication::applicationDirPath()));
    return gefunden.isEmpty() ? m_sitzung.Startverzeichnis + QStringLiteral("Hilfe_Marktbogen.pdf") : gefunden;
}

void TMainForm::Hilfethemen1Click()
{
    const QString pfad = hilfeDokument();
    if (!QFileInfo::exists(pfad)) {
        plattform().warnung(this, QStringLiteral("Die Hilfedatei ") + pfad + QStringLiteral(" ist nicht vorhanden!"));
        return;
    }
    if (!plattform().mitDesktopOeffnen(pfad))
        plattform().warnung(this, QStringLiteral("Die Hilfedatei ") + pfad +
                                      QStringLiteral(" konnte nicht geöffnet werden: Es ist kein Programm zum "
                                                     "Anzeigen von PDF-Dateien eingerichtet."));
}

void TMainForm::zumArtikelGehen(const QString &eintrag)
{
    const Katalog::Sprungziel ziel = Katalog::sprungziel(eintrag);
    QStringList gruppen;
    gruppen.reserve(ComboBox1->count());
    for (int i = 0; i < ComboBox1->count(); ++i)
        gruppen << ComboBox1->itemText(i);
    if (const int gruppe = Katalog::gruppeZumZiel(gruppen, ziel); gruppe >= 0)
        ComboBox1->setCurrentIndex(gruppe);
    ComboBox1Change();

    QStringList artikel;
    artikel.reserve(m_dokument->artikelAnzahl());
    for (int i = 0; i < m_dokument->artikelAnzahl(); ++i)
        artikel << m_dokument->artikelEintrag(i);
    const int zeile = Katalog::artikelZumNamen(artikel, ziel.name);
    {
        const QSignalBlocker blocker(ListBox1->selectionModel());
        ListBox1->clearSelection();
    }
    if (zeile < 0)
        return;
    // After the Left-arrow equivalent that the group change has queued; the found article
    // is selected also when it is the last of its group, where no entry below it exists.
    QMetaObject::invokeMethod(
        this,
        [this, zeile] {
            if (zeile >= m_dokument->artikelAnzahl())
                return;
            {
                const QSignalBlocker blocker(ListBox1->selectionModel());
                ListBox1->setCurrentIndex(ListBox1->model()->index(zeile, 0));
            }
            ListBox1Click();
        },
        Qt::QueuedConnection);
}

void TMainForm::datenbankAlphabetischSortieren()
{
    const Sitzung &s = m_sitzung;
    if (s.Datenbankdatei.isEmpty())
        return;
    const QString gruppe = ComboBox1->currentText();
    // Sorted in memory and written once; the lists show the sorted file at once. A failure
    // is told once, and the lists stay as they were.
    DatenbankSortieren();
    if (const int i = ComboBox1->findText(gruppe, Qt::MatchExactly); i >= 0)
        ComboBox1->setCurrentIndex(i);
    ComboBox1Change();
}
