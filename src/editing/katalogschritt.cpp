#include "editing/katalogschritt.h"

#include "editing/ausschnittpuffer.h"

namespace Bearbeitung {

Dateischritt::Dateischritt(KatalogDokument &dokument, Schritt schritt)
    : m_dokument(dokument), m_schritt(std::move(schritt))
{
    setText(m_schritt.name);
}

void Dateischritt::undo()
{
    anwenden(true);
}

void Dateischritt::redo()
{
    anwenden(false);
}

void Dateischritt::anwenden(bool rueckwaerts)
{
    if (m_ueberspringen) {
        m_ueberspringen = false;
        return;
    }
    if (m_dokument.schrittAnwenden(m_schritt, rueckwaerts, this))
        nebenbei(rueckwaerts);
}

AusschneidenSchritt::AusschneidenSchritt(KatalogDokument &dokument, Schritt schritt, Ausschnitt ausschnitt)
    : Dateischritt(dokument, std::move(schritt)), m_ausschnitt(std::move(ausschnitt))
{
}

void AusschneidenSchritt::nebenbei(bool rueckwaerts)
{
    Ausschnittpuffer &puffer = dokument().puffer();
    if (!rueckwaerts)
        puffer.setzen(m_ausschnitt);
    else if (puffer.inhalt().zeile == m_ausschnitt.zeile)
        puffer.leeren();
}

EinfuegenSchritt::EinfuegenSchritt(KatalogDokument &dokument, Schritt schritt, Ausschnitt ausschnitt)
    : Dateischritt(dokument, std::move(schritt)), m_ausschnitt(std::move(ausschnitt))
{
}

void EinfuegenSchritt::nebenbei(bool rueckwaerts)
{
    Ausschnittpuffer &puffer = dokument().puffer();
    if (rueckwaerts)
        puffer.setzen(m_ausschnitt);
    else if (puffer.inhalt().zeile == m_ausschnitt.zeile)
        puffer.leeren();
}

} // namespace Bearbeitung
