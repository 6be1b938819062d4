#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// "Warengruppe bearbeiten" and "Warengruppe löschen": the group text in an edit field, with
// the request to edit it or the question whether to delete the group.
class TGruppebearbeitenDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TGruppebearbeitenDlg(QWidget *parent = nullptr);

    // The group text to edit, with the labels of the change command.
    void zumBearbeiten(const QString &gruppenText);
    // The group text to confirm, with the delete question.
    void zumLoeschen(const QString &gruppenText);

    QString text() const;

    // Keeps the number between the brackets at 10 characters while the user types.
    void Edit1Change();

private:
    void passeGroesseAn();

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Edit1;
};
