#pragma once

#include "preview/ausdruck.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class TMyPrinter;

// Several printouts in one print job: a list split over shops prints one list per shop,
// each on pages of its own, every page of it headed with its shop. The pages are those of
// the preview (the same rows, columns and page ends); only the top margin is wider, so
// that the heading has room above the text.
namespace Vorschau {

struct Teil
{
    QString kopf;          // the heading of each of its pages
    QStringList drucktext; // its print text, as the list window makes it
};

// The top margin in millimetres that holds the heading.
constexpr double TeilKopfRand = 12;

// Sets a page printer up as the preview sets up its own for this layout and font, with the
// heading's top margin.
void teilDruckerEinrichten(TMyPrinter &drucker, const LayoutParameter &layout, const QFont &schrift);

// Lays the parts out one after the other, each starting on a new page; the page lines
// ("Seite 1 von 2") count each part's own pages. Built twice, as the preview builds, so
// that every page line knows its part's page count. Returns the page count of each part.
QList<int> teileSetzen(TMyPrinter &drucker, const QList<Teil> &teile, Aufbau aufbau);

// What the shop split's print command needs from outside: the print dialog (false when the
// user cancelled; the desktop's dialog unless replaced), and the settings of the printout.
struct TeilDruckAuftrag
{
    QList<Teil> teile;
    Papierformat format = Papierformat::A6;
    QFont schrift;
    bool positionWeglassen = false;
    bool grundpreise = false;
    // DIN A6 only: four pages on each side of a sheet, to be cut apart, as the preview prints
    // them. Unset: so when the printer's paper is DIN A4.
    std::optional<bool> vierJeBlatt;
    QString titel; // the job's name in the printer queue
    std::function<bool(QWidget *)> druckDialog;
};

// The desktop's print dialog on the program's printer, run through the platform seam.
bool desktopDruckDialog(QWidget *eltern);

// Shows the print dialog and prints all parts as one job. Tells the user (through the
// platform seam) when there is nothing to print, when the printing was cancelled or failed.
void teileDrucken(QWidget *eltern, const TeilDruckAuftrag &auftrag);

} // namespace Vorschau
