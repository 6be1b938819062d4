#pragma once

#include "editing/artikelfelder.h"

// The article dialog for changing an article and, with another caption, for confirming its
// deletion. The group is shown as a plain label. Created once and reused.
class TArtikelEingDlg final : public ArtikelDialog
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

public Q_SLOTS:
    void OKBtnClick();

private:
    QLabel *Label4;
    bool m_eingabePruefen = false;
};
