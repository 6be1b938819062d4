#include "preview/tvorschaudlg.h"

#include "catalogue/sicheresschreiben.h"
#include "pageprinter/tmyprinter.h"
#include "platform/druckgeraet.h"
#include "platform/jpeg.h"
#include "platform/plattform.h"
#include "platform/qtdruckgeraet.h"
#include "platform/sitzung.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

using Vorschau::Papierformat;

namespace {

constexpr int MaxGrafikSeiten = 10;
constexpr int Vorschauzoom = 40;
// The picture shows each page from (10, 10) of the drawing surface on.
constexpr int Beschnitt = 10;

const QColor Gruen(0, 128, 0);

// The printer side of the printout: the page printer itself.
class DruckerAusgabe final : public Vorschau::Ausgabe
{
public:
    explicit DruckerAusgabe(TMyPrinter &drucker) : m_drucker(drucker) {}

    // The article text is measured as the name column draws it: its tab goes to a tab
    // stop, which can be wider than the tab character itself.
    int textBreite(const QString &text) override
    {
        return m_drucker.TabTextBreite(text, m_drucker.TextLinks() + m_drucker.ZellenEinzug());
    }
    int zeilenHoehe() override
    {
        if (m_zeilenHoehe < 0)
            m_zeilenHoehe = m_drucker.TextAusdehnung(QStringLiteral(" ")).height();
        return m_zeilenHoehe;
    }
    int seitenNummer() override { return int(m_drucker.PageNumber()); }
    int seitenAnzahl() override { return int(m_drucker.SeitenAnzahl()); }
    void zeileSchreiben(const QString &text) override { m_drucker.ZeileSchreiben(text); }
    void tabellenZeileSchreiben(const QString &zeile) override { m_drucker.TabellenZeileSchreiben(zeile); }
    void neueSeite() override { m_drucker.NeueSeite(); }

private:
    TMyPrinter &m_drucker;
    int m_zeilenHoehe = -1;
};

QPushButton *knopf(QWidget *eltern, const QString &name, const QString &text, const QRect &ort)
{
    auto *k = new QPushButton(text, eltern);
    k->setObjectName(name);
    k->setGeometry(ort);
    k->setAutoDefault(false);
    return k;
}

void beschriftungsFarbe(QPushButton *k, const QColor &farbe)
{
    QPalette p = k->palette();
    p.setColor(QPalette::ButtonText, farbe);
    k->setPalette(p);
}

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
    setFixedSize(544, 486);

    QFont arial(QStringLiteral("Arial Unicode MS"));
    arial.setPointSize(9);
    QFont arialFett = arial;
    arialFett.setBold(true);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(7, 5, 526, 379);

    MyPrinter1 = new TMyPrinter(this);
    MyPrinter1->setObjectName(QStringLiteral("MyPrinter1"));
    MyPrinter1->move(10, 10);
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

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arial);
    Label1->setToolTip(QStringLiteral("Klicken Sie hier um den Marktbogen als Grafik anzusehen."));
    Label1->setGeometry(12, 392, 150, 22);

    SpeedButton1 = knopf(this, QStringLiteral("SpeedButton1"), QStringLiteral("<"), {170, 390, 32, 26});
    SpeedButton1->setToolTip(QStringLiteral("Vorherige Seite"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setFont(arialFett);
    SpeedButton2 = knopf(this, QStringLiteral("SpeedButton2"), QStringLiteral(">"), {204, 390, 32, 26});
    SpeedButton2->setToolTip(QStringLiteral("Nächste Seite"));
    SpeedButton2->setFlat(true);
    SpeedButton2->setFont(arialFett);

    A6Btn = knopf(this, QStringLiteral("A6Btn"), QStringLiteral("DIN A6"), {258, 390, 88, 26});
    A5Btn = knopf(this, QStringLiteral("A5Btn"), QStringLiteral("DIN A5"), {352, 390, 88, 26});
    A4Btn = knopf(this, QStringLiteral("A4Btn"), QStringLiteral("DIN A4"), {446, 390, 88, 26});
    for (QPushButton *k : {A6Btn, A5Btn, A4Btn}) {
        k->setToolTip(QStringLiteral("Papierformat"));
        k->setFont(arial);
    }

    BitBtn2 = knopf(this, QStringLiteral("BitBtn2"), QStringLiteral("&Font"), {10, 422, 88, 26});
    BitBtn1 = knopf(this, QStringLiteral("BitBtn1"), QStringLiteral("&Drucken   "), {104, 422, 110, 26});
    DoppelseitigCheckBox = new QCheckBox(QStringLiteral("Doppelseitig drucken"), this);
    DoppelseitigCheckBox->setObjectName(QStringLiteral("DoppelseitigCheckBox"));
    DoppelseitigCheckBox->setGeometry(224, 424, 200, 22);
    GrafikAnsehenBitBtn =
        knopf(this, QStringLiteral("GrafikAnsehenBitBtn"), QStringLiteral("Als Grafik ansehen"), {10, 454, 204, 26});
    GrafikAnsehenBitBtn->setToolTip(QStringLiteral("Schon gespeicherter Marktbogen (.jpg) ansehen."));
    CancelBtn = knopf(this, QStringLiteral("CancelBtn"), QStringLiteral("&Abbrechen"), {446, 454, 88, 26});
    OKBtn = knopf(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), {352, 454, 88, 26});
    OKBtn->hide();
    for (QPushButton *k : {BitBtn2, BitBtn1, GrafikAnsehenBitBtn, CancelBtn})
        k->setFont(arial);
    DoppelseitigCheckBox->setFont(arial);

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

    druckDialog = [](QWidget *eltern) {
        auto *desktop = dynamic_cast<QtDruckgeraet *>(&druckgeraet());
        if (!desktop)
            return true; // a printer without a dialog of its own
        QPrintDialog dialog(&desktop->printer(), eltern);
        return plattform().ausfuehren(&dialog) == QDialog::Accepted;
    };

    if (const QScreen *schirm = QGuiApplication::primaryScreen())
        move(schirm->availableGeometry().center() - rect().center());
}

TVorschauDlg::~TVorschauDlg() = default;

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
    GrafikAnsehenBitBtn->setEnabled(alsGrafik);
    VorschauNeuAufbauen = true;
    show();
    raise();
    update();
}

Vorschau::LayoutParameter TVorschauDlg::layout() const
{
    // The numbers are made for 600 dpi; without a printer the page printer works at 300.
    const Druckgeraet &geraet = druckgeraet();
    const int dpiX = geraet.aufloesungX() > 0 ? geraet.aufloesungX() : 300;
    const int dpiY = geraet.aufloesungY() > 0 ? geraet.aufloesungY() : 300;
    return Vorschau::skaliert(Vorschau::parameter(m_format), dpiX, dpiY);
}

void TVorschauDlg::paintEvent(QPaintEvent *ereignis)
{
    QDialog::paintEvent(ereignis);
    // The rebuild may show a message; that must not happen inside the paint itself.
    if (!m_malenGeplant) {
        m_malenGeplant = true;
        QTimer::singleShot(0, this, [this] {
            m_malenGeplant = false;
            FormPaint();
        });
    }
}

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

void TVorschauDlg::layoutAnwenden(Papierformat format)
{
    if (m_baueAuf)
        return;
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

        const QString ursache = m_sitzung.einstellungen.setze(Einstellung::Papierformat, p.einstellung);
        if (!ursache.isEmpty())
            plattform().warnung(this, QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2")
                                          .arg(m_sitzung.einstellungen.pfad(), ursache));

        OKBtnClick();
        seitenLabel();
        GesamtSeiten = int(MyPrinter1->SeitenAnzahl());

        OKBtnClick();
        seitenLabel();
        GesamtSeiten = int(MyPrinter1->SeitenAnzahl());
    } catch (const EPagePrinter &fehler) {
        plattform().meldung(this, fehler.meldung());
        return;
    }

    if (m_sitzung.AlsGrafikSpeichern) {
        GrafikAnsehenBitBtn->setText(QStringLiteral("Als Grafik ansehen."));
        GrafikAnsehenBitBtn->setEnabled(true);
        KopierInBitmap();
    } else {
        GrafikAnsehenBitBtn->setEnabled(false);
    }
}

void TVorschauDlg::OKBtnClick()
{
    MyPrinter1->setOrientation(poPortrait);
    MyPrinter1->setZoomPercent(Vorschauzoom);

    QFont schrift = m_schrift;
    if (punkte(schrift) > 12) {
        plattform().information(this, QStringLiteral("Die Schriftargröße ist zu groß, sie wird auf 12 zurückgesetzt!"));
        schrift.setPointSize(12);
        m_schrift = schrift;
        Q_EMIT listenSchriftBegrenzt(schrift);
    }
    MyPrinter1->setFont(schrift);

    Vorschau::Aufbau aufbau;
    aufbau.layout = layout();
    aufbau.schriftPunkte = punkte(schrift);
    aufbau.positionWeglassen = m_sitzung.PositionWeglassen;
    aufbau.gesamtSeiten = GesamtSeiten;

    MyPrinter1->DokumentStarten();
    DruckerAusgabe ausgabe(*MyPrinter1);
    Vorschau::ausdruckSchreiben(m_drucktext, aufbau, ausgabe);
    MyPrinter1->DokumentBeenden();
}

void TVorschauDlg::seitenLabel()
{
    Label1->setText(QStringLiteral("Seite ") + QString::number(MyPrinter1->PageNumber()) + QStringLiteral(" von ") +
                    QString::number(MyPrinter1->SeitenAnzahl()));
}

void TVorschauDlg::SpeedButton1Click()
{
    if (MyPrinter1->PageNumber() <= 1)
        return;
    Blaettern = true;
    MyPrinter1->setPageNumber(MyPrinter1->PageNumber() - 1);
    seitenLabel();
    update();
}

void TVorschauDlg::SpeedButton2Click()
{
    if (MyPrinter1->PageNumber() >= MyPrinter1->SeitenAnzahl())
        return;
    Blaettern = true;
    MyPrinter1->setPageNumber(MyPrinter1->PageNumber() + 1);
    seitenLabel();
    update();
}

void TVorschauDlg::BitBtn2Click()
{
    Q_EMIT schriftWaehlen();
    // The list window's print command asked for a rebuild at the next paint; this one
    // does it now, with the same text and font.
    VorschauNeuAufbauen = false;
    layoutAusEinstellung();
}

void TVorschauDlg::BitBtn1Click()
{
    Druckgeraet &geraet = druckgeraet();
    if (DoppelseitigCheckBox->isChecked()) {
        if (geraet.kannDuplex())
            geraet.setzeDuplex(true);
        else
            plattform().information(this, QStringLiteral("Der Drucker \"") + geraet.name().left(255) +
                                              QStringLiteral("\" kann NICHT doppelseitig drucken!"));
    }

    if (!druckDialog || !druckDialog(this))
        return;

    if (MyPrinter1->SeitenAnzahl() == 0) {
        plattform().information(this, QStringLiteral("Es gibt nichts zum Drucken"));
        return;
    }
    try {
        if (!MyPrinter1->Drucken())
            plattform().information(this, QStringLiteral("Drucken abgebrochen"));
    } catch (const EPagePrinter &fehler) {
        plattform().meldung(this, fehler.meldung());
    }
}

void TVorschauDlg::CancelBtnClick()
{
    close();
}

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
    Aufnahme(TMyPrinter &drucker, const Vorschau::LayoutParameter &p)
        : m_drucker(drucker), m_p(p), m_seiteVorher(drucker.PageNumber())
    {
        m_drucker.setUpdatesEnabled(false);
        m_drucker.setZoomPercent(100);
        m_drucker.resize(p.exportBreite, p.hoehe);
        m_flaeche = m_drucker.FlaechenGroesse();
        // The surface paints every pixel it covers; only a surface smaller than the picture
        // (a very small paper) leaves some of the white bitmap.
        m_weissGrund = m_flaeche.width() < p.exportBreite || m_flaeche.height() < p.exportHoehe;
    }
    ~Aufnahme()
    {
        m_drucker.setZoomPercent(Vorschauzoom);
        m_drucker.resize(m_p.breite, m_p.hoehe);
        if (m_seiteVorher >= 1 && m_seiteVorher <= m_drucker.SeitenAnzahl())
            m_drucker.setPageNumber(m_seiteVorher);
        m_drucker.setUpdatesEnabled(true);
    }
    Aufnahme(const Aufnahme &) = delete;
    Aufnahme &operator=(const Aufnahme &) = delete;

    QSize seitenGroesse() const { return {m_p.exportBreite - Beschnitt, m_p.exportHoehe - Beschnitt}; }

    // Page `seite` from (10, 10) of the surface on, into `bild` of the page size.
    void male(QImage &bild, int seite)
    {
        m_drucker.setPageNumber(quint32(seite));
        if (m_weissGrund)
            bild.fill(Qt::white);
        QPainter maler(&bild);
        maler.translate(-Beschnitt, -Beschnitt);
        m_drucker.MaleFlaeche(maler, m_flaeche);
    }

private:
    TMyPrinter &m_drucker;
    const Vorschau::LayoutParameter &m_p;
    const quint32 m_seiteVorher;
    QSize m_flaeche;
    bool m_weissGrund = false;
};

} // namespace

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
        QImage band(bild.scanLine((i - 1) * seite.height()), seite.width(), seite.height(), bild.bytesPerLine(),
                    QImage::Format_RGB32);
        aufnahme.male(band, i);
    }
    return bild;
}

void TVorschauDlg::KopierInBitmap()
{
    if (MyPrinter1->SeitenAnzahl() > MaxGrafikSeiten)
        plattform().information(this, QStringLiteral("Es können maximal nur 10 Seiten als Grafik gespeichert werden!"));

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
                aufnahme.male(m_seitenPuffer, y / groesse.height() + 1);
                return m_seitenPuffer;
            });
        else
            jpeg.fehler = QStringLiteral("Nicht genug Speicher für das Bild.");
    }
    if (MyPrinter1->SeitenAnzahl() > 0)
        MyPrinter1->setPageNumber(1);
    seitenLabel();
    if (seiten <= 0)
        return;

    const QString pfad = grafikPfad();
    if (jpeg.daten.isEmpty()) {
        plattform().warnung(this, QStringLiteral("Die Datei ") + pfad +
                                      QStringLiteral(" konnte nicht gespeichert werden: ") + jpeg.fehler);
        return;
    }
    const Katalog::SchreibErgebnis ergebnis = Katalog::schreibeSicher(pfad, jpeg.daten);
    if (!ergebnis)
        plattform().warnung(this, QStringLiteral("Die Datei ") + pfad +
                                      QStringLiteral(" konnte nicht gespeichert werden: ") + ergebnis.ursache);
}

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
