#pragma once

#include "platform/druckgeraet.h"

#include <QPrinter>

#include <memory>

class QPainter;

// The desktop's printer through QPrinter: CUPS queues, or a PDF file when an output
// file name is set. Works in printer resolution (QPrinter::HighResolution), so page
// pictures replay pixel for pixel.
class QtDruckgeraet final : public Druckgeraet
{
public:
    QtDruckgeraet();
    ~QtDruckgeraet() override;

    // The QPrinter itself, for the print dialog.
    QPrinter &printer() { return m_printer; }
    // Non-empty: the pages go to this PDF file instead of a printer.
    void setzeAusgabedatei(const QString &pfad);

    bool vorhanden() const override;
    QString name() const override;
    int aufloesungX() const override;
    int aufloesungY() const override;
    QSize papierPixel() const override;
    QPoint randPixel() const override;
    TPrinterOrientation ausrichtung() const override;
    bool setzeAusrichtung(TPrinterOrientation o) override;
    QString titel() const override;
    bool setzeTitel(const QString &titel) override;
    int kopien() const override;
    void setzeKopien(int anzahl) override;
    bool kannDuplex() const override;
    bool duplex() const override;
    void setzeDuplex(bool an) override;
    bool druckt() const override;
    bool beginneAuftrag() override;
    bool neueSeite() override;
    bool beendeAuftrag() override;
    void brichAuftragAb() override;
    void zeichneSeite(const QPicture &bild, double skalaX, double skalaY) override;

private:
    QPrinter m_printer;
    std::unique_ptr<QPainter> m_painter;
};
