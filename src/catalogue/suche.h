#pragma once

#include <QString>
#include <QStringList>

namespace Katalog {

// The search over the index entries (article name, TAB, group heading) that the search
// window lists, and the way from a found entry back to its group and article in the main
// window's lists.

// Lower-cases the letters A to Z only; umlauts and every other character stay as they are.
QString kleinAZ(QStringView text);

enum class Suchteil {
    Artikel, // the text before the TAB (the whole entry when it has none)
    Gruppe,  // the text after the TAB (nothing when it has none)
};

struct Suchergebnis
{
    int treffer = -1; // index of the found entry, -1 when none matched
    int position = 0; // where the next search of this kind begins
};

// Looks for text in one part of the entries, from position on (a position beyond the last
// entry starts at the top), A to Z without regard to case. A match makes the next search
// begin after it; no match makes it begin at the top again. An empty text matches nothing,
// and an empty list leaves the position as it was.
Suchergebnis suche(const QStringList &eintraege, QStringView text, int position, Suchteil teil);

// One kind of search over a run of the program: where the next search begins, and the
// entry the last one found.
class Suchlauf
{
public:
    // Repeating the search (its button, Enter): from the entry after the last match.
    Suchergebnis weiter(const QStringList &eintraege, QStringView text, Suchteil teil);
    // The text was changed by typing: from the last match itself, so that typing more of
    // a name keeps the entry that still fits instead of jumping past it ("Milch" must not
    // end on "Milchreis" because "Mi" had already found "Milch").
    Suchergebnis nachAenderung(const QStringList &eintraege, QStringView text, Suchteil teil);

    int position() const { return m_position; }

private:
    Suchergebnis suche(const QStringList &eintraege, QStringView text, int ab, Suchteil teil);

    int m_position = 0;
    int m_treffer = -1;
};

// What going to an index entry looks for in the main window: the article's name and the
// key that finds its group among the group entries.
struct Sprungziel
{
    QString name;         // the article name, empty for an entry without a TAB
    QString schluessel;   // from the "]" of the group heading on, without a picture marker
    QString ueberschrift; // the whole group heading without a picture marker, empty without a TAB
};
Sprungziel sprungziel(QStringView eintrag);

// The group entry to select for a target: the entry of exactly that group heading when
// there is one; otherwise the last entry that contains the key. -1 when none fits (the
// selection then stays as it was).
int gruppeZumZiel(const QStringList &gruppenEintraege, const Sprungziel &ziel);

// The article entry to select for a name: the last one whose name equals it; otherwise
// the last one that contains the name anywhere. -1 when none fits.
int artikelZumNamen(const QStringList &artikelEintraege, QStringView name);

} // namespace Katalog
