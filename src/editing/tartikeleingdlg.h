#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The article dialog for changing an article and, with another caption, for confirming its
// deletion. The group is shown as a plain label. Created once and reused.
class TArtikelEingDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TArtikelEingDlg(QWidget *parent = nullptr);

    // For a change: the article text and the price to edit, the group text to show. OK is
    // taken only for an article and a price that can be written.
    void zumAendern(const QString &artikelText, const QString &preis, const QString &gruppenText);
    // For the confirmation of a deletion: the whole article entry and its price; what the
    // user types there has no effect.
    void zumLoeschen(const QString &artikelEintrag, const QString &preis, const QString &gruppenText);

    QString artikelText() const;
    QString preisText() const;

public Q_SLOTS:
    void Edit1Change();
    void OKBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *Bevel1;
    QLabel *Label1;
    QLabel *Label4;
    QLabel *Label2;
    QLineEdit *Edit1;
    QLabel *Label3;
    QLineEdit *Edit2;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    bool m_imAendern = false;
    bool m_eingabePruefen = false;
};
