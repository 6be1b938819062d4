#pragma once

#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_aufteilen.h"
#include "shoppinglist/kern_vergleich.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

namespace Vorschau {
struct Teil;
}

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
struct Sitzung;

// "Aufteilen": which shops of the folder together are cheapest for the list, with at most
// "höchstens K Läden" and an extra shop only when it saves the amount set. Shows each shop's
// lines and subtotal in its walk order, the saving against the cheapest single shop and what
// no shop has; "Listen speichern" writes one list file per shop, "Drucken" prints one list
// per shop in one print job. Reads the shops only.
class TAufteilenDlg final : public QDialog
{
    Q_OBJECT

public:
    TAufteilenDlg(Sitzung &sitzung, const Einkauf::Einkaufsliste &liste, Einkauf::LadenSpeicher &laeden,
                  QWidget *parent = nullptr);

    // Reads the shops (those unchanged from memory) and shows the best split.
    void aufbauen();
    const Einkauf::Aufteilung &aufteilung() const { return m_aufteilung; }

public Q_SLOTS:
    void HoechstensSpinChange(int wert);
    void MindestErsparnisEditDone();
    // One list file per shop: "<Liste> – <Laden>.TXT" beside the name the user picks.
    void ListenSpeichernBtnClick();
    // One printout per shop, in one print job: each its shop's lines in walk order and its
    // subtotal, every page headed with the shop.
    void DruckenBtnClick();

public:
    // The parts that printout is made of, one per shop of the split.
    QList<Vorschau::Teil> druckTeile() const;
    // The print dialog; the desktop's unless replaced (tests). False when cancelled.
    std::function<bool(QWidget *)> druckDialog;

private:
    void fuellen();
    Einkauf::Dezimal mindestErsparnis() const;

    Sitzung &m_sitzung;
    const Einkauf::Einkaufsliste &m_liste;
    Einkauf::LadenSpeicher &m_laeden;
    Einkauf::Aufteilung m_aufteilung;

    QSpinBox *HoechstensSpin = nullptr;
    QLineEdit *MindestErsparnisEdit = nullptr;
    QTreeWidget *Baum = nullptr;
    QLabel *ErgebnisLabel = nullptr;
    QPushButton *ListenSpeichernBtn = nullptr;
    QPushButton *DruckenBtn = nullptr;
    QPushButton *SchliessenBtn = nullptr;
};
