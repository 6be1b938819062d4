#include "shoppinglist/kern_einheit.h"

#include "shoppinglist/kern_vergleich.h"

#include <array>
#include <string_view>

namespace Einkauf {

namespace {

using u128 = unsigned __int128;

constexpr int HoechstensVorKomma = 6;
constexpr int HoechstensNachKomma = 6;
constexpr int HoechstensFaktorStellen = 3;

bool istZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool istBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0xA0);
}

// A letter or a digit of any script: what a word is made of.
bool imWort(QChar c)
{
    return c.isLetterOrNumber();
}

// Where a number may begin: not inside a word or another number.
bool beginntWort(QStringView text, qsizetype i)
{
    if (i == 0)
        return true;
    const QChar vor = text[i - 1];
    return !imWort(vor) && vor != u',' && vor != u'.';
}

struct Zahl
{
    std::int64_t ganz = 0; // the digits without the comma
    int nachKomma = 0;     // how many of them stand after it
    qsizetype ende = 0;
};

// A number of the table from position i on; nothing when its form does not fit.
std::optional<Zahl> leseZahl(QStringView text, qsizetype i)
{
    Zahl z;
    int vor = 0;
    while (i < text.size() && istZiffer(text[i])) {
        if (++vor > HoechstensVorKomma)
            return std::nullopt;
        z.ganz = z.ganz * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (vor == 0)
        return std::nullopt;
    if (i + 1 < text.size() && text[i] == u',' && istZiffer(text[i + 1])) {
        ++i;
        while (i < text.size() && istZiffer(text[i])) {
            if (++z.nachKomma > HoechstensNachKomma)
                return std::nullopt;
            z.ganz = z.ganz * 10 + (text[i].unicode() - u'0');
            ++i;
        }
    }
    z.ende = i;
    return z;
}

qsizetype nachBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && istBlank(text[i]))
        ++i;
    return i;
}

struct Einheit
{
    const char16_t *text; // in lower case
    Bezugseinheit bezug;
    int zehnerExponent; // one of it is 10^zehnerExponent billionths of the unit priced by
    bool endetMitPunkt;
};

// Longer forms first, so "kg" is not read as "k" and "Stk." not as "St.".
constexpr std::array<Einheit, 8> Einheiten{{
    {u"stück", Bezugseinheit::Stueck, 9, false},
    {u"stk.", Bezugseinheit::Stueck, 9, true},
    {u"st.", Bezugseinheit::Stueck, 9, true},
    {u"kg", Bezugseinheit::Kilogramm, 9, false},
    {u"ml", Bezugseinheit::Liter, 6, false},
    {u"cl", Bezugseinheit::Liter, 7, false},
    {u"g", Bezugseinheit::Kilogramm, 6, false},
    {u"l", Bezugseinheit::Liter, 9, false},
}};

// One character against one of the table's (in lower case); ASCII without a look-up.
bool gleichKlein(QChar c, char16_t klein)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) == klein;
    return c.toLower().unicode() == klein;
}

// The unit at position i and where it ends, when one of the table stands there whole.
const Einheit *leseEinheit(QStringView text, qsizetype i, qsizetype &ende)
{
    if (i >= text.size())
        return nullptr;
    // Every unit begins with one of these letters: most numbers are followed by none.
    const char16_t erstes = text[i].unicode() | 0x20;
    if (erstes != u's' && erstes != u'k' && erstes != u'm' && erstes != u'c' && erstes != u'g' && erstes != u'l')
        return nullptr;
    for (const Einheit &e : Einheiten) {
        const std::u16string_view form(e.text);
        if (i + qsizetype(form.size()) > text.size())
            continue;
        bool gleich = true;
        for (std::size_t k = 0; k < form.size() && gleich; ++k)
            gleich = gleichKlein(text[i + qsizetype(k)], form[k]);
        if (!gleich)
            continue;
        const qsizetype nach = i + qsizetype(form.size());
        // "Stk." and "St." end with their point; the others must not run on into a word.
        if (!e.endetMitPunkt && nach < text.size() && imWort(text[nach]))
            continue;
        ende = nach;
        return &e;
    }
    return nullptr;
}

std::int64_t zehnHoch(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

struct Fund
{
    Bezugseinheit einheit = Bezugseinheit::Stueck;
    std::int64_t milliardstel = 0;
    qsizetype anfang = 0;
    qsizetype ende = 0;
};

// A number and a unit from position i on.
std::optional<Fund> leseGroesse(QStringView text, qsizetype i)
{
    const std::optional<Zahl> zahl = leseZahl(text, i);
    if (!zahl)
        return std::nullopt;
    qsizetype ende = 0;
    const Einheit *einheit = leseEinheit(text, nachBlanks(text, zahl->ende), ende);
    if (!einheit || zahl->ganz == 0)
        return std::nullopt;
    // At most 12 digits and a shift of at most 9 - 0: below 10^16, exact in an int64.
    const int verschiebung = einheit->zehnerExponent - zahl->nachKomma;
    Fund f;
    f.einheit = einheit->bezug;
    f.milliardstel = verschiebung >= 0 ? zahl->ganz * zehnHoch(verschiebung) : 0;
    if (verschiebung < 0) {
        // "0,0000001 ml" is finer than a billionth of a litre: no size a shop states.
        const std::int64_t teiler = zehnHoch(-verschiebung);
        if (zahl->ganz % teiler != 0)
            return std::nullopt;
        f.milliardstel = zahl->ganz / teiler;
    }
    f.ende = ende;
    return f;
}

// A multipack ("6 x 0,5 l") from position i on.
std::optional<Fund> leseMehrfach(QStringView text, qsizetype i)
{
    std::int64_t faktor = 0;
    qsizetype j = i;
    while (j < text.size() && istZiffer(text[j])) {
        if (j - i >= HoechstensFaktorStellen)
            return std::nullopt;
        faktor = faktor * 10 + (text[j].unicode() - u'0');
        ++j;
    }
    if (j == i || faktor == 0)
        return std::nullopt;
    j = nachBlanks(text, j);
    if (j >= text.size() || (text[j] != u'x' && text[j] != u'X' && text[j] != QChar(0x00D7)))
        return std::nullopt;
    j = nachBlanks(text, j + 1);
    if (j >= text.size() || !istZiffer(text[j]))
        return std::nullopt;
    std::optional<Fund> f = leseGroesse(text, j);
    if (!f)
        return std::nullopt;
    f->milliardstel *= faktor; // below 10^16 times 999: fits
    return f;
}

// A price as an exact fraction: zaehler / 10^nachKomma.
struct Betrag
{
    u128 zaehler = 0;
    int nachKomma = 0;
    bool negativ = false;
};

constexpr int HoechstensBetragStellen = 27;

std::optional<Betrag> betragAus(const Dezimal &preis)
{
    const QString text = preis.text();
    Betrag b;
    int stellen = 0;
    bool nachKomma = false;
    for (const QChar c : text) {
        if (c == u'-') {
            b.negativ = true;
        } else if (c == u',') {
            nachKomma = true;
        } else {
            if (++stellen > HoechstensBetragStellen)
                return std::nullopt;
            b.zaehler = b.zaehler * 10 + (c.unicode() - u'0');
            if (nachKomma)
                ++b.nachKomma;
        }
    }
    // A price finer than 10^-19 is no money; past that the denominator would not fit.
    if (b.nachKomma > 19)
        return std::nullopt;
    return b;
}

u128 zehnHoch128(int n)
{
    u128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// a/b against c/d (b, d > 0) without ever multiplying: the integer parts first, then the
// reciprocals of what is left, as a continued fraction compares.
int vergleicheBrueche(u128 a, u128 b, u128 c, u128 d)
{
    for (;;) {
        const u128 qa = a / b;
        const u128 qc = c / d;
        if (qa != qc)
            return qa < qc ? -1 : 1;
        const u128 ra = a % b;
        const u128 rc = c % d;
        if (ra == 0 || rc == 0) {
            if (ra == rc)
                return 0;
            return ra == 0 ? -1 : 1;
        }
        // ra/b < rc/d exactly when d/rc < b/ra: the same question, with smaller numbers.
        const u128 altB = b;
        a = d;
        b = rc;
        c = altB;
        d = ra;
    }
}

} // namespace

std::optional<Packung> packungAus(QStringView name)
{
    std::optional<Fund> letzter;
    qsizetype i = 0;
    while (i < name.size()) {
        if (!istZiffer(name[i]) || !beginntWort(name, i)) {
            ++i;
            continue;
        }
        std::optional<Fund> f = leseMehrfach(name, i);
        if (!f)
            f = leseGroesse(name, i);
        if (f) {
            f->anfang = i;
            i = f->ende;
            letzter = f;
            continue;
        }
        // Past this number: a digit inside it begins no size.
        while (i < name.size() && (istZiffer(name[i]) || name[i] == u','))
            ++i;
    }
    if (!letzter)
        return std::nullopt;
    Packung p;
    p.einheit = letzter->einheit;
    p.milliardstel = letzter->milliardstel;
    p.text = name.sliced(letzter->anfang, letzter->ende - letzter->anfang).toString();
    p.stelle = letzter->anfang;
    return p;
}

QString schluesselOhnePackung(QStringView name)
{
    const std::optional<Packung> p = packungAus(name);
    if (!p)
        return vergleichsSchluessel(name);
    return vergleichsSchluessel(name.first(p->stelle).toString() + u' ' +
                                name.sliced(p->stelle + p->text.size()).toString());
}

QString einheitText(Bezugseinheit einheit)
{
    switch (einheit) {
    case Bezugseinheit::Kilogramm:
        return QStringLiteral("kg");
    case Bezugseinheit::Liter:
        return QStringLiteral("l");
    case Bezugseinheit::Stueck:
        break;
    }
    return QStringLiteral("Stück");
}

std::optional<std::int64_t> grundpreisCent(const Dezimal &preis, const Packung &packung)
{
    if (packung.milliardstel <= 0)
        return std::nullopt;
    const std::optional<Betrag> b = betragAus(preis);
    if (!b)
        return std::nullopt;
    // preis / (milliardstel / 10^9) in cents: zaehler * 10^11 / (milliardstel * 10^nachKomma).
    // Below 10^27 * 10^11 and 10^19 * 10^19: both fit 128 bits.
    const u128 zaehler = b->zaehler * zehnHoch128(11);
    const u128 nenner = u128(packung.milliardstel) * zehnHoch128(b->nachKomma);
    u128 cent = zaehler / nenner;
    if (2 * (zaehler % nenner) >= nenner)
        ++cent;
    if (cent > u128(INT64_MAX))
        return std::nullopt;
    return b->negativ ? -std::int64_t(cent) : std::int64_t(cent);
}

QString grundpreisText(const Dezimal &preis, const Packung &packung)
{
    const std::optional<std::int64_t> cent = grundpreisCent(preis, packung);
    if (!cent)
        return {};
    const std::int64_t betrag = *cent < 0 ? -*cent : *cent;
    return QStringLiteral("%1%2,%3 €/%4")
        .arg(*cent < 0 ? QStringLiteral("-") : QString())
        .arg(betrag / 100)
        .arg(int(betrag % 100), 2, 10, QChar(u'0'))
        .arg(einheitText(packung.einheit));
}

QString grundpreisText(QStringView name, QStringView preis)
{
    const std::optional<Packung> packung = packungAus(name);
    if (!packung || !Dezimal::istZahl(preis))
        return {};
    return grundpreisText(Dezimal::ausText(preis), *packung);
}

std::optional<int> vergleicheGrundpreis(const Dezimal &preisA, const Packung &a, const Dezimal &preisB,
                                        const Packung &b)
{
    if (a.einheit != b.einheit || a.milliardstel <= 0 || b.milliardstel <= 0)
        return std::nullopt;
    const std::optional<Betrag> ba = betragAus(preisA);
    const std::optional<Betrag> bb = betragAus(preisB);
    if (!ba || !bb)
        return std::nullopt;
    const bool nullA = ba->zaehler == 0;
    const bool nullB = bb->zaehler == 0;
    const int signA = nullA ? 0 : ba->negativ ? -1 : 1;
    const int signB = nullB ? 0 : bb->negativ ? -1 : 1;
    if (signA != signB)
        return signA < signB ? -1 : 1;
    if (signA == 0)
        return 0;
    const int betraege = vergleicheBrueche(ba->zaehler, u128(a.milliardstel) * zehnHoch128(ba->nachKomma), bb->zaehler,
                                           u128(b.milliardstel) * zehnHoch128(bb->nachKomma));
    return signA < 0 ? -betraege : betraege;
}

} // namespace Einkauf
