#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two article dialogs share: the fixed frame of 402 × 214 with the bevel, the bold
// labels, the article and price fields, the buttons (OK is the default button, Escape is
// Abbrechen), and the rules that run while the user types the article text.
class ArtikelDialog : public QDialog
{
    Q_OBJECT
public:
    QString artikelText() const;
    QString preisText() const;

public Q_SLOTS:
    // The bracket rule after a change of the text: while the part up to the first "]" holds
    // more than ten characters between the brackets, tell the user and remove the character
    // before the "]".
    void Edit1Change();

protected:
    ArtikelDialog(const char *name, const QString &titel, QWidget *parent);

    // The length rule before a key takes effect in Edit1: a text longer than 50 characters is
    // cut to 50 after telling the user.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Puts a text into Edit1 that the bracket rule does not check (trimmed input).
    void setzeArtikelText(const QString &text);

    QFrame *Bevel1;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Edit1;
    QLabel *Label3;
    QLineEdit *Edit2;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // Where the group row's field (the drop-down list or the group text) stands.
    QRect gruppenFeld() const;

private:
    int m_feldX; // where the fields begin, right of the widest label
    bool m_imAendern = false;
};
