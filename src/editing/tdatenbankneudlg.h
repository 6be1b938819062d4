#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;

// "Neue Datenbank": the name of a new shop's database and the placement numbers of its
// entrance and checkout.
class TDatenbankneuDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TDatenbankneuDlg(QWidget *parent = nullptr);

    // Empties the name before each use; the two numbers keep their last values.
    void vorbereiten();

    QString name() const; // as typed, not trimmed
    int eingang() const;
    int kasse() const;

private:
    QLineEdit *Edit1;
    QSpinBox *SpinEdit1;
    QSpinBox *SpinEdit2;
};
