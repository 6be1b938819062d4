#include "mainwindow/tmainform.h"

#include "catalogue/textdatei.h"
#include "shoppinglist/kern_einkaufsliste.h"

#include <QListWidget>

void TMainForm::ListBox1DblClick()
{
    if (ListBox1->count() == 0)
        return;
    const int index = ListBox1ItemIndex();
    if (index < 0)
        return;
    Q_EMIT artikelGewaehlt(Einkauf::einkaufsZeile(Katalog::schneide255(ListBox1->item(index)->text())));
}

void TMainForm::inMarktbogeneinfgen1Click()
{
    if (ListBox1->count() > 0)
        ListBox1DblClick();
}

void TMainForm::oeffnen1Click()
{
    Q_EMIT marktbogenOeffnen();
}
