/*
 * Times the renumbering of a large group as one chain from file to file: read, change the lines in
 * memory, write safely, read back and derive the groups. The set-up is made once and shared by all
 * rounds, while the working copy is restored before each of them.
 */
#include "benchdatenbank.h"

#include "catalogue/laden.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "editing/gruppe.h"

#include <benchmark/benchmark.h>

namespace {

// 10,000 articles in five groups of 2,000, and the selector entry of the third group.
struct Daten
{
    // Must stay declared before pfad, whose initialiser uses it.
    const BenchDatenbank &datenbank = benchDatenbank(5, 10000);
    QString pfad = datenbank.datei(QStringLiteral("Gruppe.DAT"));
    QString eintrag;

    Daten()
    {
        for (const QString &zeile : Katalog::leseTextdatei(datenbank.original).zeilen) {
            // Only group lines start with '#'; the article lines of the group start with "[03" and
            // do not match.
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

// What the change command does after its dialog: read the file, renumber the group and its
// 2,000 article lines, write the file safely, and reload the groups.
void NummerAendern(benchmark::State &state)
{
    Daten &d = daten();
    for (auto _ : state) {
        state.PauseTiming();
        // The round before turned group 03 into 07, so without the original bytes d.eintrag would
        // name a group that is gone.
        schreibeRoh(d.pfad, d.datenbank.bytes);
        state.ResumeTiming();
        const Katalog::LeseErgebnis gelesen = Katalog::leseTextdatei(d.pfad);
        // 07 is a free number here, as the database has only the groups 01 to 05.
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
    // Counts the original size once per round, although the file is read twice and written once.
    state.SetBytesProcessed(state.iterations() * d.datenbank.bytes.size());
}

} // namespace

// Wall time is reported because waiting for the disk uses hardly any processor time.
BENCHMARK(NummerAendern)->Name("Gruppe/NummerAendern")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
