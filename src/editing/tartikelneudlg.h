#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The new-article dialog: the group from a drop-down list, the article text (which always
// begins with the chosen group's bracket) and the price. Created once and reused.
class TArtikelNeuDlg final : public QDialog
{
    Q_OBJECT
public:
    // gruppenAuswahl is the drop-down list of the groups; the main window hands in one that
    // draws the entries like its own group selector. Null gives a plain one.
    explicit TArtikelNeuDlg(QComboBox *gruppenAuswahl = nullptr, QWidget *parent = nullptr);

    // Before each use: the caption, an empty article, the price "0,00", the groups of the
    // main window with the same one chosen.
    void vorbereiten(const QStringList &gruppenEintraege, int gruppe);

    int gruppenIndex() const;
    QString gruppenEintrag() const;
    QString artikelText() const;
    QString preisText() const;

public Q_SLOTS:
    void ComboBox1Change();
    void Edit1Change();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormPaint();
    void OKBtnClick();

    QFrame *Bevel1;
    QLabel *Label1;
    QComboBox *ComboBox1;
    QLabel *Label2;
    QLineEdit *Edit1;
    QLabel *Label3;
    QLineEdit *Edit2;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    bool m_imAendern = false;
};
