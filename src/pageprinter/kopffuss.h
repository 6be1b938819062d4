#pragma once

#include "pageprinter/typen.h"

#include <QDate>
#include <QLine>
#include <QList>
#include <QRect>
#include <QString>
#include <QTime>

// Header and footer rows, their &-codes and placeholders, and the positions of header,
// footer and page border lines.
namespace KopfFuss {

QString kurzesDatum(QDate d);
QString langesDatum(QDate d);
QString kurzeZeit(QTime t);
QString langeZeit(QTime t);

struct CodeKontext
{
    QDate datum;
    QTime zeit;
    QString fileName;
    QChar trenner = QLatin1Char('|');
    double textBreiteEinheit = 0; // paper width minus left and right margin
};

struct Zeile
{
    QString zeile;
    QString format; // not yet normalised
};

Zeile wendeCodesAn(const QString &code, const CodeKontext &k);

struct PlatzhalterWerte
{
    unsigned zeile = 0;
    unsigned seite = 0;
    QDate datum;
    QTime zeit;
    QString titel;
};
QString ersetzePlatzhalter(QString text, const PlatzhalterWerte &w);

// Vertical positions (AktY) of header and footer rows, relative to TextOben.
struct Band
{
    int randPx = 0;           // PixelY of the margin on that side
    int randMinusAbstand = 0; // PixelY(margin - PageBorderOffset)
    int abstandPx = 0;        // PixelY(PageBorderOffset)
    bool mitLinie = false;
};
int kopfY(const Band &oben, int zeilenHoehe, int textOben);
int fussY(const Band &unten, int zeilenHoehe, int textOben, int textHoehe, int druckHoehePx);

struct Randlinie
{
    QLine linie;
    int stiftBreite = 0;
};
// The border lines around the text area, kept inside the printable area.
QList<Randlinie> randLinien(TPageBorders welche, QRect textFlaeche, int abstandX, int abstandY, QSize druckbereich,
                            int dpiX, int dpiY);

} // namespace KopfFuss
