/*
 * Shows what a shopping list costs in each shop: one row per article, one column per shop, totals
 * and a button below. aufbauen fetches the shops' indexes, stores the comparison in m_vergleich
 * and lets fuellen draw it; it has to run before the window has anything to show. Header clicks
 * and the per-unit switch redraw from the stored result without fetching the shops again.
 * m_gelesen keeps the indexes in the order of the shop columns, and since table column 0 holds the
 * article, table column s stands for shop s - 1. Choosing a shop only emits uebernehmenGewuenscht;
 * the list itself is not changed here.
 */
#include "shoppinglist/tpreisvergleichdlg.h"

#include "shoppinglist/kern_einheit.h"
#include "shoppinglist/kern_packungen.h"
#include "shoppinglist/taufteilendlg.h"

#include "platform/plattform.h"
#include "platform/sitzung.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The cheapest line total of a row stands out without relying on colour alone: bold too.
const QColor BilligsteFarbe(0xd8, 0xf0, 0xd0);

// Serves as the default width, as the lower limit for every shop column and, doubled, as the upper
// limit for a shop that cannot be read.
constexpr int MindestSpaltenBreite = 150;

// The flags leave out editing. The item has no owner until setItem hands it to the table. Amounts
// are the usual content, hence the alignment to the right by default.
QTableWidgetItem *zelle(const QString &text, Qt::Alignment ausrichtung = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *z = new QTableWidgetItem(text);
    z->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    z->setTextAlignment(ausrichtung);
    return z;
}

QPushButton *knopf(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps Enter in the dialog from pressing a button, above all one that takes over a shop.
    b->setAutoDefault(false);
    return b;
}

// A row by price per unit. grundpreise: the unit price of the article each shop has under the
// row's name (empty where it states no size). With the switch, angebote: each shop's pack of
// the article that is cheapest per unit, of any size ("Butter 500 g" for "Butter 250 g"),
// and which shops have the cheapest; vergleichbar when the row's name states a size and a
// shop has a pack of that unit. Without a size the line totals decide, as without the switch.
struct JeEinheit
{
    // The three lists get one entry per cell of the row, in shop order, so one index fits them
    // all; a shop with nothing to offer has an empty text or false.
    QStringList grundpreise;
    QStringList angebote;
    QList<bool> billigste;
    bool vergleichbar = false;
};

// First collects each shop's unit price and cheapest pack, then finds the best pack over all
// shops, then marks every shop that matches it. The marking needs its own pass because the best is
// known only after the last shop.
JeEinheit jeEinheit(const QList<std::shared_ptr<const Einkauf::LadenIndex>> &laeden, const Einkauf::VergleichsZeile &z,
                    const std::function<const Einkauf::PackungsIndex *(qsizetype)> &packungen)
{
    JeEinheit e;
    // Empty when the row's name states no size. Then no pack index is asked for, all offers stay
    // empty and vergleichbar stays false.
    const std::optional<Einkauf::Packung> eigene = Einkauf::packungAus(z.name);
    const QString schluessel = Einkauf::vergleichsSchluessel(z.name);
    // The article's key without its size, which is how packs of other sizes are found; schluessel
    // still includes the size and finds only the row's own article.
    const QString ohneGroesse = Einkauf::schluesselOhnePackung(z.name);
    QList<std::optional<Einkauf::Packungsangebot>> angebote;
    for (qsizetype s = 0; s < z.zellen.size(); ++s) {
        QString grundpreis;
        std::optional<Einkauf::Packungsangebot> angebot;
        // An unreadable shop skips the lookups but still gets its empty entries below, otherwise
        // the later shops would slip one column to the left.
        if (s < laeden.size() && laeden[s]->lesbar()) {
            if (z.zellen[s].gefunden) {
                const Einkauf::LadenTreffer t = laeden[s]->finde(schluessel);
                const Einkauf::Posten p = Einkauf::postenAus(t.listenZeile);
                grundpreis = Einkauf::grundpreisText(p.name, p.preis);
            }
            // packungen may return null too, for instance while the switch is off and no index has
            // been made yet.
            const Einkauf::PackungsIndex *index = eigene ? packungen(s) : nullptr;
            if (index)
                angebot = index->guenstigste(ohneGroesse, eigene->einheit, *eigene);
        }
        e.grundpreise << grundpreis;
        QString text;
        if (angebot) {
            // For the row's own article the unit price is enough. For another pack it becomes the
            // last part of a longer text: size, price, then unit price. fuellen relies on that
            // ending for its tooltip.
            text = Einkauf::grundpreisText(angebot->preis, angebot->packung);
            // Another pack than the row's own names its size and price.
            if (Einkauf::vergleichsSchluessel(angebot->name) != schluessel)
                text = QStringLiteral("%1: %2 € = %3")
                           .arg(angebot->packung.text, Einkauf::zweiStellen(angebot->preis), text);
        }
        e.angebote << text;
        angebote << angebot;
    }
    // Points into angebote, which must not be changed from here on. By unit price 500 g for 2.49
    // (4.98 per kg) beats 250 g for 1.39 (5.56 per kg), although the smaller pack costs less.
    const Einkauf::Packungsangebot *bestes = nullptr;
    for (const std::optional<Einkauf::Packungsangebot> &a : angebote)
        if (a && (!bestes ||
                  Einkauf::vergleicheGrundpreis(a->preis, a->packung, bestes->preis, bestes->packung).value_or(0) < 0))
            bestes = &*a;
    e.vergleichbar = bestes != nullptr;
    // Shops with the same best unit price are all marked, not just the first. A pair that cannot
    // be compared yields no value, which is not equal to 0 and so stays unmarked.
    for (const std::optional<Einkauf::Packungsangebot> &a : angebote)
        e.billigste << (bestes && a &&
                        Einkauf::vergleicheGrundpreis(a->preis, a->packung, bestes->preis, bestes->packung) == 0);
    return e;
}

} // namespace

// Builds the empty window and restores the switch; no shop is fetched until aufbauen is called.
TPreisvergleichDlg::TPreisvergleichDlg(Sitzung &sitzung, const Einkauf::Einkaufsliste &liste,
                                       Einkauf::LadenSpeicher &laeden, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_sitzung(sitzung), m_liste(liste), m_laeden(laeden)
{
    setObjectName(QStringLiteral("TPreisvergleichDlg"));
    setWindowTitle(QStringLiteral("Preisvergleich"));
    // The list window stays usable while the comparison is open.
    setModal(false);

    HinweisLabel = new QLabel(this);
    HinweisLabel->setObjectName(QStringLiteral("HinweisLabel"));
    HinweisLabel->setWordWrap(true);

    Tabelle = new QTableWidget(this);
    Tabelle->setObjectName(QStringLiteral("Tabelle"));
    Tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    Tabelle->setSelectionBehavior(QAbstractItemView::SelectItems);
    Tabelle->setTabKeyNavigation(false);
    Tabelle->verticalHeader()->hide();
    Tabelle->horizontalHeader()->setSectionsClickable(true);
    Tabelle->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 means no column, so no sort arrow shows until a header is clicked.
    Tabelle->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Tabelle->horizontalHeader()->setDefaultSectionSize(MindestSpaltenBreite);
    // The hint text carries the mnemonic "&Marktbogen"; as the table is its buddy, Alt+M moves the
    // focus there.
    HinweisLabel->setBuddy(Tabelle);

    FussnoteLabel = new QLabel(this);
    FussnoteLabel->setObjectName(QStringLiteral("FussnoteLabel"));

    UebernehmenBtn = knopf(QStringLiteral("In diesen &Laden übernehmen"), "UebernehmenBtn", this);
    UebernehmenBtn->setToolTip(QStringLiteral("Den Marktbogen für den Laden der gewählten Spalte neu aufbauen"));
    SchliessenBtn = knopf(QStringLiteral("&Schließen"), "SchliessenBtn", this);

    JeKgBox = new QCheckBox(QStringLiteral("je &kg/l vergleichen"), this);
    JeKgBox->setObjectName(QStringLiteral("JeKgBox"));
    JeKgBox->setToolTip(QStringLiteral("Den günstigsten Preis jeder Zeile nach dem Preis je kg, je l oder je Stück "
                                       "hervorheben, wo die Namen eine Packungsgröße nennen"));
    bool jeKg = false;
    m_sitzung.einstellungen.schalterLesen(Einstellung::JeKgVergleichen, jeKg);
    // Set before toggled is connected below. Otherwise restoring the switch would run
    // JeKgBoxClick, which writes the setting back and fills the table before there is a
    // comparison.
    JeKgBox->setChecked(jeKg);
    AufteilenBtn = knopf(QStringLiteral("&Aufteilen…"), "AufteilenBtn", this);
    AufteilenBtn->setToolTip(QStringLiteral("Welche Läden zusammen am günstigsten sind"));

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(FussnoteLabel, 1);
    knoepfe->addWidget(JeKgBox);
    knoepfe->addWidget(AufteilenBtn);
    knoepfe->addWidget(UebernehmenBtn);
    knoepfe->addWidget(SchliessenBtn);
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(HinweisLabel);
    haupt->addWidget(Tabelle, 1);
    haupt->addLayout(knoepfe);

    connect(Tabelle->horizontalHeader(), &QHeaderView::sectionClicked, this, &TPreisvergleichDlg::TabelleKopfClick);
    // The button acts on the current column, so it is enabled only for a shop that could be read.
    // Column 0 is the article and -1 means no current cell; both fail the first test, which also
    // guards the index.
    connect(Tabelle, &QTableWidget::currentCellChanged, this, [this](int, int spalte) {
        UebernehmenBtn->setEnabled(spalte > 0 && spalte <= m_vergleich.spalten.size() &&
                                   m_vergleich.spalten[spalte - 1].ursache.isEmpty());
    });
    connect(UebernehmenBtn, &QPushButton::clicked, this, &TPreisvergleichDlg::UebernehmenBtnClick);
    connect(AufteilenBtn, &QPushButton::clicked, this, &TPreisvergleichDlg::AufteilenBtnClick);
    connect(JeKgBox, &QCheckBox::toggled, this, &TPreisvergleichDlg::JeKgBoxClick);
    connect(SchliessenBtn, &QPushButton::clicked, this, &QDialog::close);

    resize(760, 420);
}

// Recomputes everything from the current list, the shop files and today's date. The chosen sort
// order is applied again, so a refresh does not throw the rows back into list order.
void TPreisvergleichDlg::aufbauen()
{
    const Einkauf::Einkaufsliste &liste = m_liste;
    // The list's own shop counts; the open database stands in while the list has none.
    const QString eigene = liste.laden().datei.isEmpty() ? m_sitzung.Datenbankdatei : liste.laden().datei;
    QList<std::shared_ptr<const Einkauf::LadenIndex>> laeden;
    for (const QString &datei : Einkauf::datenbankDateien(m_sitzung.Startverzeichnis, eigene))
        laeden << m_laeden.laden(datei);
    m_monate = m_sitzung.einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate);
    m_vergleich = Einkauf::vergleiche(liste.zeilen(), laeden, plattform().heute(), m_monate, eigene);
    // Must be set before the clean-up below and before fuellen, which reaches the shops through
    // packungen. Shared pointers compare by address, so a pack index survives exactly when
    // m_laeden returned the same LadenIndex object again.
    m_gelesen = laeden;
    // Packs of shops whose files changed are read anew.
    for (auto it = m_packungen.begin(); it != m_packungen.end();)
        it = m_gelesen.contains(it->laden) ? std::next(it) : m_packungen.erase(it);
    // sortiere counts shops from 0, so table column 0, the article, is passed as -1.
    if (m_sortSpalte >= 0)
        m_vergleich.sortiere(m_sortSpalte - 1, m_absteigend);
    fuellen();
    // A window the user has not sized yet opens wide enough for every shop, as far as the
    // screen allows; later the user's size stays.
    if (!isVisible())
        breiteAnpassen();
}

// Adds up frame, scroll bar, columns and margins. It only ever widens: if 1500 pixels are needed
// and 1366 are available, the window gets 1326; if 600 are needed, the 760 from the constructor
// stay. Without a screen there is no upper limit.
void TPreisvergleichDlg::breiteAnpassen()
{
    int breite = 2 * Tabelle->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int s = 0; s < Tabelle->columnCount(); ++s)
        breite += Tabelle->columnWidth(s);
    const QMargins rand = layout()->contentsMargins();
    breite += rand.left() + rand.right();
    const QScreen *bildschirm = screen();
    const int hoechstens = bildschirm ? bildschirm->availableGeometry().width() - 40 : breite;
    resize(qMax(width(), qMin(breite, hoechstens)), height());
}

// Redraws the whole table from m_vergleich and m_gelesen, which must come from the same run of
// aufbauen because both are indexed by shop. The article rows come first, then the summary rows,
// and the widths last, once all contents are in place.
void TPreisvergleichDlg::fuellen()
{
    const Einkauf::Preisvergleich &v = m_vergleich;
    // Five articles and two shops make 3 columns and 8 rows, with totals in row 5, counts in row 6
    // and buttons in row 7.
    const int spalten = int(v.spalten.size()) + 1;
    const int zeilen = int(v.zeilen.size());
    // Under the articles: the totals, how many were found, and the buttons.
    const int summenZeile = zeilen;
    const int gefundenZeile = zeilen + 1;
    const int knopfZeile = zeilen + 2;

    // Spans belong to the view and outlast clear(). One left by an unreadable shop would cover the
    // cells of whichever shop now has that column.
    Tabelle->clearSpans();
    Tabelle->clear();
    Tabelle->setColumnCount(spalten);
    Tabelle->setRowCount(zeilen + 3);
    QStringList kopf{QStringLiteral("Artikel")};
    for (const Einkauf::VergleichsSpalte &s : v.spalten)
        kopf << s.laden;
    Tabelle->setHorizontalHeaderLabels(kopf);
    for (int s = 1; s < spalten; ++s)
        Tabelle->horizontalHeaderItem(s)->setToolTip(v.spalten[s - 1].datei);

    bool altMarkiert = false;
    for (int r = 0; r < zeilen; ++r) {
        const Einkauf::VergleichsZeile &z = v.zeilen[r];
        Tabelle->setItem(r, 0, zelle(z.artikel, Qt::AlignLeft | Qt::AlignVCenter));
        // Needed with the switch off too, since the tooltips show the unit price either way.
        const JeEinheit einheit = jeEinheit(m_gelesen, z, [this](qsizetype s) { return packungen(s); });
        // Pack indexes made earlier stay in m_packungen after the switch is turned off, so offers
        // may still be found; the check box has to be asked as well. A row without comparable
        // packs falls back to its line totals.
        const bool jeKg = JeKgBox->isChecked() && einheit.vergleichbar;
        for (int s = 1; s < spalten; ++s) {
            const Einkauf::VergleichsZelle &c = z.zellen[s - 1];
            // Such a cell shows its text only and takes no part in offers, marks or tooltips.
            if (c.ohnePreis) {
                Tabelle->setItem(r, s, zelle(c.betragText, Qt::AlignCenter));
                continue;
            }
            const QString angebot = jeKg ? einheit.angebote.value(s - 1) : QString();
            // Three outcomes: another size with its unit price, a plain dash, or nothing at all
            // for an unreadable shop, whose reason fills the column further down.
            if (!c.gefunden) {
                if (v.spalten[s - 1].ursache.isEmpty() && !angebot.isEmpty()) {
                    // The shop lacks this size but has another: what it costs per unit there.
                    QTableWidgetItem *item = zelle(QStringLiteral("–  (%1)").arg(angebot));
                    item->setToolTip(QStringLiteral("Nicht in dieser Größe; %1").arg(angebot));
                    // A shop without the row's own size can still be the cheapest per unit and is
                    // then marked like any other.
                    if (einheit.billigste.value(s - 1)) {
                        QFont f = item->font();
                        f.setBold(true);
                        item->setFont(f);
                        item->setBackground(BilligsteFarbe);
                    }
                    Tabelle->setItem(r, s, item);
                } else if (v.spalten[s - 1].ursache.isEmpty()) {
                    Tabelle->setItem(r, s, zelle(QStringLiteral("–"), Qt::AlignCenter));
                }
                continue;
            }
            QString text = c.betragText;
            // The star refers to the footnote, which is shown only if at least one cell got a
            // star.
            if (c.alt) {
                text += QStringLiteral(" *");
                altMarkiert = true;
            }
            if (c.mehrfach)
                text += QStringLiteral(" (mehrfach)");
            const QString grundpreis = einheit.grundpreise.value(s - 1);
            if (!angebot.isEmpty())
                text += QStringLiteral("  (%1)").arg(angebot);
            QTableWidgetItem *item = zelle(text);
            QString tipp = c.datum.isValid()
                               ? QStringLiteral("Preis vom %1").arg(c.datum.toString(QStringLiteral("dd.MM.yyyy")))
                               : QStringLiteral("Preis ohne Datum");
            if (c.mehrfach)
                tipp += QStringLiteral("\nDer Laden führt den Artikel mehrfach; genommen ist der erste auf dem Weg "
                                       "durch den Laden.");
            if (!grundpreis.isEmpty())
                tipp += QStringLiteral("\nGrundpreis: %1").arg(grundpreis);
            // If the offer is the row's own article, its text is just the unit price already given
            // in the line above, so nothing is added. For another pack the text ends in that
            // pack's own unit price, and the line appears when the two differ.
            if (!angebot.isEmpty() && !angebot.endsWith(grundpreis))
                tipp += QStringLiteral("\nJe Einheit günstiger hier: %1").arg(angebot);
            item->setToolTip(tipp);
            // The mark follows one measure per row, unit price or line total, so the two kinds of
            // winner never mix within a row.
            if (jeKg ? einheit.billigste.value(s - 1) : c.billigste) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(BilligsteFarbe);
            }
            Tabelle->setItem(r, s, item);
        }
    }

    Tabelle->setItem(summenZeile, 0, zelle(QStringLiteral("Summe der gefundenen"), Qt::AlignLeft | Qt::AlignVCenter));
    Tabelle->setItem(gefundenZeile, 0, zelle(QStringLiteral("Gefunden"), Qt::AlignLeft | Qt::AlignVCenter));
    for (int s = 1; s < spalten; ++s) {
        const Einkauf::VergleichsSpalte &sp = v.spalten[s - 1];
        if (!sp.ursache.isEmpty()) {
            // A shop that cannot be read says why in its column.
            QTableWidgetItem *grund = zelle(sp.ursache, Qt::AlignLeft | Qt::AlignTop);
            grund->setToolTip(sp.ursache);
            Tabelle->setItem(0, s, grund);
            // Covers the summary rows as well, so the reason has room even when the list is empty
            // and row 0 is already the totals row. The continue then leaves this shop without
            // total, count and button.
            Tabelle->setSpan(0, s, zeilen + 3, 1);
            continue;
        }
        QTableWidgetItem *summe = zelle(sp.summeText);
        QFont f = summe->font();
        f.setBold(true);
        summe->setFont(f);
        Tabelle->setItem(summenZeile, s, summe);
        Tabelle->setItem(gefundenZeile, s, zelle(v.gefundenText(s - 1)));
        QPushButton *b = knopf(QStringLiteral("In diesen Laden übernehmen"), "LadenUebernehmenBtn", Tabelle);
        b->setProperty("datei", sp.datei);
        b->setFocusPolicy(Qt::NoFocus); // the keyboard takes the button under the table
        // The path is captured by copy: sp refers into m_vergleich, which aufbauen replaces. The
        // button names its own shop and does not depend on the current cell.
        connect(b, &QPushButton::clicked, this, [this, datei = sp.datei] { Q_EMIT uebernehmenGewuenscht(datei); });
        Tabelle->setCellWidget(knopfZeile, s, b);
    }
    // Every column as wide as its shop's name, its amounts and its button, so no shop is cut;
    // a reason that spans a column is read in its tooltip rather than widening it.
    Tabelle->resizeColumnsToContents();
    for (int s = 1; s < spalten; ++s) {
        const int breite = Tabelle->columnWidth(s);
        const bool lesbar = v.spalten[s - 1].ursache.isEmpty();
        // A readable shop is never narrower than 150. An unreadable one follows its header within
        // 150 to 300: a header needing 210 gets 210, one needing 340 gets 300.
        Tabelle->setColumnWidth(s, lesbar
                                       ? qMax(breite, MindestSpaltenBreite)
                                       : qBound(MindestSpaltenBreite, Tabelle->horizontalHeader()->sectionSizeHint(s),
                                                2 * MindestSpaltenBreite));
    }
    Tabelle->resizeRowToContents(knopfZeile);
    Tabelle->horizontalHeader()->setSortIndicator(m_sortSpalte,
                                                  m_absteigend ? Qt::DescendingOrder : Qt::AscendingOrder);

    HinweisLabel->setText(
        v.zeilen.isEmpty()
            ? QStringLiteral("Der Marktbogen ist leer: wählen Sie zuerst Artikel aus.")
            : QStringLiteral("Was der &Marktbogen in jedem Laden kostet; der günstigste Preis jeder Zeile ist "
                             "hervorgehoben, „–“: dort nicht gefunden. Ein Klick auf den Spaltenkopf sortiert."));
    FussnoteLabel->setText(altMarkiert ? Einkauf::altFussnote(m_monate) : QString());
    // clear() dropped the current cell. Setting one again fires currentCellChanged, which decides
    // whether UebernehmenBtn is enabled for the first shop.
    if (spalten > 1 && zeilen > 0)
        Tabelle->setCurrentCell(0, 1);
}

// A new column starts ascending and a repeated click reverses it: column 2 ascending, column 2
// again descending, then column 1 ascending. Only the stored rows are reordered.
void TPreisvergleichDlg::TabelleKopfClick(int spalte)
{
    m_absteigend = spalte == m_sortSpalte ? !m_absteigend : false;
    m_sortSpalte = spalte;
    m_vergleich.sortiere(spalte - 1, m_absteigend);
    fuellen();
}

// Checks the column again instead of relying on the button's state, and explains an unreadable
// shop with its reason.
void TPreisvergleichDlg::UebernehmenBtnClick()
{
    const int spalte = Tabelle->currentColumn();
    if (spalte < 1 || spalte > m_vergleich.spalten.size())
        return;
    const Einkauf::VergleichsSpalte &s = m_vergleich.spalten[spalte - 1];
    if (!s.ursache.isEmpty()) {
        plattform().information(this, s.ursache);
        return;
    }
    Q_EMIT uebernehmenGewuenscht(s.datei);
}

void TPreisvergleichDlg::AufteilenBtnClick()
{
    // Made on first use and owned by this window. aufbauen runs on every click, so a dialog used
    // before shows the list as it is now.
    if (!m_aufteilen)
        m_aufteilen = new TAufteilenDlg(m_sitzung, m_liste, m_laeden, this);
    m_aufteilen->aufbauen();
    plattform().zeigen(m_aufteilen);
}

// Stores the choice for the next window, then redraws. toggled arrives after the box has changed,
// so packungen already sees the new state and makes missing pack indexes during fuellen.
void TPreisvergleichDlg::JeKgBoxClick(bool an)
{
    m_sitzung.einstellungen.setzeSchalter(Einstellung::JeKgVergleichen, an);
    fuellen();
}

// Returns null for a column out of range, an unreadable shop, or an index not yet made while the
// switch is off. The pointer belongs to m_packungen and holds until aufbauen drops the entry.
const Einkauf::PackungsIndex *TPreisvergleichDlg::packungen(qsizetype spalte)
{
    if (spalte < 0 || spalte >= m_gelesen.size() || !m_gelesen[spalte]->lesbar())
        return nullptr;
    const Einkauf::LadenIndex *laden = m_gelesen[spalte].get();
    auto it = m_packungen.find(laden);
    if (it == m_packungen.end()) {
        // The shop's index of packs is made when the switch first needs it, and kept as long
        // as the shop's file is the one read.
        if (!JeKgBox->isChecked())
            return nullptr;
        // The key is a bare address. The entry therefore also holds the shared pointer to the
        // shop, which keeps that address from being reused by another index while the entry
        // exists.
        it = m_packungen.insert(laden, {m_gelesen[spalte], std::make_shared<Einkauf::PackungsIndex>(*laden)});
    }
    return it->index.get();
}
