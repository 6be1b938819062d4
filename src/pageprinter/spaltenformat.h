#pragma once

#include "pageprinter/typen.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

// The column format language, tab expansion and line breaking of the page printer.
// Text widths come from a measuring function, so all of this runs without painting.
namespace Spaltenformat {

// Widths are written with a decimal comma, whatever the machine's locale says.
const QLocale &zahlLocale();
// Shortest general form, up to 15 significant digits.
QString zahl(double v);

struct Spalte
{
    TAlignment ausrichtung = taLeftJustify;
    double breite = 0; // negative: same width, no grid lines
};

// Splits at sep, keeping empty pieces; always at least one piece.
QStringList teile(const QString &s, QChar sep);
Spalte liesSpalte(const QString &angabe, double defaultBreite);
QList<Spalte> lies(const QString &format, QChar sep, double defaultBreite);
// Normal form; faktor scales every width (unit change).
QString normalform(const QString &format, QChar sep, double defaultBreite, double faktor = 1.0);

// Each tab becomes blanks up to the next multiple of tabSize; tabSize 0 gives one blank.
QString tabsErweitern(const QString &text, unsigned tabSize);

// The tab stop a tab at position x moves to. Stops lie at ursprung + k * schritt for
// k >= 1 only: a text that starts left of the origin tabs to the first stop, however long
// it is up to there, so short and long texts before a tab line up.
double naechsterTabStopp(double x, double ursprung, double schritt);

using Messer = std::function<int(QStringView)>;

// Length of the longest prefix of s no wider than w; at least 1 for a non-empty s.
qsizetype laengstesPraefix(QStringView s, int w, const Messer &breite);

// One step of wrapping: takes the piece for width w off the front of rest. Inside a word
// the break goes back to the last blank (kept on the piece); verbrauche drops a blank
// that follows the break.
QString brichUm(QString &rest, int w, bool verbrauche, const Messer &breite);

} // namespace Spaltenformat
