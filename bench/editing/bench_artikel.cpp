#include "benchdatenbank.h"
#include "generator.h"

#include "catalogue/laden.h"
#include "catalogue/textdatei.h"
#include "editing/artikel.h"
#include "editing/tmachpause.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const BenchDatenbank &daten()
{
    return benchDatenbank();
}

// What the change command costs without its dialog and pause: read the file, change one
// article of a 40-article group, write safely, reload the groups and the group's articles.
void ArtikelAendern(benchmark::State &state)
{
    const QString pfad = daten().datei(QStringLiteral("Aendern.DAT"));
    schreibeRoh(pfad, daten().bytes);
    const QString gruppe = gruppenEintragMit40Artikeln();
    const Katalog::GruppenArtikel artikel = Katalog::artikelDerGruppeAusBytes(daten().bytes, gruppe);
    if (artikel.artikel.size() < 40)
        qFatal("the generated group holds %d articles", int(artikel.artikel.size()));
    const QString text = Bearbeitung::bisZehnBlanks(artikel.artikel.at(20));
    QString preis = artikel.preise.at(20).trimmed();
    const QDate heute(2026, 12, 15);
    for (auto _ : state) {
        const QString neu = preis == QLatin1String("9,99") ? QStringLiteral("8,88") : QStringLiteral("9,99");
        const Bearbeitung::ArtikelErgebnis r = Bearbeitung::artikelAendern(pfad, text, preis, text, neu, heute);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.meldung));
            break;
        }
        preis = neu;
        QByteArray bytes;
        QString ursache;
        if (!Katalog::leseBytes(pfad, bytes, ursache)) {
            state.SkipWithError(qPrintable(ursache));
            break;
        }
        const Katalog::Bereiche bereiche = Katalog::bereicheAusBytes(bytes);
        const Katalog::GruppenArtikel liste = Katalog::artikelDerGruppeAusBytes(bytes, gruppe);
        benchmark::DoNotOptimize(bereiche.gruppenEintraege.size() + liste.artikel.size());
    }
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
BENCHMARK(ArtikelAendern)->Name("Bearbeiten/ArtikelAendern")->Unit(benchmark::kMillisecond)->UseRealTime();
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
