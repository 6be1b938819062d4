#include "benchdatenbank.h"
#include "generator.h"

#include "catalogue/sortieren.h"
#include "editing/artikel.h"
#include "editing/katalogdokument.h"
#include "editing/tmachpause.h"

#include <QCoreApplication>
#include <QFile>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <ctime>
#include <unistd.h>

namespace {

// A copy of the generated database of state.range(0) articles (40 to a group) opened in a
// document, with a group of 40 chosen; the row of its middle article.
struct Geoeffnet
{
    Bearbeitung::KatalogDokument dok;
    int artikel = 20;
    QString text;
    bool sortieren = false;

    // sortiert: the file as sorting leaves it, and every change sorts it again.
    explicit Geoeffnet(benchmark::State &state, const QString &name, bool sortiert = false) : sortieren(sortiert)
    {
        const int anzahl = int(state.range(0));
        const BenchDatenbank &d = benchDatenbank(anzahl / 40, anzahl);
        const QString pfad = d.datei(name);
        schreibeRoh(pfad, sortiert ? Katalog::sortierteDatenbankBytes(d.bytes) : d.bytes);
        QString ursache;
        if (!dok.oeffnen(pfad, ursache))
            qFatal("cannot open %s", qPrintable(pfad));
        dok.gruppeWaehlen(dok.gruppeZumEintrag(gruppenEintragMit40Artikeln(anzahl / 40, anzahl)));
        if (dok.artikelAnzahl() < 40)
            qFatal("the generated group holds %d articles", dok.artikelAnzahl());
        text = Bearbeitung::bisZehnBlanks(dok.artikelEintrag(artikel));
    }

    // Changes the price of the middle article to the other of two prices.
    Bearbeitung::Befehlsergebnis aendern()
    {
        const QString preis = dok.preisEintrag(artikel).trimmed() == QLatin1String("9,99") ? QStringLiteral("8,88")
                                                                                           : QStringLiteral("9,99");
        return dok.artikelAendern(artikel, dok.artikelZeile(artikel), text, preis, QDate(2026, 12, 15), sortieren);
    }
};

// What the change command costs without its dialog and pause: the change in memory, the
// check that the file is still the one loaded, one safe write, and the lists derived again
// from memory.
void ArtikelAendern(benchmark::State &state)
{
    Geoeffnet g(state, QStringLiteral("Aendern.DAT"));
    for (auto _ : state) {
        const Bearbeitung::Befehlsergebnis r = g.aendern();
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.meldung));
            break;
        }
        benchmark::DoNotOptimize(g.dok.artikelAnzahl());
    }
}

// The same change with sorting switched on (the default) in a file that is sorted.
void ArtikelAendernSortiert(benchmark::State &state)
{
    Geoeffnet g(state, QStringLiteral("AendernSortiert.DAT"), true);
    for (auto _ : state) {
        const Bearbeitung::Befehlsergebnis r = g.aendern();
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.meldung));
            break;
        }
        benchmark::DoNotOptimize(g.dok.artikelAnzahl());
    }
    if (g.dok.bytes() != Katalog::sortierteDatenbankBytes(g.dok.bytes()))
        state.SkipWithError("the file is no longer sorted");
}

// Undo of one article change through the document's history: the file before it written
// back after the same check, then redone, so that every iteration is one undo or one redo.
void Rueckgaengig(benchmark::State &state)
{
    Geoeffnet g(state, QStringLiteral("Rueckgaengig.DAT"));
    const Bearbeitung::Befehlsergebnis r = g.aendern();
    if (!r.ok || !r.schritt) {
        state.SkipWithError(qPrintable(r.meldung));
        return;
    }
    QUndoStack *stapel = g.dok.stapel();
    const QByteArray nachher = g.dok.bytes();
    bool zurueck = true;
    for (auto _ : state) {
        if (zurueck)
            stapel->undo();
        else
            stapel->redo();
        zurueck = !zurueck;
    }
    // Each undo and redo wrote: the file is the one it should be, the step still there.
    if (stapel->count() != 1 || (zurueck ? g.dok.bytes() != nachher : g.dok.bytes() == nachher))
        state.SkipWithError("undo or redo did not write");
}

// Twenty price changes in a row, each kept on the history: what the history costs in memory
// (the counter zuwachs_mb, the growth of the resident memory over the twenty).
void ZwanzigAenderungen(benchmark::State &state)
{
    Geoeffnet g(state, QStringLiteral("Zwanzig.DAT"));
    // One change first, so that the document's own buffers have their size.
    if (!g.aendern().ok) {
        state.SkipWithError("the first change failed");
        return;
    }
    double zuwachs = 0;
    for (auto _ : state) {
        const double vorher = residentMb();
        for (int i = 0; i < 20; ++i) {
            const Bearbeitung::Befehlsergebnis r = g.aendern();
            if (!r.ok) {
                state.SkipWithError(qPrintable(r.meldung));
                return;
            }
        }
        zuwachs = residentMb() - vorher;
    }
    if (g.dok.stapel()->count() < 21)
        state.SkipWithError("the changes are not on the history");
    state.counters["zuwachs_mb"] = zuwachs;
}

double prozessZeit()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wandZeit()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The pause of the change and delete commands: what share of its wall time it spends on the
// processor (the counter cpu_anteil; 1 would be a spinning loop).
void Pause500(benchmark::State &state)
{
    TMachPause pause;
    double cpu = 0;
    double wand = 0;
    for (auto _ : state) {
        const double c0 = prozessZeit();
        const double w0 = wandZeit();
        pause.PauseFor(500);
        cpu += prozessZeit() - c0;
        wand += wandZeit() - w0;
    }
    state.counters["cpu_anteil"] = wand > 0 ? cpu / wand : 0;
}

} // namespace

BENCHMARK(DatenbankSortierenMessen)->Name("Katalog/DatenbankSortieren")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RohKopierenSicherMessen)
    ->Name("Katalog/RohKopierenSicher")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ArtikelAendern)
    ->Name("Bearbeiten/ArtikelAendern")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ArtikelAendernSortiert)
    ->Name("Bearbeiten/ArtikelAendernSortiert")
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Rueckgaengig)
    ->Name("Bearbeiten/Rueckgaengig")
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ZwanzigAenderungen)
    ->Name("Bearbeiten/ZwanzigAenderungen")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(Pause500)->Name("Bearbeiten/Pause500")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
