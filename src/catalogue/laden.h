#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

namespace Katalog {

// What the group selector and the search index hold after a database has been read.
struct Bereiche
{
    QStringList gruppenEintraege; // in collation order, equal entries all kept
    QStringList suchListe;        // ArtikelSuchListe: sorted, duplicates ignored
};

// The core of BereicheEinlesen on the lines of a database file (each cut at 255 here).
Bereiche bereicheAusZeilen(const QStringList &zeilen);

// The same as bereicheAusZeilen on the decoded lines (dekodiereDatei) of a whole file,
// working on its Windows-1252 bytes: only the entries that the lists keep are decoded.
Bereiche bereicheAusBytes(QByteArrayView datei);
// Its two halves, for a caller that needs the groups at once and the index only later.
QStringList gruppenAusBytes(QByteArrayView datei);
QStringList suchListeAusBytes(QByteArrayView datei);
// The index built where the caller may give it up: nothing once abbruch is set, which is
// looked at often enough that a build given up ends within milliseconds.
std::optional<QStringList> suchListeAusBytes(QByteArrayView datei, const std::atomic<bool> &abbruch);

// What the article list and the price column hold for one group; same length, same index.
struct GruppenArtikel
{
    QStringList artikel; // article entries, file order
    QStringList preise;  // price entries
};

// Where the article lines of a group stand in the Windows-1252 bytes of a whole file: the
// same lines as artikelDerGruppe lists, each whole (not cut), in file order.
struct Zeilenspanne
{
    qsizetype anfang = 0;
    qsizetype laenge = 0;
};
QList<Zeilenspanne> artikelZeilenDerGruppe(QByteArrayView datei, QStringView gruppenEintrag);
// The same on the bytes of a file in UTF-8 (one with characters beyond Windows-1252); the
// spans count from the start of the file, a byte order mark included.
QList<Zeilenspanne> artikelZeilenDerGruppeUtf8(QByteArrayView datei, QStringView gruppenEintrag);

// The core of DatenEinlesen: the articles under every group line that begins with the
// group key of gruppenEintrag.
GruppenArtikel artikelDerGruppe(const QStringList &zeilen, QStringView gruppenEintrag);
// The same on the bytes of a whole file (Windows-1252 or UTF-8, as dekodiereDatei reads
// it): only the group's lines are decoded.
GruppenArtikel artikelDerGruppeAusBytes(QByteArrayView datei, QStringView gruppenEintrag);

} // namespace Katalog
