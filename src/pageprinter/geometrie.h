#pragma once

#include "pageprinter/typen.h"

#include <QColor>
#include <QPoint>
#include <QSize>

// Unit conversion and page geometry of the page printer. Plain values in, plain values
// out: the widget feeds in what the printer answers, tests feed in what they like.
namespace Seitenmass {

// Round to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
int rundeGerade(double v);
// A length in the given unit, in inches.
double inZoll(double v, TMasseinheit einheit);
// Inches back to the given unit.
double ausZoll(double zoll, TMasseinheit einheit);

// What the printer answers, or nothing usable when there is no printer.
struct Druckerdaten
{
    bool vorhanden = false;
    int dpiX = 0;
    int dpiY = 0;
    QSize papierPx; // physical paper size
    QPoint randPx;  // physical offsets of the printable area
};

struct Raender
{
    double oben = 0, unten = 0, links = 0, rechts = 0;
};

// The printer's paper seen in one unit, with the fallbacks for "no printer".
class Geometrie
{
public:
    Geometrie(const Druckerdaten &drucker, TMasseinheit einheit) : m_d(drucker), m_e(einheit) {}

    TMasseinheit einheit() const { return m_e; }
    const Druckerdaten &drucker() const { return m_d; }
    // Resolution used for layout: the printer's, 300 without one.
    int dpiX() const;
    int dpiY() const;

    int pixelX(double v) const;
    int pixelY(double v) const;
    double einheitX(int p) const;
    double einheitY(int p) const;

    double papierBreite() const;
    double papierHoehe() const;
    double minRandLinks() const;
    double minRandOben() const;
    double druckBreite() const;
    double druckHoehe() const;

    // A margin clamped by itself to what the paper allows on that side.
    double klemmeRandVertikal(double v) const;
    double klemmeRandHorizontal(double v) const;

    int textLinks(const Raender &r) const;
    int textOben(const Raender &r) const;
    int textBreite(const Raender &r) const; // 0 when the margins leave no room
    int textHoehe(const Raender &r) const;
    // Width between the margins in the unit, for spreading header and footer columns.
    double textBreiteEinheit(const Raender &r) const { return papierBreite() - r.links - r.rechts; }

    // Size of one page picture in device pixels (the printable area and the right and
    // bottom strip beyond it).
    QSize seitenPixel() const;

private:
    Druckerdaten m_d;
    TMasseinheit m_e;
};

// Preview of one sheet on screen.
struct Schirm
{
    int dpiX = 96;
    int dpiY = 96;
};

int schirmPixel(double v, TMasseinheit einheit, int schirmDpi);
int zoomPixel(double v, TMasseinheit einheit, int schirmDpi, unsigned zoomProzent);
// The sheet in screen pixels at the zoom; without printer the fallback paper at the
// screen's resolution.
QSize blattGroesse(const Geometrie &g, const Schirm &s, unsigned zoomProzent);
// Scroll range: the sheet, its shadow on both sides and one pixel of frame each side.
QSize scrollBereich(QSize blatt, unsigned schattenTiefe);
// Where the view scrolls to after a change of size.
QPoint scrollZiel(TZoomLocation ort, QSize bereich, QSize sichtbar);
// Colour of row i of the background gradient from black (row 0) to ende (row n).
QColor verlaufsFarbe(int i, int n, const QColor &ende);

} // namespace Seitenmass
