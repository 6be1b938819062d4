#include "benchdatenbank.h"

#include "catalogue/cp1252.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

const BenchDatenbank &daten()
{
    return benchDatenbank();
}

// The floor of every reader: the file read and every line decoded into a list.
void RohLesen(benchmark::State &state)
{
    const QString pfad = daten().original;
    for (auto _ : state) {
        const QByteArray bytes = liesRoh(pfad);
        QStringList zeilen;
        qsizetype anfang = 0;
        while (anfang < bytes.size()) {
            qsizetype ende = bytes.indexOf('\n', anfang);
            if (ende < 0)
                ende = bytes.size();
            const qsizetype laenge = ende - anfang - (ende > anfang && bytes[ende - 1] == '\r' ? 1 : 0);
            zeilen.append(Katalog::decodeCp1252(QByteArrayView(bytes.constData() + anfang, laenge)));
            anfang = ende + 1;
        }
        benchmark::DoNotOptimize(zeilen.size());
    }
    state.SetBytesProcessed(state.iterations() * daten().bytes.size());
}

// The floor of a load of state.range(0) articles: the file read and decoded as a whole.
void RohLesenDekodieren(benchmark::State &state)
{
    const int artikel = int(state.range(0));
    const BenchDatenbank &d = benchDatenbank(artikel / 40, artikel);
    for (auto _ : state)
        benchmark::DoNotOptimize(liesUndDekodiere(d.original));
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}

// The floor of every rewrite: read the file and write it to another, with a plain write.
// The copy is a new file each time: overwriting a file in place makes ext4 flush it on
// close (auto_da_alloc), which would raise the floor by milliseconds.
void RohKopieren(benchmark::State &state)
{
    const QString pfad = daten().original;
    const QString kopie = daten().datei(QStringLiteral("Kopie.DAT"));
    for (auto _ : state) {
        QFile::remove(kopie);
        schreibeRoh(kopie, liesRoh(pfad));
    }
    state.SetBytesProcessed(state.iterations() * daten().bytes.size());
}

} // namespace

BENCHMARK(RohLesen)->Name("Katalog/RohLesen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RohLesenDekodieren)
    ->Name("Katalog/RohLesenDekodieren")
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RohKopieren)->Name("Katalog/RohKopieren")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RohKopierenSicherMessen)
    ->Name("Katalog/RohKopierenSicher")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(DatenbankSortierenMessen)->Name("Katalog/DatenbankSortieren")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
