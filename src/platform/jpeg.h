#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// JPEG through libjpeg directly: the article pictures and "wagen.jpg" are decoded, the
// stacked printout is encoded. libjpeg's default error handler calls exit(); ours turns
// every error into a message instead, so a broken picture never ends the program.
namespace Jpeg {

struct Bild
{
    QImage bild;    // null on failure
    QString fehler; // libjpeg's reason, empty on success
};

Bild lesen(const QString &pfad);
Bild dekodieren(QByteArrayView daten);

// The same, decoded at a smaller scale (1/2, 1/4 or 1/8) when the picture stays at least
// this large: a panel of 230 pixels needs no full decode of a photo.
Bild lesen(const QString &pfad, QSize mindestens);
Bild dekodieren(QByteArrayView daten, QSize mindestens);

struct Kodiert
{
    QByteArray daten; // empty on failure
    QString fehler;
};

// Baseline JPEG, 4:2:0, at the given quality (the printout uses 90).
Kodiert kodieren(const QImage &bild, int qualitaet);

// The same for a picture that is handed over band by band, so that it never has to exist
// whole: streifen(y) returns the rows from row y on, at least one, as wide as the picture.
// The first band's format counts for all; the bytes equal those of the whole picture.
using Streifenquelle = std::function<QImage(int y)>;
Kodiert kodieren(QSize groesse, int qualitaet, const Streifenquelle &streifen);

} // namespace Jpeg
