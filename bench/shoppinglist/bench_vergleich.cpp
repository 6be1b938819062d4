/*
 * Times the price comparison between shops: opening it with nothing read, opening it again with
 * the shops held, moving a list to another shop, splitting a list over several shops, and
 * recognising pack sizes in article names. Ten identical database files are written once and
 * shared. The lists are drawn from the same generated bytes, so each chosen article exists in
 * every shop and the checks can expect exact results. Setup stays before the timed loops.
 */
#include "benchdatenbank.h"
#include "generator.h"

#include "catalogue/cp1252.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_aufteilen.h"
#include "shoppinglist/kern_einheit.h"
#include "shoppinglist/kern_vergleich.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Ten shops of 10,000 articles each, copies of the generated database, alone in a folder.
struct Laeden
{
    QTemporaryDir ordner;
    QStringList dateien;
    Laeden()
    {
        for (int i = 0; i < 10; ++i) {
            const QString pfad = ordner.filePath(QStringLiteral("Laden%1.DAT").arg(i));
            schreibeRoh(pfad, benchDatenbank().bytes);
            // The order matters: dateien.first() is handed over as the list's own shop, and
            // dateien.last() is the target a list is moved to.
            dateien << pfad;
        }
    }
};

const Laeden &laeden()
{
    // Built on the first call, which writes ten files. The benchmarks therefore call laeden()
    // before their loops, or the first round would also time the writing.
    static const Laeden l;
    return l;
}

// A list of `anzahl` articles chosen in the first shop, spread over the whole file.
QStringList liste(int anzahl)
{
    const QStringList zeilen = Katalog::zerlegeZeilen(Katalog::dekodiereDatei(benchDatenbank().bytes));
    QStringList artikel;
    for (const QString &z : zeilen)
        if (z.contains(QLatin1StringView("#pr ")))
            artikel << Einkauf::einkaufsZeile(Katalog::artikelEintrag(z));
    QStringList gewaehlt;
    // 7919 is prime and shares no factor with 10,000, so no article repeats before all have been
    // taken: the indexes run 0, 7919, 5838, 3757 and so on. The product is formed in qsizetype
    // because a large anzahl would overflow int.
    for (int i = 0; i < anzahl; ++i)
        gewaehlt << artikel[qsizetype(i) * 7919 % artikel.size()];
    return gewaehlt;
}

Einkauf::Preisvergleich oeffnen(Einkauf::LadenSpeicher &speicher, const QList<Einkauf::Listenzeile> &zeilen)
{
    QList<std::shared_ptr<const Einkauf::LadenIndex>> gelesen;
    for (const QString &d : Einkauf::datenbankDateien(laeden().ordner.path(), laeden().dateien.first()))
        gelesen << speicher.laden(d);
    // A fixed date keeps the result independent of the day the benchmark runs.
    return Einkauf::vergleiche(zeilen, gelesen, QDate(2026, 12, 16), 12);
}

// Opening the comparison for the first time: every shop read once.
void Oeffnen(benchmark::State &state)
{
    laeden();
    Einkauf::Einkaufsliste l;
    l.ersetzen(liste(50));
    for (auto _ : state) {
        // A new store in each round makes every shop be read again; one kept outside the loop
        // would measure what OeffnenWieder does.
        Einkauf::LadenSpeicher speicher;
        const Einkauf::Preisvergleich v = oeffnen(speicher, l.zeilen());
        // The column count is tested first, so index 9 is valid when it is used.
        if (v.spalten.size() != 10 || v.spalten[9].gefunden != v.zeilen.size())
            state.SkipWithError("the shops were not compared");
        benchmark::DoNotOptimize(v);
    }
}

// Opening it again with no file changed.
void OeffnenWieder(benchmark::State &state)
{
    laeden();
    Einkauf::Einkaufsliste l;
    l.ersetzen(liste(50));
    Einkauf::LadenSpeicher speicher;
    // This untimed opening fills the store, so the rounds below find all ten shops in it.
    oeffnen(speicher, l.zeilen());
    for (auto _ : state) {
        const Einkauf::Preisvergleich v = oeffnen(speicher, l.zeilen());
        benchmark::DoNotOptimize(v);
    }
    // Ten reads are those of the opening before the loop; a higher count means a timed round read
    // a file.
    if (speicher.gelesen() != 10)
        state.SkipWithError("a shop was read again");
}

// Moving a 200-line list to a shop not read before, with the new list's total.
void Uebernehmen(benchmark::State &state)
{
    const QString ziel = laeden().dateien.last();
    const QStringList gewaehlt = liste(200);
    for (auto _ : state) {
        Einkauf::LadenSpeicher speicher;
        const auto laden = speicher.laden(ziel);
        const Einkauf::Uebernahme u = Einkauf::uebernehmen(gewaehlt, *laden);
        Einkauf::Einkaufsliste neu;
        // ersetzen() fills neu only when all 200 articles were found, and a true result from it
        // counts as failure. The total below needs this step.
        if (u.gefunden != 200 || neu.ersetzen(u.zeilen))
            state.SkipWithError("the list was not moved");
        benchmark::DoNotOptimize(neu.gesamt());
    }
}

// Splitting the 50-line list over at most three of the ten shops (175 sets), the shops
// already read as the comparison window holds them.
void Aufteilen(benchmark::State &state)
{
    laeden();
    Einkauf::Einkaufsliste l;
    l.ersetzen(liste(50));
    Einkauf::LadenSpeicher speicher;
    QList<std::shared_ptr<const Einkauf::LadenIndex>> gelesen;
    for (const QString &d : Einkauf::datenbankDateien(laeden().ordner.path(), laeden().dateien.first()))
        gelesen << speicher.laden(d);
    Einkauf::vergleiche(l.zeilen(), gelesen, QDate(2026, 12, 16), 12);
    const Einkauf::Dezimal mindestens = Einkauf::Dezimal::ausText(u"2,00");
    for (auto _ : state) {
        // One, two or three of ten shops give 10 + 45 + 120 = 175 sets. The shops are copies with
        // equal prices, so a split gains nothing and one shop must hold every line.
        const Einkauf::Aufteilung a = Einkauf::aufteilen(l.zeilen(), gelesen, laeden().dateien.first(), 3, mindestens);
        if (a.laeden.size() != 1 || a.laeden.first().posten.size() != l.zeilen().size())
            state.SkipWithError("the list was not split");
        benchmark::DoNotOptimize(a);
    }
}

// The pack sizes of the 10,000 article names of the generated database.
void EinheitErkennen(benchmark::State &state)
{
    QStringList namen;
    for (const QString &z : Katalog::zerlegeZeilen(Katalog::dekodiereDatei(benchDatenbank().bytes)))
        if (z.contains(QLatin1StringView("#pr ")))
            namen << Einkauf::postenAus(Einkauf::einkaufsZeile(Katalog::artikelEintrag(z))).name;
    if (namen.size() != 10000)
        state.SkipWithError("not 10,000 names");
    qsizetype mitGroesse = 0;
    for (auto _ : state) {
        // Reset in each round, so the counter reports the names of one pass and not a sum that
        // grows with the iterations.
        mitGroesse = 0;
        for (const QString &name : namen)
            mitGroesse += Einkauf::packungAus(name).has_value();
        benchmark::DoNotOptimize(mitGroesse);
    }
    if (mitGroesse == 0)
        state.SkipWithError("no size recognised");
    state.counters["mit Größe"] = double(mitGroesse);
}

} // namespace

BENCHMARK(Oeffnen)->Name("Vergleich/Oeffnen/10x10000")->Unit(benchmark::kMillisecond);
BENCHMARK(OeffnenWieder)->Name("Vergleich/OeffnenWieder/10x10000")->Unit(benchmark::kMillisecond);
BENCHMARK(Uebernehmen)->Name("Vergleich/Uebernehmen/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(Aufteilen)->Name("Vergleich/Aufteilen/10x10000")->Unit(benchmark::kMillisecond);
BENCHMARK(EinheitErkennen)->Name("Einheit/Erkennen/10000")->Unit(benchmark::kMillisecond);
// The supplied main() creates no Qt application object, so the code timed here must work without
// one.
BENCHMARK_MAIN();
