#include "mainwindow/tmainform.h"

#include "catalogue/textdatei.h"
#include "editing/katalogmodelle.h"
#include "shoppinglist/kern_einkaufsliste.h"

void TMainForm::ListBox1DblClick()
{
    if (m_artikelModell->rowCount() == 0)
        return;
    const int index = ListBox1ItemIndex();
    if (index < 0)
        return;
    Q_EMIT artikelGewaehlt(Einkauf::einkaufsZeile(Katalog::schneide255(artikelEintragVon(index))));
}

void TMainForm::inMarktbogeneinfgen1Click()
{
    if (m_artikelModell->rowCount() > 0)
        ListBox1DblClick();
}

void TMainForm::oeffnen1Click()
{
    Q_EMIT marktbogenOeffnen();
}
