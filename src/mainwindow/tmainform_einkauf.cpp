/*
 * Feeds the price views with data and passes a chosen article on for the shopping list. A callback
 * given to each price model parses the catalogue entry of the row on request, so no age or unit
 * price is stored here. The unit price column ListBox3 has its model attached while its setting is
 * on, and grundpreisSpalteZeigen() has to run after that setting changes. Double click and menu
 * command share ListBox1DblClick(), which emits artikelGewaehlt.
 */
#include "mainwindow/tmainform.h"

#include "catalogue/textdatei.h"
#include "editing/katalogdokument.h"
#include "editing/katalogmodelle.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einheit.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QItemSelectionModel>
#include <QScrollBar>

QAbstractItemModel *TMainForm::preisModellMitAlter()
{
    // The price column greys a price older than the months set; the date stands in the
    // article entry of the same row, which the price entry does not carry.
    m_preisModell->setzeZusatz([this](int zeile, int rolle) -> QVariant {
        if (rolle != Qt::ForegroundRole && rolle != Qt::ToolTipRole)
            return QVariant();
        // Read on each call, so a new number of months counts at the next repaint without
        // installing the callback again.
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
        // Only the tooltip role gets this far, so colouring a row does not pay for splitting the
        // entry.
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
    // The age is worked out when the colour is asked for, so a scheduled repaint is enough and the
    // model needs no reset.
    ListBox2->viewport()->update();
}

bool TMainForm::grundpreisSpalteAn() const
{
    bool an = false;
    m_sitzung.einstellungen.schalterLesen(Einstellung::GrundpreisSpalte, an);
    return an;
}

void TMainForm::grundpreisSpalteZeigen()
{
    const bool an = grundpreisSpalteAn();
    // isVisibleTo() gives the column's own state even while the main window is not shown yet;
    // isVisible() would be false then.
    if (an == ListBox3->isVisibleTo(this) && an == (ListBox3->model() == m_grundpreisModell))
        return;
    if (an) {
        // Made once and kept when the column is switched off; the view merely lets go of it.
        if (!m_grundpreisModell) {
            m_grundpreisModell =
                new Bearbeitung::ArtikelModell(*m_dokument, Bearbeitung::ArtikelModell::Spalte::Zusatz, this);
            m_grundpreisModell->setzeZusatz([this](int zeile, int rolle) -> QVariant {
                if (rolle == Qt::TextAlignmentRole)
                    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
                if (rolle != Qt::DisplayRole)
                    return QVariant();
                const QString eintrag = m_dokument->artikelEintrag(zeile);
                const Einkauf::Posten posten = Einkauf::postenAus(Einkauf::einkaufsZeile(eintrag));
                return Einkauf::grundpreisText(posten.name, posten.preis);
            });
        }
        // setModel() gives the view a new selection model but does not delete the old one, so that
        // one is fetched first and deleted afterwards.
        QItemSelectionModel *alt = ListBox3->selectionModel();
        ListBox3->setModel(m_grundpreisModell);
        delete alt;
        ListBox3->show();
    } else {
        ListBox3->hide();
        // Without a model the hidden column costs nothing when a group of many articles loads.
        QItemSelectionModel *alt = ListBox3->selectionModel();
        ListBox3->setModel(nullptr);
        delete alt;
    }
    anordnen();
    // A newly set model starts at the top, but its rows have to line up with those of ListBox1.
    // This follows anordnen() because the scroll range depends on the height.
    ListBox3->verticalScrollBar()->setValue(ListBox1->verticalScrollBar()->value());
}

void TMainForm::ListBox1DblClick()
{
    if (m_artikelModell->rowCount() == 0)
        return;
    const int index = ListBox1ItemIndex();
    // A filled list may have no selected row; nothing is emitted then.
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
