#include "mainwindow/tmainform.h"

#include "catalogue/textdatei.h"
#include "editing/katalogmodelle.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include <QBrush>
#include <QIdentityProxyModel>
#include <QListView>

namespace {

// The price column greys a price older than the months set; the date stands in the article
// entry of the same row, which the price entry does not carry.
class AltePreiseModell final : public QIdentityProxyModel
{
public:
    AltePreiseModell(const Bearbeitung::ArtikelModell &artikel, const Einstellungsspeicher &einstellungen,
                     QObject *parent)
        : QIdentityProxyModel(parent), m_artikel(artikel), m_einstellungen(einstellungen)
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::ForegroundRole && role != Qt::ToolTipRole)
            return QIdentityProxyModel::data(index, role);
        const int monate = m_einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate);
        const QDate datum =
            Einkauf::eingabeDatumVon(m_artikel.data(m_artikel.index(index.row()), Qt::DisplayRole).toString());
        if (!Einkauf::preisIstAlt(datum, plattform().heute(), monate))
            return QVariant();
        if (role == Qt::ForegroundRole)
            return QBrush(Qt::gray);
        return QStringLiteral("Preis vom %1, älter als %2 Monate")
            .arg(datum.toString(QStringLiteral("dd.MM.yyyy")))
            .arg(monate);
    }

private:
    const Bearbeitung::ArtikelModell &m_artikel;
    const Einstellungsspeicher &m_einstellungen;
};

} // namespace

QAbstractItemModel *TMainForm::preisModellMitAlter()
{
    auto *modell = new AltePreiseModell(*m_artikelModell, m_sitzung.einstellungen, this);
    modell->setSourceModel(m_preisModell);
    return modell;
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
