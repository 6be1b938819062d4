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

    // Empties the name before each use; the two numbers keep their last values. The new
    // database goes into startverzeichnis (ending in "/").
    void vorbereiten(const QString &startverzeichnis);

    QString name() const; // as typed, not trimmed
    int eingang() const;
    int kasse() const;

    // OK and Enter: a name that cannot be used (empty, taken, with "/") is refused with a
    // message, and the dialog stays open with what the user typed.
    void accept() override;

private:
    QString m_startverzeichnis;
    QLineEdit *Edit1;
    QSpinBox *SpinEdit1;
    QSpinBox *SpinEdit2;
};
