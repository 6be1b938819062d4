/*
 * Converts lengths between millimetres or inches and device pixels, and derives paper, margin,
 * text and preview sizes from them. Lengths go through inches, then a resolution, then
 * rundeGerade(). Text positions count from the corner of the printable area, not of the paper,
 * which is why the smallest margins are subtracted from the margins. Without a printer, fixed
 * paper sizes and resolutions stand in.
 */
#include "pageprinter/geometrie.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Seitenmass {

namespace {
constexpr double mmProZoll = 25.4;
constexpr int ersatzDpi = 300;
} // namespace

int rundeGerade(double v)
{
    // Lengths stay far below the int range in practice; clamp instead of overflowing on
    // absurd margins or widths.
    const double r = std::nearbyint(v); // the default rounding mode is to nearest, ties to even
    // Only NaN differs from itself. It would pass through the clamp, and converting it to int is
    // undefined.
    if (!(r == r))
        return 0;
    return static_cast<int>(std::clamp(r, -2.0e9, 2.0e9));
}

double inZoll(double v, TMasseinheit einheit)
{
    return einheit == muMillimeters ? v / mmProZoll : v;
}

double ausZoll(double zoll, TMasseinheit einheit)
{
    return einheit == muMillimeters ? zoll * mmProZoll : zoll;
}

int Geometrie::dpiX() const
{
    // The fallback also covers a printer that reports no resolution, so einheitX() never divides
    // by zero.
    return m_d.vorhanden && m_d.dpiX > 0 ? m_d.dpiX : ersatzDpi;
}

int Geometrie::dpiY() const
{
    return m_d.vorhanden && m_d.dpiY > 0 ? m_d.dpiY : ersatzDpi;
}

int Geometrie::pixelX(double v) const
{
    // For example, 10 mm at 300 dpi are 118.11 pixels and give 118.
    return rundeGerade(dpiX() * inZoll(v, m_e));
}

int Geometrie::pixelY(double v) const
{
    return rundeGerade(dpiY() * inZoll(v, m_e));
}

double Geometrie::einheitX(int p) const
{
    return ausZoll(double(p) / dpiX(), m_e);
}

double Geometrie::einheitY(int p) const
{
    return ausZoll(double(p) / dpiY(), m_e);
}

double Geometrie::papierBreite() const
{
    // The fallback paper depends on the unit and is not converted: A4 in millimetres, Letter in
    // inches.
    if (!m_d.vorhanden)
        return m_e == muMillimeters ? 210.0 : 8.5;
    return einheitX(m_d.papierPx.width());
}

double Geometrie::papierHoehe() const
{
    if (!m_d.vorhanden)
        return m_e == muMillimeters ? 297.0 : 11.0;
    return einheitY(m_d.papierPx.height());
}

double Geometrie::minRandLinks() const
{
    if (!m_d.vorhanden)
        return m_e == muMillimeters ? 6.0 : 0.25;
    return einheitX(m_d.randPx.x());
}

double Geometrie::minRandOben() const
{
    if (!m_d.vorhanden)
        return m_e == muMillimeters ? 6.0 : 0.25;
    return einheitY(m_d.randPx.y());
}

double Geometrie::druckBreite() const
{
    if (!m_d.vorhanden)
        return m_e == muMillimeters ? 198.0 : 8.0;
    // Takes the strip that cannot be printed on the right to be as wide as the one on the left.
    return papierBreite() - 2 * minRandLinks();
}

double Geometrie::druckHoehe() const
{
    if (!m_d.vorhanden)
        return m_e == muMillimeters ? 284.0 : 10.5;
    return papierHoehe() - 2 * minRandOben();
}

double Geometrie::klemmeRandVertikal(double v) const
{
    const double lo = minRandOben();
    // std::clamp() needs lo <= hi, which paper smaller than two such margins would break. NaN then
    // gives the smallest margin.
    const double hi = std::max(lo, papierHoehe() - minRandOben());
    if (!(v == v))
        return lo;
    return std::clamp(v, lo, hi);
}

double Geometrie::klemmeRandHorizontal(double v) const
{
    const double lo = minRandLinks();
    const double hi = std::max(lo, papierBreite() - minRandLinks());
    if (!(v == v))
        return lo;
    return std::clamp(v, lo, hi);
}

int Geometrie::textLinks(const Raender &r) const
{
    return pixelX(r.links - minRandLinks());
}

int Geometrie::textOben(const Raender &r) const
{
    return pixelY(r.oben - minRandOben());
}

int Geometrie::textBreite(const Raender &r) const
{
    // Without a printer, in inches and with side margins of 1: 2400 - 225 - 225 = 1950 pixels,
    // which is 6.5 inches at 300 dpi.
    return std::max(0, pixelX(druckBreite()) - textLinks(r) - pixelX(r.rechts - minRandLinks()));
}

int Geometrie::textHoehe(const Raender &r) const
{
    return std::max(0, pixelY(druckHoehe()) - textOben(r) - pixelY(r.unten - minRandOben()));
}

QSize Geometrie::seitenPixel() const
{
    return {std::max(1, pixelX(papierBreite() - minRandLinks())), std::max(1, pixelY(papierHoehe() - minRandOben()))};
}

int schirmPixel(double v, TMasseinheit einheit, int schirmDpi)
{
    return rundeGerade(inZoll(v, einheit) * schirmDpi);
}

int zoomPixel(double v, TMasseinheit einheit, int schirmDpi, unsigned zoomProzent)
{
    // Rounded at 100 % first and again after the zoom, so zoomed sizes are multiples of the
    // unzoomed one: 1 mm at 96 dpi is 4 pixels, and 16 at 400 %, not 15.
    return rundeGerade(double(schirmPixel(v, einheit, schirmDpi)) * zoomProzent / 100.0);
}

QSize blattGroesse(const Geometrie &g, const Schirm &s, unsigned zoomProzent)
{
    const Druckerdaten &d = g.drucker();
    double pb, ph, rx = 1, ry = 1;
    if (d.vorhanden && d.dpiX > 0 && d.dpiY > 0) {
        pb = d.papierPx.width();
        ph = d.papierPx.height();
        // Printer pixels per screen pixel. Paper 2550 pixels wide at 300 dpi, on a 96 dpi screen
        // at 50 %: 2550 * 50 / 3.125 / 100 = 408.
        rx = double(d.dpiX) / s.dpiX;
        ry = double(d.dpiY) / s.dpiY;
    } else {
        pb = schirmPixel(g.papierBreite(), g.einheit(), s.dpiX);
        ph = schirmPixel(g.papierHoehe(), g.einheit(), s.dpiY);
    }
    return {rundeGerade(pb * zoomProzent / rx / 100.0), rundeGerade(ph * zoomProzent / ry / 100.0)};
}

QSize scrollBereich(QSize blatt, unsigned schattenTiefe)
{
    // Capped before the conversion to int, so that doubling it cannot overflow.
    const int s = int(std::min<unsigned>(schattenTiefe, 100000));
    return {blatt.width() + 2 * s + 2, blatt.height() + 2 * s + 2};
}

QPoint scrollZiel(TZoomLocation ort, QSize bereich, QSize sichtbar)
{
    // An area smaller than the view would give a negative offset; it stays at 0.
    const int mitteX = std::max(0, (bereich.width() - sichtbar.width()) / 2);
    const int mitteY = std::max(0, (bereich.height() - sichtbar.height()) / 2);
    switch (ort) {
    case zlTopLeft:
        return {0, 0};
    case zlTopCenter:
        return {mitteX, 0};
    case zlCenter:
        return {mitteX, mitteY};
    }
    return {0, 0};
}

QColor verlaufsFarbe(int i, int n, const QColor &ende)
{
    // Guards the divisions below. i has to lie within 0 to n, or the components leave the range
    // QColor accepts.
    if (n <= 0)
        return ende;
    return QColor(i * ende.red() / n, i * ende.green() / n, i * ende.blue() / n);
}

} // namespace Seitenmass
