#pragma once

#include <QList>

// Four DIN A6 pages on one sheet of A4 paper, two by two, to be cut apart into a stack
// of leaves. Which page goes where on which side of which sheet.
namespace Schnittbogen {

// One page on a side of a sheet: column 0 left, 1 right; row 0 top, 1 bottom.
struct Feld
{
    int seite; // from 1
    int spalte;
    int zeile;
    bool operator==(const Feld &) const = default;
};

// The pages printed on one side of a sheet.
using Blattseite = QList<Feld>;

// How the sides are printed. Turned over its long edge, a portrait sheet shows its back
// mirrored left to right; over its short edge, top to bottom.
enum class Druck { Einseitig, LangeKante, KurzeKante };

// The sides in printing order. Single-sided, each sheet holds four pages in reading
// order. Double-sided, each of the four leaves of a sheet carries two pages, front and
// back, so the leaves read in order once cut; the sides alternate front, back, and a
// back stays even when it is empty, so that further copies start on a front again.
QList<Blattseite> plan(int seiten, Druck druck);

} // namespace Schnittbogen
