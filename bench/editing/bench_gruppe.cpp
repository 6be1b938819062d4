#include "generator.h"

#include "catalogue/laden.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "editing/gruppe.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 10,000 articles in five groups of 2,000.
struct Daten
{
    QTemporaryDir ordner;
    QString pfad;
    QByteArray bytes;
    QString eintrag; // the selector entry of the third group

    Daten()
    {
        pfad = ordner.filePath(QStringLiteral("Markt.DAT"));
        erzeugeDatenbank(pfad, 5, 10000);
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read the benchmark database");
        bytes = f.readAll();
        for (const QString &zeile : Katalog::leseTextdatei(pfad).zeilen) {
            if (zeile.startsWith(QStringLiteral("#[03]")))
                eintrag = Katalog::gruppenEintrag(zeile);
        }
        if (eintrag.isEmpty())
            qFatal("the benchmark database has no group 03");
    }
};

Daten &daten()
{
    static Daten d;
    return d;
}

void schreibeRoh(const QString &pfad, const QByteArray &bytes)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(pfad));
}

// What the change command does after its dialog: read the file, renumber the group and its
// 2,000 article lines, write the file safely, and reload the groups.
void NummerAendern(benchmark::State &state)
{
    Daten &d = daten();
    for (auto _ : state) {
        state.PauseTiming();
        schreibeRoh(d.pfad, d.bytes);
        state.ResumeTiming();
        const Katalog::LeseErgebnis gelesen = Katalog::leseTextdatei(d.pfad);
        const Bearbeitung::Ergebnis r = Bearbeitung::gruppeAendern(
            gelesen.zeilen, d.eintrag, QStringLiteral("[07]  Getränke neu"), QStringLiteral("1"), QStringLiteral("5"));
        if (!r.gefunden || !r.meldung.isEmpty()) {
            state.SkipWithError("group not changed");
            break;
        }
        const Katalog::SchreibErgebnis geschrieben = Katalog::schreibeZeilenSicher(d.pfad, r.zeilen);
        if (!geschrieben.ok) {
            state.SkipWithError(qPrintable(geschrieben.ursache));
            break;
        }
        QByteArray neu;
        QString ursache;
        if (!Katalog::leseBytes(d.pfad, neu, ursache)) {
            state.SkipWithError(qPrintable(ursache));
            break;
        }
        const Katalog::Bereiche bereiche = Katalog::bereicheAusBytes(neu);
        benchmark::DoNotOptimize(bereiche.gruppenEintraege.size());
    }
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}

} // namespace

BENCHMARK(NummerAendern)->Name("Gruppe/NummerAendern")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
