#include "preview/seitenansicht.h"

#include "pageprinter/tmyprinter.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Grey around the page, so that its edge shows.
constexpr int Rand = 12;
constexpr double Schritt = 1.25;

} // namespace

Seitenansicht::Seitenansicht(TMyPrinter &drucker, QWidget *parent) : QAbstractScrollArea(parent), m_drucker(drucker)
{
    setObjectName(QStringLiteral("Seitenansicht"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
}

void Seitenansicht::setzeSeitengroesse(QSizeF mm)
{
    if (mm.isEmpty() || mm == m_seiteMm)
        return;
    m_seiteMm = mm;
    // A zoom chosen for one format is no zoom for another (125 % of a DIN A6 page puts the
    // prices of a DIN A4 page off the screen): a new format is fitted again, as the user
    // last had it fitted.
    if (m_modus == Modus::Frei)
        m_modus = m_angepasst;
    bereicheSetzen();
    viewport()->update();
    Q_EMIT zoomGeaendert(prozent());
}

void Seitenansicht::setzeModus(Modus modus)
{
    m_modus = modus;
    if (modus != Modus::Frei)
        m_angepasst = modus;
    bereicheSetzen();
    viewport()->update();
    Q_EMIT zoomGeaendert(prozent());
}

double Seitenansicht::echteGroesse() const
{
    const int dpi = viewport()->logicalDpiX() > 0 ? viewport()->logicalDpiX() : 96;
    return dpi / 25.4;
}

double Seitenansicht::massstab() const
{
    const QSize sicht = viewport()->size();
    const double breite = std::max(1.0, double(sicht.width() - 2 * Rand)) / m_seiteMm.width();
    const double hoehe = std::max(1.0, double(sicht.height() - 2 * Rand)) / m_seiteMm.height();
    double m = m_frei * echteGroesse();
    if (m_modus == Modus::Seitenbreite)
        m = breite;
    else if (m_modus == Modus::GanzeSeite)
        m = std::min(breite, hoehe);
    return std::clamp(m, MinProzent / 100.0 * echteGroesse(), MaxProzent / 100.0 * echteGroesse());
}

int Seitenansicht::prozent() const
{
    return int(std::lround(100 * massstab() / echteGroesse()));
}

void Seitenansicht::setzeProzent(int p)
{
    m_frei = std::clamp(p, MinProzent, MaxProzent) / 100.0;
    setzeModus(Modus::Frei);
}

void Seitenansicht::vergroessern()
{
    setzeProzent(int(std::lround(prozent() * Schritt)));
}

void Seitenansicht::verkleinern()
{
    setzeProzent(int(std::lround(prozent() / Schritt)));
}

QSize Seitenansicht::inhalt() const
{
    const double m = massstab();
    return {int(std::lround(m_seiteMm.width() * m)) + 2 * Rand, int(std::lround(m_seiteMm.height() * m)) + 2 * Rand};
}

void Seitenansicht::bereicheSetzen()
{
    const QSize gross = inhalt();
    const QSize sicht = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, gross.width() - sicht.width()));
    verticalScrollBar()->setRange(0, std::max(0, gross.height() - sicht.height()));
    horizontalScrollBar()->setPageStep(std::max(1, sicht.width()));
    verticalScrollBar()->setPageStep(std::max(1, sicht.height()));
}

QRect Seitenansicht::seitenRechteck() const
{
    const QSize gross = inhalt();
    const QSize sicht = viewport()->size();
    const QSize seite = gross - QSize(2 * Rand, 2 * Rand);
    // A page narrower than the window stands in its middle; a larger one scrolls.
    const int x =
        gross.width() < sicht.width() ? (sicht.width() - seite.width()) / 2 : Rand - horizontalScrollBar()->value();
    const int y =
        gross.height() < sicht.height() ? (sicht.height() - seite.height()) / 2 : Rand - verticalScrollBar()->value();
    return {QPoint(x, y), seite};
}

void Seitenansicht::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QRect seite = seitenRechteck();
    p.fillRect(seite.translated(3, 3), QColor(0, 0, 0, 90));
    p.fillRect(seite, Qt::white);

    const quint32 n = m_drucker.PageNumber();
    const QPoint dpi = m_drucker.AufnahmeAufloesung();
    if (n < 1 || n > m_drucker.SeitenAnzahl() || dpi.x() <= 0 || dpi.y() <= 0)
        return;
    // The page picture starts at the printable area, which lies the printer's offsets
    // inside the paper's edge.
    p.setClipRect(seite);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(seite.topLeft());
    p.scale(seite.width() / m_seiteMm.width() * 25.4 / dpi.x(), seite.height() / m_seiteMm.height() * 25.4 / dpi.y());
    p.translate(m_drucker.PixelX(m_drucker.MinRandLinks()), m_drucker.PixelY(m_drucker.MinRandOben()));
    m_drucker.MaleSeite(p, n);
}

void Seitenansicht::resizeEvent(QResizeEvent *ereignis)
{
    QAbstractScrollArea::resizeEvent(ereignis);
    bereicheSetzen();
    // A fitted page changes its zoom with the window.
    Q_EMIT zoomGeaendert(prozent());
}

void Seitenansicht::scrollContentsBy(int, int)
{
    viewport()->update();
}

void Seitenansicht::wheelEvent(QWheelEvent *ereignis)
{
    if (!(ereignis->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(ereignis);
        return;
    }
    const int schritte = ereignis->angleDelta().y();
    if (schritte > 0)
        vergroessern();
    else if (schritte < 0)
        verkleinern();
    ereignis->accept();
}

void Seitenansicht::keyPressEvent(QKeyEvent *ereignis)
{
    // Page keys turn the pages of the dialog rather than scroll inside the page.
    switch (ereignis->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        ereignis->ignore();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(ereignis);
    }
}
