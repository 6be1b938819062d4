#include "editing/katalogschritt.h"

namespace Bearbeitung {

KatalogSchritt::KatalogSchritt(Schritt schritt, Puffer puffer, QString ausschnitt, QString herkunft, QString gruppe)
    : m_schritt(std::move(schritt)), m_puffer(puffer), m_ausschnitt(std::move(ausschnitt)),
      m_herkunft(std::move(herkunft)), m_gruppe(std::move(gruppe))
{
    setText(m_schritt.name);
}

} // namespace Bearbeitung
