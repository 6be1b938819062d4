// Pack sizes are read from article names typed by users and found in other people's
// databases: whatever a name holds, a size read from it must be the form it names, read
// alone the same size, and priced without overflow.
#include "fuzzhilfe.h"

#include "shoppinglist/kern_einheit.h"

using namespace Einkauf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QString name = QString::fromUtf8(eingabe(daten, laenge));
    const std::optional<Packung> p = packungAus(name);
    // Words around a name that hold no digit change nothing.
    const std::optional<Packung> umgeben = packungAus(QStringLiteral("Artikel ") + name + QStringLiteral(" Extra"));
    PRUEFE(p.has_value() == umgeben.has_value(), "Wörter ohne Ziffern ändern nichts");
    if (!p)
        return 0;
    PRUEFE(*umgeben == *p && umgeben->text == p->text, "dieselbe Größe mit Wörtern drumherum");
    PRUEFE(p->milliardstel > 0, "eine Größe ist nie null");
    PRUEFE(name.contains(p->text), "die Form steht im Namen");
    const std::optional<Packung> allein = packungAus(p->text);
    PRUEFE(allein && *allein == *p && allein->text == p->text, "die Form allein ist dieselbe Größe");

    for (const char *preis : {"0,01", "1", "999999,99", "-2,5"}) {
        const Dezimal d = Dezimal::ausText(QString::fromLatin1(preis));
        PRUEFE(grundpreisCent(d, *p).has_value(), "jeder Preis hat einen Grundpreis");
        PRUEFE(!grundpreisText(d, *p).isEmpty(), "und einen Text");
        PRUEFE(vergleicheGrundpreis(d, *p, d, *p) == 0, "gleich ist gleich");
    }
    return 0;
}
