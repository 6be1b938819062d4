#pragma once

#include "platform/druckgeraet.h"

#include <QLineF>
#include <QList>
#include <QPicture>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

// What a page picture draws, read back by replaying it onto a recording device: every
// text with its baseline position and pixel size, every line with its pen width.
struct Seiteninhalt
{
    struct Text
    {
        QPointF pos; // left end of the baseline, in device pixels of the page
        QString text;
        int pixelGroesse = 0;
    };
    struct Linie
    {
        QLineF linie;
        double stift = 0;
    };
    QList<Text> texte;
    QList<Linie> linien;

    static Seiteninhalt lies(const QPicture &bild);
    // The texts in drawing order, joined with "|" (a quick look at a page).
    QStringList textListe() const;
    // The first text that contains s, or nullptr.
    const Text *finde(const QString &s) const;
};

// A printer that records instead of printing. It installs itself as the program's
// printer for its lifetime; tests script what it answers (resolution, paper, offsets,
// "no printer at all") and read back the jobs with their pages in order.
class FakeDrucker final : public Druckgeraet
{
public:
    struct Seite
    {
        QPicture bild;
        double skalaX = 1;
        double skalaY = 1;
        int blatt = 0; // sheet number within the job, from 0
    };
    struct Auftrag
    {
        QString titel;
        int kopien = 0; // the printer's copy count while the job ran
        QList<Seite> seiten;
        int blaetter = 1; // sheets started (the first one comes with the job)
        bool beendet = false;
        bool abgebrochen = false;
    };

    FakeDrucker();           // installs itself
    ~FakeDrucker() override; // uninstalls itself

    // Script.
    bool istVorhanden = true;
    int dpiX = 300;
    int dpiY = 300;
    QSize papier{2550, 3300}; // 8.5 x 11 inches at 300 dpi
    QPoint rand{75, 75};      // a quarter inch
    QString druckerName = QStringLiteral("Testdrucker");
    bool duplexMoeglich = false;
    bool startGelingt = true;
    // Called once a job has started (a test can request a cancel from here).
    std::function<void()> nachStart;
    // Called before each page is recorded (a test can request a cancel from here).
    std::function<void(int seitenImAuftrag)> vorSeite;

    // State the printer object keeps.
    TPrinterOrientation ausrichtungWert = poPortrait;
    QString titelWert;
    int kopienWert = 1;
    bool duplexWert = false;

    // Records.
    QList<Auftrag> auftraege;

    bool vorhanden() const override { return istVorhanden; }
    QString name() const override { return istVorhanden ? druckerName : QString(); }
    int aufloesungX() const override { return istVorhanden ? dpiX : 0; }
    int aufloesungY() const override { return istVorhanden ? dpiY : 0; }
    QSize papierPixel() const override;
    QPoint randPixel() const override { return istVorhanden ? rand : QPoint(); }
    TPrinterOrientation ausrichtung() const override { return ausrichtungWert; }
    bool setzeAusrichtung(TPrinterOrientation o) override;
    QString titel() const override { return titelWert; }
    bool setzeTitel(const QString &titel) override;
    int kopien() const override { return kopienWert; }
    void setzeKopien(int anzahl) override { kopienWert = anzahl; }
    bool kannDuplex() const override { return istVorhanden && duplexMoeglich; }
    bool duplex() const override { return duplexWert; }
    void setzeDuplex(bool an) override { duplexWert = an; }
    bool druckt() const override { return m_druckt; }
    bool beginneAuftrag() override;
    bool neueSeite() override;
    bool beendeAuftrag() override;
    void brichAuftragAb() override;
    void zeichneSeite(const QPicture &bild, double skalaX, double skalaY) override;

private:
    bool m_druckt = false;
};
