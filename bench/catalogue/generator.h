#pragma once

#include <QString>

// Test data for the benchmarks: a realistic database file, the same on every run.

// Writes a database of `artikel` articles in `gruppen` groups to pfad, as the program writes
// one (Windows-1252, CR LF): settings section, group lines (some with a picture marker),
// article lines with shelf texts, umlauts, padded prices and dates, in the order a user
// typed them (not sorted).
void erzeugeDatenbank(const QString &pfad, int gruppen = 250, int artikel = 10000);

// The group selector entry of a group of that database that holds 40 articles (with the
// default sizes, every group does).
QString gruppenEintragMit40Artikeln(int gruppen = 250, int artikel = 10000);
