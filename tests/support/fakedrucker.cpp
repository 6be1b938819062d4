#include "support/fakedrucker.h"

FakeDrucker::FakeDrucker()
{
    setzeDruckgeraet(this);
}

FakeDrucker::~FakeDrucker()
{
    setzeDruckgeraet(nullptr);
}

QSize FakeDrucker::papierPixel() const
{
    if (!istVorhanden)
        return {};
    // The paper turns with the orientation, as a real printer reports it.
    return ausrichtungWert == poLandscape ? papier.transposed() : papier;
}

bool FakeDrucker::setzeAusrichtung(TPrinterOrientation o)
{
    if (!istVorhanden)
        return false;
    ausrichtungWert = o;
    return true;
}

bool FakeDrucker::setzeTitel(const QString &titel)
{
    if (!istVorhanden)
        return false;
    titelWert = titel;
    return true;
}

bool FakeDrucker::beginneAuftrag()
{
    if (!istVorhanden || !startGelingt || m_druckt)
        return false;
    Auftrag a;
    a.titel = titelWert;
    a.kopien = kopienWert;
    auftraege.append(a);
    m_druckt = true;
    if (nachStart)
        nachStart();
    return true;
}

bool FakeDrucker::neueSeite()
{
    if (!m_druckt)
        return false;
    ++auftraege.last().blaetter;
    return true;
}

bool FakeDrucker::beendeAuftrag()
{
    if (!m_druckt)
        return false;
    auftraege.last().beendet = true;
    m_druckt = false;
    return true;
}

void FakeDrucker::brichAuftragAb()
{
    if (!m_druckt)
        return;
    auftraege.last().abgebrochen = true;
    m_druckt = false;
}

void FakeDrucker::zeichneSeite(const QPicture &bild, double skalaX, double skalaY)
{
    if (!m_druckt)
        return;
    if (vorSeite)
        vorSeite(int(auftraege.last().seiten.size()));
    Auftrag &a = auftraege.last();
    a.seiten.append({bild, skalaX, skalaY, a.blaetter - 1});
}
