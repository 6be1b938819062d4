#pragma once

#include "pageprinter/geometrie.h"
#include "pageprinter/seitensatz.h"
#include "preview/ausdruck.h"

#include <QFont>

#include <vector>

// The printout laid out straight onto the layout engine, with no widget and no printer:
// the pages the preview shows, as text runs, for tests and measurements.
namespace Vorschau {

class SatzAusgabe final : public Ausgabe
{
public:
    explicit SatzAusgabe(Seitensatz &satz) : m_satz(satz) {}

    int textBreite(const QString &text) override;
    int zeilenHoehe() override { return m_satz.zellenHoehe(); }
    int seitenNummer() override { return int(m_satz.seitenNummer()); }
    int seitenAnzahl() override { return int(m_satz.seiten().size()); }
    int zellenEinzug() override { return m_satz.zellenEinzug(); }
    int pixel(double mm) override { return m_satz.geometrie().pixelX(mm); }
    double millimeter(int pixel) override { return m_satz.geometrie().einheitX(pixel); }
    void tabellenFormat(const QString &format) override;
    void zeileSchreiben(const QString &text) override { m_satz.zeileSchreiben(text); }
    void tabellenZeileSchreiben(const QString &zeile) override { m_satz.tabellenZeileSchreiben(zeile); }
    void neueSeite() override { m_satz.neueSeite(); }
    Spannenmass mass(const QString &text) override;

private:
    Seitensatz &m_satz;
};

// The preview's page set-up on an engine: millimetres, 5 mm margins, the layout's right
// and bottom margins and columns, the list's font.
void seiteEinrichten(Seitensatz &satz, const Seitenmass::Druckerdaten &drucker, const LayoutParameter &layout,
                     const QFont &schrift);

// The whole printout of a print text, built twice as the preview builds it, so that
// every page line knows the page count.
std::vector<Seitenzuege> ausdruckSetzen(Seitensatz &satz, const QStringList &drucktext, Aufbau aufbau);

} // namespace Vorschau
