#pragma once

#include "shoppinglist/kern_dezimal.h"
#include "shoppinglist/kern_einheit.h"
#include "shoppinglist/kern_vergleich.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// "Is the big pack cheaper?": a shop's articles that state a pack size, found by their name
// without it, so that "Butter 250 g" meets "Butter 500 g" of the same or another shop. Only
// reads the shop already read.
namespace Einkauf {

struct Packungsangebot
{
    QString listenZeile; // the line a choice of the article gives
    QString name;        // "Butter 500 g"
    Dezimal preis;
    Packung packung;
};

class PackungsIndex
{
public:
    explicit PackungsIndex(const LadenIndex &laden);

    // The shop's pack of the article (by schluesselOhnePackung) that is cheapest per unit,
    // among the packs of that unit; on a tie the pack of the same size, then the first on
    // the way through the shop. Nothing when the shop has no pack of it in that unit.
    std::optional<Packungsangebot> guenstigste(const QString &schluessel, Bezugseinheit einheit,
                                               const Packung &wie) const;

private:
    QHash<QString, QList<Packungsangebot>> m_angebote;
};

} // namespace Einkauf
