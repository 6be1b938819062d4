// beispielsortieren DATEI...: sorts each database file as "Alphabetisch sortieren" does.
#include "catalogue/sortieren.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int fehler = 0;
    const QStringList dateien = app.arguments().mid(1);
    for (const QString &datei : dateien) {
        // A failed file is reported on stderr and counted, and the loop still goes on to the next.
        const Katalog::UmschreibErgebnis r = Katalog::DatenbankSortieren(datei);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(r.meldung));
            ++fehler;
        }
    }
    // A call without any file also ends with 1, not as a success.
    return fehler == 0 && !dateien.isEmpty() ? 0 : 1;
}
