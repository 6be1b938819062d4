#pragma once

#include <QList>
#include <QPicture>

class TMyPrinter;

namespace Vorschau {

// The sides a cut stack prints: four DIN A6 pages of the page printer on each side of a
// sheet, with light cut marks, in the order of Schnittbogen::plan. The page printer's
// unit must be millimetres.
QList<QPicture> schnittBlaetter(const TMyPrinter &drucker, bool doppelseitig);

// Whether the printer's paper is DIN A4, give or take the few millimetres drivers round.
bool papierIstA4(const TMyPrinter &drucker);

} // namespace Vorschau
