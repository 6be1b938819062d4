#include "mainwindow/tmainform.h"

#include "catalogue/textdatei.h"
#include "editing/katalogmodelle.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einheit.h"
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
        const QString eintrag = m_artikelModell->data(m_artikelModell->index(zeile), Qt::DisplayRole).toString();
        const QDate datum = Einkauf::eingabeDatumVon(eintrag);
        const bool alt = Einkauf::preisIstAlt(datum, plattform().heute(), monate);
        if (rolle == Qt::ForegroundRole)
            return alt ? QVariant(QBrush(Qt::gray)) : QVariant();
        // The hint also tells the price per kg, l or piece where the name states a pack size.
        QStringList hinweis;
        if (alt)
            hinweis << QStringLiteral("Preis vom %1, älter als %2 Monate")
                           .arg(datum.toString(QStringLiteral("dd.MM.yyyy")))
                           .arg(monate);
        const Einkauf::Posten posten = Einkauf::postenAus(Einkauf::einkaufsZeile(eintrag));
        const QString grundpreis = Einkauf::grundpreisText(posten.name, posten.preis);
        if (!grundpreis.isEmpty())
            hinweis << QStringLiteral("Grundpreis: %1").arg(grundpreis);
        return hinweis.isEmpty() ? QVariant() : QVariant(hinweis.join(u'\n'));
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
