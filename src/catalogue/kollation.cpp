#include "catalogue/kollation.h"

#include "catalogue/cp1252.h"

#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Katalog {

// The order, from first to last:
//   1. control characters (TAB, CR, NUL, ... and the C1 range), by code;
//   2. blank (and the no-break space, which differs from it only as an accent would);
//   3. "#", then "[", then "]" - a group line sorts before the article lines of its
//      block, and "[10 G2]" before "[10]";
//   4. every other punctuation mark and symbol, by code;
//   5. digits, by value ("[100" between "[10" and "[11", since texts compare character
//      by character, not by number);
//   6. letters, by their lower-case base letter: "ä", "á" and "A" sort as "a", "ß" as "ss",
//      "æ" as "ae", "œ" as "oe", "ø" as "o"; Latin letters before other scripts.
// Accents decide only when the texts are otherwise equal (a plain letter before an
// accented one); letter case never decides, so texts differing in case are equal.
// A text that is the beginning of another sorts first.

namespace {

constexpr std::uint32_t klasseSteuer = 1u << 24;
constexpr std::uint32_t klasseBlank = 2u << 24;
constexpr std::uint32_t klasseRaute = 3u << 24;
constexpr std::uint32_t klasseKlammerAuf = 4u << 24;
constexpr std::uint32_t klasseKlammerZu = 5u << 24;
constexpr std::uint32_t klasseZeichen = 6u << 24;
constexpr std::uint32_t klasseZiffer = 7u << 24;
constexpr std::uint32_t klasseBuchstabe = 8u << 24;

struct Gewicht
{
    std::uint32_t erstes = 0;  // primary weight of the character
    std::uint32_t zweites = 0; // primary weight of a second letter ("ß" = "ss"), or 0
    std::uint16_t akzent = 0;  // secondary weight: 0 for a plain character
};

Gewicht berechne(char16_t c)
{
    Gewicht g;
    const QChar q(c);
    if (c == u' ') {
        g.erstes = klasseBlank;
        return g;
    }
    if (c == 0xA0) {
        g.erstes = klasseBlank;
        g.akzent = 0xA0;
        return g;
    }
    if (c == u'#') {
        g.erstes = klasseRaute;
        return g;
    }
    if (c == u'[') {
        g.erstes = klasseKlammerAuf;
        return g;
    }
    if (c == u']') {
        g.erstes = klasseKlammerZu;
        return g;
    }
    if (q.category() == QChar::Other_Control) {
        g.erstes = klasseSteuer | c;
        return g;
    }
    if (q.isDigit()) {
        g.erstes = klasseZiffer | std::uint32_t(q.digitValue());
        g.akzent = c <= u'9' ? 0 : c;
        return g;
    }
    if (!q.isLetter()) {
        g.erstes = klasseZeichen | c;
        return g;
    }
    const char16_t klein = QChar::toLower(c);
    switch (klein) {
    case 0x00DF: // ß
        g.erstes = g.zweites = klasseBuchstabe | u's';
        g.akzent = klein;
        return g;
    case 0x00E6: // æ
        g.erstes = klasseBuchstabe | u'a';
        g.zweites = klasseBuchstabe | u'e';
        g.akzent = klein;
        return g;
    case 0x0153: // œ
        g.erstes = klasseBuchstabe | u'o';
        g.zweites = klasseBuchstabe | u'e';
        g.akzent = klein;
        return g;
    case 0x00F8: // ø
        g.erstes = klasseBuchstabe | u'o';
        g.akzent = klein;
        return g;
    case 0x0111: // đ
        g.erstes = klasseBuchstabe | u'd';
        g.akzent = klein;
        return g;
    case 0x0142: // ł
        g.erstes = klasseBuchstabe | u'l';
        g.akzent = klein;
        return g;
    default:
        break;
    }
    // The base letter from the canonical decomposition ("é" = "e" + accent), repeated for
    // letters that carry two accents.
    char16_t basis = klein;
    for (int runde = 0; runde < 3; ++runde) {
        const QChar b(basis);
        if (b.decompositionTag() != QChar::Canonical)
            break;
        const QString zerlegt = b.decomposition();
        if (zerlegt.isEmpty() || !zerlegt.at(0).isLetter())
            break;
        basis = QChar::toLower(zerlegt.at(0).unicode());
    }
    g.erstes = klasseBuchstabe | basis;
    g.akzent = basis == klein ? 0 : klein;
    return g;
}

// Precomputed for Latin-1 and Latin Extended A and B, which is all that Windows-1252 text
// holds; the rare other characters are weighed when met.
constexpr char16_t tabellenGroesse = 0x250;

struct Tabelle
{
    std::array<Gewicht, tabellenGroesse> gewichte;
    Tabelle()
    {
        for (char16_t c = 0; c < tabellenGroesse; ++c)
            gewichte[c] = berechne(c);
    }
};

const Tabelle &tabelle()
{
    static const Tabelle t;
    return t;
}

inline Gewicht gewicht(const Tabelle &t, char16_t c)
{
    if (c < tabellenGroesse)
        return t.gewichte[c];
    if (c >= 0xD800 && c < 0xE000) // surrogates: by code, as punctuation
        return {klasseZeichen | c, 0, 0};
    return berechne(c);
}

// The weights of the 256 Windows-1252 bytes: the weights of the characters they decode to.
struct ByteTabelle
{
    std::array<Gewicht, 256> gewichte;
    ByteTabelle()
    {
        char alle[256];
        for (int b = 0; b < 256; ++b)
            alle[b] = char(b);
        const QString zeichen = decodeCp1252(QByteArrayView(alle, 256));
        for (int b = 0; b < 256; ++b)
            gewichte[b] = gewicht(tabelle(), zeichen.at(b).unicode());
    }
};

const ByteTabelle &byteTabelle()
{
    static const ByteTabelle t;
    return t;
}

// Each byte's primary weights and accent as small ranks that keep their order: the key of
// a text is then its ranks, byte by byte. Windows-1252 has far fewer than 255 distinct
// weights, so a rank fits a byte and 0 is free to end the primary part.
struct SchluesselTabelle
{
    std::array<unsigned char, 256> erstes{};
    std::array<unsigned char, 256> zweites{}; // 0: the byte has one weight only
    std::array<unsigned char, 256> akzent{};  // 0: no accent
    std::array<bool, 256> einfach{};          // one weight, no accent: the common case
    std::array<std::uint16_t, 256> beide{};   // erstes, and zweites in the high byte
    SchluesselTabelle()
    {
        const ByteTabelle &t = byteTabelle();
        std::vector<std::uint32_t> gewichte;
        std::vector<std::uint16_t> akzente;
        for (const Gewicht &g : t.gewichte) {
            gewichte.push_back(g.erstes);
            if (g.zweites)
                gewichte.push_back(g.zweites);
            if (g.akzent)
                akzente.push_back(g.akzent);
        }
        std::sort(gewichte.begin(), gewichte.end());
        gewichte.erase(std::unique(gewichte.begin(), gewichte.end()), gewichte.end());
        std::sort(akzente.begin(), akzente.end());
        akzente.erase(std::unique(akzente.begin(), akzente.end()), akzente.end());
        Q_ASSERT(gewichte.size() < 256 && akzente.size() < 256);
        const auto rang = [](const auto &liste, auto wert) {
            return static_cast<unsigned char>(std::lower_bound(liste.begin(), liste.end(), wert) - liste.begin() + 1);
        };
        for (int b = 0; b < 256; ++b) {
            const Gewicht &g = t.gewichte[b];
            erstes[b] = rang(gewichte, g.erstes);
            zweites[b] = g.zweites ? rang(gewichte, g.zweites) : 0;
            akzent[b] = g.akzent ? rang(akzente, g.akzent) : 0;
            einfach[b] = !zweites[b] && !akzent[b];
            beide[b] = std::uint16_t(erstes[b] | zweites[b] << 8);
        }
    }
};

const SchluesselTabelle &schluesselTabelle()
{
    static const SchluesselTabelle t;
    return t;
}

// Walks a text as a sequence of primary weights, yielding the second letter of "ß" and the
// like as a weight of its own.
template <typename Einheit, typename Gewichte> struct Laeufer
{
    const Einheit *p;
    const Einheit *ende;
    std::uint32_t offen = 0;
    std::uint16_t offenAkzent = 0;

    // false at the end of the text
    inline bool naechstes(const Gewichte &gewichtVon, std::uint32_t &erstes, std::uint16_t &akzent)
    {
        if (offen) {
            erstes = offen;
            akzent = offenAkzent;
            offen = 0;
            return true;
        }
        if (p == ende)
            return false;
        const Gewicht g = gewichtVon(*p++);
        erstes = g.erstes;
        akzent = g.akzent;
        offen = g.zweites;
        offenAkzent = g.akzent;
        return true;
    }
};

// One comparison for text and for Windows-1252 bytes: both map code units one to one to
// characters, so equal units weigh the same and the two give the same result.
template <typename Einheit, typename Gewichte>
int vergleicheEinheiten(const Einheit *pa, const Einheit *ea, const Einheit *pb, const Einheit *eb,
                        const Gewichte &gewichtVon)
{
    // Identical code units weigh the same: skip the common beginning without lookups, eight
    // bytes at a time while there are enough (lines of one block share long beginnings).
    constexpr qsizetype proWort = sizeof(std::uint64_t) / sizeof(Einheit);
    while (ea - pa >= proWort && eb - pb >= proWort) {
        std::uint64_t wa;
        std::uint64_t wb;
        std::memcpy(&wa, pa, sizeof wa);
        std::memcpy(&wb, pb, sizeof wb);
        if (wa != wb) {
            if constexpr (std::endian::native == std::endian::little) {
                // The lowest differing bit lies in the first differing unit.
                const qsizetype gleich = std::countr_zero(wa ^ wb) / (8 * int(sizeof(Einheit)));
                pa += gleich;
                pb += gleich;
            }
            break;
        }
        pa += proWort;
        pb += proWort;
    }
    while (pa != ea && pb != eb && *pa == *pb) {
        ++pa;
        ++pb;
    }
    if (pa == ea && pb == eb)
        return 0;

    Laeufer<Einheit, Gewichte> la{pa, ea};
    Laeufer<Einheit, Gewichte> lb{pb, eb};
    int akzentErgebnis = 0;
    for (;;) {
        if (!la.offen && !lb.offen && la.p != la.ende && lb.p != lb.ende) {
            // Fast paths: the same code unit on both sides, or two ASCII characters, which
            // carry no accent and expand to nothing.
            const auto ca = std::make_unsigned_t<Einheit>(*la.p);
            const auto cb = std::make_unsigned_t<Einheit>(*lb.p);
            if (ca == cb) {
                ++la.p;
                ++lb.p;
                continue;
            }
            if ((ca | cb) < 0x80) {
                const std::uint32_t wa = gewichtVon(ca).erstes;
                const std::uint32_t wb = gewichtVon(cb).erstes;
                if (wa != wb)
                    return wa < wb ? -1 : 1;
                ++la.p;
                ++lb.p;
                continue;
            }
        }
        std::uint32_t wa = 0, wb = 0;
        std::uint16_t ka = 0, kb = 0;
        const bool hatA = la.naechstes(gewichtVon, wa, ka);
        const bool hatB = lb.naechstes(gewichtVon, wb, kb);
        if (!hatA || !hatB) {
            if (hatA)
                return 1;
            if (hatB)
                return -1;
            return akzentErgebnis;
        }
        if (wa != wb)
            return wa < wb ? -1 : 1;
        if (akzentErgebnis == 0 && ka != kb)
            akzentErgebnis = ka < kb ? -1 : 1;
    }
}

} // namespace

int vergleiche(QStringView a, QStringView b)
{
    const Tabelle &t = tabelle();
    const auto gewichtVon = [&t](char16_t c) { return gewicht(t, c); };
    return vergleicheEinheiten(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size(), gewichtVon);
}

int vergleicheCp1252(QByteArrayView a, QByteArrayView b)
{
    const ByteTabelle &t = byteTabelle();
    const auto gewichtVon = [&t](unsigned char c) { return t.gewichte[c]; };
    const auto *pa = reinterpret_cast<const unsigned char *>(a.data());
    const auto *pb = reinterpret_cast<const unsigned char *>(b.data());
    return vergleicheEinheiten(pa, pa + a.size(), pb, pb + b.size(), gewichtVon);
}

qsizetype schreibeSortierSchluessel(QByteArrayView text, char *ziel)
{
    const SchluesselTabelle &t = schluesselTabelle();
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype n = text.size();
    auto *z = reinterpret_cast<unsigned char *>(ziel);
    // One pass for the primary part; the accents wait at the key's far end (room for two
    // per byte) and move up behind it afterwards.
    unsigned char *akzente = z + 2 * n + 1;
    unsigned char *a = akzente;
    unsigned char *letzterAkzent = akzente;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        *z++ = t.erstes[b];
        if (t.einfach[b]) [[likely]] {
            *a++ = 0;
            continue;
        }
        const unsigned char akzent = t.akzent[b];
        *a++ = akzent;
        if (t.zweites[b]) {
            *z++ = t.zweites[b];
            *a++ = akzent;
        }
        if (akzent)
            letzterAkzent = a;
    }
    *z++ = 0;
    // The accents decide only between equal primary parts, which then have the same number
    // of weights: trailing "no accent" entries can go, as the shorter key sorts first.
    const qsizetype akzentLaenge = letzterAkzent - akzente;
    std::memmove(z, akzente, size_t(akzentLaenge));
    z += akzentLaenge;
    return reinterpret_cast<char *>(z) - ziel;
}

SchluesselStueck sortierSchluesselStueck(QByteArrayView text, qsizetype ab)
{
    constexpr qsizetype breite = SchluesselStueck::breite;
    const SchluesselTabelle &t = schluesselTabelle();
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    SchluesselStueck ergebnis;
    unsigned char stueck[breite] = {};
    if (text.size() >= ab + breite) {
        // Every byte gives at least one primary weight, so the piece lies in the primary
        // part and the key goes on behind it, at least with its end mark. Without a byte
        // that gives two ("ß"), by far the usual case, byte i gives key byte i.
        ergebnis.weiter = true;
        unsigned zweite = 0;
        for (qsizetype i = 0; i < ab; ++i)
            zweite |= t.beide[p[i]];
        for (std::size_t teil = 0; teil < ergebnis.teile.size(); ++teil) {
            quint64 wert = 0;
            for (qsizetype i = 0; i < 8; ++i) {
                const unsigned w = t.beide[p[ab + 8 * qsizetype(teil) + i]];
                zweite |= w;
                wert = wert << 8 | (w & 0xFF);
            }
            ergebnis.teile[teil] = wert;
        }
        if (!(zweite >> 8))
            return ergebnis;
        // Otherwise each byte writes both its weights and moves on by the number it has.
        const qsizetype bis = ab + breite;
        QVarLengthArray<unsigned char, 2 * breite> gewichte(bis + 1);
        unsigned char *g = gewichte.data();
        qsizetype n = 0;
        for (qsizetype i = 0; n < bis; ++i) {
            const unsigned w = t.beide[p[i]];
            g[n] = static_cast<unsigned char>(w);
            g[n + 1] = static_cast<unsigned char>(w >> 8);
            n += 1 + (w > 0xFF);
        }
        std::memcpy(stueck, g + ab, size_t(breite));
    } else {
        char kurz[sortierSchluesselPlatz(64)];
        QByteArray lang;
        char *ganz = kurz;
        if (text.size() > 64) {
            lang.resize(sortierSchluesselPlatz(text.size()));
            ganz = lang.data();
        }
        const qsizetype laenge = schreibeSortierSchluessel(text, ganz);
        if (laenge > ab)
            std::memcpy(stueck, ganz + ab, size_t(std::min(laenge - ab, breite)));
        ergebnis.weiter = laenge > ab + breite;
    }
    for (std::size_t teil = 0; teil < ergebnis.teile.size(); ++teil)
        ergebnis.teile[teil] = qFromBigEndian<quint64>(stueck + 8 * teil);
    return ergebnis;
}

QByteArray sortierSchluesselCp1252(QByteArrayView text)
{
    QByteArray schluessel(sortierSchluesselPlatz(text.size()), Qt::Uninitialized);
    schluessel.truncate(schreibeSortierSchluessel(text, schluessel.data()));
    return schluessel;
}

qsizetype SortierteTextliste::hinzufuegen(const QString &text)
{
    if (m_ohneDuplikate) {
        const auto stelle = std::lower_bound(m_eintraege.cbegin(), m_eintraege.cend(), text,
                                             [](const QString &a, const QString &b) { return vergleiche(a, b) < 0; });
        if (stelle != m_eintraege.cend() && vergleiche(*stelle, text) == 0)
            return -1;
        const qsizetype index = stelle - m_eintraege.cbegin();
        m_eintraege.insert(index, text);
        return index;
    }
    const auto stelle = std::upper_bound(m_eintraege.cbegin(), m_eintraege.cend(), text,
                                         [](const QString &a, const QString &b) { return vergleiche(a, b) < 0; });
    const qsizetype index = stelle - m_eintraege.cbegin();
    m_eintraege.insert(index, text);
    return index;
}

qsizetype SortierteTextliste::indexVon(QStringView text) const
{
    const auto stelle = std::lower_bound(m_eintraege.cbegin(), m_eintraege.cend(), text,
                                         [](const QString &a, QStringView b) { return vergleiche(a, b) < 0; });
    if (stelle != m_eintraege.cend() && vergleiche(*stelle, text) == 0)
        return stelle - m_eintraege.cbegin();
    return -1;
}

void SortierteTextliste::hinzufuegenAlle(const QStringList &texte)
{
    const qsizetype alt = m_eintraege.size();
    m_eintraege.append(texte);
    const auto kleiner = [](const QString &a, const QString &b) { return vergleiche(a, b) < 0; };
    std::stable_sort(m_eintraege.begin() + alt, m_eintraege.end(), kleiner);
    std::inplace_merge(m_eintraege.begin(), m_eintraege.begin() + alt, m_eintraege.end(), kleiner);
    if (m_ohneDuplikate) {
        const auto neuesEnde = std::unique(m_eintraege.begin(), m_eintraege.end(),
                                           [](const QString &a, const QString &b) { return vergleiche(a, b) == 0; });
        m_eintraege.erase(neuesEnde, m_eintraege.end());
    }
}

} // namespace Katalog
