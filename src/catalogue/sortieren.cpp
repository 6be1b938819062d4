#include "catalogue/sortieren.h"

#include "catalogue/kollation.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"

#include <algorithm>

namespace Katalog {

namespace {

// The rules work on decoded lines and, for the file operations, directly on the
// Windows-1252 bytes: the markers are ASCII and vergleicheCp1252 orders bytes as vergleiche
// orders their text, so both give the same lines. Working on bytes spares decoding and
// encoding a whole file that only changes its order.

bool enthaelt(const QString &zeile, QLatin1StringView marke)
{
    return zeile.contains(marke);
}

bool enthaelt(QByteArrayView zeile, QLatin1StringView marke)
{
    return zeile.contains(QByteArrayView(marke.data(), marke.size()));
}

int vergleicheZeilen(const QString &a, const QString &b)
{
    return vergleiche(a, b);
}

int vergleicheZeilen(QByteArrayView a, QByteArrayView b)
{
    return vergleicheCp1252(a, b);
}

template <typename Zeile> bool istGruppenzeile(const Zeile &zeile)
{
    // "#[" anywhere in the line. An article line holds "[" only at its start but "#" several
    // times, so looking for the bracket with the vectorised search finds the answer fastest.
    qsizetype i = zeile.indexOf('[', 1);
    while (i > 0) {
        if (zeile[i - 1] == '#')
            return true;
        i = zeile.indexOf('[', i + 1);
    }
    return false;
}

// Writes a block in collation order; of lines that compare equal the first in file order
// stays, as a sorted list that ignores duplicates keeps the entry it got first.
template <typename Zeile> void schreibeBlock(QList<Zeile> &block, QList<Zeile> &aus)
{
    std::stable_sort(block.begin(), block.end(),
                     [](const Zeile &a, const Zeile &b) { return vergleicheZeilen(a, b) < 0; });
    const auto ende = std::unique(block.begin(), block.end(),
                                  [](const Zeile &a, const Zeile &b) { return vergleicheZeilen(a, b) == 0; });
    for (auto it = block.begin(); it != ende; ++it)
        aus.append(std::move(*it));
    block.clear();
}

template <typename Zeile> QList<Zeile> sortiert(const QList<Zeile> &zeilen)
{
    QList<Zeile> aus;
    aus.reserve(zeilen.size() + 2);
    QList<Zeile> block;
    bool imBlock = false;
    for (const Zeile &zeile : zeilen) {
        if (istGruppenzeile(zeile)) {
            if (imBlock)
                schreibeBlock(block, aus);
            block.append(zeile);
            imBlock = true;
            continue;
        }
        if (imBlock) {
            block.append(zeile);
            continue;
        }
        // Before the first group only the settings survive, in the form a new database has.
        if (enthaelt(zeile, QLatin1StringView("[Einstellungen]"))) {
            aus.append(zeile);
            aus.append(Zeile());
        } else if (enthaelt(zeile, QLatin1StringView("Eingang="))) {
            aus.append(zeile);
        } else if (enthaelt(zeile, QLatin1StringView("Kasse="))) {
            aus.append(zeile);
            aus.append(Zeile());
        }
    }
    schreibeBlock(block, aus);
    return aus;
}

template <typename Zeile> QList<Zeile> ohneLeere(const QList<Zeile> &zeilen)
{
    QList<Zeile> aus;
    aus.reserve(zeilen.size());
    for (const Zeile &zeile : zeilen) {
        if (!zeile.isEmpty())
            aus.append(zeile);
    }
    return aus;
}

UmschreibErgebnis umschreiben(const QString &pfad, QList<QByteArrayView> (*umformen)(const QList<QByteArrayView> &))
{
    QByteArray alt;
    QString ursache;
    if (!leseBytes(pfad, alt, ursache))
        return {false, QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht geöffnet werden!")};
    const QList<QByteArrayView> zeilen = umformen(zerlegeZeilenBytes(alt));
    qsizetype laenge = 0;
    for (QByteArrayView z : zeilen)
        laenge += z.size() + 2;
    QByteArray neu;
    neu.reserve(laenge);
    for (QByteArrayView z : zeilen) {
        neu += z;
        neu += "\r\n";
    }
    // A file already in order is left alone: nothing written, nothing that can go wrong.
    if (neu == alt)
        return {true, QString()};
    const SchreibErgebnis geschrieben = schreibeSicher(pfad, neu);
    if (!geschrieben.ok)
        return {false, QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht gespeichert werden: ") +
                           geschrieben.ursache};
    return {true, QString()};
}

} // namespace

QStringList sortierteDatenbank(const QStringList &zeilen)
{
    return sortiert(zeilen);
}

QStringList ohneLeerzeilen(const QStringList &zeilen)
{
    return ohneLeere(zeilen);
}

UmschreibErgebnis DatenbankSortieren(const QString &datenbankdatei)
{
    return umschreiben(datenbankdatei, &sortiert<QByteArrayView>);
}

UmschreibErgebnis LeerzeilenEntfernen(const QString &pfad)
{
    return umschreiben(pfad, &ohneLeere<QByteArrayView>);
}

} // namespace Katalog
