#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG through libjpeg directly: the article pictures and "wagen.jpg" are decoded, the
// stacked printout is encoded. libjpeg's default error handler calls exit(); ours turns
// every error into a message instead, so a broken picture never ends the program.
namespace Jpeg {

struct Bild
{
    QImage bild;     // null on failure
    QString fehler;  // libjpeg's reason, empty on success
};

Bild lesen(const QString &pfad);
Bild dekodieren(QByteArrayView daten);

struct Kodiert
{
    QByteArray daten; // empty on failure
    QString fehler;
};

// Baseline JPEG, 4:2:0, at the given quality (the printout uses 90).
Kodiert kodieren(const QImage &bild, int qualitaet);

} // namespace Jpeg
