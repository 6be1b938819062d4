// Sorting a database and removing empty lines rewrite the user's only copy of the catalogue:
// every non-empty line must survive in its own group, nothing may be invented, the byte path
// that rewrites the file must agree with the rules on decoded lines, and sorting twice
// must change nothing more. After an edit of a sorted file, sorting only the groups the edit
// touched must give the bytes of sorting the whole file.
#include "fuzzhilfe.h"

#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/sortieren.h"
#include "catalogue/textdatei.h"

#include <QHash>

namespace {

bool istGruppenzeile(const QString &zeile)
{
    return zeile.indexOf(QLatin1StringView("#[")) >= 0;
}

// Non-empty lines by block: block 0 holds the lines before the first group line.
QList<QStringList> bloecke(const QStringList &zeilen)
{
    QList<QStringList> aus(1);
    for (const QString &z : zeilen) {
        if (istGruppenzeile(z))
            aus.append(QStringList());
        aus.last().append(z);
    }
    return aus;
}

bool enthaeltGleiche(const QStringList &liste, const QString &zeile)
{
    for (const QString &z : liste) {
        if (Katalog::vergleiche(z, zeile) == 0)
            return true;
    }
    return false;
}

QByteArray alsDatei(const QStringList &zeilen)
{
    QString ursache;
    const std::optional<QByteArray> bytes = Katalog::zeilenAlsBytes(zeilen, ursache);
    PRUEFE(bytes.has_value(), "dekodierte Zeilen wieder kodierbar");
    return *bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QByteArrayView datei = eingabe(daten, laenge);
    const QStringList zeilen = Katalog::zerlegeZeilen(Katalog::decodeCp1252(datei));

    const QStringList sortiert = Katalog::sortierteDatenbank(zeilen);
    const QList<QStringList> vorher = bloecke(zeilen);
    const QList<QStringList> nachher = bloecke(sortiert);
    PRUEFE(vorher.size() == nachher.size(), "gleich viele Gruppen");
    PRUEFE(vorher[0] == nachher[0], "Zeilen vor der ersten Gruppe bleiben, wo sie sind");
    for (qsizetype b = 1; b < vorher.size(); ++b) {
        PRUEFE(vorher[b].first() == nachher[b].first(), "Gruppenzeile bleibt erste Zeile ihres Blocks");
        for (const QString &z : vorher[b])
            PRUEFE(z.isEmpty() || enthaeltGleiche(nachher[b], z), "jede Zeile bleibt in ihrer Gruppe");
        for (const QString &z : nachher[b])
            PRUEFE(vorher[b].contains(z), "keine Zeile erfunden");
    }
    PRUEFE(Katalog::sortierteDatenbank(sortiert) == sortiert, "zweites Sortieren ändert nichts");
    PRUEFE(Katalog::sortierteDatenbankBytes(datei) == alsDatei(sortiert), "Bytes wie Zeilen sortiert");

    const QByteArray sortiertBytes = Katalog::sortierteDatenbankBytes(datei);
    PRUEFE(Katalog::istSortiert(datei) == (sortiertBytes == datei), "istSortiert wie Sortieren");
    PRUEFE(Katalog::istSortiert(sortiertBytes), "sortierte Datei gilt als sortiert");
    if (laenge >= 3) {
        // An edit of the sorted file, placed and sized by the input's first bytes, replaced
        // by its last bytes.
        const qsizetype stelle = qsizetype((daten[0] << 8 | daten[1]) % (sortiertBytes.size() + 1));
        const qsizetype weg = qMin(qsizetype(daten[2] % 97), sortiertBytes.size() - stelle);
        const QByteArrayView ersatz = datei.last(qMin(qsizetype(laenge) / 3, qsizetype(64)));
        QByteArray neu = sortiertBytes;
        neu.replace(stelle, weg, ersatz.toByteArray());
        const QByteArray ganz = Katalog::sortierteDatenbankBytes(neu);
        const Katalog::SortierFenster f = Katalog::sortiertNachAenderung(neu, stelle, stelle + ersatz.size());
        PRUEFE(f.anfang <= stelle && f.ende >= stelle + ersatz.size(), "Fenster umfasst die Änderung");
        neu.replace(f.anfang, f.ende - f.anfang, f.bytes);
        PRUEFE(neu == ganz, "nur die berührten Gruppen sortiert wie die ganze Datei");
    }

    QStringList ohneLeere;
    for (const QString &z : zeilen) {
        if (!z.isEmpty())
            ohneLeere.append(z);
    }
    PRUEFE(Katalog::ohneLeerzeilen(zeilen) == ohneLeere, "nur leere Zeilen entfernt");
    PRUEFE(Katalog::ohneLeerzeilenBytes(datei) == alsDatei(ohneLeere), "Bytes wie Zeilen ohne Leerzeilen");
    return 0;
}
