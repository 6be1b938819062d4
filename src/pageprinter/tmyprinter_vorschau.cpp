// The preview: one sheet at the zoom, its shadow, the page picture and the margins.
#include "pageprinter/tmyprinter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

Seitenmass::Schirm TMyPrinter::schirm() const
{
    Seitenmass::Schirm s;
    const QPaintDevice *geraet = viewport();
    s.dpiX = geraet->logicalDpiX() > 0 ? geraet->logicalDpiX() : 96;
    s.dpiY = geraet->logicalDpiY() > 0 ? geraet->logicalDpiY() : 96;
    return s;
}

int TMyPrinter::SchirmPixel(double v, Qt::Orientation richtung) const
{
    const Seitenmass::Schirm s = schirm();
    return Seitenmass::schirmPixel(v, m_masseinheit, richtung == Qt::Horizontal ? s.dpiX : s.dpiY);
}

int TMyPrinter::ZoomPixel(double v, Qt::Orientation richtung) const
{
    const Seitenmass::Schirm s = schirm();
    return Seitenmass::zoomPixel(v, m_masseinheit, richtung == Qt::Horizontal ? s.dpiX : s.dpiY, m_zoomPercent);
}

QSize TMyPrinter::BlattGroesse() const
{
    Seitenmass::Druckerdaten d = druckerdaten();
    if (m_imAufbau) {
        // While the component is being made the printer's resolution does not count yet.
        Seitenmass::Schirm s = schirm();
        d.dpiX = s.dpiX;
        d.dpiY = s.dpiY;
    }
    return Seitenmass::blattGroesse(Seitenmass::Geometrie(d, m_masseinheit), schirm(), m_zoomPercent);
}

QSize TMyPrinter::ScrollBereich() const
{
    return Seitenmass::scrollBereich(BlattGroesse(), m_shadowOffset);
}

// Takes the larger value on each axis: a scroll area of 500 by 700 in a view of 800 by 600 gives
// 800 by 700, and MaleFlaeche centres the sheet in it.
QSize TMyPrinter::FlaechenGroesse() const
{
    return ScrollBereich().expandedTo(viewport()->size());
}

// A content of 1200 in a view of 800 scrolls from 0 to 400; one that fits gives 0. The ranges come
// first, since a scroll bar cuts a value to its current range.
void TMyPrinter::aktualisiereScrollBereich()
{
    const QSize bereich = ScrollBereich();
    const QSize sicht = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, bereich.width() - sicht.width()));
    verticalScrollBar()->setRange(0, std::max(0, bereich.height() - sicht.height()));
    horizontalScrollBar()->setPageStep(std::max(1, sicht.width()));
    verticalScrollBar()->setPageStep(std::max(1, sicht.height()));
    if (m_imAufbau)
        return;
    const QPoint ziel = Seitenmass::scrollZiel(m_zoomLocation, bereich, sicht);
    horizontalScrollBar()->setValue(ziel.x());
    verticalScrollBar()->setValue(ziel.y());
}

void TMyPrinter::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only the ranges follow the new size; the sheet stays where it was.
    const QSize bereich = ScrollBereich();
    const QSize sicht = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, bereich.width() - sicht.width()));
    verticalScrollBar()->setRange(0, std::max(0, bereich.height() - sicht.height()));
    horizontalScrollBar()->setPageStep(std::max(1, sicht.width()));
    verticalScrollBar()->setPageStep(std::max(1, sicht.height()));
}

// Nothing is shifted here: paintEvent reads the scroll bars itself, so a full repaint is enough
// and the deltas are not needed.
void TMyPrinter::scrollContentsBy(int, int)
{
    viewport()->update();
}

// The painter works in coordinates of the whole surface: with the vertical bar at 100, row 0 of
// the view shows row 100. The clip is moved the same way, and MaleFlaeche takes its visible rows
// from it.
void TMyPrinter::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QPoint versatz(horizontalScrollBar()->value(), verticalScrollBar()->value());
    p.translate(-versatz);
    p.setClipRect(event->rect().translated(versatz));
    MaleFlaeche(p, FlaechenGroesse());
}

// Paints from back to front: background, shadow, sheet, page, margin lines. The sheet is centred,
// so a surface width of 1000 and a sheet of 600 give x0 = 200 and x1 = 800.
void TMyPrinter::MaleFlaeche(QPainter &p, QSize flaeche) const
{
    p.save();
    const QColor farbe = Color();
    const int n = flaeche.height() - 1;

    const QSize blatt = BlattGroesse();
    const int x0 = (flaeche.width() - blatt.width()) / 2;
    const int y0 = (flaeche.height() - blatt.height()) / 2;
    const int x1 = x0 + blatt.width();
    const int y1 = y0 + blatt.height();

    if (m_gradHintergrund) {
        // Only the rows that can be seen: at a large zoom the surface is millions of rows.
        int von = 0, bis = n;
        if (p.hasClipping()) {
            const QRect sicht = p.clipBoundingRect().toAlignedRect();
            von = std::max(0, sicht.top());
            bis = std::min(n, sicht.bottom());
        }
        // The sheet covers its rows from x0 to x1 with opaque pixels; filling them first
        // would cost as much as the sheet itself. Antialiased, its outline would let the
        // background shine through, so then every row is filled whole.
        const QTransform t = p.transform();
        // Rows may leave out the sheet only if its edges fall on whole pixels, so a scaled or
        // rotated painter, or one shifted by a fraction, also gets them filled whole.
        const bool blattDeckt = !p.testRenderHint(QPainter::Antialiasing) && x0 < x1 &&
                                t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
                                t.dy() == std::floor(t.dy());
        if (n > 0) {
            for (int i = von; i <= bis; ++i) {
                const QColor zeilenFarbe = Seitenmass::verlaufsFarbe(i, n, farbe);
                if (blattDeckt && i >= y0 && i < y1) {
                    if (x0 > 0)
                        p.fillRect(QRect(0, i, x0, 1), zeilenFarbe);
                    if (x1 < flaeche.width())
                        p.fillRect(QRect(x1, i, flaeche.width() - x1, 1), zeilenFarbe);
                } else {
                    p.fillRect(QRect(0, i, flaeche.width(), 1), zeilenFarbe);
                }
            }
        }
    } else {
        p.fillRect(QRect(QPoint(0, 0), flaeche), farbe);
    }

    // Rectangles keep their right and bottom edge outside, as the sheet's geometry counts.
    auto rechteck = [](int l, int o, int r, int u) { return QRect(QPoint(l, o), QPoint(r - 1, u - 1)); };
    // The cap keeps the sums with s below within an int.
    const int s = int(std::min<quint32>(m_shadowOffset, 100000));
    if (s > 0) {
        // Two strips that do not overlap: the right one includes the lower corner, the lower one
        // ends at x1.
        p.fillRect(rechteck(x1, y0 + s, x1 + s, y1 + s), m_shadowColor);
        p.fillRect(rechteck(x0 + s, y1, x1, y1 + s), m_shadowColor);
    }
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    const QRect blattRect = rechteck(x0, y0, x1, y1);
    // With a one pixel pen drawRect reaches one pixel beyond the rectangle's width and height, so
    // it is made smaller by one to stay within the sheet.
    p.drawRect(blattRect.adjusted(0, 0, -1, -1));

    if (m_pageNumber >= 1 && m_pageNumber <= SeitenAnzahl()) {
        // The page picture starts at MinRandLinks and MinRandOben, not at the sheet's corner, and
        // is scaled to the space from there to the lower right edge: 400 pixels for 2400 recorded
        // ones give a factor of 1/6.
        const QRect ziel = rechteck(x0 + ZoomPixel(MinRandLinks(), Qt::Horizontal) + 1,
                                    y0 + ZoomPixel(MinRandOben(), Qt::Vertical) + 1, x1 + 1, y1 + 1);
        if (ziel.width() > 0 && ziel.height() > 0 && m_aufnahmeSeite.width() > 0 && m_aufnahmeSeite.height() > 0) {
            p.save();
            p.setClipRect(ziel);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.translate(ziel.topLeft());
            p.scale(double(ziel.width()) / m_aufnahmeSeite.width(), double(ziel.height()) / m_aufnahmeSeite.height());
            MaleSeite(p, m_pageNumber);
            p.restore();
        }
    }

    // Drawn after the page, so the lines stay visible over it; margins that leave no room give no
    // rectangle.
    if (m_showRands) {
        QPen stift(QColor(192, 192, 192), 0, Qt::DotLine);
        p.setPen(stift);
        p.setBrush(Qt::NoBrush);
        const QRect r =
            rechteck(x0 + ZoomPixel(m_rand.links, Qt::Horizontal), y0 + ZoomPixel(m_rand.oben, Qt::Vertical),
                     x1 - ZoomPixel(m_rand.rechts, Qt::Horizontal), y1 - ZoomPixel(m_rand.unten, Qt::Vertical));
        if (r.width() > 1 && r.height() > 1)
            p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

// Paints page n, counted from 1, in the pixels it was recorded in; the caller sets the scale. The
// underlay goes first, so the strokes of m_satz lie on top. A page number out of range paints
// nothing.
void TMyPrinter::MaleSeite(QPainter &p, quint32 n) const
{
    if (n < 1 || n > SeitenAnzahl())
        return;
    const QPicture *unterlage = n - 1 < m_unterlagen.size() ? m_unterlagen.at(n - 1).get() : nullptr;
    // The underlay of the page m_canvas is still working on is left out.
    if (unterlage && unterlage->size() > 0 && !(m_canvas && m_canvasSeite == qsizetype(n - 1))) {
        // The picture would scale itself from the screen's to the target's resolution; its
        // coordinates are printer pixels, so only the caller's scale counts.
        const QPaintDevice *geraet = p.device();
        // A 300 dpi picture on a 96 dpi device would be drawn at 0.32 of its size; the factor
        // 3.125 cancels that.
        const double ausgleichX =
            geraet && geraet->logicalDpiX() > 0 ? double(unterlage->logicalDpiX()) / geraet->logicalDpiX() : 1;
        const double ausgleichY =
            geraet && geraet->logicalDpiY() > 0 ? double(unterlage->logicalDpiY()) / geraet->logicalDpiY() : 1;
        p.save();
        p.scale(ausgleichX, ausgleichY);
        p.drawPicture(0, 0, *unterlage);
        p.restore();
    }
    m_satz.seiten().at(n - 1).male(p);
}

// Does not return early on an equal value, so setting the same zoom again scrolls back to
// m_zoomLocation.
void TMyPrinter::setZoomPercent(quint32 prozent)
{
    m_zoomPercent = prozent;
    aktualisiereScrollBereich();
    viewport()->update();
}

void TMyPrinter::setShadowColor(const QColor &c)
{
    if (c == m_shadowColor)
        return;
    m_shadowColor = c;
    viewport()->update();
}

// The shadow counts in ScrollBereich, so the ranges change with it, and the view returns to
// m_zoomLocation as after a zoom.
void TMyPrinter::setShadowOffset(quint32 s)
{
    if (s == m_shadowOffset)
        return;
    m_shadowOffset = s;
    aktualisiereScrollBereich();
    viewport()->update();
}

void TMyPrinter::setShowRands(bool an)
{
    if (an == m_showRands)
        return;
    m_showRands = an;
    viewport()->update();
}

// Changes no size, so a repaint is enough.
void TMyPrinter::setGradHintergrund(bool an)
{
    if (an == m_gradHintergrund)
        return;
    m_gradHintergrund = an;
    viewport()->update();
}
