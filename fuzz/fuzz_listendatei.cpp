// A saved shopping list must open again as the same list: whatever a list file held when it
// was opened, saving it and opening the saved file gives the same articles, each as often
// as before, and the same total. How the saved lines are spaced is the writer's choice.
#include "fuzzhilfe.h"

#include "shoppinglist/einkaufsliste.h"

namespace {

// Each chosen unit as its bracket text, name and price, sorted: the list as a multiset.
QStringList artikel(const Einkauf::Einkaufsliste &liste)
{
    QStringList menge;
    for (const Einkauf::Posten &p : liste.posten())
        menge << p.klammerText + u'\x1f' + p.name + u'\x1f' + p.preis;
    menge.sort();
    return menge;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QString quelle = legeDateiAn(QStringLiteral("quelle.TXT"), eingabe(daten, laenge));
    Einkauf::Einkaufsliste liste;
    const Einkauf::LadeErgebnis geoeffnet = liste.laden(quelle);
    if (!geoeffnet.geladen)
        return 0; // a total of 10^64 or more: the window keeps its list and says so
    if (liste.istLeer())
        return 0; // nothing to save: the window offers no save for an empty list

    const QString ziel = arbeitsordner() + QStringLiteral("gespeichert.TXT");
    const Einkauf::SpeicherErgebnis gespeichert = liste.speichern(ziel);
    if (!gespeichert.ok) {
        // A character the file cannot hold, or articles whose names the list reads without
        // their first letter and so counts as one: refused with a message, nothing written.
        // Every single line read from a file can be written back.
        PRUEFE(!gespeichert.meldung.contains(QStringLiteral("als derselbe Artikel")),
               "jede Zeile lässt sich schreiben");
        return 0;
    }

    Einkauf::Einkaufsliste wieder;
    const Einkauf::LadeErgebnis wiederGeoeffnet = wieder.laden(gespeichert.pfad);
    PRUEFE(wiederGeoeffnet.geladen, "gespeicherte Datei öffnet");
    PRUEFE(wiederGeoeffnet.dmWarnung.isEmpty(), "gespeicherte Datei liest sich bis zum Ende");
    PRUEFE(wiederGeoeffnet.hinweis.isEmpty(), "jede gespeicherte Zeile wird übernommen");
    PRUEFE(artikel(wieder) == artikel(liste), "gleiche Artikel in gleicher Menge nach Speichern und Öffnen");
    PRUEFE(wieder.gesamt() == liste.gesamt(), "gleiche Summe nach Speichern und Öffnen");
    return 0;
}
