#pragma once

#include "shoppinglist/kern_stamm.h"
#include "shoppinglist/kern_vergleich.h"

#include <QDialog>
#include <QList>

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class TBtnRightDlg;
struct Sitzung;

// "Stammartikel": the staples of the list's shop that are due, to add all or some of them
// in walk order with their quantities, and the articles of the list marked as staples with
// their interval in days and quantity ("alle 14 Tage, 2 Stück").
class TStammDlg final : public QDialog
{
    Q_OBJECT

public:
    // laeden: the shops read so far, shared with the button, so a shop is read once while
    // its file stays the same.
    TStammDlg(Sitzung &sitzung, TBtnRightDlg &listenfenster, std::shared_ptr<Einkauf::LadenSpeicher> laeden);

    // The list window's button: it reads "N Stammartikel fällig" while staples are due and
    // opens the dialog.
    static void einbauen(QPushButton *knopf, Sitzung &sitzung, TBtnRightDlg &listenfenster);

    // Reads the side file and the shop again and fills both tables.
    void aufbauen();

public Q_SLOTS:
    void HinzufuegenBtnClick();
    void SpeichernBtnClick();

private:
    // The shop of the list, else the open database.
    QString datenbankdatei() const;

    Sitzung &m_sitzung;
    TBtnRightDlg &m_listenfenster;
    std::shared_ptr<Einkauf::LadenSpeicher> m_laeden;
    QLabel *FaelligLabel = nullptr;
    QTableWidget *FaelligTabelle = nullptr;
    QPushButton *HinzufuegenBtn = nullptr;
    QTableWidget *ListeTabelle = nullptr;
    QPushButton *SpeichernBtn = nullptr;

    QString m_pfad; // the side file
    bool m_lesbar = false;
    QList<Einkauf::Stammartikel> m_stamm;
    QList<Einkauf::FaelligerArtikel> m_faellig;
    QStringList m_listenSchluessel; // one per row of ListeTabelle
    QStringList m_listenNamen;
};
