/*
 * Runs the print-text writer against the layout engine and hands back finished pages. Page set-up
 * gives the engine its geometry, margins, font and column format; the build then drives the writer
 * through an adapter that forwards each call to that same engine. Set-up must come first, since
 * the build starts from the column format it finds there.
 */
#include "preview/satzausgabe.h"

#include "pageprinter/spaltenformat.h"

#include <memory>

namespace Vorschau {

int SatzAusgabe::textBreite(const QString &text)
{
    // As the name column draws it: a tab goes to a tab stop.
    return m_satz.tabTextBreite(text, m_satz.textLinks() + m_satz.zellenEinzug());
}

void SatzAusgabe::tabellenFormat(const QString &format)
{
    m_satz.e.tableFormat = Spaltenformat::normalform(format, m_satz.e.tokenSeparator, m_satz.e.defaultColWidth);
}

Ausgabe::Spannenmass SatzAusgabe::mass(const QString &text)
{
    // Text with tabs takes the base class's span-by-span measurement.
    if (text.contains(QLatin1Char('\t')))
        return Ausgabe::mass(text);
    // Stays empty until a partial span is requested, so text that fits whole is never shaped. The
    // returned function keeps a bare pointer to the engine and must not outlive it.
    std::shared_ptr<Textmass> m;
    Seitensatz *satz = &m_satz;
    return [m, satz, text](qsizetype von, qsizetype bis) mutable {
        if (von == 0 && bis == text.size())
            return satz->breite(text);
        if (!m)
            m = std::make_shared<Textmass>(text, satz->seitenSchrift());
        return m->breite(von, bis);
    };
}

void seiteEinrichten(Seitensatz &satz, const Seitenmass::Druckerdaten &drucker, const LayoutParameter &layout,
                     const QFont &schrift)
{
    const Seitenmass::Geometrie g(drucker, muMillimeters);
    Seitenmass::Raender r;
    r.oben = g.klemmeRandVertikal(5);
    r.links = g.klemmeRandHorizontal(5);
    r.unten = g.klemmeRandVertikal(layout.randBottom);
    r.rechts = g.klemmeRandHorizontal(layout.randRight);
    satz.setzeGeometrie(g, r);
    satz.setzeSchrift(schrift);
    satz.e.tableFormat = Spaltenformat::normalform(layout.tabellenFormat, satz.e.tokenSeparator, 0);
}

std::vector<Seitenzuege> ausdruckSetzen(Seitensatz &satz, const QStringList &drucktext, Aufbau aufbau)
{
    // The first pass yields the page count that the second prints in its page lines.
    for (int lauf = 0; lauf < 2; ++lauf) {
        const QString format = satz.e.tableFormat;
        satz.starten(false);
        SatzAusgabe ausgabe(satz);
        ausdruckSchreiben(drucktext, aufbau, ausgabe);
        satz.beenden();
        // Writing can replace the column format through tabellenFormat, so the starting one is put
        // back for the next pass.
        satz.e.tableFormat = format;
        aufbau.gesamtSeiten = int(satz.seiten().size());
    }
    return satz.nimmSeiten();
}

} // namespace Vorschau
