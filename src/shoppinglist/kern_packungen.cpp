/*
 * Groups a shop's articles by their name without the pack size when the index is built, then picks
 * the offer with the lowest price per unit from one group. The constructor sorts each group, and
 * the search depends on that order because it keeps the earlier of two equal offers. After
 * construction the index is only read.
 */
#include "shoppinglist/kern_packungen.h"

#include "catalogue/kollation.h"
#include "catalogue/textformen.h"

#include <algorithm>

namespace Einkauf {

PackungsIndex::PackungsIndex(const LadenIndex &laden)
{
    for (qsizetype i = 0; i < laden.artikelAnzahl(); ++i) {
        const QString zeile = einkaufsZeile(Katalog::artikelEintrag(laden.artikelZeile(i)));
        const Posten posten = postenAus(zeile);
        const std::optional<Packung> packung = packungAus(posten.name);
        const std::optional<QString> betrag = einzelBetrag(zeile);
        // What passes here has both a pack size and a numeric price, which the comparison per unit
        // needs.
        if (!packung || !betrag || !Dezimal::istZahl(*betrag))
            continue;
        m_angebote[schluesselOhnePackung(posten.name)].append(
            {zeile, posten.name, Dezimal::ausText(*betrag), *packung});
    }
    // The way through the shop decides among equal ones, as the comparison takes the first.
    for (QList<Packungsangebot> &angebote : m_angebote)
        std::stable_sort(angebote.begin(), angebote.end(), [](const Packungsangebot &a, const Packungsangebot &b) {
            return Katalog::vergleiche(postenAus(a.listenZeile).klammerText, postenAus(b.listenZeile).klammerText) < 0;
        });
}

std::optional<Packungsangebot> PackungsIndex::guenstigste(const QString &schluessel, Bezugseinheit einheit,
                                                          const Packung &wie) const
{
    const auto it = m_angebote.constFind(schluessel);
    if (it == m_angebote.cend())
        return std::nullopt;
    const Packungsangebot *bestes = nullptr;
    for (const Packungsangebot &a : *it) {
        if (a.packung.einheit != einheit)
            continue;
        if (!bestes) {
            bestes = &a;
            continue;
        }
        const std::optional<int> v = vergleicheGrundpreis(a.preis, a.packung, bestes->preis, bestes->packung);
        // Without a comparison result the current best stays. At an equal unit price the size
        // asked for replaces another size: with 500 g asked, 250 g followed by 500 g ends at 500
        // g.
        if (v && (*v < 0 || (*v == 0 && a.packung == wie && !(bestes->packung == wie))))
            bestes = &a;
    }
    if (!bestes)
        return std::nullopt;
    return *bestes;
}

} // namespace Einkauf
