/*
 * Reads shop databases into indexes, finds articles in them by a normalised name, and on that
 * basis compares a list across shops, moves it to another shop and finds the shop it fits best.
 * LadenIndex::lesen records where the article lines lie; they are turned into text when a search
 * needs them, and finde remembers its results. LadenSpeicher hands out a finished index again
 * while the file's identity stays the same. Hashes made from bytes, from text and from a finished
 * key must agree, which is why names pass through schluesselZeichen on every way.
 */
#include "shoppinglist/kern_vergleich.h"

#include "catalogue/cp1252.h"
#include "catalogue/datenbanken.h"
#include "catalogue/kollation.h"
#include "catalogue/profil.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <type_traits>

namespace Einkauf {

namespace {

bool istBlank(QChar c)
{
    // Control characters count as blanks too, and isSpace adds the Unicode ones such as the
    // no-break space, so names that differ only in these get the same key.
    return c.unicode() <= 0x20 || c.isSpace();
}

// The characters of a key as vergleichsSchluessel makes them, handed out one by one, so a
// key can be hashed without being built. kleinAn gives the name's characters in lower case
// (a blank stays a blank).
template <typename Zeichen, typename Ausgabe> void schluesselZeichen(qsizetype anzahl, Zeichen kleinAn, Ausgabe ausgabe)
{
    // A blank is only noted and is written when another character follows. Leading and trailing
    // blanks vanish and a run shrinks to one: "  Butter   500 g " becomes "butter 500 g".
    bool begonnen = false;
    bool blank = false;
    for (qsizetype i = 0; i < anzahl; ++i) {
        const QChar c = kleinAn(i);
        if (istBlank(c)) {
            blank = begonnen;
            continue;
        }
        if (blank)
            ausgabe(QChar(u' '));
        blank = false;
        begonnen = true;
        ausgabe(c);
    }
}

// FNV-1a over the UTF-16 units of a key.
struct SchluesselHash
{
    // The start value and the factor are those of 64-bit FNV-1a, and the product wraps by design
    // of the hash. As whole UTF-16 units go in, the result is comparable only with hashes made by
    // this struct. leer stays true for a name of nothing but blanks.
    quint64 wert = 14695981039346656037ULL;
    bool leer = true;
    void operator()(QChar c)
    {
        wert = (wert ^ c.unicode()) * 1099511628211ULL;
        leer = false;
    }
};

// Windows-1252 as characters in lower case, one per byte value: a key is hashed straight
// from the bytes.
const std::array<QChar, 256> &cp1252Klein()
{
    // Built once, on first use, and safe to reach from several threads because it is a local
    // static. Lower case is taken from the decoded character with the same toLower as for text, so
    // both kinds of hash agree.
    static const std::array<QChar, 256> tabelle = [] {
        std::array<QChar, 256> t{};
        QByteArray alle(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            alle[i] = char(i);
        const QString text = Katalog::decodeCp1252(alle);
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = text[i].toLower();
        return t;
    }();
    return tabelle;
}

// These overloads let einlesen treat byte lines and text lines alike. The view points into its
// argument, which has to outlive it.
QByteArrayView sichtAuf(QByteArrayView zeile)
{
    return zeile;
}
QStringView sichtAuf(const QString &zeile)
{
    return zeile;
}

// The rules of an article line, on its Windows-1252 bytes or on its text.
bool istGruppenZeile(QByteArrayView zeile)
{
    return zeile.startsWith('#');
}
bool istGruppenZeile(QStringView zeile)
{
    return zeile.startsWith(u'#');
}
bool hatPreis(QByteArrayView zeile)
{
    // The blank belongs to the mark here, while nameIn ends the name at "#pr" alone. A line with
    // "#pr" but no blank behind it is therefore no article.
    return zeile.contains(QByteArrayView("#pr "));
}
bool hatPreis(QStringView zeile)
{
    return zeile.contains(QLatin1StringView("#pr "));
}

// The article name of a database line: what stands between its first "]" and "#pr".
template <typename Sicht, typename Marke> Sicht nameIn(Sicht zeile, typename Sicht::value_type klammerZu, Marke pr)
{
    // The end mark is searched only behind the bracket: "A1]Butter 500 g#pr EUR" gives "Butter 500
    // g". A line without a bracket is taken from its start, one without the mark up to its end.
    const qsizetype klammer = zeile.indexOf(klammerZu);
    Sicht rest = klammer >= 0 ? zeile.sliced(klammer + 1) : zeile;
    const qsizetype stelle = rest.indexOf(pr);
    return stelle >= 0 ? rest.first(stelle) : rest;
}
QStringView nameDerDatenbankZeile(QStringView zeile)
{
    return nameIn(zeile, u']', QLatin1StringView("#pr"));
}

quint64 hashDesNamens(QByteArrayView zeile, bool &leer)
{
    const QByteArrayView name = nameIn(zeile, ']', QByteArrayView("#pr"));
    // The table is indexed through uchar, since a plain char may be signed and a byte from 0x80 up
    // would give a negative index.
    const std::array<QChar, 256> &klein = cp1252Klein();
    SchluesselHash h;
    schluesselZeichen(
        name.size(), [&](qsizetype i) { return klein[uchar(name[i])]; }, [&h](QChar c) { h(c); });
    leer = h.leer;
    return h.wert;
}
quint64 hashDesNamens(QStringView zeile, bool &leer)
{
    const QStringView name = nameDerDatenbankZeile(zeile);
    SchluesselHash h;
    schluesselZeichen(
        name.size(), [&](qsizetype i) { return name[i].toLower(); }, [&h](QChar c) { h(c); });
    leer = h.leer;
    return h.wert;
}

quint64 hashDesSchluessels(QStringView schluessel)
{
    // The key must come from vergleichsSchluessel; its characters go in unchanged, so a raw name
    // with capitals or double blanks would miss its lines.
    SchluesselHash h;
    for (const QChar c : schluessel)
        h(c);
    return h.wert;
}

QStringView klammerDerDatenbankZeile(QStringView zeile)
{
    const qsizetype klammer = zeile.indexOf(u']');
    return klammer >= 0 ? zeile.left(klammer) : QStringView();
}

// The file's identity as far as a reader can tell without reading it.
QByteArray identitaetVon(const QString &datei)
{
    struct stat st
    {
    };
    // An empty result means the identity is unknown. LadenSpeicher then neither uses nor stores an
    // entry.
    if (::stat(QFile::encodeName(datei).constData(), &st) != 0)
        return {};
    QByteArray id;
    // Size and time alone can stay equal when a file is replaced by another; inode and device make
    // such a swap more likely to be noticed. The raw bytes are only compared with each other, so
    // their layout does not matter.
    id.append(reinterpret_cast<const char *>(&st.st_size), sizeof st.st_size);
    id.append(reinterpret_cast<const char *>(&st.st_mtim), sizeof st.st_mtim);
    id.append(reinterpret_cast<const char *>(&st.st_ino), sizeof st.st_ino);
    id.append(reinterpret_cast<const char *>(&st.st_dev), sizeof st.st_dev);
    return id;
}

} // namespace

QString vergleichsSchluessel(QStringView name)
{
    QString schluessel;
    // Enough for any result: lower case is taken character by character and blanks can only become
    // fewer.
    schluessel.reserve(name.size());
    schluesselZeichen(
        name.size(), [&](qsizetype i) { return name[i].toLower(); }, [&schluessel](QChar c) { schluessel += c; });
    return schluessel;
}

QDate eingabeDatumVon(QStringView zeile)
{
    const QString text = Katalog::eingabeDatum(zeile);
    return text.isEmpty() ? QDate() : QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

bool preisIstAlt(const QDate &datum, const QDate &heute, int monate)
{
    if (monate <= 0 || !datum.isValid() || !heute.isValid())
        return false;
    // The day on which the limit is reached is not old yet: with 6 months, a price of 15 January
    // is old from 16 July. addMonths falls back to the last day of a shorter month, so 31 August
    // leads to the end of February.
    return datum.addMonths(monate) < heute;
}

QString altFussnote(int monate)
{
    return QStringLiteral("* Preis älter als %1 Monate").arg(monate);
}

// ---- One shop ------------------------------------------------------------------------------

std::shared_ptr<const LadenIndex> LadenIndex::lesen(const QString &datei)
{
    // The result is never null. On a failure the index comes back without article lines and with
    // the cause in ursache, so callers ask lesbar() before they search.
    auto index = std::make_shared<LadenIndex>();
    index->datei = datei;
    index->name = Katalog::datenbankName(QFileInfo(datei).fileName());
    if (index->name.isEmpty())
        index->name = QFileInfo(datei).completeBaseName();
    QByteArray bytes;
    QString ursache;
    // A pipe or a device in place of the file would stall the reader.
    const QFileInfo info(datei);
    if (!info.exists()) {
        index->ursache = QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(datei);
        return index;
    }
    if (!info.isFile()) {
        index->ursache = QStringLiteral("%1 ist keine Datei, die gelesen werden kann.").arg(datei);
        return index;
    }
    if (!Katalog::leseBytes(datei, bytes, ursache)) {
        index->ursache = QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2").arg(datei, ursache);
        return index;
    }
    // Has to happen before bytes is re-encoded or moved away below, as the length of the head
    // refers to the bytes as read.
    index->eingangKasse = eingangUndKasse(Katalog::zerlegeZeilen(Katalog::dekodiereDatei(
                                              QByteArrayView(bytes).first(Katalog::datenbankKopfLaenge(bytes)))),
                                          datei);
    // A UTF-8 file is read as the Windows-1252 text it stands for, as the main window does;
    // only one whose characters that cannot hold keeps its lines as text.
    if (Katalog::istUtf8Text(bytes)) {
        const QString text = Katalog::dekodiereDatei(bytes);
        if (std::optional<QByteArray> cp1252 = Katalog::encodeCp1252(text)) {
            bytes = std::move(*cp1252);
        } else {
            index->einlesen(Katalog::zerlegeZeilen(text));
            return index;
        }
    }
    // The bytes move into the index before they are split, because einlesen stores each line as an
    // offset from the start of m_bytes.
    index->m_bytes = std::move(bytes);
    index->einlesen(Katalog::zerlegeZeilenBytes(index->m_bytes));
    return index;
}

template <typename Zeilen> void LadenIndex::einlesen(const Zeilen &zeilen)
{
    m_naechster.reserve(std::size_t(zeilen.size()));
    m_letzter.reserve(zeilen.size());
    bool inGruppe = false;
    // The articles the main window would show: lines with "#pr " under a group line.
    for (const auto &ganz : zeilen) {
        const auto sicht = sichtAuf(ganz);
        // The cut comes before all tests, so a price mark behind the limit is not seen and the
        // line counts as no article.
        const auto zeile = Katalog::MaxTextLaenge < sicht.size() ? sicht.first(Katalog::MaxTextLaenge) : sicht;
        if (istGruppenZeile(zeile)) {
            inGruppe = true;
            continue;
        }
        if (!inGruppe || !hatPreis(zeile))
            continue;
        bool leer = true;
        const quint64 hash = hashDesNamens(zeile, leer);
        // No search key leads to an article with an empty name, so it gets no entry.
        if (leer)
            continue;
        const qsizetype i = qsizetype(m_naechster.size());
        // Byte lines are kept as offset and length into m_bytes. Text lines are copied, since the
        // list they come from ends with the call. One index fills only one of the two stores, and
        // zeile() relies on that.
        if constexpr (std::is_same_v<std::decay_t<decltype(zeile)>, QByteArrayView>) {
            m_anfang.push_back(qsizetype(zeile.data() - m_bytes.constData()));
            m_laenge.push_back(zeile.size());
        } else {
            m_texte.push_back(zeile.toString());
        }
        // One look-up per article: the chain runs from the newest line back, and the hash
        // holds the line plus one, so a new entry's 0 means none.
        qsizetype &kopf = m_letzter[hash];
        // Example: articles 4 and 9 share a hash. Article 4 finds 0, stores -1 and leaves 5;
        // article 9 finds 5, stores 4 and leaves 10. A search then starts at 9, goes on to 4 and
        // ends at -1.
        m_naechster.push_back(kopf - 1);
        kopf = i + 1;
    }
}

QString LadenIndex::zeile(qsizetype index) const
{
    // Lines kept as text exist only for a file that Windows-1252 could not hold. The index must
    // lie below artikelAnzahl(); it is not checked here.
    if (!m_texte.empty())
        return m_texte[std::size_t(index)];
    return Katalog::decodeCp1252(
        QByteArrayView(m_bytes).sliced(m_anfang[std::size_t(index)], m_laenge[std::size_t(index)]));
}

std::vector<qsizetype> LadenIndex::zeilenZu(const QString &schluessel) const
{
    std::vector<qsizetype> zeilen;
    const auto it = m_letzter.constFind(hashDesSchluessels(schluessel));
    if (it == m_letzter.cend())
        return zeilen;
    for (qsizetype i = *it - 1; i >= 0; i = m_naechster[std::size_t(i)]) {
        // Different names can share a hash and thus a chain, so the real key decides.
        if (vergleichsSchluessel(nameDerDatenbankZeile(zeile(i))) == schluessel)
            zeilen.push_back(i);
    }
    // The chain runs from the last line to the first; callers get the lines in file order, which
    // settles ties in suche.
    std::reverse(zeilen.begin(), zeilen.end());
    return zeilen;
}

LadenTreffer LadenIndex::treffer(qsizetype index, bool mehrfach) const
{
    const QString text = zeile(index);
    LadenTreffer t;
    t.gefunden = true;
    t.mehrfach = mehrfach;
    t.listenZeile = einkaufsZeile(Katalog::artikelEintrag(text));
    if (const std::optional<QString> betrag = einzelBetrag(t.listenZeile))
        t.einzelpreis = Dezimal::ausText(*betrag);
    // Taken from the database line itself, not from the list line made of it. Without a date it
    // stays invalid, and preisIstAlt then says no.
    t.datum = eingabeDatumVon(text);
    return t;
}

LadenTreffer LadenIndex::finde(const QString &schluessel) const
{
    {
        // The lock is not held during the search, so other threads need not wait for it. Two
        // threads may then search the same key, but both get the same result from the unchanged
        // lines. A miss is remembered as well.
        const QMutexLocker sperre(&m_memoSperre);
        const auto it = m_memo.constFind(schluessel);
        if (it != m_memo.cend())
            return *it;
    }
    LadenTreffer t = suche(schluessel);
    const QMutexLocker sperre(&m_memoSperre);
    m_memo.insert(schluessel, t);
    return t;
}

LadenTreffer LadenIndex::suche(const QString &schluessel) const
{
    const std::vector<qsizetype> kandidaten = zeilenZu(schluessel);
    if (kandidaten.empty())
        return {};
    // A line without an amount ("#pr EUR" and nothing after it) does not hide a priced line
    // of the article: the comparison and the move take the first line that has one.
    std::optional<LadenTreffer> beste;
    QString besteZeile;
    for (const qsizetype k : kandidaten) {
        const QString andere = zeile(k);
        LadenTreffer t = treffer(k, kandidaten.size() > 1);
        // Among lines alike in having an amount the lower bracket text wins, and on a tie the
        // earlier line stays. Example: A without a price, then C and B with one: C replaces A, B
        // replaces C, and B is returned.
        bool besser = !beste;
        if (beste && t.einzelpreis.has_value() != beste->einzelpreis.has_value())
            besser = t.einzelpreis.has_value();
        else if (beste)
            besser = Katalog::vergleiche(klammerDerDatenbankZeile(andere), klammerDerDatenbankZeile(besteZeile)) < 0;
        if (besser) {
            beste = std::move(t);
            besteZeile = andere;
        }
    }
    return *beste;
}

LadenTreffer LadenIndex::findeZeile(const QString &listenZeile) const
{
    const QString schluessel = vergleichsSchluessel(postenAus(listenZeile).name);
    const std::vector<qsizetype> kandidaten = zeilenZu(schluessel);
    // With several lines of one name the very line on the list is looked for, so that its own date
    // is returned. If none matches, the result is that of finde, so a caller that needs the exact
    // line compares listenZeile afterwards.
    if (kandidaten.size() > 1) {
        for (const qsizetype i : kandidaten) {
            if (einkaufsZeile(Katalog::artikelEintrag(zeile(i))) == listenZeile)
                return treffer(i, true);
        }
    }
    return finde(schluessel);
}

std::shared_ptr<const LadenIndex> LadenSpeicher::laden(const QString &datei)
{
    // Taken before the read and compared again after it, so an index made from a half-changed file
    // is not kept.
    const QByteArray identitaet = identitaetVon(datei);
    const auto it = m_eintraege.constFind(datei);
    if (!identitaet.isEmpty() && it != m_eintraege.cend() && it->identitaet == identitaet)
        return it->index;
    ++m_gelesen;
    std::shared_ptr<const LadenIndex> index = LadenIndex::lesen(datei);
    // A file that changed while it was read is read again next time.
    if (index->lesbar() && !identitaet.isEmpty() && identitaetVon(datei) == identitaet)
        m_eintraege.insert(datei, {identitaet, index});
    else
        m_eintraege.remove(datei);
    return index;
}

QStringList datenbankDateien(const QString &ordner, const QString &zuerst)
{
    QStringList pfade;
    // Made absolute to be comparable with the paths found. A file that is not among the databases
    // of the folder is not added.
    const QString erster = zuerst.isEmpty() ? QString() : QFileInfo(zuerst).absoluteFilePath();
    for (const Katalog::Datenbank &d : Katalog::datenbanken(ordner)) {
        if (!erster.isEmpty() && d.pfad == erster)
            pfade.prepend(d.pfad);
        else
            pfade.append(d.pfad);
    }
    return pfade;
}

// ---- Comparison ------------------------------------------------------------------------------

QString zweiStellen(const Dezimal &betrag)
{
    return Katalog::kommaErgaenzt(betrag.text());
}

QString Preisvergleich::gefundenText(qsizetype spalte) const
{
    // A cell without an amount counts as not found here, while the second number covers every row.
    return QStringLiteral("%1 von %2 gefunden").arg(spalten[spalte].gefunden).arg(zeilen.size());
}

void Preisvergleich::sortiere(int spalte, bool absteigend)
{
    const auto vorArtikel = [](const VergleichsZeile &a, const VergleichsZeile &b) {
        return Katalog::vergleiche(a.name, b.name) < 0;
    };
    if (spalte < 0 || spalte >= spalten.size()) {
        std::stable_sort(zeilen.begin(), zeilen.end(), [&](const VergleichsZeile &a, const VergleichsZeile &b) {
            // Descending order swaps the arguments instead of negating the result; a negation
            // would call equal names less than each other, which the sort does not allow.
            return absteigend ? vorArtikel(b, a) : vorArtikel(a, b);
        });
        return;
    }
    std::stable_sort(zeilen.begin(), zeilen.end(), [&](const VergleichsZeile &a, const VergleichsZeile &b) {
        const VergleichsZelle &za = a.zellen[spalte];
        const VergleichsZelle &zb = b.zellen[spalte];
        // Missing articles stay at the end in both directions: they are what the user
        // looks for separately.
        if (za.gefunden != zb.gefunden)
            return za.gefunden;
        if (!za.gefunden)
            return vorArtikel(a, b);
        const Dezimal unterschied = za.betrag - zb.betrag;
        // Equal amounts are settled by name in both directions. This must come before the last
        // line, where "not negative" would otherwise include zero and break the strict order the
        // sort needs.
        if (unterschied.istNull())
            return vorArtikel(a, b);
        return absteigend ? !unterschied.istNegativ() : unterschied.istNegativ();
    });
}

namespace {

// A shop's price is read from a file anyone may write: times the quantity it can lie beyond
// the exact decimal's range. Such a cell holds no amount, and the comparison goes on.
bool betragSetzen(VergleichsZelle &zelle, const Dezimal &einzeln, int menge)
{
    try {
        zelle.betrag = einzeln * menge;
    } catch (const DezimalFehler &) {
        // Shown and moved like a line without an amount.
        zelle.ohnePreis = true;
        zelle.betragText = QStringLiteral("Preis zu groß");
        return false;
    }
    // Set only after the multiplication succeeded, so betrag may be used wherever gefunden is
    // true.
    zelle.gefunden = true;
    zelle.betragText = zweiStellen(zelle.betrag);
    return true;
}

// The cell of the list's own shop: the amount the list itself counts for the line, and the
// date of the shop's line when the shop still holds it unchanged.
VergleichsZelle eigeneZelle(const Listenzeile &zeile, const LadenIndex &laden, const QDate &heute, int monate)
{
    VergleichsZelle zelle;
    // Needs at least one source line; vergleiche skips rows without any before it calls this.
    const QString &quelle = zeile.quellen.first();
    if (istFehlend(zeile.anzeige))
        return zelle;
    const std::optional<QString> einzeln = einzelBetrag(quelle);
    if (!einzeln) {
        zelle.ohnePreis = true;
        zelle.betragText = QStringLiteral("ohne Preis");
        return zelle;
    }
    Dezimal einzelpreis;
    try {
        einzelpreis = Dezimal::ausText(*einzeln);
    } catch (const DezimalFehler &) {
        zelle.ohnePreis = true;
        zelle.betragText = QStringLiteral("Preis zu groß");
        return zelle;
    }
    if (!betragSetzen(zelle, einzelpreis, zeile.menge))
        return zelle;
    if (laden.lesbar()) {
        const LadenTreffer t = laden.findeZeile(quelle);
        // If the shop has since changed its price from 1,99 to 2,19, the cell still counts 1,99
        // but gets no date and no mark for age, as the line found is another one.
        if (t.gefunden && t.listenZeile == quelle) {
            zelle.datum = t.datum;
            zelle.alt = preisIstAlt(t.datum, heute, monate);
        }
    }
    return zelle;
}

} // namespace

Preisvergleich vergleiche(const QList<Listenzeile> &zeilen, const QList<std::shared_ptr<const LadenIndex>> &laeden,
                          const QDate &heute, int monate, const QString &eigeneDatei)
{
    const QString eigene = eigeneDatei.isEmpty() ? QString() : QFileInfo(eigeneDatei).absoluteFilePath();
    Preisvergleich v;
    QSet<qsizetype> summeZuGross;
    // Columns, and later the cells of each row, follow the order of laeden, so one index serves
    // both.
    for (const auto &laden : laeden)
        v.spalten.append({laden->name, laden->datei, laden->ursache, {}, QString(), 0});
    for (const Listenzeile &zeile : zeilen) {
        if (zeile.quellen.isEmpty())
            continue;
        VergleichsZeile z;
        z.name = postenAus(zeile.quellen.first()).name;
        z.menge = zeile.menge;
        z.artikel = QStringLiteral("%1 x %2").arg(z.menge).arg(z.name);
        const QString schluessel = vergleichsSchluessel(z.name);
        std::optional<Dezimal> billigste;
        for (const auto &laden : laeden) {
            VergleichsZelle zelle;
            if (!eigene.isEmpty() && QFileInfo(laden->datei).absoluteFilePath() == eigene) {
                zelle = eigeneZelle(zeile, *laden, heute, monate);
                if (zelle.gefunden && (!billigste || (zelle.betrag - *billigste).istNegativ()))
                    billigste = zelle.betrag;
            } else if (laden->lesbar()) {
                const LadenTreffer t = laden->finde(schluessel);
                if (t.gefunden && !t.einzelpreis) {
                    zelle.ohnePreis = true;
                    zelle.betragText = QStringLiteral("ohne Preis");
                    zelle.datum = t.datum;
                } else if (t.gefunden) {
                    zelle.mehrfach = t.mehrfach;
                    zelle.datum = t.datum;
                    if (!betragSetzen(zelle, *t.einzelpreis, z.menge)) {
                        // The cell is appended before the loop goes on, even without an amount; a
                        // gap would shift the later shops into wrong columns.
                        z.zellen.append(zelle);
                        continue;
                    }
                    zelle.alt = preisIstAlt(t.datum, heute, monate);
                    if (!billigste || (zelle.betrag - *billigste).istNegativ())
                        billigste = zelle.betrag;
                }
            }
            z.zellen.append(zelle);
        }
        // A second pass, because the lowest amount is known only after the last shop: 2,49, 3,10
        // and 2,49 mark the first and the third cell. billigste is set whenever a cell has
        // gefunden, so reading it behind the test is valid.
        for (qsizetype s = 0; s < z.zellen.size(); ++s) {
            VergleichsZelle &zelle = z.zellen[s];
            if (!zelle.gefunden)
                continue;
            zelle.billigste = (zelle.betrag - *billigste).istNull();
            try {
                v.spalten[s].summe += zelle.betrag;
            } catch (const DezimalFehler &) {
                // The cell keeps its own amount and is still counted as found; only the column's
                // total is replaced by a text.
                summeZuGross.insert(s);
            }
            ++v.spalten[s].gefunden;
        }
        v.zeilen.append(std::move(z));
    }
    for (qsizetype i = 0; i < v.spalten.size(); ++i) {
        VergleichsSpalte &s = v.spalten[i];
        // The cause comes first: a shop that could not be read shows no total rather than a zero.
        s.summeText = !s.ursache.isEmpty()       ? QString()
                      : summeZuGross.contains(i) ? QStringLiteral("Summe zu groß")
                                                 : zweiStellen(s.summe);
    }
    return v;
}

// ---- Moving a list -------------------------------------------------------------------------------

Uebernahme uebernehmen(const QStringList &gewaehlteZeilen, const LadenIndex &laden)
{
    Uebernahme u;
    u.zeilen.reserve(gewaehlteZeilen.size());
    // A list holds an article many times over: each is looked up once.
    QHash<QString, QString> schonGesucht;
    for (const QString &zeile : gewaehlteZeilen) {
        const QString name = postenAus(zeile).name;
        const QString schluessel = vergleichsSchluessel(name);
        // The stored text carries the outcome: empty for an article the shop lacks, a line
        // istFehlend accepts for one without an amount, otherwise the shop's line. Each input line
        // gives one output line in the same place, so the three counts add up to the length of the
        // list.
        auto it = schonGesucht.constFind(schluessel);
        if (it == schonGesucht.cend()) {
            const LadenTreffer t = laden.finde(schluessel);
            // A line without an amount would stop the list's total: it stays a line of its own
            // that says so, like an article the shop lacks.
            it = schonGesucht.insert(schluessel, !t.gefunden     ? QString()
                                                 : t.einzelpreis ? t.listenZeile
                                                                 : ohnePreisZeile(name, laden.name));
        }
        if (it->isEmpty()) {
            u.zeilen.append(fehlendZeile(name, laden.name));
            ++u.fehlend;
        } else if (istFehlend(*it)) {
            u.zeilen.append(*it);
            ++u.ohnePreis;
        } else {
            u.zeilen.append(*it);
            ++u.gefunden;
        }
    }
    return u;
}

QString herkunftsLaden(const QStringList &gewaehlteZeilen, const QList<std::shared_ptr<const LadenIndex>> &laeden)
{
    QString bester;
    qsizetype meiste = 0;
    for (const auto &laden : laeden) {
        if (!laden->lesbar())
            continue;
        qsizetype gleich = 0;
        for (const QString &zeile : gewaehlteZeilen) {
            const LadenTreffer t = laden->findeZeile(zeile);
            // Only an identical line counts, price included; the same article at another price
            // does not speak for this shop.
            if (t.gefunden && t.listenZeile == zeile)
                ++gleich;
        }
        // On a tie the earlier shop stays: with 3, 5 and 5 matches the second is returned. If no
        // line matches in any shop, the path is empty.
        if (gleich > meiste) {
            meiste = gleich;
            bester = laden->datei;
        }
    }
    return bester;
}

QList<bool> alteZeilen(const QList<Listenzeile> &zeilen, const LadenIndex &laden, const QDate &heute, int monate)
{
    QList<bool> alt;
    alt.reserve(zeilen.size());
    for (const Listenzeile &zeile : zeilen) {
        // Lines that are not looked up also get an entry, so the result has the same indexes as
        // zeilen. An article the shop lacks brings an invalid date and therefore counts as not
        // old.
        bool istAlt = false;
        if (monate > 0 && laden.lesbar() && !zeile.quellen.isEmpty() && !istFehlend(zeile.anzeige))
            istAlt = preisIstAlt(laden.findeZeile(zeile.quellen.first()).datum, heute, monate);
        alt.append(istAlt);
    }
    return alt;
}

} // namespace Einkauf
