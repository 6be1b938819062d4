/*
 * Keeps the cut article in memory and, once platzEinrichten has run, mirrors it to a file: a cut
 * first calls vorabSichern, then setzen with the cut line or, if the cut failed, with the former
 * content.
 */
#include "editing/ausschnittpuffer.h"

namespace Bearbeitung {

Ausschnittpuffer::Ausschnittpuffer(QObject *parent) : QObject(parent) {}

Ausschnittpuffer::~Ausschnittpuffer() = default;

void Ausschnittpuffer::platzEinrichten(const QString &einstellungsPfad)
{
    m_platz = std::make_unique<AusschnittPlatz>(einstellungsPfad);
}

QString Ausschnittpuffer::datei() const
{
    return m_platz ? m_platz->datei() : QString();
}

std::optional<Ausschnitt> Ausschnittpuffer::wartender()
{
    return m_platz ? m_platz->wartender() : std::nullopt;
}

void Ausschnittpuffer::setzen(const Ausschnitt &ausschnitt)
{
    // An empty line also drops path and group, so an emptied buffer equals Ausschnitt{}.
    m_inhalt = ausschnitt.zeile.isEmpty() ? Ausschnitt{} : ausschnitt;
    if (const QString d = datei(); !d.isEmpty()) {
        if (m_inhalt.zeile.isEmpty())
            ausschnittEntfernen(d);
        else
            ausschnittSpeichern(d, m_inhalt);
    }
    Q_EMIT geaendert();
}

bool Ausschnittpuffer::vorabSichern(const Ausschnitt &ausschnitt, QString &ursache)
{
    const QString d = datei();
    // Without a file there is nothing to secure, so the cut may go ahead.
    if (d.isEmpty())
        return true;
    const Katalog::SchreibErgebnis e = ausschnittSpeichern(d, ausschnitt);
    if (!e)
        ursache = e.ursache;
    return e.ok;
}

} // namespace Bearbeitung
