/*
 * Splits a shopping list over several shops and shows, saves or prints the result. Two inputs, the
 * largest number of shops and the minimum saving for a further one, are kept in the session's
 * settings; a change to either is stored and then leads through aufbauen, which computes
 * m_aufteilung, to fuellen, which redraws the tree, the summary and the button states. Saving and
 * printing work from that same m_aufteilung without computing it again, so they give what the tree
 * shows. The constructor computes nothing, so aufbauen has to run before there is anything to see.
 */
#include "shoppinglist/taufteilendlg.h"

#include "shoppinglist/kern_einheit.h"
#include "shoppinglist/kern_listendatei.h"

#include "shoppinglist/tbtnrightdlg.h"

#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "preview/teildruck.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Upper end both of the spin box and of the clamp on the stored setting, so the two cannot drift
// apart.
constexpr int HoechstensLaeden = 3;

// Buttons in a QDialog are auto-default unless told otherwise, and Return in the amount field
// would then click one of them. With that off, Return there only ends the editing.
QPushButton *knopf(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A minimum saving as the user typed it: a non-negative amount, or nothing.
std::optional<Einkauf::Dezimal> betragAus(const QString &text)
{
    const QString t = text.trimmed();
    // The check comes before the conversion, so text that is no number, an empty field included,
    // ends as "nothing" and never reaches ausText.
    if (!Einkauf::Dezimal::istZahl(t))
        return std::nullopt;
    const Einkauf::Dezimal d = Einkauf::Dezimal::ausText(t);
    // Zero passes: it is a valid minimum saving, unlike an amount below it.
    if (d.istNegativ())
        return std::nullopt;
    return d;
}

} // namespace

// Sets up the widgets and their start values only. The session and the shop cache are used again
// in later calls, so both must outlive the dialog.
TAufteilenDlg::TAufteilenDlg(Sitzung &sitzung, const Einkauf::Einkaufsliste &liste, Einkauf::LadenSpeicher &laeden,
                             QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_sitzung(sitzung), m_liste(liste), m_laeden(laeden)
{
    setObjectName(QStringLiteral("TAufteilenDlg"));
    setWindowTitle(QStringLiteral("Aufteilen"));
    setModal(false);

    HoechstensSpin = new QSpinBox(this);
    HoechstensSpin->setObjectName(QStringLiteral("HoechstensSpin"));
    HoechstensSpin->setRange(1, HoechstensLaeden);
    // A stored value outside the range is pulled to its nearest end: 0 shows as 1, 7 as 3. The
    // setting itself keeps its old value until the user changes the box.
    HoechstensSpin->setValue(std::clamp(
        m_sitzung.einstellungen.zahlOderStandard(Einstellung::AufteilenHoechstensLaeden), 1, HoechstensLaeden));

    MindestErsparnisEdit = new QLineEdit(this);
    MindestErsparnisEdit->setObjectName(QStringLiteral("MindestErsparnisEdit"));
    MindestErsparnisEdit->setText(Einkauf::zweiStellen(mindestErsparnis()));
    MindestErsparnisEdit->setToolTip(
        QStringLiteral("Ein weiterer Laden kommt nur dazu, wenn er mindestens so viel spart (in Euro)"));

    auto *einstellungen = new QFormLayout;
    einstellungen->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    einstellungen->addRow(QStringLiteral("&höchstens K Läden:"), HoechstensSpin);
    einstellungen->addRow(QStringLiteral("&Mindestersparnis je weiterem Laden:"), MindestErsparnisEdit);

    Baum = new QTreeWidget(this);
    Baum->setObjectName(QStringLiteral("Baum"));
    Baum->setColumnCount(3);
    Baum->setHeaderLabels({QStringLiteral("Laden / Artikel"), QStringLiteral("Betrag"), QStringLiteral("Grundpreis")});
    Baum->setRootIsDecorated(false);
    Baum->setSelectionMode(QAbstractItemView::SingleSelection);

    ErgebnisLabel = new QLabel(this);
    ErgebnisLabel->setObjectName(QStringLiteral("ErgebnisLabel"));
    ErgebnisLabel->setWordWrap(true);
    ErgebnisLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ListenSpeichernBtn = knopf(QStringLiteral("Listen s&peichern…"), "ListenSpeichernBtn", this);
    ListenSpeichernBtn->setToolTip(QStringLiteral("Für jeden Laden eine eigene Liste schreiben"));
    DruckenBtn = knopf(QStringLiteral("&Drucken…"), "DruckenBtn", this);
    DruckenBtn->setToolTip(QStringLiteral("Für jeden Laden einen eigenen Marktbogen drucken, in einem Druckauftrag"));
    SchliessenBtn = knopf(QStringLiteral("&Schließen"), "SchliessenBtn", this);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ListenSpeichernBtn);
    knoepfe->addWidget(DruckenBtn);
    knoepfe->addWidget(SchliessenBtn);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(einstellungen);
    haupt->addWidget(Baum, 1);
    haupt->addWidget(ErgebnisLabel);
    haupt->addLayout(knoepfe);

    // Connected only after the fields have their start values; otherwise filling in the box would
    // already write the setting and compute a split during construction.
    connect(HoechstensSpin, &QSpinBox::valueChanged, this, &TAufteilenDlg::HoechstensSpinChange);
    // editingFinished comes on Return or when the field loses focus, not with each key, so a
    // half-typed amount is neither rejected nor computed with.
    connect(MindestErsparnisEdit, &QLineEdit::editingFinished, this, &TAufteilenDlg::MindestErsparnisEditDone);
    connect(ListenSpeichernBtn, &QPushButton::clicked, this, &TAufteilenDlg::ListenSpeichernBtnClick);
    connect(DruckenBtn, &QPushButton::clicked, this, &TAufteilenDlg::DruckenBtnClick);
    connect(SchliessenBtn, &QPushButton::clicked, this, &QDialog::close);

    resize(620, 460);
}

// Reads the stored setting, not the edit field, so text not yet accepted has no effect. The
// fallback is dereferenced unchecked: the setting's default must itself be a non-negative amount.
Einkauf::Dezimal TAufteilenDlg::mindestErsparnis() const
{
    if (const std::optional<Einkauf::Dezimal> d =
            betragAus(m_sitzung.einstellungen.text(Einstellung::AufteilenMindestErsparnis)))
        return *d;
    // An empty or broken value (a hand-edited file) counts as the default.
    return *betragAus(QString::fromUtf16(eintragVon(Einstellung::AufteilenMindestErsparnis).standard));
}

// Computes the split anew from the list's current lines and the shops in the start folder, then
// shows it. The number of shops comes from the spin box, the minimum saving from the settings.
void TAufteilenDlg::aufbauen()
{
    // The list's own shop, or the session's database while the list names none. It decides which
    // file goes first among the shops.
    const QString eigene = m_liste.laden().datei.isEmpty() ? m_sitzung.Datenbankdatei : m_liste.laden().datei;
    QList<std::shared_ptr<const Einkauf::LadenIndex>> laeden;
    // Going through the cache means that changing an input reads only those files again that have
    // changed since the last run.
    for (const QString &datei : Einkauf::datenbankDateien(m_sitzung.Startverzeichnis, eigene))
        laeden << m_laeden.laden(datei);
    m_aufteilung = Einkauf::aufteilen(m_liste.zeilen(), laeden, QFileInfo(eigene).absoluteFilePath(),
                                      HoechstensSpin->value(), mindestErsparnis());
    fuellen();
}

void TAufteilenDlg::fuellen()
{
    const Einkauf::Aufteilung &a = m_aufteilung;
    Baum->clear();
    QFont fett = Baum->font();
    fett.setBold(true);
    for (const Einkauf::AufteilLaden &l : a.laeden) {
        // An item built with the tree or another item as parent adds itself there and belongs to
        // it; the clear() above therefore also frees the items of the previous run.
        auto *laden = new QTreeWidgetItem(Baum, {l.laden, l.summeText});
        laden->setFont(0, fett);
        laden->setFont(1, fett);
        laden->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        laden->setToolTip(0, l.datei);
        for (const Einkauf::AufteilPosten &p : l.posten) {
            // The base price is worked out from the name and price in this shop's own line, not
            // from p.artikel, the text shown in the first column.
            const Einkauf::Posten posten = Einkauf::postenAus(p.listenZeile);
            auto *zeile = new QTreeWidgetItem(laden, {QStringLiteral("    ") + p.artikel, p.betragText,
                                                      Einkauf::grundpreisText(posten.name, posten.preis)});
            zeile->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            zeile->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            zeile->setToolTip(0, QStringLiteral("Im Laden: %1 (Platz %2)").arg(posten.name, posten.klammerText));
        }
    }
    if (!a.nirgends.isEmpty()) {
        auto *nirgends = new QTreeWidgetItem(Baum, {QStringLiteral("nirgends")});
        nirgends->setFont(0, fett);
        for (const QString &artikel : a.nirgends)
            new QTreeWidgetItem(nirgends, {QStringLiteral("    ") + artikel});
    }
    // New items start collapsed, and the top level has no arrows to open them with. Expanding
    // comes before the resizing so that the article rows count towards the column widths.
    Baum->expandAll();
    Baum->resizeColumnToContents(0);
    Baum->resizeColumnToContents(1);

    QStringList text;
    // A message from the split stands alone: the sums and the saving are shown only when there is
    // none.
    if (!a.meldung.isEmpty()) {
        text << a.meldung;
    } else {
        // With a sum of 12,40 and two shops this reads "Zusammen 12,40 € in 2 Läden."; a single
        // shop is put in words.
        text << QStringLiteral("Zusammen %1 € in %2.")
                    .arg(a.summeText, a.laeden.size() == 1 ? QStringLiteral("einem Laden")
                                                           : QStringLiteral("%1 Läden").arg(a.laeden.size()));
        // This case goes first: when the best single shop has fewer of the articles, the two sums
        // cover different goods and no saving may be shown. Only then does the number of shops
        // decide between naming the saving and naming the one shop.
        if (!a.ersparnisVergleichbar)
            text << QStringLiteral("Allein bei %1 (%2 €) gäbe es %3 Artikel weniger.")
                        .arg(a.einzelLaden, Einkauf::zweiStellen(a.einzelSumme))
                        .arg(a.mehrArtikel);
        else if (a.laeden.size() > 1)
            text << QStringLiteral("Ersparnis gegenüber dem günstigsten einzelnen Laden (%1, %2 €): %3 €.")
                        .arg(a.einzelLaden, Einkauf::zweiStellen(a.einzelSumme), Einkauf::zweiStellen(a.ersparnis));
        else
            text << QStringLiteral("%1 ist allein am günstigsten; ein weiterer Laden spart weniger als %2 €.")
                        .arg(a.einzelLaden, Einkauf::zweiStellen(mindestErsparnis()));
        if (!a.nirgends.isEmpty())
            text << QStringLiteral("Nirgends zu haben (nicht mitgezählt): %1.")
                        .arg(a.nirgends.join(QStringLiteral(", ")));
    }
    ErgebnisLabel->setText(text.join(u' '));
    ListenSpeichernBtn->setEnabled(!a.laeden.isEmpty());
    DruckenBtn->setEnabled(!a.laeden.isEmpty());
}

void TAufteilenDlg::HoechstensSpinChange(int wert)
{
    m_sitzung.einstellungen.setze(Einstellung::AufteilenHoechstensLaeden, QString::number(wert));
    aufbauen();
}

// Accepts or rejects the typed amount. A rejected one is replaced by the stored amount, and
// neither the setting nor the split changes.
void TAufteilenDlg::MindestErsparnisEditDone()
{
    const std::optional<Einkauf::Dezimal> d = betragAus(MindestErsparnisEdit->text());
    if (!d) {
        const QString alt = Einkauf::zweiStellen(mindestErsparnis());
        plattform().warnung(this, QStringLiteral("„%1“ ist kein Betrag. Geben Sie die Mindestersparnis in Euro ein, "
                                                 "zum Beispiel %2.")
                                      .arg(MindestErsparnisEdit->text(), alt));
        MindestErsparnisEdit->setText(alt);
        return;
    }
    MindestErsparnisEdit->setText(Einkauf::zweiStellen(*d));
    // Must be stored before aufbauen, which takes the minimum saving from the settings. Field and
    // setting get the same form: "1,5" becomes "1,50" in both.
    m_sitzung.einstellungen.setze(Einstellung::AufteilenMindestErsparnis, Einkauf::zweiStellen(*d));
    aufbauen();
}

// Writes one file per shop into the folder picked. Refusing to replace a file skips that shop
// only, while a failed write ends the loop.
void TAufteilenDlg::ListenSpeichernBtnClick()
{
    if (m_aufteilung.laeden.isEmpty())
        return;
    const std::optional<QString> wahl = plattform().dateiSpeichern(
        this, QStringLiteral("Listen speichern unter"), Einkauf::vorgeschlagenerListenpfad(m_sitzung.Startverzeichnis),
        QStringLiteral("Textdateien (*.TXT)"));
    if (!wahl)
        return;
    // The name picked is the lists' common name: "Wochenende" gives "Wochenende – Biohof.TXT".
    const QFileInfo gewaehlt(*wahl);
    QString liste = gewaehlt.fileName();
    // Takes off the ending in any letter case: "Wochenende.txt" gives "Wochenende". Any other
    // ending stays part of the name, and a bare ".TXT" leaves nothing, which the suggested name
    // then replaces.
    if (liste.endsWith(QLatin1StringView(".txt"), Qt::CaseInsensitive))
        liste.chop(4);
    if (liste.isEmpty())
        liste = Einkauf::ListenVorschlag;
    QStringList geschrieben;
    for (const Einkauf::AufteilLaden &l : m_aufteilung.laeden) {
        const QString pfad = gewaehlt.absoluteDir().filePath(Einkauf::aufteilDateiName(liste, l.laden));
        // Asked here for each file because the names written are built from the picked name and
        // the shop, so they differ from the one chosen in the file dialog.
        if (QFileInfo::exists(pfad) &&
            !plattform().frage(this, QStringLiteral("Die Datei %1 gibt es schon. Soll sie ersetzt werden?").arg(pfad)))
            continue;
        const Einkauf::SpeicherErgebnis e = Einkauf::MarktbogenSpeichern(pfad, l.gewaehlteZeilen());
        if (!e.ok) {
            // The files already written stay; the rest are not tried, the user sees why.
            plattform().warnung(this, e.meldung);
            break;
        }
        geschrieben << e.pfad;
    }
    // Also reached after a failed write, so the user learns which files were finished before it.
    if (!geschrieben.isEmpty())
        plattform().information(this, QStringLiteral("Gespeichert:\n%1").arg(geschrieben.join(u'\n')));
}

namespace {

// The list's font as the list window takes it from the settings.
QFont listenSchrift(const Einstellungsspeicher &speicher)
{
    QFont schrift(QStringLiteral("Arial"), 10);
    QColor farbe;
    // The call fills in a colour as well; only the font is handed on.
    TBtnRightDlg::schriftAusEinstellungen(speicher, schrift, farbe);
    return schrift;
}

} // namespace

// Builds one printable part per shop, in the order of the split, by putting the shop's lines into
// a temporary list and letting that list lay out its own text.
QList<Vorschau::Teil> TAufteilenDlg::druckTeile() const
{
    const QFont schrift = listenSchrift(m_sitzung.einstellungen);
    const QFontMetrics mass(schrift);
    QList<Vorschau::Teil> teile;
    const qsizetype anzahl = m_aufteilung.laeden.size();
    for (qsizetype i = 0; i < anzahl; ++i) {
        const Einkauf::AufteilLaden &l = m_aufteilung.laeden.at(i);
        // The shop's own list, as it would stand in the list window: its places, its prices.
        Einkauf::Einkaufsliste liste;
        if (liste.ersetzen(l.gewaehlteZeilen()))
            continue; // lines that cannot be summed never made it into the split
        Einkauf::DruckEingaben eingaben;
        eingaben.PositionWeglassen = m_sitzung.einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen);
        eingaben.datenbankName = l.laden;
        // Copied out, because the index may be held only by the temporary pointer of this
        // statement. The way through the shop comes from the same read as its prices.
        const Einkauf::EingangKasse ek = m_laeden.laden(l.datei)->eingangKasse;
        eingaben.eingang = ek.eingang;
        eingaben.kasse = ek.kasse;
        // The font metrics are captured by value, so the function does not depend on the local
        // variable it came from.
        eingaben.breite = [mass](const QString &text) { return mass.horizontalAdvance(text); };
        const QString kopf =
            anzahl > 1 ? QStringLiteral("Aufteilung: %1 (Laden %2 von %3)").arg(l.laden).arg(i + 1).arg(anzahl)
                       : QStringLiteral("Aufteilung: %1").arg(l.laden);
        teile.append({kopf, liste.druckText(eingaben, 400)});
    }
    return teile;
}

void TAufteilenDlg::DruckenBtnClick()
{
    if (m_aufteilung.laeden.isEmpty())
        return;
    Vorschau::TeilDruckAuftrag auftrag;
    auftrag.teile = druckTeile();
    bool a6 = true, a5 = false, a4 = false;
    // Only the returned format goes into the job; the three flags are not looked at after the
    // call.
    auftrag.format = Vorschau::formatWaehlen(a6, a5, a4, m_sitzung.einstellungen.text(Einstellung::Papierformat));
    // The same font druckTeile measured the text with; a different one here would no longer fit
    // the widths used for the layout.
    auftrag.schrift = listenSchrift(m_sitzung.einstellungen);
    auftrag.positionWeglassen = m_sitzung.einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen);
    m_sitzung.einstellungen.schalterLesen(Einstellung::GrundpreisDrucken, auftrag.grundpreise);
    // Four DIN A6 pages to a sheet as the preview prints them, unless the user switched it off.
    if (!m_sitzung.einstellungen.text(Einstellung::VierSeitenJeBlatt).isEmpty()) {
        // Reached only when the setting holds something; with an empty one the job keeps the value
        // it was created with.
        bool vier = false;
        m_sitzung.einstellungen.schalterLesen(Einstellung::VierSeitenJeBlatt, vier);
        auftrag.vierJeBlatt = vier;
    }
    auftrag.titel = QStringLiteral("Marktbogen – Aufteilung");
    auftrag.druckDialog = druckDialog;
    Vorschau::teileDrucken(this, auftrag);
}
