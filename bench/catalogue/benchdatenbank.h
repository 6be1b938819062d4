#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTemporaryDir>

namespace benchmark {
class State;
}

// The generated database that the benchmarks of several folders work on, made once per size
// in a temporary folder and kept with its bytes for the whole benchmark program, so that
// its making is never part of a measurement.
struct BenchDatenbank
{
    QTemporaryDir ordner;
    QString original; // the generated file: read it, never change it
    QByteArray bytes; // its content

    // A file of that name in the same folder, for a benchmark that changes a copy.
    QString datei(const QString &name) const { return ordner.filePath(name); }
};

// The database of `artikel` articles in `gruppen` groups (see erzeugeDatenbank).
const BenchDatenbank &benchDatenbank(int gruppen = 250, int artikel = 10000);

// Plain reads and writes around the measured code; a failure ends the program, since a
// benchmark on a wrong file measures nothing.
QByteArray liesRoh(const QString &pfad);
void schreibeRoh(const QString &pfad, QByteArrayView bytes);

// The floor of every load: the file at pfad read and decoded from Windows-1252 into one
// text; its length (so that nothing is optimised away).
qsizetype liesUndDekodiere(const QString &pfad);

// The resident memory of the process in megabytes.
double residentMb();

// The floor of a durable rewrite of the database of state.range(0) articles (40 to a
// group): read it and write a copy as the safe write does, with the file synced, renamed
// over the target and the folder synced.
void RohKopierenSicherMessen(benchmark::State &state);

// Sorting a copy of the default database in place, including the fsyncs of the safe write:
// the yardstick that other rewrites of the file are measured against in the same run.
void DatenbankSortierenMessen(benchmark::State &state);
