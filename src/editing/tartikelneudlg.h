#pragma once

#include "editing/artikelfelder.h"

class QComboBox;

// The new-article dialog: the group from a drop-down list, the article text (which always
// begins with the chosen group's bracket) and the price. Created once and reused.
class TArtikelNeuDlg final : public ArtikelDialog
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

public Q_SLOTS:
    void ComboBox1Change();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void FormPaint();
    void OKBtnClick();

    QComboBox *ComboBox1;
};
