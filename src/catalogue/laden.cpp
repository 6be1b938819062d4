#include "catalogue/laden.h"

#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Katalog {

namespace {

QStringView geschnitten(const QString &zeile)
{
    return QStringView(zeile).left(qMin(zeile.size(), MaxTextLaenge));
}

QByteArrayView geschnitten(QByteArrayView zeile)
{
    return zeile.size() > MaxTextLaenge ? zeile.first(MaxTextLaenge) : zeile;
}

// Windows-1252 holds one character in one byte, so the text rules work on bytes unchanged;
// the characters up to the blank are exactly the bytes up to 0x20.
QByteArrayView ohneRaender(QByteArrayView text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && static_cast<unsigned char>(text[anfang]) <= ' ')
        ++anfang;
    while (ende > anfang && static_cast<unsigned char>(text[ende - 1]) <= ' ')
        --ende;
    return text.sliced(anfang, ende - anfang);
}

qsizetype finde(QByteArrayView text, char c)
{
    if (text.isEmpty()) // may have no data; memchr on a null pointer is undefined
        return -1;
    const void *stelle = std::memchr(text.data(), c, size_t(text.size()));
    return stelle ? static_cast<const char *>(stelle) - text.data() : -1;
}

qsizetype finde(QByteArrayView text, std::string_view was)
{
    return qsizetype(std::string_view(text.data(), size_t(text.size())).find(was));
}

// The index entry of a line, as IndexLeser::naechsteZeile gives it, in Windows-1252 bytes.
class ByteIndexLeser
{
public:
    // Writes the entry to ziel, which has room for MaxTextLaenge bytes, and returns its
    // length, or returns -1 when the line yields none.
    qsizetype naechsteZeile(QByteArrayView z, char *ziel)
    {
        const qsizetype klammer = finde(z, ']');
        if (klammer < 0)
            return -1;
        if (z.startsWith('#'))
            m_ueberschrift = ohneRaender(z.sliced(1));
        QByteArrayView rest = z.sliced(klammer + 1);
        const qsizetype raute = finde(rest, '#');
        if (raute < 1)
            return -1;
        const qsizetype preis = finde(rest, std::string_view("#pr"));
        if (preis < 0)
            return -1;
        rest = rest.first(preis);
        const QByteArrayView name = ohneRaender(rest);
        if (name.isEmpty())
            return -1;
        const QByteArrayView teile[3] = {m_ueberschrift.isEmpty() ? rest : name,
                                         m_ueberschrift.isEmpty() ? QByteArrayView() : QByteArrayView("\t", 1),
                                         m_ueberschrift};
        qsizetype frei = MaxTextLaenge;
        char *schreib = ziel;
        for (const QByteArrayView teil : teile) {
            const qsizetype n = std::min(teil.size(), frei);
            if (n > 0)
                std::memcpy(schreib, teil.data(), size_t(n));
            schreib += n;
            frei -= n;
        }
        return MaxTextLaenge - frei;
    }

private:
    QByteArrayView m_ueberschrift; // points into the file's bytes
};

// ArtikelSuchListe from its entries in file order: sorted, later duplicates ignored, the
// same list as adding them one by one to a SortierteTextliste(true).
struct SortierEintrag
{
    std::array<quint64, SchluesselStueck::breite / 8> teile; // piece of the sort key sorted last
    qsizetype anfang; // of the text in the loader's text buffer, which holds them in file order
    quint32 laenge;   // of the text
    bool weiter;      // the key goes on behind the piece
    bool doppelt;     // its key equals that of an entry earlier in the file

    void setzeStueck(const SchluesselStueck &s)
    {
        teile = s.teile;
        weiter = s.weiter;
    }
};
// The working memory of one build of the index. It lives only as long as the build: the
// index is built when the search first asks, not at every load, and a big catalogue's
// buffers kept afterwards would double what the program holds.
struct Arbeitsspeicher
{
    QByteArray texte;
    std::vector<SortierEintrag> eintraege;
    std::vector<SortierEintrag> hilf;
};

// Calls zeile(view) for every line of bytes, split as zerlegeZeilenBytes splits them.
template <typename Zeile> void fuerJedeZeile(QByteArrayView bytes, Zeile zeile)
{
    if (bytes.isEmpty()) // may have no data; memchr on a null pointer is undefined
        return;
    const char *p = bytes.data();
    const char *ende = p + bytes.size();
    // The next line feed is searched again only once passed: a file of lone CRs would
    // otherwise be searched to its end for every line.
    const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(ende - p)));
    while (p < ende) {
        if (nl && nl < p)
            nl = static_cast<const char *>(std::memchr(p, '\n', size_t(ende - p)));
        const char *zeilenEnde = nl ? nl : ende;
        if (const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(zeilenEnde - p)))) {
            zeile(QByteArrayView(p, cr - p));
            p = cr + 1;
            if (p == nl)
                ++p;
            continue;
        }
        zeile(QByteArrayView(p, zeilenEnde - p));
        p = zeilenEnde + 1;
    }
}

inline bool gleicheStuecke(const SortierEintrag &a, const SortierEintrag &b)
{
    bool gleich = true;
    for (std::size_t i = 0; i < a.teile.size(); ++i)
        gleich &= a.teile[i] == b.teile[i];
    return gleich;
}

inline unsigned stueckByte(const SortierEintrag &e, int k)
{
    return unsigned(e.teile[size_t(k / 8)] >> (56 - 8 * (k % 8))) & 0xFF;
}

// One stable counting pass by byte k of the pieces, from [anfang, ende) to ziel. Kept out
// of the recursion below, whose depth it would multiply by the counters' size.
Q_NEVER_INLINE void verteile(const SortierEintrag *anfang, const SortierEintrag *ende, SortierEintrag *ziel, int k)
{
    std::array<qsizetype, 256> platz{};
    for (const SortierEintrag *e = anfang; e != ende; ++e)
        ++platz[stueckByte(*e, k)];
    qsizetype summe = 0;
    for (qsizetype &p : platz)
        summe += std::exchange(p, summe);
    for (const SortierEintrag *e = anfang; e != ende; ++e)
        ziel[platz[stueckByte(*e, k)]++] = *e;
}

// The first byte of the pieces, from byte k on, in which not all entries agree, or the
// piece's width: one pass instead of one for each byte of a long shared beginning.
int ersterUnterschied(const SortierEintrag *anfang, const SortierEintrag *ende, int k)
{
    std::array<quint64, SchluesselStueck::breite / 8> abweichung{};
    for (const SortierEintrag *e = anfang + 1; e < ende; ++e) {
        for (std::size_t i = 0; i < abweichung.size(); ++i)
            abweichung[i] |= e->teile[i] ^ anfang->teile[i];
    }
    for (int i = k / 8; i < int(abweichung.size()); ++i) {
        // Bytes before k agree already; the big-endian byte order puts byte 0 highest.
        const quint64 rest =
            i == k / 8 ? abweichung[size_t(i)] & (~quint64(0) >> (8 * (k % 8))) : abweichung[size_t(i)];
        if (rest)
            return 8 * i + std::countl_zero(rest) / 8;
    }
    return SchluesselStueck::breite;
}

// Sorts entries whose keys agree before byte ab + k and whose pieces start at key byte ab,
// equal keys in file order, and marks all but the first of equal keys. Pieces are sorted
// by their bytes, one byte a pass, with the passes stable: no comparison guesses wrong, and
// entries in file order stay so among equal bytes. Only a run of equal pieces needs the
// next piece of its keys. hilf has room for as many entries; the passes move the entries
// from one to the other and back, and the result ends in hilf when inHilf is set.
// A set abbruch ends the sort early, leaving the entries in no useful order.
template <typename Text>
void sortiereAb(SortierEintrag *anfang, SortierEintrag *ende, SortierEintrag *hilf, bool inHilf, qsizetype ab, int k,
                const Text &text, const std::atomic<bool> &abbruch)
{
    constexpr qsizetype wenige = 48; // below this the counting costs more than it spares
    const qsizetype n = ende - anfang;
    if (n >= 4096 && abbruch.load(std::memory_order_relaxed))
        return;
    if (n >= wenige)
        k = ersterUnterschied(anfang, ende, k);
    if (n >= wenige && k < SchluesselStueck::breite) {
        verteile(anfang, ende, hilf, k);
        SortierEintrag *const hilfEnde = hilf + n;
        for (SortierEintrag *lauf = hilf; lauf != hilfEnde;) {
            const unsigned byte = stueckByte(*lauf, k);
            SortierEintrag *bis = lauf + 1;
            while (bis != hilfEnde && stueckByte(*bis, k) == byte)
                ++bis;
            SortierEintrag *const dort = anfang + (lauf - hilf);
            if (bis - lauf > 1)
                sortiereAb(lauf, bis, dort, !inHilf, ab, k + 1, text, abbruch);
            else if (!inHilf)
                *dort = *lauf;
            lauf = bis;
        }
        return;
    }
    std::sort(anfang, ende, [](const SortierEintrag &a, const SortierEintrag &b) {
        for (std::size_t i = 0; i < a.teile.size(); ++i) {
            if (a.teile[i] != b.teile[i])
                return a.teile[i] < b.teile[i];
        }
        return a.anfang < b.anfang;
    });
    for (SortierEintrag *lauf = anfang; lauf != ende;) {
        SortierEintrag *bis = lauf + 1;
        bool weiter = lauf->weiter;
        while (bis != ende && gleicheStuecke(*bis, *lauf)) {
            weiter = weiter || bis->weiter;
            ++bis;
        }
        if (bis - lauf > 1) {
            if (weiter) {
                for (SortierEintrag *e = lauf; e != bis; ++e)
                    e->setzeStueck(sortierSchluesselStueck(text(*e), ab + SchluesselStueck::breite));
                sortiereAb(lauf, bis, hilf + (lauf - anfang), false, ab + SchluesselStueck::breite, 0, text, abbruch);
            } else {
                for (SortierEintrag *e = lauf + 1; e != bis; ++e)
                    e->doppelt = true;
            }
        }
        lauf = bis;
    }
    if (inHilf)
        std::copy(anfang, ende, hilf);
}

std::optional<QStringList> sortiertOhneDuplikate(const QByteArray &texte, std::vector<SortierEintrag> &eintraege,
                                                 std::vector<SortierEintrag> &hilf, const std::atomic<bool> &abbruch)
{
    const char *basis = texte.constData();
    const auto text = [basis](const SortierEintrag &e) { return QByteArrayView(basis + e.anfang, e.laenge); };
    hilf.resize(eintraege.size());
    sortiereAb(eintraege.data(), eintraege.data() + eintraege.size(), hilf.data(), false, 0, 0, text, abbruch);
    if (abbruch.load(std::memory_order_relaxed))
        return std::nullopt;
    qsizetype bleiben = 0;
    for (const SortierEintrag &e : eintraege)
        bleiben += !e.doppelt;
    QStringList liste;
    liste.reserve(bleiben);
    // The texts are read in sorted order, from all over a big catalogue's buffer: each is
    // asked for a few entries ahead, so that it is there when its turn comes. Decoding them
    // in file order instead would leave the list's strings scattered in memory, and
    // releasing them at the next load would then cost more than this saves.
    constexpr size_t voraus = 8;
    for (size_t i = 0; i < eintraege.size(); ++i) {
        if (i % 4096 == 0 && abbruch.load(std::memory_order_relaxed))
            return std::nullopt;
        if (i + voraus < eintraege.size()) {
            const char *spaeter = basis + eintraege[i + voraus].anfang;
            __builtin_prefetch(spaeter);
            __builtin_prefetch(spaeter + 64);
        }
        if (!eintraege[i].doppelt)
            liste.append(decodeCp1252(text(eintraege[i])));
    }
    return liste;
}

// The group entries of a file: only the lines that begin with "#" are looked at.
QStringList gruppenAusCp1252(QByteArrayView datei)
{
    QStringList gruppen;
    fuerJedeZeile(datei, [&](QByteArrayView ganz) {
        if (ganz.startsWith('#'))
            gruppen.append(gruppenEintrag(decodeCp1252(geschnitten(ganz))));
    });
    std::stable_sort(gruppen.begin(), gruppen.end(), KollationKleiner{});
    return gruppen;
}

std::optional<QStringList> suchListeAusCp1252(QByteArrayView datei, const std::atomic<bool> &abbruch)
{
    Arbeitsspeicher speicher;
    // Filled up to belegt; grown only when an entry of the longest kind might not fit.
    QByteArray &texte = speicher.texte;
    texte.resize(datei.size() + MaxTextLaenge);
    qsizetype belegt = 0;
    std::vector<SortierEintrag> &eintraege = speicher.eintraege;
    // Room for as many entries as a catalogue of usual lines holds, reserved and not yet
    // touched: growing by copies would fault in twice the memory.
    eintraege.reserve(size_t(datei.size() / 48 + 1));
    ByteIndexLeser index;
    fuerJedeZeile(datei, [&](QByteArrayView ganz) {
        if (abbruch.load(std::memory_order_relaxed))
            return;
        const QByteArrayView zeile = geschnitten(ganz);
        if (texte.size() - belegt < MaxTextLaenge)
            texte.resize(2 * texte.size());
        const qsizetype laenge = index.naechsteZeile(zeile, texte.data() + belegt);
        if (laenge >= 0) {
            // The first piece of the key while the text is at hand.
            const QByteArrayView eintrag(texte.constData() + belegt, laenge);
            SortierEintrag e{};
            e.anfang = belegt;
            e.laenge = quint32(laenge);
            belegt += laenge;
            e.setzeStueck(sortierSchluesselStueck(eintrag, 0));
            eintraege.push_back(e);
        }
    });
    if (abbruch.load(std::memory_order_relaxed))
        return std::nullopt;
    return sortiertOhneDuplikate(texte, eintraege, speicher.hilf, abbruch);
}

} // namespace

QList<Zeilenspanne> artikelZeilenDerGruppe(QByteArrayView datei, QStringView gruppenEintrag)
{
    QList<Zeilenspanne> ergebnis;
    // A key that Windows-1252 cannot hold begins no line of such a file, nor does one that
    // holds a line end.
    const std::optional<QByteArray> kodiert = encodeCp1252(gruppenSchluessel(gruppenEintrag));
    if (!kodiert || kodiert->contains('\r') || kodiert->contains('\n'))
        return ergebnis;
    const std::string_view schluessel(kodiert->constData(), size_t(kodiert->size()));
    const std::string_view text(datei.data(), size_t(datei.size()));
    const auto zeilenAnfang = [&text](size_t stelle) {
        return stelle == 0 || text[stelle - 1] == '\n' || text[stelle - 1] == '\r';
    };
    // Where the line from anfang ends (its CR or LF), or npos. The next line feed is searched
    // again only once passed, so neither a file of lone CRs nor one long group costs more
    // than one pass over its bytes.
    size_t naechstesLf = 0;
    bool lfGesucht = false;
    const auto zeilenEnde = [&](size_t anfang) {
        if (!lfGesucht || (naechstesLf != std::string_view::npos && naechstesLf < anfang)) {
            const void *lf = std::memchr(text.data() + anfang, '\n', text.size() - anfang);
            naechstesLf = lf ? size_t(static_cast<const char *>(lf) - text.data()) : std::string_view::npos;
            lfGesucht = true;
        }
        const size_t grenze = naechstesLf == std::string_view::npos ? text.size() : naechstesLf;
        const void *cr = std::memchr(text.data() + anfang, '\r', grenze - anfang);
        return cr ? size_t(static_cast<const char *>(cr) - text.data()) : naechstesLf;
    };
    // The group lines are found by searching the key itself; only the lines from such a
    // group line up to the next line that begins with "#" are looked at one by one.
    size_t suche = 0;
    while (suche < text.size()) {
        const void *treffer = schluessel.empty() ? text.data() + suche
                                                 : ::memmem(text.data() + suche, text.size() - suche, schluessel.data(),
                                                            schluessel.size());
        if (!treffer)
            break;
        size_t anfang = size_t(static_cast<const char *>(treffer) - text.data());
        if (!zeilenAnfang(anfang)) {
            suche = anfang + 1;
            continue;
        }
        // Inside the group from its line on; a line that begins with "#" ends it, unless it
        // begins with the key too.
        for (;;) {
            const size_t nl = zeilenEnde(anfang);
            const size_t ende = nl == std::string_view::npos ? text.size() : nl;
            const QByteArrayView zeile = geschnitten(QByteArrayView(text.data() + anfang, qsizetype(ende - anfang)));
            if (finde(zeile, std::string_view("#pr ")) >= 0)
                ergebnis.append({qsizetype(anfang), qsizetype(ende - anfang)});
            if (nl == std::string_view::npos) {
                suche = text.size();
                break;
            }
            anfang = text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n' ? nl + 2 : nl + 1;
            if (anfang >= text.size() || (text[anfang] == '#' && !text.substr(anfang).starts_with(schluessel))) {
                suche = anfang;
                break;
            }
        }
    }
    return ergebnis;
}

namespace {

GruppenArtikel artikelDerGruppeAusCp1252(QByteArrayView datei, QStringView gruppenEintrag)
{
    GruppenArtikel ergebnis;
    for (const Zeilenspanne &s : artikelZeilenDerGruppe(datei, gruppenEintrag)) {
        const QString dekodiert = decodeCp1252(geschnitten(datei.sliced(s.anfang, s.laenge)));
        ergebnis.artikel.append(artikelEintrag(dekodiert));
        ergebnis.preise.append(preisEintrag(dekodiert));
    }
    return ergebnis;
}

} // namespace

// A file saved as UTF-8 is read in Windows-1252 when all of its characters fit, by far the
// usual case; one with a character that does not fit is read line by line as text.
QStringList gruppenAusBytes(QByteArrayView datei)
{
    if (!istUtf8Text(datei))
        return gruppenAusCp1252(datei);
    const QString text = dekodiereDatei(datei);
    if (const std::optional<QByteArray> cp1252 = encodeCp1252(text))
        return gruppenAusCp1252(*cp1252);
    return bereicheAusZeilen(zerlegeZeilen(text)).gruppenEintraege;
}

std::optional<QStringList> suchListeAusBytes(QByteArrayView datei, const std::atomic<bool> &abbruch)
{
    if (!istUtf8Text(datei))
        return suchListeAusCp1252(datei, abbruch);
    const QString text = dekodiereDatei(datei);
    if (abbruch.load(std::memory_order_relaxed))
        return std::nullopt;
    if (const std::optional<QByteArray> cp1252 = encodeCp1252(text))
        return suchListeAusCp1252(*cp1252, abbruch);
    return bereicheAusZeilen(zerlegeZeilen(text)).suchListe;
}

QStringList suchListeAusBytes(QByteArrayView datei)
{
    const std::atomic<bool> nie{false};
    return *suchListeAusBytes(datei, nie);
}

Bereiche bereicheAusBytes(QByteArrayView datei)
{
    return {gruppenAusBytes(datei), suchListeAusBytes(datei)};
}

GruppenArtikel artikelDerGruppeAusBytes(QByteArrayView datei, QStringView gruppenEintrag)
{
    if (!istUtf8Text(datei))
        return artikelDerGruppeAusCp1252(datei, gruppenEintrag);
    const QString text = dekodiereDatei(datei);
    if (const std::optional<QByteArray> cp1252 = encodeCp1252(text))
        return artikelDerGruppeAusCp1252(*cp1252, gruppenEintrag);
    return artikelDerGruppe(zerlegeZeilen(text), gruppenEintrag);
}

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

namespace {

// The rule of DatenEinlesen on decoded lines: treffer(i, zeile) for every article line of
// the group, zeile cut at 255.
template <typename Treffer>
void artikelNachRegel(const QStringList &zeilen, QStringView gruppenEintrag, Treffer treffer)
{
    const QString schluessel = gruppenSchluessel(gruppenEintrag);
    bool inGruppe = false;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QStringView zeile = geschnitten(zeilen.at(i));
        if (inGruppe && zeile.startsWith(u'#'))
            inGruppe = false;
        // Several group lines can begin with the key (equal lines, or a name that is the
        // beginning of another): the articles of all of them are shown.
        if (zeile.startsWith(schluessel))
            inGruppe = true;
        if (inGruppe && zeile.contains(QLatin1StringView("#pr ")))
            treffer(i, zeile);
    }
}

} // namespace

GruppenArtikel artikelDerGruppe(const QStringList &zeilen, QStringView gruppenEintrag)
{
    GruppenArtikel ergebnis;
    artikelNachRegel(zeilen, gruppenEintrag, [&ergebnis](qsizetype, QStringView zeile) {
        ergebnis.artikel.append(artikelEintrag(zeile));
        ergebnis.preise.append(preisEintrag(zeile));
    });
    return ergebnis;
}

QList<Zeilenspanne> artikelZeilenDerGruppeUtf8(QByteArrayView datei, QStringView gruppenEintrag)
{
    const char *const basis = datei.data();
    if (datei.startsWith("\xEF\xBB\xBF"))
        datei = datei.sliced(3);
    const QList<QByteArrayView> zeilen = zerlegeZeilenBytes(datei);
    QStringList dekodiert;
    dekodiert.reserve(zeilen.size());
    for (const QByteArrayView zeile : zeilen)
        dekodiert.append(QString::fromUtf8(zeile));
    QList<Zeilenspanne> ergebnis;
    artikelNachRegel(dekodiert, gruppenEintrag, [&](qsizetype i, QStringView) {
        ergebnis.append({zeilen.at(i).data() - basis, zeilen.at(i).size()});
    });
    return ergebnis;
}

} // namespace Katalog
