#include "catalogue/laden.h"

#include "catalogue/kollation.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"

#include <algorithm>

namespace Katalog {

namespace {

QStringView geschnitten(const QString &zeile)
{
    return QStringView(zeile).left(qMin(zeile.size(), MaxTextLaenge));
}

} // namespace

Bereiche bereicheAusZeilen(const QStringList &zeilen)
{
    Bereiche bereiche;
    QStringList suchEintraege;
    IndexLeser index;
    for (const QString &ganz : zeilen) {
        const QStringView zeile = geschnitten(ganz);
        QString eintrag = index.naechsteZeile(zeile);
        if (!eintrag.isEmpty())
            suchEintraege.append(std::move(eintrag));
        if (zeile.startsWith(u'#'))
            bereiche.gruppenEintraege.append(gruppenEintrag(zeile));
    }
    // Sorting once gives the same lists as the sorted lists filled line by line, in
    // O(n log n) instead of an insertion each.
    std::stable_sort(bereiche.gruppenEintraege.begin(), bereiche.gruppenEintraege.end(), KollationKleiner{});
    SortierteTextliste suchListe(true);
    suchListe.hinzufuegenAlle(suchEintraege);
    bereiche.suchListe = suchListe.eintraege();
    return bereiche;
}

GruppenArtikel artikelDerGruppe(const QStringList &zeilen, QStringView gruppenEintrag)
{
    GruppenArtikel ergebnis;
    const QString schluessel = gruppenSchluessel(gruppenEintrag);
    bool inGruppe = false;
    for (const QString &ganz : zeilen) {
        const QStringView zeile = geschnitten(ganz);
        if (inGruppe && zeile.startsWith(u'#'))
            inGruppe = false;
        // Several group lines can begin with the key (equal lines, or a name that is the
        // beginning of another): the articles of all of them are shown.
        if (zeile.startsWith(schluessel))
            inGruppe = true;
        if (!inGruppe)
            continue;
        if (!zeile.contains(QLatin1StringView("#pr ")))
            continue;
        ergebnis.artikel.append(artikelEintrag(zeile));
        ergebnis.preise.append(preisEintrag(zeile));
    }
    return ergebnis;
}

} // namespace Katalog
