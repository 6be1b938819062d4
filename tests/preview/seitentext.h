#pragma once

#include <QColor>
#include <QList>
#include <QPicture>
#include <QPointF>
#include <QString>

// The text a page picture draws, piece by piece with its position in the picture's device
// pixels, read by replaying the picture onto a device that only records text.
struct Textstueck
{
    QPointF ort; // baseline start, in the device pixels the picture was recorded in
    QString text;
    QColor farbe; // of the pen that draws it
};

QList<Textstueck> seitenText(const QPicture &bild);
