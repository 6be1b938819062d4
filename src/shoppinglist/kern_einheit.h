#pragma once

#include "shoppinglist/kern_dezimal.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Price per kilo, litre or piece, from the pack size an article's name states. Nothing is
// guessed: a size is read only in the forms of this table, and a name without one has no
// unit price. Nothing here is written into a database.
//
// Forms of a pack size (the last one in the name counts):
//
//   number   digits, optionally a decimal comma and more digits: "250", "0,75", "1,5".
//            At most six digits before and six after the comma. A point is no decimal
//            sign ("1.5 l" has no size: it could as well be a thousands point).
//   unit     g, kg, ml, cl, l, Stück, Stk., St. - in any letter case, directly after the
//            number or after blanks ("500ml", "1,5 l", "10 Stück", "6 Stk.").
//   multipack  a whole factor of one to three digits, "x", "X" or "×" with or without
//            blanks, then number and unit: "6 x 0,5 l", "6x0,5l", "4 × 125 g" - the sizes
//            multiply (3 l, 500 g).
//
//   The number (or the factor) begins at a word boundary: not directly after a letter, a
//   digit, a comma or a point ("B12g", "Art.5 g" hold no size). The unit ends at a word
//   boundary: no letter or digit follows it ("250 gr", "2 kgs", "1 Liter" hold none; "Stk."
//   and "St." end with their point). A size of zero is no size.
//
//   "Butter 250 g" -> 250 g        "Wein 0,75 l – trocken" -> 0,75 l
//   "Eier 10 Stück" -> 10 Stück    "Mehl Type 405 1 kg" -> 1 kg (405 has no unit)
//   "Cola 1,99 Dose" -> none       "6er Pack" -> none
//
// Grams and millilitres are priced per kg and per l, pieces per piece.
namespace Einkauf {

enum class Bezugseinheit { Kilogramm, Liter, Stueck };

struct Packung
{
    Bezugseinheit einheit = Bezugseinheit::Stueck;
    // The size in billionths of the unit priced by: 250 g = 250,000,000 (0,25 kg). Exact for
    // every size the table reads, and never zero.
    std::int64_t milliardstel = 0;
    QString text;          // the form as the name writes it: "6 x 0,5 l"
    qsizetype stelle = -1; // where that form begins in the name

    friend bool operator==(const Packung &a, const Packung &b)
    {
        return a.einheit == b.einheit && a.milliardstel == b.milliardstel;
    }
};

// The pack size an article name states, by the table above; nothing when it states none.
std::optional<Packung> packungAus(QStringView name);

// The name without its pack size, as the comparison's key: "Butter 250 g" and "butter 500g"
// are one article in two sizes ("butter"). A name without a size keeps all of it.
QString schluesselOhnePackung(QStringView name);

// "kg", "l", "Stück".
QString einheitText(Bezugseinheit einheit);

// The unit price of a pack at this price, exact, then rounded half up (away from zero) to the
// cent: 1,52 for 160 g gives 950 cents per kg. Nothing for a price too large to be money.
std::optional<std::int64_t> grundpreisCent(const Dezimal &preis, const Packung &packung);
// "9,50 €/kg", or empty when there is none.
QString grundpreisText(const Dezimal &preis, const Packung &packung);
// The same from an article name and a price text as lists and databases write it ("2,49");
// empty when the name has no size or the price is no number.
QString grundpreisText(QStringView name, QStringView preis);

// Which of two packs is cheaper per unit, exactly (no rounding): negative when a is, zero
// when both cost the same, positive when b is. Only packs of the same unit compare; for
// others the result is nothing.
std::optional<int> vergleicheGrundpreis(const Dezimal &preisA, const Packung &a, const Dezimal &preisB,
                                        const Packung &b);

} // namespace Einkauf
