#pragma once

#include "platform/einstellungen.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;
struct Sitzung;

// The settings dialog "Einstellungen": the program's three switches as check boxes. A change
// takes effect, and is stored where the switch is stored, at the moment the box changes;
// "OK" and "Abbrechen" only close the dialog.
class TEinstellForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TEinstellForm(Sitzung &sitzung, QWidget *parent = nullptr);
    ~TEinstellForm() override;

    // Shows the dialog modally, each box showing the current state of its switch.
    void zeige();

public Q_SLOTS:
    void AlsGrafikSpeichernCheckBoxClick();
    void CheckBox_AlphabetischSortClick();
    void PositionsangabeRegaleWeglassenCheckboxClick();
    // Prices older than this many months are marked; 0 marks none.
    void PreisAlterSpinEditChange();

Q_SIGNALS:
    // Sorting was switched on: the open database is to be sorted now.
    void sortierungEingeschaltet();

private:
    // After OK: every changed box takes effect and is stored.
    void uebernehmen();
    void speichere(Einstellung einstellung, bool an);

    Sitzung &m_sitzung;
    QCheckBox *AlsGrafikSpeichernCheckBox = nullptr;
    QCheckBox *CheckBox_AlphabetischSort = nullptr;
    QCheckBox *PositionsangabeRegaleWeglassenCheckbox = nullptr;
    QCheckBox *QrCodeAufAusdruckCheckBox = nullptr;
    QSpinBox *PreisAlterSpinEdit = nullptr;
    QCheckBox *GrundpreisSpalteCheckBox = nullptr;
    QCheckBox *GrundpreisDruckenCheckBox = nullptr;
};
