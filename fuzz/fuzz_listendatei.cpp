// A saved shopping list must open again as the same list with the same total: whatever a
// list file held when it was opened, saving it and opening the saved file gives the lines,
// display and total of before.
#include "fuzzhilfe.h"

#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_listendatei.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QString quelle = legeDateiAn(QStringLiteral("quelle.TXT"), eingabe(daten, laenge));
    const Einkauf::OeffnenErgebnis geoeffnet = Einkauf::MarktbogenOeffnen(quelle);
    PRUEFE(geoeffnet.ok, "vorhandene Datei öffnet");
    const Einkauf::SummenErgebnis summe = Einkauf::GesamtSumme(geoeffnet.ChosenLines);
    if (!summe.ok())
        return 0; // the window refuses such a list; there is nothing to save

    const QString ziel = arbeitsordner() + QStringLiteral("gespeichert.TXT");
    const Einkauf::SpeicherErgebnis gespeichert = Einkauf::MarktbogenSpeichern(ziel, summe.WorkLines);
    if (!gespeichert.ok)
        return 0; // a character the file cannot hold: refused with a message, nothing written

    const Einkauf::OeffnenErgebnis wieder = Einkauf::MarktbogenOeffnen(gespeichert.pfad);
    PRUEFE(wieder.ok, "gespeicherte Datei öffnet");
    const Einkauf::SummenErgebnis summeWieder = Einkauf::GesamtSumme(wieder.ChosenLines);
    PRUEFE(summeWieder.ok(), "gespeicherte Liste lässt sich summieren");
    PRUEFE(summeWieder.gesamt == summe.gesamt, "gleiche Summe nach Speichern und Öffnen");
    PRUEFE(summeWieder.fensterZeilen == summe.fensterZeilen, "gleiche Liste nach Speichern und Öffnen");
    return 0;
}
