#include "benchdatenbank.h"

#include "generator.h"

#include "catalogue/sortieren.h"

#include <QFile>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

const BenchDatenbank &benchDatenbank(int gruppen, int artikel)
{
    static std::map<std::pair<int, int>, std::unique_ptr<BenchDatenbank>> datenbanken;
    std::unique_ptr<BenchDatenbank> &d = datenbanken[{gruppen, artikel}];
    if (!d) {
        d = std::make_unique<BenchDatenbank>();
        if (!d->ordner.isValid())
            qFatal("cannot make a folder for the benchmark database");
        d->original = d->datei(QStringLiteral("Markt.DAT"));
        erzeugeDatenbank(d->original, gruppen, artikel);
        d->bytes = liesRoh(d->original);
    }
    return *d;
}

QByteArray liesRoh(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(pfad));
    return f.readAll();
}

void schreibeRoh(const QString &pfad, QByteArrayView bytes)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), bytes.size()) != bytes.size())
        qFatal("cannot write %s", qPrintable(pfad));
}

// The unsorted file as a fresh, synced file: overwriting the sorted one in place would make
// ext4 start writing it back on close, and the sort's own syncs would wait for that set-up.
void schreibeDauerhaft(const QString &pfad, QByteArrayView bytes)
{
    QFile::remove(pfad);
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), bytes.size()) != bytes.size() || !f.flush() ||
        ::fsync(f.handle()) != 0)
        qFatal("cannot write %s", qPrintable(pfad));
}

void DatenbankSortierenMessen(benchmark::State &state)
{
    const BenchDatenbank &d = benchDatenbank();
    const QString pfad = d.datei(QStringLiteral("Sortieren.DAT"));
    for (auto _ : state) {
        state.PauseTiming();
        schreibeDauerhaft(pfad, d.bytes);
        state.ResumeTiming();
        const Katalog::UmschreibErgebnis r = Katalog::DatenbankSortieren(pfad);
        if (!r.ok)
            state.SkipWithError(qPrintable(r.meldung));
    }
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}
