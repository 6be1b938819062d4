/*
 * Makes and caches the generated databases, and holds the file helpers and two timed loops that
 * several benchmark programs share. A benchmark asks for a size, gets the database kept for it and
 * works on copies in the same folder, so that the original still matches its cached bytes for the
 * next benchmark. The two loops are registered elsewhere, under the names and sizes chosen there.
 */
#include "benchdatenbank.h"

#include "generator.h"

#include "catalogue/cp1252.h"
#include "catalogue/sortieren.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

const BenchDatenbank &benchDatenbank(int gruppen, int artikel)
{
    static std::map<std::pair<int, int>, std::unique_ptr<BenchDatenbank>> datenbanken;
    // A size not asked for before gets an empty slot here, which d then fills. 10000 articles in
    // 10000 / 40 = 250 groups have the same key as the default arguments, so both share one
    // database.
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

qsizetype liesUndDekodiere(const QString &pfad)
{
    const QByteArray bytes = liesRoh(pfad);
    const QString text = Katalog::decodeCp1252(bytes);
    return text.size();
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The fields of statm count pages, the second one the resident pages: 25600 pages of 4096
    // bytes give 100 MB.
    const QList<QByteArray> felder = statm.readAll().split(' ');
    return felder.size() > 1 ? felder.at(1).toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The unsorted file as a fresh, synced file: overwriting the sorted one in place would make
// ext4 start writing it back on close, and the sort's own syncs would wait for that set-up.
void schreibeDauerhaft(const QString &pfad, QByteArrayView bytes)
{
    QFile::remove(pfad);
    QFile f(pfad);
    // flush() must come before fsync(), which syncs only what QFile's own buffer has already
    // handed to the kernel.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), bytes.size()) != bytes.size() || !f.flush() ||
        ::fsync(f.handle()) != 0)
        qFatal("cannot write %s", qPrintable(pfad));
}

void DatenbankSortierenMessen(benchmark::State &state)
{
    const BenchDatenbank &d = benchDatenbank();
    const QString pfad = d.datei(QStringLiteral("Sortieren.DAT"));
    for (auto _ : state) {
        // Sorting works in place, so each round needs the unsorted bytes back; otherwise the
        // second round would time a file already sorted.
        state.PauseTiming();
        schreibeDauerhaft(pfad, d.bytes);
        state.ResumeTiming();
        const Katalog::UmschreibErgebnis r = Katalog::DatenbankSortieren(pfad);
        if (!r.ok)
            state.SkipWithError(qPrintable(r.meldung));
    }
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}

void RohKopierenSicherMessen(benchmark::State &state)
{
    const int artikel = int(state.range(0));
    const BenchDatenbank &d = benchDatenbank(artikel / 40, artikel);
    const QByteArray kopie = QFile::encodeName(d.datei(QStringLiteral("Kopie.DAT")));
    const QByteArray neu = QFile::encodeName(d.datei(QStringLiteral(".Kopie.DAT.neu")));
    const QByteArray ordner = QFile::encodeName(d.ordner.path());
    for (auto _ : state) {
        const QByteArray bytes = liesRoh(d.original);
        const int fd = ::open(neu.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The order matters: the data is synced before the rename, so that after a crash the
        // target name does not stand for content that never reached the disk. A short write counts
        // as a failure too.
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0 ||
            ::close(fd) != 0 || ::rename(neu.constData(), kopie.constData()) != 0)
            qFatal("cannot copy the benchmark database");
        // The rename is a change to the folder, which needs its own sync to be durable.
        const int dir = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}
