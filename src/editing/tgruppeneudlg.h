#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QSpinBox;

// "Neue Warengruppe": the placement number between the entrance and the checkout, and the
// group's name. Lives as long as the main window and keeps the number of its last use.
class TGruppeNeuDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TGruppeNeuDlg(QWidget *parent = nullptr);

    // Before each showing: the two ends of the way as the file writes them, the range of the
    // number field, and the lines of the database for the taken-number note. The name field
    // is emptied.
    void vorbereiten(const QString &eingang, const QString &kasse, int von, int bis, const QStringList &zeilen);

    QString nummer() const; // the number field's text
    QString name() const;   // the name as typed

    void SpinEdit1Change();

    // OK and Enter: a name that is missing or already a group of the database is refused
    // with a message, and the dialog stays open with what the user typed.
    void accept() override;

private:
    QStringList m_zeilen;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QSpinBox *SpinEdit1;
    QLineEdit *Edit1;
};
