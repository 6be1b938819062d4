#include "catalogue/kollation.h"
#include "catalogue/textformen.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_listendatei.h"

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A long shopping list as a busy household builds it over weeks: every article chosen
// ten times, in random order, each line made by the same rule as a double click.
QStringList gewaehlteZeilen(int anzahl, int verschiedene)
{
    static const char *const woerter[] = {"Äpfel",   "Butter", "Milch",  "Brot", "Käse",   "Joghurt",
                                          "Tomaten", "Nudeln", "Kaffee", "Tee",  "Zucker", "Weißbier"};
    QStringList artikel;
    for (int i = 0; i < verschiedene; ++i) {
        const QString klammer =
            QStringLiteral("[%1%2]").arg(i % 40 + 1, 2, 10, QLatin1Char('0')).arg(i % 3 == 0 ? " G2 re" : "");
        const QString preis = QStringLiteral("%1,%2").arg(1 + i % 37).arg(i % 100, 2, 10, QLatin1Char('0'));
        const QString zeile = klammer + QStringLiteral("    ") + QString::fromUtf8(woerter[i % 12]) +
                              QStringLiteral(" Sorte %1  #pr EUR ").arg(i) + Katalog::preisFuerDatei(preis) +
                              QStringLiteral(" #Datum:12.03.2026");
        artikel.append(Einkauf::einkaufsZeile(Katalog::artikelEintrag(zeile)));
    }
    QStringList liste;
    liste.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i)
        liste.append(artikel[i % verschiedene]);
    QRandomGenerator zufall(20261215);
    std::shuffle(liste.begin(), liste.end(), zufall);
    return liste;
}

// GesamtSumme's whole pure work: counting, display lines, sorting, total.
void SummeKern(benchmark::State &state, int anzahl, int verschiedene)
{
    const QStringList liste = gewaehlteZeilen(anzahl, verschiedene);
    for (auto _ : state) {
        Einkauf::SummenErgebnis e = Einkauf::GesamtSumme(liste);
        if (!e.ok() || e.fensterZeilen.size() != verschiedene)
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

// The floor: the same chosen lines only sorted in the catalogue's collation.
void SummeSortieren(benchmark::State &state, int anzahl, int verschiedene)
{
    const QStringList liste = gewaehlteZeilen(anzahl, verschiedene);
    for (auto _ : state) {
        QStringList kopie = liste;
        std::sort(kopie.begin(), kopie.end(), Katalog::KollationKleiner());
        benchmark::DoNotOptimize(kopie);
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

// The lines a save writes for the list, before the disk: each distinct line is checked to
// read back as the same article, and the total of the written lines is compared.
void SpeicherZeilen(benchmark::State &state, int anzahl, int verschiedene)
{
    const QStringList liste = gewaehlteZeilen(anzahl, verschiedene);
    for (auto _ : state) {
        Einkauf::DateiZeilen d = Einkauf::dateiZeilen(liste);
        if (!d.ok || d.zeilen.size() != anzahl)
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("Summe/Kern/4000", SummeKern, 4000, 400)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Summe/Kern/16000", SummeKern, 16000, 1600)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Speichern/Zeilen/16000", SpeicherZeilen, 16000, 1600)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Summe/Sortieren/16000", SummeSortieren, 16000, 1600)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
