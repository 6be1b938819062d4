#include "mainwindow/tmainform.h"

#include "catalogue/textdatei.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include <QListWidget>

void TMainForm::altePreiseKennzeichnen()
{
    const int monate = m_sitzung.einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate);
    const QDate heute = plattform().heute();
    // The article entry still holds the line's date of entry; the price entry beside it does not.
    for (int i = 0; i < ListBox2->count() && i < ListBox1->count(); ++i) {
        const QDate datum = Einkauf::eingabeDatumVon(ListBox1->item(i)->text());
        QListWidgetItem *preis = ListBox2->item(i);
        const bool alt = Einkauf::preisIstAlt(datum, heute, monate);
        preis->setForeground(alt ? QBrush(Qt::gray) : QBrush());
        preis->setToolTip(alt ? QStringLiteral("Preis vom %1, älter als %2 Monate")
                                    .arg(datum.toString(QStringLiteral("dd.MM.yyyy")))
                                    .arg(monate)
                              : QString());
    }
}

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
