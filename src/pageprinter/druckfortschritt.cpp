/*
 * Builds the print progress window and keeps it up to date. The constructor creates the labels,
 * the bar and the button with fixed object names, and zeige() sets them for each page. A click on
 * the button only passes abbrechen() on; stopping the job is up to whoever is connected.
 */
#include "pageprinter/druckfortschritt.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TPPPrnPrgDlg::TPPPrnPrgDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPPPrnPrgDlg"));
    setWindowTitle(QStringLiteral("Print Progress"));
    setModal(false);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblPageNumber = new QLabel(this);
    lblPageNumber->setObjectName(QStringLiteral("lblPageNumber"));
    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName(QStringLiteral("ProgBar"));
    ProgBar->setRange(0, 10);
    ProgBar->setValue(0);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(lblPageNumber);
    layout->addWidget(ProgBar);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);

    connect(btnCancel, &QPushButton::clicked, this, &TPPPrnPrgDlg::btnCancelClick);
}

void TPPPrnPrgDlg::zeige(const QString &status, int seite, int von)
{
    lblStatus->setText(status);
    lblPageNumber->setText(QStringLiteral("Page %1 of %2").arg(seite).arg(von));
    // Integer division rounds down: page 3 of 4 gives 30 / 4 = 7 of 10. A total of 0 leaves the
    // bar empty instead of dividing by zero.
    ProgBar->setValue(von > 0 ? qBound(0, seite * 10 / von, 10) : 0);
}

void TPPPrnPrgDlg::btnCancelClick()
{
    // Disabled first, so a second click cannot emit abbrechen() again; nothing in this class
    // enables it afterwards.
    btnCancel->setEnabled(false);
    Q_EMIT abbrechen();
}
