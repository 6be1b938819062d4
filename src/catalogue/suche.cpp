/*
 * Finds typed text in a list of index entries and leads a found entry back to rows in the group
 * and article lists. The free function suche keeps no state; Suchlauf wraps it and carries the
 * next start and the last hit from call to call. sprungziel then splits an entry into the parts
 * that gruppeZumZiel and artikelZumNamen look up. The search ignores the case of A to Z, while
 * these two lookups compare case exactly. Results are list indexes, so they hold only while the
 * list passed in stays unchanged.
 */
#include "catalogue/suche.h"

#include "catalogue/textformen.h"

namespace Katalog {

namespace {

QStringView vorBildmarke(QStringView text)
{
    const qsizetype bild = text.indexOf(QLatin1StringView("#IMG="));
    return ohneRaender(bild >= 0 ? text.left(bild) : text);
}

// Splits at the first TAB, so further TABs stay in the group part. The result is a view into
// eintrag and must not outlive its text.
QStringView teilVon(QStringView eintrag, Suchteil teil)
{
    const qsizetype tab = eintrag.indexOf(u'\t');
    if (teil == Suchteil::Artikel)
        return tab >= 0 ? eintrag.left(tab) : eintrag;
    return tab >= 0 ? eintrag.mid(tab + 1) : QStringView();
}

// Whether klein (already lower-cased A to Z) occurs in text lower-cased the same way;
// without a copy of text, since a keystroke compares against every entry.
bool enthaeltKleinAZ(QStringView text, QStringView klein)
{
    const qsizetype n = klein.size();
    // An empty klein has to leave here, because klein[0] is read below.
    if (n == 0 || text.size() < n)
        return false;
    const auto klein1 = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    const char16_t erstes = klein[0].unicode();
    // The last start at which klein still fits: with 9 characters of text and 5 of klein it is 4,
    // so text[i + k] reaches index 8 at most.
    const qsizetype letzterAnfang = text.size() - n;
    for (qsizetype i = 0; i <= letzterAnfang; ++i) {
        if (klein1(text[i].unicode()) != erstes)
            continue;
        qsizetype k = 1;
        while (k < n && klein1(text[i + k].unicode()) == klein[k].unicode())
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// The article name of an article entry or line: after the first "]", before "#pr".
QStringView artikelName(QStringView eintrag)
{
    const qsizetype klammer = eintrag.indexOf(u']');
    if (klammer >= 0)
        eintrag = eintrag.mid(klammer + 1);
    const qsizetype preis = eintrag.indexOf(QLatin1StringView("#pr"));
    if (preis >= 0)
        eintrag = eintrag.left(preis);
    return ohneRaender(eintrag);
}

} // namespace

QString kleinAZ(QStringView text)
{
    QString aus = text.toString();
    for (QChar &c : aus) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    }
    return aus;
}

Suchergebnis suche(const QStringList &eintraege, QStringView text, int position, Suchteil teil)
{
    Suchergebnis ergebnis;
    ergebnis.position = position;
    if (eintraege.isEmpty())
        return ergebnis;
    // A match in the last entry leaves position equal to the list's size; the next call lands here
    // and starts at the top.
    if (position < 0 || position >= eintraege.size())
        position = 0;
    const QString klein = kleinAZ(text);
    // Runs to the end of the list without wrapping: entries before position are reached only by
    // the next call, after a miss has set the position to 0.
    for (int i = position; i < eintraege.size(); ++i) {
        if (enthaeltKleinAZ(teilVon(eintraege[i], teil), klein)) {
            ergebnis.treffer = i;
            ergebnis.position = i + 1;
            return ergebnis;
        }
    }
    ergebnis.position = 0;
    return ergebnis;
}

Suchergebnis Suchlauf::suche(const QStringList &eintraege, QStringView text, int ab, Suchteil teil)
{
    // The qualifier is needed: inside the class the plain name means this member, which would call
    // itself.
    const Suchergebnis e = Katalog::suche(eintraege, text, ab, teil);
    if (!eintraege.isEmpty()) {
        m_position = e.position;
        m_treffer = e.treffer;
    }
    return e;
}

Suchergebnis Suchlauf::weiter(const QStringList &eintraege, QStringView text, Suchteil teil)
{
    return suche(eintraege, text, m_position, teil);
}

Suchergebnis Suchlauf::nachAenderung(const QStringList &eintraege, QStringView text, Suchteil teil)
{
    // After a miss m_treffer is -1 and m_position is 0, so the changed text is looked for from the
    // top.
    return suche(eintraege, text, m_treffer >= 0 ? m_treffer : m_position, teil);
}

Sprungziel sprungziel(QStringView eintrag)
{
    Sprungziel ziel;
    const qsizetype tab = eintrag.indexOf(u'\t');
    if (tab < 0) {
        ziel.schluessel = eintrag.toString();
        return ziel;
    }
    ziel.name = ohneRaender(eintrag.left(tab)).toString();
    // A picture marker never shows in a group entry in this form (blanks stand before it
    // there), so a key that kept it would find no group.
    const QStringView ueberschrift = vorBildmarke(eintrag.mid(tab));
    ziel.ueberschrift = ueberschrift.toString();
    QStringView schluessel = ueberschrift;
    const qsizetype klammer = schluessel.indexOf(u']');
    // The bracket itself stays in the key: a heading "[3]Käse" gives "]Käse", which fits whatever
    // number stands before it.
    if (klammer >= 0)
        schluessel = ohneRaender(schluessel.mid(klammer));
    ziel.schluessel = schluessel.toString();
    return ziel;
}

int gruppeZumZiel(const QStringList &gruppenEintraege, const Sprungziel &ziel)
{
    if (!ziel.ueberschrift.isEmpty()) {
        // The article's own group, placement number included: a group whose name merely
        // contains the other's ("Milch" and "Milchreis") must not take its place.
        const QString gesucht = QLatin1Char('#') + ziel.ueberschrift;
        // Runs backwards so that the last of several equal headings wins, as in the fallback
        // below.
        for (int i = int(gruppenEintraege.size()) - 1; i >= 0; --i) {
            if (vorBildmarke(gruppenSchluessel(gruppenEintraege[i])) == gesucht)
                return i;
        }
    }
    // Every string contains the empty one, so an empty key would select the last group.
    if (ziel.schluessel.isEmpty())
        return -1;
    int gefunden = -1;
    for (int i = 0; i < gruppenEintraege.size(); ++i) {
        if (gruppenEintraege[i].contains(ziel.schluessel))
            gefunden = i;
    }
    return gefunden;
}

int artikelZumNamen(const QStringList &artikelEintraege, QStringView name)
{
    if (name.isEmpty())
        return -1;
    int gleich = -1;
    int enthalten = -1;
    for (int i = 0; i < artikelEintraege.size(); ++i) {
        const QString &eintrag = artikelEintraege[i];
        // An equal name wins even when a containing entry follows: for "Milch" in a list of
        // "Milch" and "Milchreis", gleich is 0, enthalten is 1, and 0 is returned.
        if (artikelName(eintrag) == name)
            gleich = i;
        else if (eintrag.contains(name))
            enthalten = i;
    }
    return gleich >= 0 ? gleich : enthalten;
}

} // namespace Katalog
