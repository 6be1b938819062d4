#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QPicture;

// Orientation of the paper as the printer object holds it.
enum TPrinterOrientation { poPortrait, poLandscape };

// The printer as the page printer sees it: what it answers about paper and resolution,
// the job settings it keeps (title, copies, orientation, duplex) and a print job into
// which recorded page pictures are replayed. The program uses QtDruckgeraet; tests
// install a recording fake, so no test ever needs a real printer.
class Druckgeraet
{
public:
    virtual ~Druckgeraet() = default;

    // False when no printer is installed: the page printer then uses its fallbacks
    // (300 dpi, letter or A4 paper, quarter-inch offsets) and never starts a job.
    virtual bool vorhanden() const = 0;
    // Name of the printer as the user knows it (for messages); empty without printer.
    virtual QString name() const = 0;

    // Dots per inch; 0 when unknown.
    virtual int aufloesungX() const = 0;
    virtual int aufloesungY() const = 0;
    // Physical size of the paper in device pixels, in the current orientation.
    virtual QSize papierPixel() const = 0;
    // Distance of the printable area from the left and top paper edge in device pixels.
    virtual QPoint randPixel() const = 0;

    virtual TPrinterOrientation ausrichtung() const = 0;
    // Returns false when the printer refused.
    virtual bool setzeAusrichtung(TPrinterOrientation o) = 0;
    // "<Unknown>" is the caller's fallback, not the device's.
    virtual QString titel() const = 0;
    virtual bool setzeTitel(const QString &titel) = 0;
    virtual int kopien() const = 0;
    virtual void setzeKopien(int anzahl) = 0;
    virtual bool kannDuplex() const = 0;
    virtual bool duplex() const = 0;
    // Double-sided with long-edge binding; stays for later jobs.
    virtual void setzeDuplex(bool an) = 0;

    // Print job. beginneAuftrag returns false when the job could not be started
    // (no printer, output file not writable); the other calls are only valid in between.
    virtual bool druckt() const = 0;
    virtual bool beginneAuftrag() = 0;
    virtual bool neueSeite() = 0;
    virtual bool beendeAuftrag() = 0;
    virtual void brichAuftragAb() = 0;
    // Replays one page picture at the origin of the printable area. The picture's
    // coordinates are device pixels of the resolution it was recorded at; skalaX/Y
    // convert them when the printer's resolution has changed since.
    virtual void zeichneSeite(const QPicture &bild, double skalaX, double skalaY) = 0;
};

// The printer the program prints on. Without an installed one (tests install a fake
// first) the first call creates the real printer of the desktop.
Druckgeraet &druckgeraet();
void setzeDruckgeraet(Druckgeraet *geraet);
