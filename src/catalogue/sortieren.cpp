#include "catalogue/sortieren.h"

#include "catalogue/kollation.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"

#include <algorithm>

namespace Katalog {

namespace {

bool istGruppenzeile(QStringView zeile)
{
    // "#[" anywhere in the line. An article line holds "[" only at its start but "#" several
    // times, so looking for the bracket with Qt's vectorised search finds the answer fastest.
    qsizetype i = zeile.indexOf(u'[', 1);
    while (i > 0) {
        if (zeile[i - 1] == u'#')
            return true;
        i = zeile.indexOf(u'[', i + 1);
    }
    return false;
}

// Writes a block in collation order; of lines that compare equal the first in file order
// stays, as a sorted list that ignores duplicates keeps the entry it got first.
void schreibeBlock(QStringList &block, QStringList &aus)
{
    std::stable_sort(block.begin(), block.end(), KollationKleiner{});
    const auto ende = std::unique(block.begin(), block.end(),
                                  [](const QString &a, const QString &b) { return vergleiche(a, b) == 0; });
    for (auto it = block.begin(); it != ende; ++it)
        aus.append(std::move(*it));
    block.clear();
}

UmschreibErgebnis umschreiben(const QString &pfad, QStringList (*umformen)(const QStringList &))
{
    QByteArray alt;
    const LeseErgebnis gelesen = leseTextdatei(pfad, alt);
    if (!gelesen.ok)
        return {false, QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht geöffnet werden!")};
    QString ursache;
    const std::optional<QByteArray> neu = zeilenAlsBytes(umformen(gelesen.zeilen), ursache);
    // A file already in order is left alone: nothing written, nothing that can go wrong.
    if (neu && *neu == alt)
        return {true, QString()};
    const SchreibErgebnis geschrieben = neu ? schreibeSicher(pfad, *neu) : SchreibErgebnis{false, ursache};
    if (!geschrieben.ok)
        return {false, QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht gespeichert werden: ") +
                           geschrieben.ursache};
    return {true, QString()};
}

} // namespace

QStringList sortierteDatenbank(const QStringList &zeilen)
{
    QStringList aus;
    aus.reserve(zeilen.size() + 2);
    QStringList block;
    bool imBlock = false;
    for (const QString &zeile : zeilen) {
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
        if (zeile.contains(QLatin1StringView("[Einstellungen]"))) {
            aus.append(zeile);
            aus.append(QString());
        } else if (zeile.contains(QLatin1StringView("Eingang="))) {
            aus.append(zeile);
        } else if (zeile.contains(QLatin1StringView("Kasse="))) {
            aus.append(zeile);
            aus.append(QString());
        }
    }
    schreibeBlock(block, aus);
    return aus;
}

QStringList ohneLeerzeilen(const QStringList &zeilen)
{
    QStringList aus;
    aus.reserve(zeilen.size());
    for (const QString &zeile : zeilen) {
        if (!zeile.isEmpty())
            aus.append(zeile);
    }
    return aus;
}

UmschreibErgebnis DatenbankSortieren(const QString &datenbankdatei)
{
    return umschreiben(datenbankdatei, &sortierteDatenbank);
}

UmschreibErgebnis LeerzeilenEntfernen(const QString &pfad)
{
    return umschreiben(pfad, &ohneLeerzeilen);
}

} // namespace Katalog
