/*
 * Works out where pages go on A4 sheets by arithmetic alone: a page count and a print mode go in,
 * and one list of page numbers with grid cells comes out for each side, in printing order.
 */
#include "preview/schnittbogen.h"

namespace Schnittbogen {

QList<Blattseite> plan(int seiten, Druck druck)
{
    QList<Blattseite> seitenDerBlaetter;
    if (seiten <= 0)
        return seitenDerBlaetter;
    if (druck == Druck::Einseitig) {
        for (int s = 1; s <= seiten; ++s) {
            const int platz = (s - 1) % 4;
            if (platz == 0)
                seitenDerBlaetter.append(Blattseite());
            seitenDerBlaetter.last().append({s, platz % 2, platz / 2});
        }
        return seitenDerBlaetter;
    }

    // Eight pages fill a sheet printed on both sides, rounded up: 9 pages give (9 + 7) / 8 = 2
    // sheets.
    const int blaetter = (seiten + 7) / 8;
    for (int b = 0; b < blaetter; ++b) {
        Blattseite vorne, hinten;
        for (int platz = 0; platz < 4; ++platz) {
            const int blatt = 4 * b + platz; // leaf, from 0
            const int spalte = platz % 2;
            const int zeile = platz / 2;
            if (2 * blatt + 1 <= seiten)
                vorne.append({2 * blatt + 1, spalte, zeile});
            if (2 * blatt + 2 <= seiten) {
                // Page 1 lies in column 0 of the front, so page 2 goes to column 1 of the back to
                // end up behind it.
                if (druck == Druck::LangeKante)
                    hinten.append({2 * blatt + 2, 1 - spalte, zeile});
                else
                    hinten.append({2 * blatt + 2, spalte, 1 - zeile});
            }
        }
        seitenDerBlaetter.append(vorne);
        seitenDerBlaetter.append(hinten);
    }
    return seitenDerBlaetter;
}

} // namespace Schnittbogen
