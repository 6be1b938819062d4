#include "mainwindow/tmainform.h"

#include "catalogue/textdatei.h"
#include "editing/katalogmodelle.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include <QAbstractItemView>
#include <QBrush>

QAbstractItemModel *TMainForm::preisModellMitAlter()
{
    // The price column greys a price older than the months set; the date stands in the
    // article entry of the same row, which the price entry does not carry.
    m_preisModell->setzeZusatz([this](int zeile, int rolle) -> QVariant {
        if (rolle != Qt::ForegroundRole && rolle != Qt::ToolTipRole)
            return QVariant();
        const int monate = m_sitzung.einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate);
        const QDate datum =
            Einkauf::eingabeDatumVon(m_artikelModell->data(m_artikelModell->index(zeile), Qt::DisplayRole).toString());
        if (!Einkauf::preisIstAlt(datum, plattform().heute(), monate))
            return QVariant();
        if (rolle == Qt::ForegroundRole)
            return QBrush(Qt::gray);
        return QStringLiteral("Preis vom %1, älter als %2 Monate")
            .arg(datum.toString(QStringLiteral("dd.MM.yyyy")))
            .arg(monate);
    });
    return m_preisModell;
}

void TMainForm::altePreiseKennzeichnen()
{
    ListBox2->viewport()->update();
}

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
