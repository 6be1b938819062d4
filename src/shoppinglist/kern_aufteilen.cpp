#include "shoppinglist/kern_aufteilen.h"

#include "catalogue/kollation.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace Einkauf {

namespace {

// What one shop asks for one line of the list.
struct Angebot
{
    bool gefunden = false;
    Dezimal betrag;
    QString listenZeile;
};

struct Zeile
{
    QString artikel;
    qsizetype menge = 0;
    std::vector<Angebot> angebote; // one per readable shop
};

// One set of shops and what the list costs with it.
struct Wahl
{
    std::vector<int> laeden; // indices into the readable shops, ascending
    qsizetype abgedeckt = 0; // lines one of them holds
    Dezimal summe;
    bool mitEigenem = false;
};

bool kleiner(const Dezimal &a, const Dezimal &b)
{
    return (a - b).istNegativ();
}

// The shop of the set that a line goes to: the cheapest, on a tie the list's own shop, then
// the first; -1 when none of them holds the line.
int zielLaden(const Zeile &z, const std::vector<int> &menge, int eigener)
{
    int bester = -1;
    for (const int s : menge) {
        const Angebot &a = z.angebote[std::size_t(s)];
        if (!a.gefunden)
            continue;
        if (bester < 0) {
            bester = s;
            continue;
        }
        const Dezimal unterschied = a.betrag - z.angebote[std::size_t(bester)].betrag;
        if (unterschied.istNegativ() || (unterschied.istNull() && s == eigener))
            bester = s;
    }
    return bester;
}

Wahl bewerte(const std::vector<Zeile> &zeilen, std::vector<int> menge, int eigener)
{
    Wahl w;
    w.mitEigenem = std::find(menge.begin(), menge.end(), eigener) != menge.end();
    for (const Zeile &z : zeilen) {
        const int s = zielLaden(z, menge, eigener);
        if (s < 0)
            continue;
        ++w.abgedeckt;
        w.summe += z.angebote[std::size_t(s)].betrag;
    }
    w.laeden = std::move(menge);
    return w;
}

// Among sets of the same size: more lines, then the lower total, then the list's own shop,
// then the folder's order.
bool besser(const Wahl &a, const Wahl &b)
{
    if (a.abgedeckt != b.abgedeckt)
        return a.abgedeckt > b.abgedeckt;
    const Dezimal unterschied = a.summe - b.summe;
    if (!unterschied.istNull())
        return unterschied.istNegativ();
    if (a.mitEigenem != b.mitEigenem)
        return a.mitEigenem;
    return a.laeden < b.laeden;
}

// Every set of exactly `groesse` of the n shops, the best kept.
void durchlaufe(const std::vector<Zeile> &zeilen, int n, int groesse, int eigener, std::vector<int> &menge, int ab,
                std::optional<Wahl> &beste)
{
    if (int(menge.size()) == groesse) {
        Wahl w = bewerte(zeilen, menge, eigener);
        if (!beste || besser(w, *beste))
            beste = std::move(w);
        return;
    }
    for (int s = ab; s < n; ++s) {
        menge.push_back(s);
        durchlaufe(zeilen, n, groesse, eigener, menge, s + 1, beste);
        menge.pop_back();
    }
}

} // namespace

QStringList AufteilLaden::gewaehlteZeilen() const
{
    QStringList zeilen;
    for (const AufteilPosten &p : posten)
        for (qsizetype i = 0; i < p.menge; ++i)
            zeilen.append(p.listenZeile);
    return zeilen;
}

namespace {

Aufteilung rechne(const QList<Listenzeile> &listenZeilen, const QList<std::shared_ptr<const LadenIndex>> &alle,
                  const QString &eigeneDatei, int hoechstens, const Dezimal &mindestErsparnis)
{
    Aufteilung ergebnis;
    std::vector<std::shared_ptr<const LadenIndex>> laeden;
    for (const auto &l : alle)
        if (l && l->lesbar())
            laeden.push_back(l);
    int eigener = -1;
    for (std::size_t s = 0; s < laeden.size(); ++s)
        if (!eigeneDatei.isEmpty() && laeden[s]->datei == eigeneDatei)
            eigener = int(s);

    std::vector<Zeile> zeilen;
    for (const Listenzeile &lz : listenZeilen) {
        if (lz.quellen.isEmpty())
            continue;
        Zeile z;
        const QString name = postenAus(lz.quellen.first()).name;
        z.menge = lz.menge;
        z.artikel = QStringLiteral("%1 x %2").arg(z.menge).arg(name);
        const QString schluessel = vergleichsSchluessel(name);
        for (const auto &laden : laeden) {
            Angebot a;
            const LadenTreffer t = laden->finde(schluessel);
            if (t.gefunden && t.einzelpreis) {
                try {
                    a.betrag = *t.einzelpreis * z.menge;
                    a.gefunden = true;
                    a.listenZeile = t.listenZeile;
                } catch (const DezimalFehler &) {
                    // A price so large that the line cannot be counted is no offer to split by.
                }
            }
            z.angebote.push_back(std::move(a));
        }
        zeilen.push_back(std::move(z));
    }
    if (zeilen.empty()) {
        ergebnis.meldung = QStringLiteral("Der Marktbogen ist leer: wählen Sie zuerst Artikel aus.");
        return ergebnis;
    }
    if (laeden.empty()) {
        ergebnis.meldung = QStringLiteral("Kein Laden des Ordners kann gelesen werden.");
        return ergebnis;
    }

    const int n = int(laeden.size());
    const int k = std::clamp(hoechstens, 1, n);
    std::vector<std::optional<Wahl>> beste(std::size_t(k) + 1);
    for (int groesse = 1; groesse <= k; ++groesse) {
        std::vector<int> menge;
        durchlaufe(zeilen, n, groesse, eigener, menge, 0, beste[std::size_t(groesse)]);
    }

    // More shops only where each added one pays for its way, or where they get lines the
    // fewer cannot.
    const Wahl &einzel = *beste[1];
    const Wahl *gewaehlt = &einzel;
    for (int groesse = 2; groesse <= k; ++groesse) {
        const Wahl &w = *beste[std::size_t(groesse)];
        if (w.abgedeckt != gewaehlt->abgedeckt) {
            if (w.abgedeckt > gewaehlt->abgedeckt)
                gewaehlt = &w;
            continue;
        }
        const Dezimal ersparnis = gewaehlt->summe - w.summe;
        const qsizetype mehrLaeden = qsizetype(w.laeden.size() - gewaehlt->laeden.size());
        if (!ersparnis.istNegativ() && !ersparnis.istNull() &&
            !kleiner(ersparnis, mindestErsparnis * std::int64_t(mehrLaeden)))
            gewaehlt = &w;
    }

    // The shops in the order they were handed in (the list's own first), each with its lines.
    std::vector<AufteilLaden> proLaden(laeden.size());
    for (const Zeile &z : zeilen) {
        const int s = zielLaden(z, gewaehlt->laeden, eigener);
        if (s < 0) {
            ergebnis.nirgends.append(z.artikel);
            continue;
        }
        const Angebot &a = z.angebote[std::size_t(s)];
        AufteilPosten p;
        p.artikel = z.artikel;
        p.menge = z.menge;
        p.listenZeile = a.listenZeile;
        p.betrag = a.betrag;
        p.betragText = zweiStellen(a.betrag);
        AufteilLaden &laden = proLaden[std::size_t(s)];
        laden.summe += p.betrag;
        laden.posten.append(std::move(p));
    }
    for (std::size_t s = 0; s < laeden.size(); ++s) {
        AufteilLaden &laden = proLaden[s];
        if (laden.posten.isEmpty())
            continue;
        laden.laden = laeden[s]->name;
        laden.datei = laeden[s]->datei;
        laden.summeText = zweiStellen(laden.summe);
        // The way through the shop, exactly as the shop's own list will show it: the order
        // of its total's lines (placement, then quantity, then name).
        const SummenErgebnis liste = GesamtSumme(laden.gewaehlteZeilen());
        QHash<QString, qsizetype> rang;
        for (qsizetype i = 0; i < liste.zeilen.size(); ++i)
            for (const QString &quelle : liste.zeilen[i].quellen)
                rang.insert(quelle, i);
        std::stable_sort(laden.posten.begin(), laden.posten.end(),
                         [&rang](const AufteilPosten &a, const AufteilPosten &b) {
                             const qsizetype ra = rang.value(a.listenZeile, -1);
                             const qsizetype rb = rang.value(b.listenZeile, -1);
                             if (ra != rb)
                                 return ra < rb;
                             return Katalog::vergleiche(a.listenZeile, b.listenZeile) < 0;
                         });
        ergebnis.summe += laden.summe;
        ergebnis.laeden.append(std::move(laden));
    }
    ergebnis.summeText = zweiStellen(ergebnis.summe);
    ergebnis.einzelLaden = laeden[std::size_t(einzel.laeden.front())]->name;
    ergebnis.einzelSumme = einzel.summe;
    ergebnis.ersparnisVergleichbar = einzel.abgedeckt == gewaehlt->abgedeckt;
    ergebnis.mehrArtikel = gewaehlt->abgedeckt - einzel.abgedeckt;
    if (ergebnis.ersparnisVergleichbar)
        ergebnis.ersparnis = einzel.summe - gewaehlt->summe;
    return ergebnis;
}

} // namespace

Aufteilung aufteilen(const QList<Listenzeile> &listenZeilen, const QList<std::shared_ptr<const LadenIndex>> &alle,
                     const QString &eigeneDatei, int hoechstens, const Dezimal &mindestErsparnis)
{
    try {
        return rechne(listenZeilen, alle, eigeneDatei, hoechstens, mindestErsparnis);
    } catch (const DezimalFehler &f) {
        // Totals beyond what the decimal holds: said, not split wrongly.
        Aufteilung a;
        a.meldung = QStringLiteral("Die Aufteilung lässt sich nicht rechnen: %1").arg(f.meldung());
        return a;
    }
}

QString aufteilDateiName(const QString &liste, const QString &laden)
{
    QString name = QStringLiteral("%1 – %2.TXT").arg(liste, laden);
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'_';
    return name;
}

} // namespace Einkauf
