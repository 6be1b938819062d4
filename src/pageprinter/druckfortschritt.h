#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window shown while pages go to the printer: what is happening, which page,
// how far, and a button to stop.
class TPPPrnPrgDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TPPPrnPrgDlg(QWidget *parent = nullptr);

    // Shows the status text and "Page n of m" and moves the bar (0 to 10).
    void zeige(const QString &status, int seite, int von);

    QLabel *lblStatus = nullptr;
    QLabel *lblPageNumber = nullptr;
    QProgressBar *ProgBar = nullptr;
    QPushButton *btnCancel = nullptr;

Q_SIGNALS:
    void abbrechen();

private Q_SLOTS:
    void btnCancelClick();
};
