#pragma once

#include <QImage>
#include <QString>

// The colour at a point of a picture by name, for test pictures filled with pure red, green
// or blue (JPEG shifts the values a little); any other colour by its value.
inline QString grundfarbe(const QImage &bild, QPoint punkt)
{
    const QColor c = bild.pixelColor(punkt);
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return QStringLiteral("rot");
    if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
        return QStringLiteral("gruen");
    if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
        return QStringLiteral("blau");
    return c.name();
}
