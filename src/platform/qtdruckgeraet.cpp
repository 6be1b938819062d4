/*
 * Describes the chosen printer or PDF output and runs one print job at a time on it. A painter
 * exists only between a successful beginneAuftrag() and the matching beendeAuftrag() or
 * brichAuftragAb(). Within that span zeichneSeite() replays recorded pages and neueSeite()
 * separates them; outside it they have no effect. Unless another device was set before, the shared
 * instance is created on first request.
 */
#include "platform/qtdruckgeraet.h"

#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinterInfo>

namespace {
Druckgeraet *g_geraet = nullptr;
} // namespace

Druckgeraet &druckgeraet()
{
    if (!g_geraet) {
        // Kept for the whole run on purpose: a QPrinter destroyed after the application
        // object has gone takes the print backend with it.
        static QtDruckgeraet *echt = new QtDruckgeraet;
        g_geraet = echt;
    }
    return *g_geraet;
}

// Takes no ownership. Null makes the next druckgeraet() return to the real device, which its
// static pointer keeps.
void setzeDruckgeraet(Druckgeraet *geraet)
{
    g_geraet = geraet;
}

QtDruckgeraet::QtDruckgeraet() : m_printer(QPrinter::HighResolution) {}

QtDruckgeraet::~QtDruckgeraet()
{
    if (druckt())
        brichAuftragAb();
}

void QtDruckgeraet::setzeAusgabedatei(const QString &pfad)
{
    if (pfad.isEmpty()) {
        m_printer.setOutputFileName(QString());
        m_printer.setOutputFormat(QPrinter::NativeFormat);
    } else {
        // Qt picks PDF by itself only for names ending in ".pdf"; setting the format covers other
        // names too.
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(pfad);
    }
}

bool QtDruckgeraet::vorhanden() const
{
    // For PDF a file name is enough; no installed printer is needed.
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        return !m_printer.outputFileName().isEmpty();
    return m_printer.isValid() && !m_printer.printerName().isEmpty();
}

QString QtDruckgeraet::name() const
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        return m_printer.outputFileName();
    return m_printer.printerName();
}

int QtDruckgeraet::aufloesungX() const
{
    return vorhanden() ? m_printer.logicalDpiX() : 0;
}

int QtDruckgeraet::aufloesungY() const
{
    return vorhanden() ? m_printer.logicalDpiY() : 0;
}

QSize QtDruckgeraet::papierPixel() const
{
    // An empty QSize is -1 x -1, so isValid() tells it from a real paper size.
    if (!vorhanden())
        return {};
    return m_printer.paperRect(QPrinter::DevicePixel).toRect().size();
}

QPoint QtDruckgeraet::randPixel() const
{
    if (!vorhanden())
        return {};
    const QRectF papier = m_printer.paperRect(QPrinter::DevicePixel);
    const QRectF seite = m_printer.pageRect(QPrinter::DevicePixel);
    // The difference holds wherever the paper's origin lies: paper at (0,0) and page at (100,80)
    // give (100,80).
    return (seite.topLeft() - papier.topLeft()).toPoint();
}

TPrinterOrientation QtDruckgeraet::ausrichtung() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

bool QtDruckgeraet::setzeAusrichtung(TPrinterOrientation o)
{
    return m_printer.setPageOrientation(o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QString QtDruckgeraet::titel() const
{
    return m_printer.docName();
}

bool QtDruckgeraet::setzeTitel(const QString &titel)
{
    m_printer.setDocName(titel);
    return true;
}

int QtDruckgeraet::kopien() const
{
    return m_printer.copyCount();
}

void QtDruckgeraet::setzeKopien(int anzahl)
{
    m_printer.setCopyCount(anzahl);
}

bool QtDruckgeraet::kannDuplex() const
{
    if (!vorhanden() || m_printer.outputFormat() == QPrinter::PdfFormat)
        return false;
    return QPrinterInfo(m_printer).supportedDuplexModes().contains(QPrinter::DuplexLongSide);
}

bool QtDruckgeraet::duplex() const
{
    // Short-side and automatic duplex both read as false here.
    return m_printer.duplex() == QPrinter::DuplexLongSide;
}

void QtDruckgeraet::setzeDuplex(bool an)
{
    m_printer.setDuplex(an ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

bool QtDruckgeraet::druckt() const
{
    return m_painter && m_painter->isActive();
}

bool QtDruckgeraet::beginneAuftrag()
{
    if (!vorhanden() || druckt())
        return false;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        // Without the reset a painter that never became active would linger.
        m_painter.reset();
        return false;
    }
    return true;
}

bool QtDruckgeraet::neueSeite()
{
    return druckt() && m_printer.newPage();
}

bool QtDruckgeraet::beendeAuftrag()
{
    if (!druckt())
        return false;
    const bool ok = m_painter->end();
    m_painter.reset();
    return ok;
}

void QtDruckgeraet::brichAuftragAb()
{
    if (!druckt())
        return;
    // Must come before end(), which would otherwise complete the job normally.
    m_printer.abort();
    m_painter->end();
    m_painter.reset();
}

void QtDruckgeraet::zeichneSeite(const QPicture &bild, double skalaX, double skalaY)
{
    if (!druckt())
        return;
    // Restored below, so that one page's scale does not multiply into the next.
    m_painter->save();
    // QPicture scales itself from the screen's resolution to the target's on replay; the
    // page was recorded in device pixels, so that scaling is taken back out.
    const QPaintDevice *ziel = m_painter->device();
    // With a picture at 96 dpi and a target at 1200, replay enlarges by 12.5 and this factor of
    // 0.08 cancels it, leaving just skalaX and skalaY.
    m_painter->scale(skalaX * bild.logicalDpiX() / ziel->logicalDpiX(),
                     skalaY * bild.logicalDpiY() / ziel->logicalDpiY());
    m_painter->drawPicture(0, 0, bild);
    m_painter->restore();
}
