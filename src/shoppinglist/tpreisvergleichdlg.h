#pragma once

#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_packungen.h"
#include "shoppinglist/kern_vergleich.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;
class QLabel;
class TAufteilenDlg;
class QPushButton;
class QTableWidget;
struct Sitzung;

// "Preisvergleich": what the shopping list costs in each database of the start-up folder,
// one column per shop (the list's own first), the cheapest line total of each row marked,
// and per shop the offer to move the list there. It only reads the shops' files.
class TPreisvergleichDlg final : public QDialog
{
    Q_OBJECT

public:
    TPreisvergleichDlg(Sitzung &sitzung, const Einkauf::Einkaufsliste &liste, Einkauf::LadenSpeicher &laeden,
                       QWidget *parent = nullptr);

    // Reads the shops (those unchanged since the last time from memory) and shows the table.
    void aufbauen();
    const Einkauf::Preisvergleich &vergleich() const { return m_vergleich; }

public Q_SLOTS:
    // Sorts the rows by a column of the table (0 = article); a second click turns the order.
    void TabelleKopfClick(int spalte);
    // The shop of the current cell's column.
    void UebernehmenBtnClick();
    // Which shops together are cheapest: opens "Aufteilen" for the list.
    void AufteilenBtnClick();
    // "je kg/l vergleichen": the cheapest of a row by its price per kg, l or piece.
    void JeKgBoxClick(bool an);

Q_SIGNALS:
    // The user wants the list rebuilt for the shop of that database file.
    void uebernehmenGewuenscht(const QString &datei);

private:
    void fuellen();
    void breiteAnpassen();

    Sitzung &m_sitzung;
    const Einkauf::Einkaufsliste &m_liste;
    Einkauf::LadenSpeicher &m_laeden;
    Einkauf::Preisvergleich m_vergleich;
    int m_monate = 0;
    int m_sortSpalte = -1;
    bool m_absteigend = false;

    QLabel *HinweisLabel = nullptr;
    QTableWidget *Tabelle = nullptr;
    QLabel *FussnoteLabel = nullptr;
    QPushButton *UebernehmenBtn = nullptr;
    QPushButton *SchliessenBtn = nullptr;

    // The shops of the comparison, for the price per unit of each cell.
    QList<std::shared_ptr<const Einkauf::LadenIndex>> m_gelesen;
    // The packs of each shop by their name without size, for "je kg/l vergleichen".
    const Einkauf::PackungsIndex *packungen(qsizetype spalte);
    struct Packungen
    {
        std::shared_ptr<const Einkauf::LadenIndex> laden; // keeps the key's shop alive
        std::shared_ptr<const Einkauf::PackungsIndex> index;
    };
    QHash<const Einkauf::LadenIndex *, Packungen> m_packungen;
    QCheckBox *JeKgBox = nullptr;
    QPushButton *AufteilenBtn = nullptr;
    TAufteilenDlg *m_aufteilen = nullptr;
};
