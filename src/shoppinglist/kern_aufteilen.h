#pragma once

#include "shoppinglist/kern_dezimal.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Which shops together are cheapest for a list: every line goes to one shop that holds it,
// with at most a few shops, and an extra shop only when it saves enough to be worth the way.
// Only reads the shops already read; nothing here writes a file.
namespace Einkauf {

struct AufteilPosten
{
    QString artikel;     // "2 x Milch"
    qsizetype menge = 0; // units
    QString listenZeile; // the shop's line, as a choice of the article there gives it
    Dezimal betrag;      // quantity times the shop's unit price
    QString betragText;  // "1,78"
};

struct AufteilLaden
{
    QString laden; // database name
    QString datei;
    QList<AufteilPosten> posten; // in the shop's walk order
    Dezimal summe;
    QString summeText;
    // The chosen lines of this shop's list, one per unit: the list file "Listen speichern"
    // writes, which opens to the same lines and the same total.
    QStringList gewaehlteZeilen() const;
};

struct Aufteilung
{
    QList<AufteilLaden> laeden; // the list's own shop first, then the folder's order
    QStringList nirgends;       // "1 x Wasser": lines none of these shops holds
    Dezimal summe;              // over all shops
    QString summeText;
    // The cheapest single shop, and what the split saves against it. When that shop lacks
    // lines the split has, the two totals buy different things: ersparnisVergleichbar is
    // false, and mehrArtikel says how many more lines the split gets.
    QString einzelLaden;
    Dezimal einzelSumme;
    Dezimal ersparnis;
    bool ersparnisVergleichbar = true;
    qsizetype mehrArtikel = 0;
    QString meldung; // why there is nothing to split (no readable shop, an empty list, totals
                     // too large to count); else empty
};

// The exact optimum over the readable shops: every set of at most `hoechstens` shops is
// tried, each line going to the cheapest shop of the set that holds it (the list's own shop
// when two are equally cheap, else the one first in the folder). A set that gets more of the
// list's lines beats one that gets fewer, whatever the totals (a shop that holds nothing
// costs nothing, yet buys nothing); among equal ones the lower total wins, then fewer shops,
// then the set with the list's own shop, then the folder's order. A set of more shops
// replaces one of fewer only when it saves at least `mindestErsparnis` for every shop it
// adds (or gets more lines). eigeneDatei names the list's own shop.
Aufteilung aufteilen(const QList<Listenzeile> &zeilen, const QList<std::shared_ptr<const LadenIndex>> &laeden,
                     const QString &eigeneDatei, int hoechstens, const Dezimal &mindestErsparnis);

// The file name a shop's list is written under: "<Liste> – <Laden>.TXT", with characters no
// file name may hold ("/" and the like) replaced by "_".
QString aufteilDateiName(const QString &liste, const QString &laden);

} // namespace Einkauf
