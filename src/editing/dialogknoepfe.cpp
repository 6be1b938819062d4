/*
 * Builds the row with OK and Abbrechen and wires its signals to the dialog's accept and reject.
 */
#include "editing/dialogknoepfe.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox *okAbbrechenKnoepfe(QDialog *dialog)
{
    // The dialog is the parent and deletes the row; placing it in a layout is left to the caller.
    auto *knoepfe = new QDialogButtonBox(dialog);
    QPushButton *ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    QPushButton *abbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return knoepfe;
}
