/*
 * Fills and runs the staples dialog and keeps the caption of its button current. einbauen() wires
 * the button: list changes, window activation and closing the dialog count the due staples anew,
 * and a click makes or reuses the dialog. aufbauen() has to run before the click slots are of use,
 * as it reads the side file, works out what is due and fills both tables. The slots go from table
 * rows back to the member lists by row number, then call aufbauen() again to show the new state.
 */
#include "shoppinglist/tstammdlg.h"

#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/tbtnrightdlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QEvent>

#include <functional>
#include <memory>

namespace {

QPushButton *knopf(const QString &text, const char *name, QWidget *parent)
{
    auto *k = new QPushButton(text, parent);
    k->setObjectName(QLatin1StringView(name));
    // QDialog makes its push buttons auto-default, so Enter in a number field could otherwise
    // press one of them.
    k->setAutoDefault(false);
    return k;
}

QSpinBox *zahlFeld(int von, int bis, int wert, const QString &suffix)
{
    auto *feld = new QSpinBox;
    // The range has to come before the value: a new QSpinBox runs from 0 to 99, so 120 days set
    // first would be cut to 99. Values outside the range are clamped, so an interval of 0 shows as
    // 1.
    feld->setRange(von, bis);
    feld->setValue(wert);
    feld->setSuffix(suffix);
    return feld;
}

QString datumText(const QDate &datum)
{
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("nie");
}

// Runs a function when the window it watches is shown or activated.
class Auffrischer final : public QObject
{
public:
    // The parent owns the filter. einbauen() passes the button, so the filter goes when the button
    // does and m_tun is not run for a deleted one.
    Auffrischer(QObject *parent, std::function<void()> tun) : QObject(parent), m_tun(std::move(tun)) {}

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override
    {
        if (ereignis->type() == QEvent::WindowActivate || ereignis->type() == QEvent::Show)
            m_tun();
        return QObject::eventFilter(objekt, ereignis);
    }

private:
    std::function<void()> m_tun;
};

} // namespace

// Builds only the empty frame; aufbauen() fills it. The list window becomes the parent, which is
// how einbauen() finds the dialog again.
TStammDlg::TStammDlg(Sitzung &sitzung, TBtnRightDlg &listenfenster, std::shared_ptr<Einkauf::LadenSpeicher> laeden)
    : QDialog(&listenfenster), m_sitzung(sitzung), m_listenfenster(listenfenster), m_laeden(std::move(laeden))
{
    setObjectName(QStringLiteral("StammDlg"));
    setWindowTitle(QStringLiteral("Stammartikel"));

    FaelligLabel = new QLabel(this);
    FaelligLabel->setObjectName(QStringLiteral("FaelligLabel"));
    FaelligLabel->setWordWrap(true);
    FaelligTabelle = new QTableWidget(0, 4, this);
    FaelligTabelle->setObjectName(QStringLiteral("FaelligTabelle"));
    FaelligTabelle->setHorizontalHeaderLabels({QStringLiteral("Artikel"), QStringLiteral("Menge"),
                                               QStringLiteral("Zuletzt gekauft"), QStringLiteral("Abstand")});
    HinzufuegenBtn = knopf(QStringLiteral("&Hinzufügen"), "HinzufuegenBtn", this);
    HinzufuegenBtn->setToolTip(QStringLiteral("Die angehakten Stammartikel in den Marktbogen übernehmen"));

    auto *listeLabel = new QLabel(QStringLiteral("Artikel dieses Marktbogens als Stammartikel:"), this);
    ListeTabelle = new QTableWidget(0, 3, this);
    ListeTabelle->setObjectName(QStringLiteral("ListeTabelle"));
    ListeTabelle->setHorizontalHeaderLabels(
        {QStringLiteral("Stammartikel"), QStringLiteral("Abstand"), QStringLiteral("Menge")});
    SpeichernBtn = knopf(QStringLiteral("Stammartikel &speichern"), "SpeichernBtn", this);
    auto *schliessen = knopf(QStringLiteral("S&chließen"), "SchliessenBtn", this);

    for (QTableWidget *t : {FaelligTabelle, ListeTabelle}) {
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        t->verticalHeader()->hide();
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    auto *spalte = new QVBoxLayout(this);
    spalte->addWidget(FaelligLabel);
    spalte->addWidget(FaelligTabelle, 1);
    spalte->addWidget(HinzufuegenBtn);
    spalte->addWidget(listeLabel);
    spalte->addWidget(ListeTabelle, 1);
    spalte->addWidget(SpeichernBtn);
    spalte->addWidget(schliessen);

    connect(HinzufuegenBtn, &QPushButton::clicked, this, &TStammDlg::HinzufuegenBtnClick);
    connect(SpeichernBtn, &QPushButton::clicked, this, &TStammDlg::SpeichernBtnClick);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 520);
}

// The lambdas hold the session and the list window by reference, so both must outlive the button.
// The shop store is shared and lives as long as a lambda or the dialog holds it.
void TStammDlg::einbauen(QPushButton *knopf, Sitzung &sitzung, TBtnRightDlg &listenfenster)
{
    auto laeden = std::make_shared<Einkauf::LadenSpeicher>();
    const auto beschriften = [knopf, laeden, &sitzung, &listenfenster] {
        Einkauf::Laden laden = listenfenster.einkaufsliste().laden();
        // The same rule as in datenbankdatei(). The two must agree, or the button would count the
        // staples of one shop and the dialog show another's.
        const QString datei = laden.datei.isEmpty() ? sitzung.Datenbankdatei : laden.datei;
        // The shop's index is kept while its file stays the same, so adding articles does
        // not read the shop again.
        const qsizetype n = Einkauf::faelligAnzahl(*laeden, datei, plattform().heute(),
                                                   listenfenster.einkaufsliste().gewaehlteZeilen());
        knopf->setText(n > 0 ? Einkauf::faelligText(n) : QStringLiteral("S&tammartikel"));
    };
    beschriften();
    QObject::connect(&listenfenster.einkaufsliste(), &Einkauf::Einkaufsliste::geaendert, knopf, beschriften);
    // A saved list dates its staples, and the side file may change beside the program: the
    // count follows whenever the list window comes to the front again.
    listenfenster.installEventFilter(new Auffrischer(knopf, beschriften));
    QObject::connect(knopf, &QPushButton::clicked, &listenfenster, [&sitzung, &listenfenster, laeden, beschriften] {
        // The empty name matches children of any name, so the type alone decides. Reusing the
        // dialog also keeps the connection to finished from being made twice.
        auto *dialog = listenfenster.findChild<TStammDlg *>(QString(), Qt::FindDirectChildrenOnly);
        if (!dialog) {
            dialog = new TStammDlg(sitzung, listenfenster, laeden);
            QObject::connect(dialog, &QDialog::finished, &listenfenster, beschriften);
        }
        dialog->aufbauen();
        plattform().zeigen(dialog);
    });
}

QString TStammDlg::datenbankdatei() const
{
    const Einkauf::Laden laden = m_listenfenster.einkaufsliste().laden();
    return laden.datei.isEmpty() ? m_sitzung.Datenbankdatei : laden.datei;
}

// Clears everything shown before it looks at the result of reading, so the early return leaves no
// old rows behind. Afterwards row r of a table and entry r of its member list belong together;
// sorting a table would break the click slots, which rely on that.
void TStammDlg::aufbauen()
{
    const QString datei = datenbankdatei();
    // Stays paired with m_stamm until the next call: saving writes to the file the staples were
    // read from, even if the list has moved to another shop meanwhile.
    m_pfad = Einkauf::stammPfad(datei);
    const Einkauf::StammDatei stamm = Einkauf::leseStamm(m_pfad);
    m_lesbar = stamm.ok;
    m_stamm = stamm.artikel;
    m_faellig.clear();
    FaelligTabelle->setRowCount(0);
    ListeTabelle->setRowCount(0);
    m_listenSchluessel.clear();
    m_listenNamen.clear();
    if (!stamm.ok) {
        // Someone else's file under our name: shown, and never written over.
        FaelligLabel->setText(stamm.meldung);
        HinzufuegenBtn->setEnabled(false);
        SpeichernBtn->setEnabled(false);
        return;
    }
    SpeichernBtn->setEnabled(true);

    const auto laden = m_laeden->laden(datei);
    if (laden->lesbar())
        m_faellig = Einkauf::faelligeArtikel(m_stamm, *laden, plattform().heute(),
                                             m_listenfenster.einkaufsliste().gewaehlteZeilen());
    FaelligLabel->setText(m_faellig.isEmpty() ? QStringLiteral("Keine Stammartikel fällig.")
                                              : Einkauf::faelligText(m_faellig.size()));
    FaelligTabelle->setRowCount(int(m_faellig.size()));
    for (int r = 0; r < m_faellig.size(); ++r) {
        const Einkauf::FaelligerArtikel &f = m_faellig[r];
        auto *name =
            new QTableWidgetItem(f.imLaden ? f.stamm.name : f.stamm.name + QStringLiteral(" – nicht mehr im Laden"));
        if (f.imLaden) {
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            name->setCheckState(Qt::Checked);
        } else {
            // Shown so it is not forgotten, but there is nothing to add.
            name->setFlags(Qt::NoItemFlags);
        }
        FaelligTabelle->setItem(r, 0, name);
        FaelligTabelle->setItem(r, 1, new QTableWidgetItem(QString::number(f.stamm.menge)));
        FaelligTabelle->setItem(r, 2, new QTableWidgetItem(datumText(f.stamm.zuletztGekauft)));
        FaelligTabelle->setItem(r, 3, new QTableWidgetItem(QStringLiteral("alle %1 Tage").arg(f.stamm.intervallTage)));
    }
    HinzufuegenBtn->setEnabled(!m_faellig.isEmpty());

    QHash<QString, Einkauf::Stammartikel> nachSchluessel;
    for (const Einkauf::Stammartikel &a : m_stamm)
        nachSchluessel.insert(a.schluessel, a);
    for (const Einkauf::Listenzeile &zeile : m_listenfenster.einkaufsliste().zeilen()) {
        const Einkauf::Posten posten = Einkauf::postenAus(zeile.quellen.value(0));
        const QString schluessel = Einkauf::vergleichsSchluessel(posten.name);
        // One row per key: when two lines of the list lead to the same key, the first sets name
        // and quantity and the second is passed over. Without a key there is nothing to find the
        // staple by.
        if (Einkauf::istFehlend(zeile.anzeige) || schluessel.isEmpty() || m_listenSchluessel.contains(schluessel))
            continue;
        const int r = ListeTabelle->rowCount();
        ListeTabelle->insertRow(r);
        const auto da = nachSchluessel.constFind(schluessel);
        auto *name = new QTableWidgetItem(posten.name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        name->setCheckState(da != nachSchluessel.cend() ? Qt::Checked : Qt::Unchecked);
        ListeTabelle->setItem(r, 0, name);
        // A known staple brings its stored interval and quantity, a new one starts with 14 days
        // and the quantity of the list. With 2 stored and 3 on the list, the quantity field shows
        // 2.
        ListeTabelle->setCellWidget(
            r, 1, zahlFeld(1, 3650, da != nachSchluessel.cend() ? da->intervallTage : 14, QStringLiteral(" Tage")));
        ListeTabelle->setCellWidget(
            r, 2,
            zahlFeld(1, 999, da != nachSchluessel.cend() ? da->menge : int(zeile.menge), QStringLiteral(" Stück")));
        m_listenSchluessel.append(schluessel);
        m_listenNamen.append(posten.name);
    }
}

void TStammDlg::HinzufuegenBtnClick()
{
    QList<Einkauf::FaelligerArtikel> gewaehlt;
    for (int r = 0; r < m_faellig.size(); ++r) {
        // The item of a staple that the shop no longer has was given no check state, which reads
        // as unchecked, so it is not added.
        if (FaelligTabelle->item(r, 0)->checkState() == Qt::Checked)
            gewaehlt.append(m_faellig[r]);
    }
    for (const QString &zeile : Einkauf::hinzuzufuegendeZeilen(gewaehlt))
        m_listenfenster.artikelHinzufuegen(zeile);
    // The lines just added are part of what faelligeArtikel() is given, so the due staples are
    // worked out again.
    aufbauen();
}

void TStammDlg::SpeichernBtnClick()
{
    // The button is disabled in this state, but the slot is public and can be called without it.
    if (!m_lesbar)
        return;
    QList<Einkauf::Stammartikel> markiert;
    for (int r = 0; r < m_listenSchluessel.size(); ++r) {
        if (ListeTabelle->item(r, 0)->checkState() != Qt::Checked)
            continue;
        // aufbauen() puts a zahlFeld() into columns 1 and 2 of each row; these casts rely on it.
        const auto *abstand = static_cast<QSpinBox *>(ListeTabelle->cellWidget(r, 1));
        const auto *menge = static_cast<QSpinBox *>(ListeTabelle->cellWidget(r, 2));
        // The table holds no purchase date, so an invalid one goes in; the dates read from the
        // file travel in m_stamm.
        markiert.append({m_listenSchluessel[r], m_listenNamen[r], abstand->value(), menge->value(), QDate()});
    }
    // The keys of all rows go along with the ticked entries, so an article unticked here can be
    // told from one that is not on this list.
    const QString meldung = Einkauf::schreibeStamm(m_pfad, Einkauf::markiere(m_stamm, m_listenSchluessel, markiert));
    if (!meldung.isEmpty()) {
        // Leaves without aufbauen(), so the ticks and numbers entered stay for another try.
        plattform().warnung(this, meldung);
        return;
    }
    aufbauen();
}
