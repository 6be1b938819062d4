#include "pageprinter/tmyprinter.h"

#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "pageprinter/kopffuss.h"
#include "pageprinter/spaltenformat.h"
#include "platform/druckgeraet.h"
#include "platform/plattform.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryFile>

#include <cmath>

namespace {

constexpr double mmProZoll = 25.4;

// Point size of a font. A font given in screen pixels counts at 96 pixels per inch, the
// resolution the program's layouts were made for, rounded to whole points as a font
// dialog would show it (13 pixels are 10 points).
double punkte(const QFont &f)
{
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    if (f.pixelSize() > 0)
        return std::max(1.0, std::round(f.pixelSize() * 72.0 / 96.0));
    return 10.0;
}

} // namespace

TMyPrinter::TMyPrinter(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("TMyPrinter"));
    m_shadowColor = palette().color(QPalette::Dark);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    resize(89, 115);

    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(10);
    f.setStyleHint(QFont::Monospace);
    setFont(f);
    m_kopfFont = f;
    m_fussFont = f;

    // The margins last: they are clamped against the printer.
    const Seitenmass::Geometrie g = geometrie();
    m_rand.oben = g.minRandOben();
    m_rand.unten = g.minRandOben();
    m_rand.links = g.minRandLinks();
    m_rand.rechts = g.minRandLinks();

    vorbereiten();
    setzeSeitenlisteZurueck(false);
    m_imAufbau = false;
    aktualisiereScrollBereich();
}

TMyPrinter::~TMyPrinter()
{
    beendeCanvas();
}

// --- Printer facts -------------------------------------------------------------------

Seitenmass::Druckerdaten TMyPrinter::druckerdaten() const
{
    const Druckgeraet &d = druckgeraet();
    Seitenmass::Druckerdaten daten;
    daten.vorhanden = d.vorhanden();
    if (daten.vorhanden) {
        daten.dpiX = d.aufloesungX();
        daten.dpiY = d.aufloesungY();
        daten.papierPx = d.papierPixel();
        daten.randPx = d.randPixel();
    }
    return daten;
}

// --- Units and margins -----------------------------------------------------------------

void TMyPrinter::setMasseinheit(TMasseinheit e)
{
    if (e == m_masseinheit)
        return;
    if (!m_imAufbau && offen())
        throw EPagePrinter(QStringLiteral("Unable to change top Rand while printing"));
    m_masseinheit = e;
    if (m_imAufbau)
        return;
    const double faktor = e == muMillimeters ? mmProZoll : 1.0 / mmProZoll;
    const Seitenmass::Raender alt = m_rand;
    setRandTop(alt.oben * faktor);
    setRandBottom(alt.unten * faktor);
    setRandLeft(alt.links * faktor);
    setRandRight(alt.rechts * faktor);
    m_pageBorderOffset *= faktor;
    m_defaultColWidth *= faktor;
    vorbereiten();
    const QChar t = m_tokenSeparator;
    if (m_futFuss.isEmpty())
        m_fussFormat = Spaltenformat::normalform(m_fussFormat, t, m_defaultColWidth, faktor);
    if (m_futKopf.isEmpty())
        m_kopfFormat = Spaltenformat::normalform(m_kopfFormat, t, m_defaultColWidth, faktor);
    m_tableFormat = Spaltenformat::normalform(m_tableFormat, t, m_defaultColWidth, faktor);
}

void TMyPrinter::setRandTop(double v)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change top Rand while printing"));
    m_rand.oben = geometrie().klemmeRandVertikal(v);
    viewport()->update();
}

void TMyPrinter::setRandBottom(double v)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change bottom Rand while printing"));
    m_rand.unten = geometrie().klemmeRandVertikal(v);
    viewport()->update();
}

void TMyPrinter::setRandLeft(double v)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change left Rand while printing"));
    m_rand.links = geometrie().klemmeRandHorizontal(v);
    viewport()->update();
}

void TMyPrinter::setRandRight(double v)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change right Rand while printing"));
    m_rand.rechts = geometrie().klemmeRandHorizontal(v);
    viewport()->update();
}

// --- Formats, header and footer -----------------------------------------------------

void TMyPrinter::setTableFormat(const QString &format)
{
    m_tableFormat = Spaltenformat::normalform(format, m_tokenSeparator, m_defaultColWidth);
}

void TMyPrinter::setKopfFormat(const QString &format)
{
    m_kopfFormat = Spaltenformat::normalform(format, m_tokenSeparator, m_defaultColWidth);
}

void TMyPrinter::setFussFormat(const QString &format)
{
    m_fussFormat = Spaltenformat::normalform(format, m_tokenSeparator, m_defaultColWidth);
}

void TMyPrinter::setFutKopf(const QString &code)
{
    m_futKopf = code;
    wendeFutAn(true);
}

void TMyPrinter::setFutFuss(const QString &code)
{
    m_futFuss = code;
    wendeFutAn(false);
}

void TMyPrinter::wendeFutAn(bool kopf)
{
    KopfFuss::CodeKontext k;
    k.datum = plattform().heute();
    k.zeit = plattform().jetzt().time();
    k.fileName = m_fileName;
    k.trenner = m_tokenSeparator;
    k.textBreiteEinheit = geometrie().textBreiteEinheit(m_rand);
    const KopfFuss::Zeile z = KopfFuss::wendeCodesAn(kopf ? m_futKopf : m_futFuss, k);
    if (kopf) {
        m_kopf = z.zeile;
        setKopfFormat(z.format);
    } else {
        m_fuss = z.zeile;
        setFussFormat(z.format);
    }
}

void TMyPrinter::setAutoKopfFont(bool an)
{
    m_autoKopfFont = an;
    if (an)
        m_kopfFont = font();
}

void TMyPrinter::setAutoFussFont(bool an)
{
    m_autoFussFont = an;
    if (an)
        m_fussFont = font();
}

void TMyPrinter::setZeilenAbstand(TZeilenAbstand a)
{
    m_zeilenAbstand = a;
    berechneZeilenHoehe();
}

QColor TMyPrinter::Color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

void TMyPrinter::setColor(const QColor &c)
{
    m_color = c;
    viewport()->update();
}

// --- Printer properties -----------------------------------------------------------------

void TMyPrinter::setPrintToFile(bool an)
{
    if (an == m_printToFile)
        return;
    if (offen())
        throw EPagePrinter(QStringLiteral("Can't change PrintToFile while printing"));
    m_printToFile = an;
}

void TMyPrinter::setFileName(const QString &name)
{
    const QString n = name.trimmed();
    if (n == m_fileName)
        return;
    if (offen())
        throw EPagePrinter(QStringLiteral("Can't change FileName while printing"));
    m_fileName = n;
}

QString TMyPrinter::Title() const
{
    const Druckgeraet &d = druckgeraet();
    return d.vorhanden() ? d.titel() : QStringLiteral("<Unknown>");
}

void TMyPrinter::setTitle(const QString &titel)
{
    druckgeraet().setzeTitel(titel); // a printer that refuses keeps its title
}

TPrinterOrientation TMyPrinter::Orientation() const
{
    const Druckgeraet &d = druckgeraet();
    return d.vorhanden() ? d.ausrichtung() : poPortrait;
}

void TMyPrinter::setOrientation(TPrinterOrientation o)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change orientation while printing"));
    druckgeraet().setzeAusrichtung(o);
    aktualisiereScrollBereich();
    viewport()->update();
}

void TMyPrinter::setVonSeite(quint32 n)
{
    m_vonSeite = n;
    // 0 as the last page means "to the end", which no first page lies beyond.
    if (m_bisSeite != 0 && n > m_bisSeite)
        m_bisSeite = n;
}

void TMyPrinter::setBisSeite(quint32 n)
{
    m_bisSeite = n;
    if (n != 0 && n < m_vonSeite)
        m_vonSeite = n;
}

// --- Fonts and metrics ----------------------------------------------------------------

void TMyPrinter::setzeSchriftAufloesung()
{
    const int h = std::max(1, Seitenmass::rundeGerade(std::fabs(punkte(font())) * geometrie().dpiY() / 72.0));
    QFont f = font();
    f.setPixelSize(h);
    // Unhinted outlines scale linearly, so widths measured here match the preview and
    // the printer, which draw the same font at other scales.
    f.setHintingPreference(QFont::PreferNoHinting);
    m_seitenFont = f;
    m_metrik = QFontMetricsF(m_seitenFont);
    m_letzteMessung = {};
    if (m_canvas)
        m_canvas->setFont(m_seitenFont);
}

void TMyPrinter::leseMetrik()
{
    m_externalLeading = std::max(0, Seitenmass::rundeGerade(m_metrik.leading()));
}

void TMyPrinter::berechneZeilenHoehe()
{
    const int h = Seitenmass::rundeGerade(std::fabs(punkte(font())) * geometrie().dpiY() / 72.0);
    switch (m_zeilenAbstand) {
    case lsHalfSpace:
        m_zeilenHoehe = h / 2;
        break;
    case lsSingleSpace:
        m_zeilenHoehe = h;
        break;
    case lsSingleAndAHalf:
        m_zeilenHoehe = h + h / 2;
        break;
    case lsDoubleSpace:
        m_zeilenHoehe = 2 * h;
        break;
    }
}

void TMyPrinter::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        setzeSchriftAufloesung();
        leseMetrik();
        berechneZeilenHoehe();
        if (m_autoKopfFont)
            m_kopfFont = font();
        if (m_autoFussFont)
            m_fussFont = font();
    }
    QAbstractScrollArea::changeEvent(event);
}

int TMyPrinter::breite(QStringView text) const
{
    if (text.isEmpty())
        return 0;
    // Wrapping measures a piece and then places it: the last answer is asked again often.
    if (m_letzteMessung.text == text)
        return m_letzteMessung.breite;
    m_letzteMessung.text = text.toString();
    m_letzteMessung.breite = Seitenmass::rundeGerade(m_metrik.horizontalAdvance(m_letzteMessung.text));
    return m_letzteMessung.breite;
}

QSize TMyPrinter::TextAusdehnung(const QString &text) const
{
    return {breite(text), Seitenmass::rundeGerade(m_metrik.height())};
}

// --- Page list and canvases ---------------------------------------------------------

void TMyPrinter::vorbereiten()
{
    if (!offen()) {
        setRandTop(m_rand.oben);
        setRandBottom(m_rand.unten);
        setRandLeft(m_rand.links);
        setRandRight(m_rand.rechts);
    }
    setzeSchriftAufloesung();
    leseMetrik();
    setZeilenAbstand(m_zeilenAbstand);
    if (!m_futKopf.isEmpty())
        wendeFutAn(true);
    if (!m_futFuss.isEmpty())
        wendeFutAn(false);
}

void TMyPrinter::beginneBild(QPicture &bild, Seitenzuege *zuege)
{
    const QSize groesse = geometrie().seitenPixel();
    bild.setBoundingRect(QRect(QPoint(0, 0), groesse));
    m_canvas = std::make_unique<QPainter>(&bild);
    m_canvas->setFont(m_seitenFont);
    m_canvas->setPen(Qt::black);
    m_canvas->setBrush(Qt::NoBrush);
    m_canvas->setBackgroundMode(Qt::TransparentMode);
    m_bild = &bild;
    m_zuege = zuege;
    m_bildStand = bild.size();
}

void TMyPrinter::neueSeitenBild()
{
    QPicture &bild = m_seiten.anhaengen();
    beginneBild(bild, &m_seiten.zuege(m_seiten.count() - 1));
}

void TMyPrinter::pruefeFremdesZeichnen()
{
    // The picture grows only by what is drawn on it; growth since our own last stroke
    // came from someone else's drawing on the canvas.
    if (m_zuege && m_bild->size() != m_bildStand)
        m_zuege->unvollstaendig();
}

void TMyPrinter::beendeCanvas()
{
    if (m_canvas) {
        pruefeFremdesZeichnen();
        m_canvas->end();
        m_canvas.reset();
    }
    m_bild = nullptr;
    m_zuege = nullptr;
}

void TMyPrinter::neuesKratzbild()
{
    beendeCanvas();
    m_kratzbild = QPicture();
    beginneBild(m_kratzbild);
}

void TMyPrinter::setzeSeitenlisteZurueck(bool ersteSeite)
{
    beendeCanvas();
    m_seiten.clear();
    m_pageNumber = 0;
    if (ersteSeite) {
        const Seitenmass::Geometrie g = geometrie();
        m_aufnahmeDpi = {g.dpiX(), g.dpiY()};
        m_aufnahmeSeite = g.seitenPixel();
        neueSeitenBild();
    } else {
        neuesKratzbild();
    }
}

const QPicture &TMyPrinter::SeitenBild(quint32 n) const
{
    static const QPicture leer;
    if (n < 1 || n > SeitenAnzahl())
        return leer;
    return m_seiten.at(int(n - 1));
}

// --- Document ----------------------------------------------------------------------------

void TMyPrinter::DokumentStarten()
{
    if (m_druckLaeuft)
        throw EPagePrinter(QStringLiteral("Unable to start a document while printing"));
    vorbereiten();
    if (m_printToFile) {
        // An unwritable place must show before the first line, but an existing file is
        // only replaced, all at once, when the document ends.
        const QFileInfo info(m_fileName);
        QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.druckprobe-XXXXXX"));
        if (m_fileName.isEmpty() || info.isDir() || !probe.open())
            throw EPagePrinter(QStringLiteral("Cannot create file \"%1\"").arg(m_fileName));
    }
    m_dokumentOffen = true;
    m_kopfFussAktiv = false;
    if (m_printToFile) {
        setzeSchriftAufloesung();
        m_dateiText.clear();
        m_dateiAusgabe = true;
    } else {
        setzeSeitenlisteZurueck(true);
    }
    setzeSchriftAufloesung();
    m_pageNumber = 1;
    Seitenanfang();
}

quint32 TMyPrinter::NeueSeite()
{
    if (m_dateiAusgabe) {
        schreibeDatei(QStringLiteral("\f\r\n"));
    } else if (m_dokumentOffen) {
        beendeCanvas();
        neueSeitenBild();
    } else {
        return m_pageNumber; // no document: nothing to turn over
    }
    ++m_pageNumber;
    Seitenanfang();
    return m_pageNumber;
}

void TMyPrinter::DokumentBeenden()
{
    m_dokumentOffen = false;
    if (m_printToFile && m_dateiAusgabe) {
        m_dateiAusgabe = false;
        const QString text = m_dateiText;
        m_dateiText.clear();
        const std::optional<QByteArray> bytes = Katalog::encodeCp1252(text);
        if (!bytes) {
            const QChar c = Katalog::firstUnencodable(text).value_or(QChar());
            throw EPagePrinter(QStringLiteral("Cannot write \"%1\" to file \"%2\"").arg(QString(c), m_fileName));
        }
        const Katalog::SchreibErgebnis e = Katalog::schreibeSicher(m_fileName, *bytes);
        if (!e)
            throw EPagePrinter(QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, e.ursache));
        return;
    }
    if (m_printToFile)
        return;
    neuesKratzbild();
    m_pageNumber = SeitenAnzahl() > 0 ? 1 : 0;
    aktualisiereScrollBereich();
    viewport()->update();
}

void TMyPrinter::schreibeDatei(const QString &text)
{
    m_dateiText += text;
}

void TMyPrinter::setPageNumber(quint32 n)
{
    if (n >= 1 && n <= SeitenAnzahl()) {
        m_pageNumber = n;
        aktualisiereScrollBereich();
        viewport()->update();
        return;
    }
    if (SeitenAnzahl() > 0)
        throw EPagePrinter(QStringLiteral("PageNumber must be between 1 and %1").arg(SeitenAnzahl()));
    m_pageNumber = 0;
}
