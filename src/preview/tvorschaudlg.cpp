/*
 * Runs the print preview: it lays a list's print text out as pages in a hidden page printer, shows
 * one of them, prints them singly or several to a sheet, and can save them as one tall JPEG.
 * zeigeDruckvorschau stores the text and defers to FormPaint, which leads through the saved format
 * to layoutAnwenden; there OKBtnClick records the pages. Paging, printing and the picture work
 * from the pages recorded last, so a new text, font or format shows only after another build.
 * m_baueAuf keeps one build from starting inside another.
 */
#include "preview/tvorschaudlg.h"

#include "catalogue/sicheresschreiben.h"
#include "pageprinter/tmyprinter.h"
#include "platform/druckgeraet.h"
#include "platform/jpeg.h"
#include "platform/plattform.h"
#include "platform/qtdruckgeraet.h"
#include "platform/sitzung.h"
#include "preview/druckerausgabe.h"
#include "preview/schnittblaetter.h"
#include "preview/schnittbogen.h"
#include "preview/seitenansicht.h"
#include "shoppinglist/handycode.h"
#include "shoppinglist/kern_handytext.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

using Vorschau::Papierformat;

namespace {

// Upper limit for the pages in the saved picture, in seitenBild and KopierInBitmap alike; later
// pages are left out. The message in KopierInBitmap spells the number out in its text, so the two
// have to change together.
constexpr int MaxGrafikSeiten = 10;
// Working zoom of the hidden page printer in percent. OKBtnClick sets it for each build and
// Aufnahme returns to it after drawing at 100 %.
constexpr int Vorschauzoom = 40;
// The picture shows each page from (10, 10) of the drawing surface on.
constexpr int Beschnitt = 10;

const QColor Gruen(0, 128, 0);

QPushButton *knopf(QWidget *eltern, const QString &name, const QString &text)
{
    auto *k = new QPushButton(text, eltern);
    k->setObjectName(name);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then set
    // off whichever button has the focus, printing included.
    k->setAutoDefault(false);
    return k;
}

void beschriftungsFarbe(QPushButton *k, const QColor &farbe)
{
    QPalette p = k->palette();
    p.setColor(QPalette::ButtonText, farbe);
    k->setPalette(p);
}

// pointSizeF is negative for a font sized in pixels; such a font counts as 10 points. Fractions
// are rounded before OKBtnClick compares with its limit: 12.4 becomes 12 and passes, 12.5 becomes
// 13 and is cut back.
int punkte(const QFont &schrift)
{
    if (schrift.pointSizeF() > 0)
        return int(std::lround(schrift.pointSizeF()));
    return 10;
}

} // namespace

TVorschauDlg::TVorschauDlg(Sitzung &sitzung, QWidget *parent) : QDialog(parent), m_sitzung(sitzung)
{
    setObjectName(QStringLiteral("VorschauDlg"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(544, 486);

    QFont arial(QStringLiteral("Arial Unicode MS"));
    arial.setPointSize(9);
    QFont arialFett = arial;
    arialFett.setBold(true);

    // The page printer holds the pages and renders the picture; the page on view is
    // drawn by Ansicht at a size that can be read.
    MyPrinter1 = new TMyPrinter(this);
    MyPrinter1->setObjectName(QStringLiteral("MyPrinter1"));
    MyPrinter1->setMasseinheit(muMillimeters);
    MyPrinter1->setRandTop(5);
    MyPrinter1->setRandLeft(5);
    MyPrinter1->setRandRight(5);
    MyPrinter1->setRandBottom(5);
    MyPrinter1->setGradHintergrund(false);
    MyPrinter1->setShowRands(false);
    MyPrinter1->setKopfFormat(QStringLiteral("<199,97"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setPixelSize(13);
    MyPrinter1->setFont(courier);
    MyPrinter1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MyPrinter1->resize(Vorschau::parameter(Papierformat::A6).breite, Vorschau::parameter(Papierformat::A6).hoehe);
    MyPrinter1->hide();

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The view keeps a reference to the page printer and reads its pages when it paints, so
    // MyPrinter1 has to exist first.
    Ansicht = new Seitenansicht(*MyPrinter1, Bevel1);
    auto *rahmen = new QVBoxLayout(Bevel1);
    rahmen->setContentsMargins(2, 2, 2, 2);
    rahmen->addWidget(Ansicht);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arial);
    Label1->setToolTip(QStringLiteral("Klicken Sie hier um den Marktbogen als Grafik anzusehen."));
    Label1->setMinimumWidth(110);

    SpeedButton1 = knopf(this, QStringLiteral("SpeedButton1"), QStringLiteral("<"));
    SpeedButton1->setToolTip(QStringLiteral("Vorherige Seite (Bild auf)"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setFont(arialFett);
    SpeedButton2 = knopf(this, QStringLiteral("SpeedButton2"), QStringLiteral(">"));
    SpeedButton2->setToolTip(QStringLiteral("Nächste Seite (Bild ab)"));
    SpeedButton2->setFlat(true);
    SpeedButton2->setFont(arialFett);
    for (QPushButton *k : {SpeedButton1, SpeedButton2})
        k->setFixedWidth(32);

    ZoomKleinerBtn = knopf(this, QStringLiteral("ZoomKleinerBtn"), QStringLiteral("−"));
    ZoomKleinerBtn->setToolTip(QStringLiteral("Verkleinern (Strg+-)"));
    ZoomGroesserBtn = knopf(this, QStringLiteral("ZoomGroesserBtn"), QStringLiteral("+"));
    ZoomGroesserBtn->setToolTip(QStringLiteral("Vergrößern (Strg++)"));
    for (QPushButton *k : {ZoomKleinerBtn, ZoomGroesserBtn})
        k->setFixedWidth(32);
    ZoomLabel = new QLabel(this);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setFont(arial);
    ZoomLabel->setAlignment(Qt::AlignCenter);
    ZoomLabel->setMinimumWidth(48);
    ZoomLabel->setToolTip(QStringLiteral("Originalgröße: Strg+0"));
    SeitenbreiteBtn = knopf(this, QStringLiteral("SeitenbreiteBtn"), QStringLiteral("Seitenbreite"));
    SeitenbreiteBtn->setToolTip(QStringLiteral("Die Seite so breit wie das Fenster"));
    GanzeSeiteBtn = knopf(this, QStringLiteral("GanzeSeiteBtn"), QStringLiteral("Ganze Seite"));
    GanzeSeiteBtn->setToolTip(QStringLiteral("Die ganze Seite im Fenster"));

    A6Btn = knopf(this, QStringLiteral("A6Btn"), QStringLiteral("DIN A6"));
    A5Btn = knopf(this, QStringLiteral("A5Btn"), QStringLiteral("DIN A5"));
    A4Btn = knopf(this, QStringLiteral("A4Btn"), QStringLiteral("DIN A4"));
    for (QPushButton *k : {A6Btn, A5Btn, A4Btn, ZoomKleinerBtn, ZoomGroesserBtn, SeitenbreiteBtn, GanzeSeiteBtn}) {
        // Only the three format buttons arrive here without a tooltip; the zoom and fitting
        // buttons keep the one they were given above.
        if (k->toolTip().isEmpty())
            k->setToolTip(QStringLiteral("Papierformat"));
        k->setFont(arial);
    }

    BitBtn2 = knopf(this, QStringLiteral("BitBtn2"), QStringLiteral("&Font"));
    BitBtn1 = knopf(this, QStringLiteral("BitBtn1"), QStringLiteral("&Drucken   "));
    DoppelseitigCheckBox = new QCheckBox(QStringLiteral("Doppelseitig drucken"), this);
    DoppelseitigCheckBox->setObjectName(QStringLiteral("DoppelseitigCheckBox"));
    VierJeBlattCheckBox = new QCheckBox(QStringLiteral("4 Seiten je Blatt"), this);
    VierJeBlattCheckBox->setObjectName(QStringLiteral("VierJeBlattCheckBox"));
    VierJeBlattCheckBox->setToolTip(
        QStringLiteral("Vier DIN-A6-Seiten auf ein DIN-A4-Blatt drucken und das Blatt danach zerschneiden"));
    ZweiJeBlattCheckBox = new QCheckBox(QStringLiteral("2 Seiten je Blatt"), this);
    ZweiJeBlattCheckBox->setObjectName(QStringLiteral("ZweiJeBlattCheckBox"));
    ZweiJeBlattCheckBox->setToolTip(
        QStringLiteral("Zwei DIN-A5-Seiten nebeneinander auf ein quer liegendes DIN-A4-Blatt drucken"));
    BlattLabel = new QLabel(this);
    BlattLabel->setObjectName(QStringLiteral("BlattLabel"));
    HinweisLabel = new QLabel(this);
    HinweisLabel->setObjectName(QStringLiteral("HinweisLabel"));
    HinweisLabel->setWordWrap(true);
    GrafikAnsehenBitBtn = knopf(this, QStringLiteral("GrafikAnsehenBitBtn"), QStringLiteral("Als Grafik ansehen"));
    GrafikAnsehenBitBtn->setToolTip(QStringLiteral("Schon gespeicherter Marktbogen (.jpg) ansehen."));
    CancelBtn = knopf(this, QStringLiteral("CancelBtn"), QStringLiteral("&Abbrechen"));
    OKBtn = knopf(this, QStringLiteral("OKBtn"), QStringLiteral("OK"));
    // Hidden, yet its slot OKBtnClick is the step that records the pages; layoutAnwenden calls it
    // directly.
    OKBtn->hide();
    for (QWidget *k :
         std::initializer_list<QWidget *>{BitBtn2, BitBtn1, GrafikAnsehenBitBtn, CancelBtn, DoppelseitigCheckBox,
                                          VierJeBlattCheckBox, ZweiJeBlattCheckBox, BlattLabel, HinweisLabel})
        k->setFont(arial);

    auto *seiten = new QHBoxLayout;
    seiten->addWidget(Label1);
    seiten->addWidget(SpeedButton1);
    seiten->addWidget(SpeedButton2);
    seiten->addSpacing(12);
    seiten->addWidget(ZoomKleinerBtn);
    seiten->addWidget(ZoomLabel);
    seiten->addWidget(ZoomGroesserBtn);
    seiten->addWidget(SeitenbreiteBtn);
    seiten->addWidget(GanzeSeiteBtn);
    seiten->addStretch(1);
    seiten->addWidget(A6Btn);
    seiten->addWidget(A5Btn);
    seiten->addWidget(A4Btn);
    auto *drucken = new QHBoxLayout;
    drucken->addWidget(BitBtn2);
    drucken->addWidget(BitBtn1);
    drucken->addWidget(DoppelseitigCheckBox);
    drucken->addWidget(VierJeBlattCheckBox);
    drucken->addWidget(ZweiJeBlattCheckBox);
    drucken->addWidget(BlattLabel);
    drucken->addStretch(1);
    auto *unten = new QHBoxLayout;
    unten->addWidget(GrafikAnsehenBitBtn);
    unten->addWidget(HinweisLabel, 1);
    unten->addWidget(OKBtn);
    unten->addWidget(CancelBtn);
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(7, 5, 7, 6);
    haupt->addWidget(Bevel1, 1);
    haupt->addLayout(seiten);
    haupt->addLayout(drucken);
    haupt->addLayout(unten);

    // The page printer starts every page with a black pen; the printout writes in the
    // colour of the list.
    connect(MyPrinter1, &TMyPrinter::OnNeueSeite, this, [this] {
        if (QPainter *canvas = MyPrinter1->SeitenCanvas())
            canvas->setPen(m_farbe);
    });
    connect(A6Btn, &QPushButton::clicked, this, &TVorschauDlg::A6BtnClick);
    connect(A5Btn, &QPushButton::clicked, this, &TVorschauDlg::A5BtnClick);
    connect(A4Btn, &QPushButton::clicked, this, &TVorschauDlg::A4BtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TVorschauDlg::OKBtnClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TVorschauDlg::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TVorschauDlg::SpeedButton2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TVorschauDlg::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TVorschauDlg::BitBtn1Click);
    connect(CancelBtn, &QPushButton::clicked, this, &TVorschauDlg::CancelBtnClick);
    connect(GrafikAnsehenBitBtn, &QPushButton::clicked, this, &TVorschauDlg::GrafikAnsehenBitBtnClick);
    connect(ZoomKleinerBtn, &QPushButton::clicked, Ansicht, &Seitenansicht::verkleinern);
    connect(ZoomGroesserBtn, &QPushButton::clicked, Ansicht, &Seitenansicht::vergroessern);
    connect(SeitenbreiteBtn, &QPushButton::clicked, this,
            [this] { Ansicht->setzeModus(Seitenansicht::Modus::Seitenbreite); });
    connect(GanzeSeiteBtn, &QPushButton::clicked, this,
            [this] { Ansicht->setzeModus(Seitenansicht::Modus::GanzeSeite); });
    // The label follows the view's signal and not the buttons, so zooming by wheel or key and a
    // resized window update it too.
    connect(Ansicht, &Seitenansicht::zoomGeaendert, this,
            [this](int prozent) { ZoomLabel->setText(QString::number(prozent) + QStringLiteral(" %")); });
    // toggled is sent for setChecked in code as well as for a click, which is why
    // vierJeBlattAusEinstellung blocks the signals of these two boxes while it fills them.
    connect(VierJeBlattCheckBox, &QCheckBox::toggled, this, &TVorschauDlg::VierJeBlattCheckBoxClick);
    connect(ZweiJeBlattCheckBox, &QCheckBox::toggled, this, &TVorschauDlg::ZweiJeBlattCheckBoxClick);
    connect(DoppelseitigCheckBox, &QCheckBox::toggled, this, &TVorschauDlg::blattLabel);

    // BitBtn1Click calls this and gives up the job on false. The device is looked up at each call
    // and not here, so the dialog works on the printer in use at that moment.
    druckDialog = [](QWidget *eltern) {
        auto *desktop = dynamic_cast<QtDruckgeraet *>(&druckgeraet());
        if (!desktop)
            return true; // a printer without a dialog of its own
        QPrintDialog dialog(&desktop->printer(), eltern);
        return plattform().ausfuehren(&dialog) == QDialog::Accepted;
    };
    // Supplies a name for the message about double-sided printing when the device itself reports
    // none.
    standardDrucker = [] { return QPrinterInfo::defaultPrinterName(); };
    // The unit price column switched in the settings while a printout is on view: it shows
    // at once, as the paper will have it.
    connect(&m_sitzung.einstellungen, &Einstellungsspeicher::geaendert, this, [this](Einstellung e) {
        // A hidden dialog needs no rebuild here: OKBtnClick reads the setting afresh in the build
        // that follows the next zeigeDruckvorschau.
        if (e == Einstellung::GrundpreisDrucken && isVisible() && !m_drucktext.isEmpty())
            layoutAnwenden(m_format);
    });

    // Big enough to read a whole DIN A6 page, and most of the screen's height for the
    // larger ones.
    QSize groesse(900, 860);
    if (const QScreen *schirm = QGuiApplication::primaryScreen()) {
        const QRect frei = schirm->availableGeometry();
        // At most nine tenths of the free area, but not below the minimum size. A free area of
        // 1366 x 728 allows 1229 x 655, so 900 x 860 becomes 900 x 655; on 1920 x 1040 the limit
        // is 1728 x 936 and the size stays.
        groesse = groesse.boundedTo(frei.size() * 9 / 10).expandedTo(minimumSize());
        resize(groesse);
        // rect() must already have the new size for the centring to come out right, so the move
        // follows the resize.
        move(frei.center() - rect().center());
    } else {
        resize(groesse);
    }
    // Sets the first value by hand; from here on zoomGeaendert keeps the label current.
    ZoomLabel->setText(QString::number(Ansicht->prozent()) + QStringLiteral(" %"));
}

TVorschauDlg::~TVorschauDlg() = default;

// Only stores what the next build will use. The recorded pages stay as they are until
// layoutAnwenden runs, so a caller has to ask for a build as well. An invalid colour turns into
// black, which gives the pen set at each page start a usable colour.
void TVorschauDlg::setzeDrucktext(const QStringList &zeilen, const QFont &schrift, const QColor &farbe)
{
    m_drucktext = zeilen;
    m_schrift = schrift;
    m_farbe = farbe.isValid() ? farbe : QColor(Qt::black);
}

void TVorschauDlg::zeigeDruckvorschau(const QStringList &zeilen, const QFont &schrift, const QString &listenname,
                                      bool alsGrafik, const QColor &farbe)
{
    setzeDrucktext(zeilen, schrift, farbe);
    setzeListenname(listenname);
    if (alsGrafik)
        GrafikAnsehenBitBtn->setText(QStringLiteral("Als Grafik ansehen."));
    // A first state only: a build that succeeds sets the button again from the AlsGrafikSpeichern
    // setting.
    GrafikAnsehenBitBtn->setEnabled(alsGrafik);
    // FormPaint builds only when it finds this flag set; without it the timer call below would
    // leave the old pages on view.
    VorschauNeuAufbauen = true;
    show();
    raise();
    // Built because the text changed, right after the dialog shows; a paint only draws.
    QTimer::singleShot(0, this, &TVorschauDlg::FormPaint);
}

// Scales the numbers of the current format to the printer's resolution, each axis by itself. It
// reads m_format, so layoutAnwenden sets that before OKBtnClick comes here.
Vorschau::LayoutParameter TVorschauDlg::layout() const
{
    // The numbers are made for 600 dpi; without a printer the page printer works at 300.
    const Druckgeraet &geraet = druckgeraet();
    const int dpiX = geraet.aufloesungX() > 0 ? geraet.aufloesungX() : 300;
    const int dpiY = geraet.aufloesungY() > 0 ? geraet.aufloesungY() : 300;
    return Vorschau::skaliert(Vorschau::parameter(m_format), dpiX, dpiY);
}

// Turns a pending request into one build. A call that arrives while a build is running leaves both
// flags untouched, so the request is not lost. After a page turn Blaettern holds the build back
// for a single call: VorschauNeuAufbauen stays set, and the call after that builds.
void TVorschauDlg::FormPaint()
{
    if (m_baueAuf)
        return;
    if (VorschauNeuAufbauen && !Blaettern) {
        // Cleared before the build: a message box of the build repaints the dialog, and
        // that paint must find nothing left to do.
        VorschauNeuAufbauen = false;
        layoutAusEinstellung();
        seitenLabel();
    }
    Blaettern = false;
}

// Offers formatWaehlen both the format flags of this dialog and the saved name to choose from.
// layoutAnwenden then writes the choice back to the settings, so the two agree afterwards.
void TVorschauDlg::layoutAusEinstellung()
{
    const QString gespeichert = m_sitzung.einstellungen.text(Einstellung::Papierformat);
    layoutAnwenden(Vorschau::formatWaehlen(PapierformatA6, PapierformatA5, PapierformatA4, gespeichert));
}

void TVorschauDlg::A6BtnClick()
{
    layoutAnwenden(Papierformat::A6);
}

void TVorschauDlg::A5BtnClick()
{
    layoutAnwenden(Papierformat::A5);
}

void TVorschauDlg::A4BtnClick()
{
    layoutAnwenden(Papierformat::A4);
}

// Switches to a format and rebuilds everything that depends on it. The order matters: m_format
// comes first because layout, seitenMm and the sheet boxes read it, table format and margins come
// before the pages are recorded, and the picture and the sheet count come last because they need
// the finished pages. A call during a running build is dropped and not queued.
void TVorschauDlg::layoutAnwenden(Papierformat format)
{
    if (m_baueAuf)
        return;
    // Resets the flag on each way out, including the return after a caught error; a flag left set
    // would block later builds for good.
    const QScopedValueRollback<bool> imAufbau(m_baueAuf, true);
    m_format = format;
    PapierformatA6 = format == Papierformat::A6;
    PapierformatA5 = format == Papierformat::A5;
    PapierformatA4 = format == Papierformat::A4;
    beschriftungsFarbe(A6Btn, PapierformatA6 ? Gruen : QColor(Qt::black));
    beschriftungsFarbe(A5Btn, PapierformatA5 ? Gruen : QColor(Qt::black));
    beschriftungsFarbe(A4Btn, PapierformatA4 ? Gruen : QColor(Qt::black));

    const Vorschau::LayoutParameter &p = Vorschau::parameter(format);
    try {
        MyPrinter1->setTableFormat(p.tabellenFormat);
        MyPrinter1->setRandBottom(p.randBottom);
        MyPrinter1->setRandRight(p.randRight);
        MyPrinter1->resize(p.breite, p.hoehe);
        // A changed page size also ends a free zoom: the view goes back to the fitting used last.
        // The same size again leaves the zoom alone.
        Ansicht->setzeSeitengroesse(seitenMm());
        vierJeBlattAusEinstellung();

        // setze hands back the reason of a failure, or an empty text. A format that cannot be
        // saved only brings a warning, and the layout goes on with it.
        const QString ursache = m_sitzung.einstellungen.setze(Einstellung::Papierformat, p.einstellung);
        if (!ursache.isEmpty())
            plattform().warnung(this, QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2")
                                          .arg(m_sitzung.einstellungen.pfad(), ursache));

        // The footers name the number of pages, which is known only once the pages are
        // built: a second build is needed only when the count differs from the one the first
        // build printed; with the same count it would give the very same pages.
        const int gedruckteZahl = GesamtSeiten;
        OKBtnClick();
        seitenLabel();
        GesamtSeiten = int(MyPrinter1->SeitenAnzahl());
        // Say the last count was 2 and the new format needs 3 pages: the first build is given 2
        // and yields 3, so a second build is given 3. GesamtSeiten then holds the right number for
        // the next rebuild, which can do with a single pass.
        if (GesamtSeiten != gedruckteZahl) {
            OKBtnClick();
            seitenLabel();
            GesamtSeiten = int(MyPrinter1->SeitenAnzahl());
        }
    } catch (const EPagePrinter &fehler) {
        plattform().meldung(this, fehler.meldung());
        return;
    }

    // The handler above returns, so the picture is made only from pages that were built to the
    // end.
    if (m_sitzung.einstellungen.schalter(Einstellung::AlsGrafikSpeichern)) {
        GrafikAnsehenBitBtn->setText(QStringLiteral("Als Grafik ansehen."));
        GrafikAnsehenBitBtn->setEnabled(true);
        KopierInBitmap();
    } else {
        GrafikAnsehenBitBtn->setEnabled(false);
    }
    blattLabel();
    Ansicht->viewport()->update();
}

// The two smaller formats have fixed sizes because their pages are laid out on a larger sheet. DIN
// A4 takes whatever paper the printer reports, so with US Letter loaded the view shows a page of
// Letter proportions.
QSizeF TVorschauDlg::seitenMm() const
{
    switch (m_format) {
    case Papierformat::A6:
        return {105, 148};
    case Papierformat::A5:
        return {148, 210};
    case Papierformat::A4:
        break;
    }
    return {MyPrinter1->PapierBreite(), MyPrinter1->PapierHoehe()};
}

// Compares in millimetres, so it depends on the unit the constructor gives the page printer.
bool TVorschauDlg::papierIstA4() const
{
    return Vorschau::papierIstA4(*MyPrinter1);
}

// Each box starts from whether the paper is DIN A4, and the settings can then replace that value.
// A box is enabled only for its own format but keeps its tick under the others, so code that acts
// on it has to test the format too, as alsSchnittbogen and zweiJeBlatt do.
void TVorschauDlg::vierJeBlattAusEinstellung()
{
    bool an = papierIstA4();
    m_sitzung.einstellungen.schalterLesen(Einstellung::VierSeitenJeBlatt, an);
    // Without the blocker, setChecked would run the slot, and a default taken from the paper would
    // be saved as though the user had chosen it.
    const QSignalBlocker still(VierJeBlattCheckBox);
    VierJeBlattCheckBox->setChecked(an);
    VierJeBlattCheckBox->setEnabled(m_format == Papierformat::A6);
    bool zwei = papierIstA4();
    m_sitzung.einstellungen.schalterLesen(Einstellung::ZweiSeitenJeBlatt, zwei);
    const QSignalBlocker stillZwei(ZweiJeBlattCheckBox);
    ZweiJeBlattCheckBox->setChecked(zwei);
    ZweiJeBlattCheckBox->setEnabled(m_format == Papierformat::A5);
}

// When saving fails, the box still counts for printing, because zweiJeBlatt reads the box and not
// the settings. The next layoutAnwenden fills it from the settings again.
void TVorschauDlg::ZweiJeBlattCheckBoxClick()
{
    const QString ursache =
        m_sitzung.einstellungen.setzeSchalter(Einstellung::ZweiSeitenJeBlatt, ZweiJeBlattCheckBox->isChecked());
    if (!ursache.isEmpty())
        plattform().warnung(this, QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2")
                                      .arg(m_sitzung.einstellungen.pfad(), ursache));
    blattLabel();
}

bool TVorschauDlg::zweiJeBlatt() const
{
    return m_format == Papierformat::A5 && ZweiJeBlattCheckBox->isChecked();
}

// Puts the pages in reading order on sides of two, unscaled: 5 pages give three pictures, with
// pages 1 and 2, pages 3 and 4, and page 5 alone on the left.
QList<QPicture> TVorschauDlg::zweiSeitenBlaetter() const
{
    // The sheet lies across: its width is the paper's height. Each half holds one page as
    // it was laid out from the top left corner of the upright sheet.
    const QPoint dpi = MyPrinter1->AufnahmeAufloesung();
    auto px = [](double mm, int d) { return int(std::lround(mm * d / 25.4)); };
    const QSizeF quer(MyPrinter1->PapierHoehe(), MyPrinter1->PapierBreite());
    // Width and height have changed places for the sheet lying across, and so have the two
    // margins.
    const QPoint rand(px(MyPrinter1->MinRandOben(), dpi.x()), px(MyPrinter1->MinRandLinks(), dpi.y()));
    const QSize blatt(px(quer.width(), dpi.x()), px(quer.height(), dpi.y()));
    // Halved in millimetres and rounded once: 297 mm at 300 dpi gives 148.5 * 300 / 25.4 = 1753.9,
    // so 1754 pixels. The second page, its clip and the cut mark all use this number and therefore
    // line up.
    const int haelfte = px(quer.width() / 2, dpi.x());
    QList<QPicture> blaetter;
    const int seiten = int(MyPrinter1->SeitenAnzahl());
    for (int erste = 1; erste <= seiten; erste += 2) {
        QPicture &bild = blaetter.emplace_back();
        // Zero is the corner of the printable area, so the sheet itself begins at minus the
        // margins. The same shift appears in the clip and in the mark below.
        bild.setBoundingRect(QRect(-rand, blatt));
        QPainter maler(&bild);
        for (int k = 0; k < 2 && erste + k <= seiten; ++k) {
            const QPoint ecke(k * haelfte, 0);
            maler.save();
            // Set before the translation, so it is in sheet coordinates. It keeps a page recorded
            // on a full upright sheet from painting into the other half. restore then lifts both
            // clip and shift, otherwise the second page would be clipped to the first half and the
            // mark cut off.
            maler.setClipRect(QRect(ecke - rand, QSize(haelfte - 1, blatt.height())));
            maler.translate(ecke);
            MyPrinter1->MaleSeite(maler, quint32(erste + k));
            maler.restore();
        }
        // A light mark where the sheet is folded or cut.
        maler.setPen(QPen(QColor(190, 190, 190), std::max(1, dpi.x() / 300), Qt::DashLine));
        maler.drawLine(QPoint(haelfte - rand.x(), -rand.y()), QPoint(haelfte - rand.x(), blatt.height() - rand.y()));
    }
    return blaetter;
}

// Needs no rebuild: the recorded pages stay the same, and they are put together on sheets only
// when printing.
void TVorschauDlg::VierJeBlattCheckBoxClick()
{
    const QString ursache =
        m_sitzung.einstellungen.setzeSchalter(Einstellung::VierSeitenJeBlatt, VierJeBlattCheckBox->isChecked());
    if (!ursache.isEmpty())
        plattform().warnung(this, QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2")
                                      .arg(m_sitzung.einstellungen.pfad(), ursache));
    blattLabel();
}

// Tests the format as well, since the tick outlives a change of format. As zweiJeBlatt asks for
// another format, the two are not true together.
bool TVorschauDlg::alsSchnittbogen() const
{
    return m_format == Papierformat::A6 && VierJeBlattCheckBox->isChecked();
}

// Counts the sheets of paper for the combined layouts; the label stays empty when each page is
// printed on its own or nothing has been built. It goes by the checkbox, whereas the cut sheets
// are arranged by what the device reports after the print dialog, so a change made there is not
// reflected here.
void TVorschauDlg::blattLabel()
{
    const int seiten = int(MyPrinter1->SeitenAnzahl());
    if (!(alsSchnittbogen() || zweiJeBlatt()) || seiten == 0) {
        BlattLabel->clear();
        return;
    }
    // Pages on one sheet, both sides taken together. 5 pages of DIN A6 printed on one side: (5 +
    // 3) / 4 = 2 sheets; on both sides jeBlatt is 8 and (5 + 7) / 8 = 1.
    const int jeBlatt = (zweiJeBlatt() ? 2 : 4) * (DoppelseitigCheckBox->isChecked() ? 2 : 1);
    const int blaetter = (seiten + jeBlatt - 1) / jeBlatt;
    BlattLabel->setText(QStringLiteral("%1 %2 auf %3 Blatt")
                            .arg(seiten)
                            .arg(seiten == 1 ? QStringLiteral("Seite") : QStringLiteral("Seiten"))
                            .arg(blaetter));
}

QList<QPicture> TVorschauDlg::schnittBlaetter(bool doppelseitig) const
{
    return Vorschau::schnittBlaetter(*MyPrinter1, doppelseitig);
}

// Records the pages once from m_drucktext. Orientation, zoom and font are set before
// DokumentStarten because the pages are laid out with them, and the phone code is drawn before
// DokumentBeenden, while the last page can still be drawn on. Printer errors are not caught here;
// layoutAnwenden reports them.
void TVorschauDlg::OKBtnClick()
{
    MyPrinter1->setOrientation(poPortrait);
    MyPrinter1->setZoomPercent(Vorschauzoom);

    QFont schrift = m_schrift;
    if (punkte(schrift) > 12) {
        plattform().information(this, QStringLiteral("Die Schriftargröße ist zu groß, sie wird auf 12 zurückgesetzt!"));
        schrift.setPointSize(12);
        // Kept as the new font, so the second build of layoutAnwenden does not bring the same
        // message again. The signal lets the list take over the smaller font.
        m_schrift = schrift;
        Q_EMIT listenSchriftBegrenzt(schrift);
    }
    MyPrinter1->setFont(schrift);

    Vorschau::Aufbau aufbau;
    aufbau.layout = layout();
    aufbau.schriftPunkte = punkte(schrift);
    aufbau.positionWeglassen = m_sitzung.einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen);
    // The count left by the build before, possibly out of date; layoutAnwenden compares it with
    // the result and builds again if they differ.
    aufbau.gesamtSeiten = GesamtSeiten;
    m_sitzung.einstellungen.schalterLesen(Einstellung::GrundpreisDrucken, aufbau.grundpreise);

    MyPrinter1->DokumentStarten();
    Vorschau::DruckerAusgabe ausgabe(*MyPrinter1);
    Vorschau::ausdruckSchreiben(m_drucktext, aufbau, ausgabe);
    handyCodeZeichnen();
    MyPrinter1->DokumentBeenden();
    Ansicht->viewport()->update();
}

// Adds a QR code of the list below the text. It has to run after ausdruckSchreiben, since it
// starts from the position the text ended at. Whenever a condition is not met it returns without a
// message, and the printout simply has no code.
void TVorschauDlg::handyCodeZeichnen()
{
    bool an = false;
    m_sitzung.einstellungen.schalterLesen(Einstellung::QrCodeAufAusdruck, an);
    // handyText may be unset, so it is called only past this test.
    if (!an || !handyText)
        return;
    // Only a text that one code holds: a printout is no place for a row of codes.
    const QString text = handyText();
    if (text.isEmpty() || Einkauf::handyTeile(text).size() != 1)
        return;
    const QByteArray daten = text.toUtf8();
    const int module = Einkauf::qrModule(daten);
    if (module <= 0)
        return;
    // Half a millimetre a module reads well with a phone's camera; small lists get a code
    // of at least 20 mm, long ones at most 40 mm, quiet zone included.
    const double seiteMm = std::clamp((module + 8) * 0.5, 20.0, 40.0);
    const int seitePixel = MyPrinter1->PixelX(seiteMm);
    // The 8 stands for four quiet modules on either side. With 33 modules the side is 41 * 0.5 =
    // 20.5 mm, about 242 pixels at 300 dpi, and 242 / 41 gives 5 pixels a module. Whole pixels
    // keep the modules equally wide, and the lower limit of 1 prevents a module of no width at a
    // coarse resolution.
    const int modulPixel = std::max(1, seitePixel / (module + 8));
    const QImage code = Einkauf::qrBild(daten, modulPixel);
    if (code.isNull())
        return;
    // Right-aligned under the last line, within the layout's page; nothing when it would
    // run off it.
    const QSizeF seite = seitenMm();
    // The tighter of two limits counts: the printer's text area and the layout's own page, which
    // can be smaller than the paper. Positions start at the printable area, so the unprintable
    // edge comes off too: with a margin of 5 mm and an edge of 4 mm, DIN A6 ends at 105 - 5 - 4 =
    // 96 mm.
    const int rechts =
        std::min(MyPrinter1->TextLinks() + MyPrinter1->TextBreite(),
                 MyPrinter1->PixelX(seite.width() - MyPrinter1->RandLeft() - MyPrinter1->MinRandLinks()));
    const int unten = std::min(MyPrinter1->TextOben() + MyPrinter1->TextHoehe(),
                               MyPrinter1->PixelY(seite.height() - MyPrinter1->RandTop() - MyPrinter1->MinRandOben()));
    // Starts 2 mm below the last line. No new page is begun for the code: if it would pass the
    // bottom limit or the left edge of the text, it is left out whole and not shrunk.
    const QRect ziel(rechts - code.width(), MyPrinter1->AktY() + MyPrinter1->PixelY(2), code.width(), code.height());
    if (ziel.bottom() > unten || ziel.left() < MyPrinter1->TextLinks())
        return;
    // Drawn into the page being recorded, so the code appears in the preview, on paper and in the
    // picture alike.
    QPainter *maler = MyPrinter1->SeitenCanvas();
    maler->drawImage(ziel.topLeft(), code);
}

// Nothing refreshes this text by itself; whoever rebuilds the pages or turns to another one has to
// call it.
void TVorschauDlg::seitenLabel()
{
    Label1->setText(QStringLiteral("Seite ") + QString::number(MyPrinter1->PageNumber()) + QStringLiteral(" von ") +
                    QString::number(MyPrinter1->SeitenAnzahl()));
}

void TVorschauDlg::SpeedButton1Click()
{
    // The page number is unsigned, so this test also covers page 0 of an empty printout, where
    // subtracting 1 would wrap round to a huge number.
    if (MyPrinter1->PageNumber() <= 1)
        return;
    zeigeSeite(MyPrinter1->PageNumber() - 1);
}

void TVorschauDlg::SpeedButton2Click()
{
    if (MyPrinter1->PageNumber() >= MyPrinter1->SeitenAnzahl())
        return;
    zeigeSeite(MyPrinter1->PageNumber() + 1);
}

void TVorschauDlg::zeigeSeite(quint32 seite)
{
    // With no pages the upper limit is 0 and any request ends here, so Home and End do nothing
    // then.
    if (seite < 1 || seite > MyPrinter1->SeitenAnzahl() || seite == MyPrinter1->PageNumber())
        return;
    // Marks a mere page turn, so that the next FormPaint does not take it as the occasion for a
    // rebuild.
    Blaettern = true;
    MyPrinter1->setPageNumber(seite);
    seitenLabel();
    Ansicht->viewport()->update();
    update();
}

// The page keys get here although the view has the focus: Seitenansicht ignores them, and Qt hands
// an ignored key event on to the parent. Zoom keys without Ctrl go to QDialog with all the rest,
// which keeps its own handling such as Escape.
void TVorschauDlg::keyPressEvent(QKeyEvent *ereignis)
{
    const bool strg = ereignis->modifiers() & Qt::ControlModifier;
    switch (ereignis->key()) {
    case Qt::Key_PageUp:
        SpeedButton1Click();
        return;
    case Qt::Key_PageDown:
        SpeedButton2Click();
        return;
    case Qt::Key_Home:
        zeigeSeite(1);
        return;
    case Qt::Key_End:
        zeigeSeite(MyPrinter1->SeitenAnzahl());
        return;
    case Qt::Key_Plus:
    // On many keyboards plus is the shifted equals key, so Ctrl with that key zooms in without
    // Shift as well.
    case Qt::Key_Equal:
        if (strg) {
            Ansicht->vergroessern();
            return;
        }
        break;
    case Qt::Key_Minus:
        if (strg) {
            Ansicht->verkleinern();
            return;
        }
        break;
    case Qt::Key_0:
        if (strg) {
            Ansicht->setzeProzent(100);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(ereignis);
}

void TVorschauDlg::BitBtn2Click()
{
    // The font and text have to be handed over by the time this returns, as happens with a direct
    // connection, because the rebuild below uses them straight away.
    Q_EMIT schriftWaehlen();
    // The list window's print command asked for a rebuild at the next paint; this one
    // does it now, with the same text and font.
    VorschauNeuAufbauen = false;
    layoutAusEinstellung();
}

void TVorschauDlg::BitBtn1Click()
{
    Druckgeraet &geraet = druckgeraet();
    // Set before the print dialog, so the choice is in place when the dialog opens and can still
    // be changed there. A printer that cannot print on both sides only causes a message; the job
    // itself goes on.
    if (DoppelseitigCheckBox->isChecked()) {
        if (geraet.kannDuplex()) {
            geraet.setzeDuplex(true);
        } else {
            // The device's own name comes first, then the system's default printer. Only when both
            // are empty does the message say that no suitable printer is set up.
            QString name = geraet.name();
            if (name.isEmpty() && standardDrucker)
                name = standardDrucker();
            if (name.isEmpty())
                plattform().information(
                    this, QStringLiteral("Es ist kein Drucker eingerichtet, der doppelseitig drucken kann. Der "
                                         "Marktbogen wird einseitig gedruckt."));
            else
                plattform().information(this, QStringLiteral("Der Drucker \"") + name.left(255) +
                                                  QStringLiteral("\" kann NICHT doppelseitig drucken!"));
        }
    }

    if (!druckDialog || !druckDialog(this))
        return;

    if (MyPrinter1->SeitenAnzahl() == 0) {
        plattform().information(this, QStringLiteral("Es gibt nichts zum Drucken"));
        return;
    }
    // The job's name in the printer queue (and the file name a PDF printer gives it).
    MyPrinter1->setTitle(QStringLiteral("Marktbogen – ") +
                         (m_listenname.isEmpty() ? QStringLiteral("ohneName") : m_listenname));
    try {
        bool fertig = false;
        if (alsSchnittbogen()) {
            // Whether the sheet is printed on both sides is known only after the print
            // dialog, where the user may have changed it.
            const QList<QPicture> blaetter = schnittBlaetter(geraet.duplex());
            // Drucken takes pointers into blaetter, so that list has to stay alive and unchanged
            // until the job is done. The pointers are gathered only after it is complete, because
            // a growing list may move its elements.
            QList<const QPicture *> zeiger;
            for (const QPicture &b : blaetter)
                zeiger.append(&b);
            fertig = MyPrinter1->Drucken(zeiger);
        } else if (zweiJeBlatt()) {
            // Made while the printer is still upright: zweiSeitenBlaetter exchanges the upright
            // sheet's width and height itself.
            const QList<QPicture> blaetter = zweiSeitenBlaetter();
            QList<const QPicture *> zeiger;
            for (const QPicture &b : blaetter)
                zeiger.append(&b);
            // Across for this job only; the next printout is laid out upright again.
            MyPrinter1->setOrientation(poLandscape);
            // Puts the orientation back on failure too, then passes the error to the outer handler
            // for its message. Without this, printing again without a rebuild would start from a
            // sheet lying across.
            try {
                fertig = MyPrinter1->Drucken(zeiger);
            } catch (...) {
                MyPrinter1->setOrientation(poPortrait);
                throw;
            }
            MyPrinter1->setOrientation(poPortrait);
        } else {
            fertig = MyPrinter1->Drucken();
        }
        // A job ends in one of three ways: false means it was cancelled, true sends gedruckt, and
        // a failure arrives as an exception in the handler below. The signal therefore stands for
        // a completed job only.
        if (!fertig)
            plattform().information(this, QStringLiteral("Drucken abgebrochen"));
        else
            Q_EMIT gedruckt();
    } catch (const EPagePrinter &fehler) {
        plattform().meldung(this, fehler.meldung());
    }
}

void TVorschauDlg::CancelBtnClick()
{
    close();
}

// The folder is put in front as it stands, so it has to bring its own trailing separator. As the
// path differs from list to list, bildHinweis also uses it as the key for messages already shown.
QString TVorschauDlg::grafikPfad() const
{
    const QString name = m_listenname.isEmpty() ? QStringLiteral("ohneName") : m_listenname;
    return m_sitzung.Startverzeichnis + name + QStringLiteral(".jpg");
}

namespace {

// The drawing surface at 100 % as the component shows it at its picture width, for the
// time the pages are drawn for the picture; not repainted meanwhile, so the user never
// sees the page printer jump. Afterwards the preview is as it was.
class Aufnahme final
{
public:
    // Changes the shared page printer for as long as the object lives; the destructor undoes it,
    // also when drawing throws. Normal use of the printer has to wait until the object is gone.
    Aufnahme(TMyPrinter &drucker, const Vorschau::LayoutParameter &p)
        : m_drucker(drucker), m_p(p), m_seiteVorher(drucker.PageNumber())
    {
        m_drucker.setUpdatesEnabled(false);
        m_drucker.setZoomPercent(100);
        m_drucker.resize(p.exportBreite, p.hoehe);
        // Asked for only after zoom and width are set, as the surface is measured for the picture.
        m_flaeche = m_drucker.FlaechenGroesse();
        // The surface paints every pixel it covers; only a surface smaller than the picture
        // (a very small paper) leaves some of the white bitmap.
        m_weissGrund = m_flaeche.width() < p.exportBreite || m_flaeche.height() < p.exportHoehe;
    }
    ~Aufnahme()
    {
        m_drucker.setZoomPercent(Vorschauzoom);
        m_drucker.resize(m_p.breite, m_p.hoehe);
        // The former page is restored only if it still exists. Updates are switched on last, so
        // none of the steps before is painted.
        if (m_seiteVorher >= 1 && m_seiteVorher <= m_drucker.SeitenAnzahl())
            m_drucker.setPageNumber(m_seiteVorher);
        m_drucker.setUpdatesEnabled(true);
    }
    // A copy would restore the printer a second time, possibly while the other object is still
    // drawing.
    Aufnahme(const Aufnahme &) = delete;
    Aufnahme &operator=(const Aufnahme &) = delete;

    // The picture loses the strip that is cut off at the left and top: an export width of 500
    // gives pages 490 pixels wide.
    QSize seitenGroesse() const { return {m_p.exportBreite - Beschnitt, m_p.exportHoehe - Beschnitt}; }

    // Page `seite` from (10, 10) of the surface on, into `bild` of the page size.
    void male(QImage &bild, int seite)
    {
        m_drucker.setPageNumber(quint32(seite));
        // The bitmap may be new and undefined or still hold the page before, so the part the
        // surface does not cover has to be whitened for each page.
        if (m_weissGrund)
            bild.fill(Qt::white);
        QPainter maler(&bild);
        // Moves the surface up and to the left, so that its point (10, 10) lands on the bitmap's
        // corner and the strip before it falls outside.
        maler.translate(-Beschnitt, -Beschnitt);
        m_drucker.MaleFlaeche(maler, m_flaeche);
    }

private:
    TMyPrinter &m_drucker;
    // Held by reference, so the layout passed in has to outlive this object; the destructor still
    // reads its size.
    const Vorschau::LayoutParameter &m_p;
    const quint32 m_seiteVorher;
    QSize m_flaeche;
    bool m_weissGrund = false;
};

} // namespace

// Makes one image of the pages stacked top to bottom, up to the limit. The result is a null image
// when there are no pages or the memory for the stack cannot be had, so callers have to check for
// it.
QImage TVorschauDlg::seitenBild()
{
    const int seiten = std::min<int>(int(MyPrinter1->SeitenAnzahl()), MaxGrafikSeiten);
    if (seiten <= 0)
        return {};
    Aufnahme aufnahme(*MyPrinter1, Vorschau::parameter(m_format));
    const QSize seite = aufnahme.seitenGroesse();
    QImage bild(seite.width(), seite.height() * seiten, QImage::Format_RGB32);
    if (bild.isNull())
        return {};
    for (int i = 1; i <= seiten; ++i) {
        // A QImage laid over the rows of bild: it owns no pixels, and drawing into it writes
        // straight into the stack. With pages 700 pixels high, page 2 begins at row 700. The line
        // length is that of bild, so both agree on where a row starts.
        QImage band(bild.scanLine((i - 1) * seite.height()), seite.width(), seite.height(), bild.bytesPerLine(),
                    QImage::Format_RGB32);
        aufnahme.male(band, i);
    }
    return bild;
}

// Saves the pages as one JPEG at grafikPfad and leaves the preview on page 1. A failure is only
// reported, through bildHinweis, so the pages stay usable for viewing and printing.
void TVorschauDlg::KopierInBitmap()
{
    // Emptied at the start of each export, so the line collects only what this one has to say.
    HinweisLabel->clear();
    if (MyPrinter1->SeitenAnzahl() > MaxGrafikSeiten)
        bildHinweis(m_zehnSeitenGesagt,
                    QStringLiteral("Es können maximal nur 10 Seiten als Grafik gespeichert werden!"), false);

    const int seiten = std::min<int>(int(MyPrinter1->SeitenAnzahl()), MaxGrafikSeiten);
    Jpeg::Kodiert jpeg;
    if (seiten > 0) {
        // The stack is never made whole: each page is drawn into one page bitmap in the
        // 32-bit form the encoder reads as it is, and encoded before the next is drawn.
        // That spares a copy and a conversion of the stack, and tens of megabytes of fresh
        // memory for every picture.
        Aufnahme aufnahme(*MyPrinter1, Vorschau::parameter(m_format));
        const QSize groesse = aufnahme.seitenGroesse();
        // The page bitmap stays for the next export: fresh memory costs a page fault for
        // every 4 KiB touched, which came to a third of the drawing time.
        if (m_seitenPuffer.size() != groesse)
            m_seitenPuffer = QImage(groesse, QImage::Format_RGB32);
        if (!m_seitenPuffer.isNull())
            jpeg = Jpeg::kodieren(QSize(groesse.width(), groesse.height() * seiten), 90, [&](int y) {
                // Turns a row of the whole stack into a page number: with pages 700 pixels high,
                // row 1400 gives 1400 / 700 + 1 = page 3. The same bitmap is handed out each time,
                // so its content holds only until the next page is asked for.
                aufnahme.male(m_seitenPuffer, y / groesse.height() + 1);
                return m_seitenPuffer;
            });
        else
            jpeg.fehler = QStringLiteral("Nicht genug Speicher für das Bild.");
    }
    // Has to follow the block above, because Aufnahme returns to the former page when it goes out
    // of scope.
    if (MyPrinter1->SeitenAnzahl() > 0)
        MyPrinter1->setPageNumber(1);
    seitenLabel();
    if (seiten <= 0)
        return;

    const QString pfad = grafikPfad();
    // Empty data covers both a missing page bitmap and an encoder that failed; jpeg.fehler holds
    // the reason. Nothing is written then.
    if (jpeg.daten.isEmpty()) {
        bildHinweis(m_speichernGesagt,
                    QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht gespeichert werden: ") +
                        jpeg.fehler,
                    true);
        return;
    }
    const Katalog::SchreibErgebnis ergebnis = Katalog::schreibeSicher(pfad, jpeg.daten);
    if (!ergebnis)
        bildHinweis(m_speichernGesagt,
                    QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht gespeichert werden: ") +
                        ergebnis.ursache,
                    true);
}

// The caller's set decides what counts as already said. The page limit and the failed save have
// separate sets, so each gets its own message box once per list, and a list under another name
// starts afresh.
void TVorschauDlg::bildHinweis(QSet<QString> &gesagt, const QString &text, bool warnung)
{
    // The same list built again says the same thing: the message once, then a line.
    const QString liste = grafikPfad();
    if (!gesagt.contains(liste)) {
        gesagt.insert(liste);
        if (warnung)
            plattform().warnung(this, text);
        else
            plattform().information(this, text);
        return;
    }
    // Added below what is there, since one export can report both the page limit and a failed
    // save.
    const QString bisher = HinweisLabel->text();
    HinweisLabel->setText(bisher.isEmpty() ? text : bisher + u'\n' + text);
}

// Opens whatever file lies at the list's path. Nothing is drawn here, so what appears is the last
// export that was saved, not necessarily the pages on view.
void TVorschauDlg::GrafikAnsehenBitBtnClick()
{
    const QString pfad = grafikPfad().left(255);
    if (plattform().mitDesktopOeffnen(pfad))
        return;
    // The desktop only says that it failed; with the file in place, what is missing is a
    // program for it.
    if (QFileInfo(pfad).isFile())
        plattform().warnung(this,
                            QStringLiteral("Es wurde kein Programm gefunden, das die Datei ") + pfad +
                                QStringLiteral(" anzeigen kann. Bitte richten Sie ein Programm für JPEG-Bilder ein."));
    else
        plattform().warnung(this, QStringLiteral("Datei: ") + pfad + QStringLiteral(" kann nicht geöffnet werden"));
}
