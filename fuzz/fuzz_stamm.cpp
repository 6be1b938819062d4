// The staples' side file: one that reads is written back to the same staples, byte for byte
// once it is in the written form; one that does not read is never written over.
#include "fuzzhilfe.h"

#include "shoppinglist/kern_stamm.h"

#include <algorithm>

namespace {

bool gleich(const QList<Einkauf::Stammartikel> &a, const QList<Einkauf::Stammartikel> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].schluessel != b[i].schluessel || a[i].name != b[i].name || a[i].intervallTage != b[i].intervallTage ||
            a[i].menge != b[i].menge || a[i].zuletztGekauft != b[i].zuletztGekauft)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QByteArrayView bytes = eingabe(daten, laenge);
    const QString pfad = legeDateiAn(QStringLiteral("laden.stamm"), bytes);
    const Einkauf::StammDatei gelesen = Einkauf::leseStamm(pfad);
    if (!gelesen.ok) {
        PRUEFE(gelesen.meldung.contains(pfad), "die Meldung nennt die Datei");
        PRUEFE(!Einkauf::schreibeStamm(pfad, {}).isEmpty(), "eine fremde Datei wird nicht überschrieben");
        QFile f(pfad);
        PRUEFE(f.open(QIODevice::ReadOnly) && f.readAll() == bytes, "die fremde Datei bleibt, wie sie war");
        return 0;
    }
    PRUEFE(Einkauf::schreibeStamm(pfad, gelesen.artikel).isEmpty(), "eine gelesene Datei lässt sich schreiben");
    const Einkauf::StammDatei wieder = Einkauf::leseStamm(pfad);
    PRUEFE(wieder.ok, "die geschriebene Datei liest sich");
    QFile f(pfad);
    PRUEFE(f.open(QIODevice::ReadOnly), "die geschriebene Datei öffnet");
    const QByteArray geschrieben = f.readAll();
    PRUEFE(geschrieben == Einkauf::stammBytes(wieder.artikel), "geschrieben in der eigenen Form");
    // Written in key order: the same staples, in that order.
    QList<Einkauf::Stammartikel> sortiert = gelesen.artikel;
    std::sort(sortiert.begin(), sortiert.end(), [](const Einkauf::Stammartikel &a, const Einkauf::Stammartikel &b) {
        return a.schluessel < b.schluessel;
    });
    PRUEFE(gleich(wieder.artikel, sortiert), "dieselben Stammartikel nach Schreiben und Lesen");
    return 0;
}
