#include "catalogue/sortieren.h"

#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"

#include <algorithm>
#include <cstring>

namespace Katalog {

namespace {

// The rules work on decoded lines and, for the file operations, directly on the
// Windows-1252 bytes: the markers are ASCII and vergleicheCp1252 orders bytes as vergleiche
// orders their text, so both give the same lines. Working on bytes spares decoding and
// encoding a whole file that only changes its order.

char16_t zeichenwert(QChar c)
{
    return c.unicode();
}

char16_t zeichenwert(char c)
{
    return static_cast<unsigned char>(c);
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

// A line of nothing but blanks and control characters: it separates groups for the eye.
template <typename Zeile> bool istLeerraum(const Zeile &zeile)
{
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        if (static_cast<unsigned int>(zeichenwert(zeile[i])) > ' ')
            return false;
    }
    return true;
}

// Sorts lines in collation order; of lines that compare equal the first in file order
// stays, as a sorted list that ignores duplicates keeps the entry it got first.
template <typename Zeile> void schreibeSortiert(QList<Zeile> &zeilen, QList<Zeile> &aus)
{
    std::stable_sort(zeilen.begin(), zeilen.end(),
                     [](const Zeile &a, const Zeile &b) { return vergleicheZeilen(a, b) < 0; });
    const auto ende = std::unique(zeilen.begin(), zeilen.end(),
                                  [](const Zeile &a, const Zeile &b) { return vergleicheZeilen(a, b) == 0; });
    for (auto it = zeilen.begin(); it != ende; ++it)
        aus.append(std::move(*it));
    zeilen.clear();
}

// A block is written as its group line, its other lines in collation order, then its lines
// of blanks. The group line stays first whatever its lines begin with: a line that sorted
// before it (a leading blank or TAB, "# " or "##") would otherwise end up in the group
// above, and from the first group above every group line, where the next sort dropped it.
template <typename Zeile> void schreibeBlock(QList<Zeile> &block, QList<Zeile> &leerraum, QList<Zeile> &aus)
{
    if (block.isEmpty())
        return;
    aus.append(std::move(block.first()));
    block.removeFirst();
    schreibeSortiert(block, aus);
    schreibeSortiert(leerraum, aus);
}

// Every line keeps its group: lines before the first group line stay as and where they are
// (a file without any group line is left as it is), and the blocks keep their order.
template <typename Zeile> QList<Zeile> sortiert(const QList<Zeile> &zeilen)
{
    QList<Zeile> aus;
    aus.reserve(zeilen.size());
    QList<Zeile> block;
    QList<Zeile> leerraum;
    bool imBlock = false;
    for (const Zeile &zeile : zeilen) {
        if (istGruppenzeile(zeile)) {
            schreibeBlock(block, leerraum, aus);
            block.append(zeile);
            imBlock = true;
        } else if (!imBlock) {
            aus.append(zeile);
        } else if (istLeerraum(zeile)) {
            leerraum.append(zeile);
        } else {
            block.append(zeile);
        }
    }
    schreibeBlock(block, leerraum, aus);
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

QByteArray alsDatei(const QList<QByteArrayView> &zeilen)
{
    qsizetype laenge = 0;
    for (QByteArrayView z : zeilen)
        laenge += z.size() + 2;
    QByteArray neu;
    neu.reserve(laenge);
    for (QByteArrayView z : zeilen) {
        neu += z;
        neu += "\r\n";
    }
    return neu;
}

UmschreibErgebnis umschreiben(const QString &pfad, QByteArray (*umformen)(QByteArrayView))
{
    QByteArray alt;
    QString ursache;
    if (!leseBytes(pfad, alt, ursache))
        return {false, nichtGeoeffnetMeldung(pfad, ursache)};
    QByteArray neu;
    if (istUtf8Text(alt)) {
        // Saved as UTF-8 by a text editor: written back in Windows-1252, or not at all when
        // a character does not fit.
        const std::optional<QByteArray> cp1252 = zeilenAlsBytes(zerlegeZeilen(dekodiereDatei(alt)), ursache);
        if (!cp1252)
            return {false, QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht gespeichert werden: ") +
                               ursache};
        neu = umformen(*cp1252);
    } else {
        neu = umformen(alt);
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

QByteArray sortierteDatenbankBytes(QByteArrayView datei)
{
    return alsDatei(sortiert(zerlegeZeilenBytes(datei)));
}

QByteArray ohneLeerzeilenBytes(QByteArrayView datei)
{
    return alsDatei(ohneLeere(zerlegeZeilenBytes(datei)));
}

bool istSortiert(QByteArrayView datei)
{
    // Sorting writes CR LF behind every line and nothing else between them.
    if (datei.isEmpty())
        return true;
    if (!datei.endsWith("\r\n"))
        return false;
    const char *p = datei.data();
    const char *const ende = p + datei.size();
    // Within a block: the lines other than blanks strictly ascending (equal ones are
    // written once), then the lines of blanks strictly ascending.
    bool imBlock = false;
    bool imLeerraum = false;
    QByteArrayView vorige;
    while (p < ende) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(ende - p)));
        if (!lf || lf == p || lf[-1] != '\r')
            return false;
        const QByteArrayView zeile(p, lf - 1 - p);
        if (zeile.contains('\r'))
            return false;
        p = lf + 1;
        if (istGruppenzeile(zeile)) {
            imBlock = true;
            imLeerraum = false;
            vorige = QByteArrayView();
            continue;
        }
        if (!imBlock)
            continue;
        const bool leer = istLeerraum(zeile);
        if (leer && !imLeerraum) {
            imLeerraum = true;
        } else if (!leer && imLeerraum) {
            return false;
        } else if (!vorige.isNull() && vergleicheCp1252(vorige, zeile) >= 0) {
            return false;
        }
        vorige = zeile.isNull() ? QByteArrayView("", 0) : zeile;
    }
    return true;
}

namespace {

qsizetype zeilenAnfang(QByteArrayView d, qsizetype stelle)
{
    while (stelle > 0 && d[stelle - 1] != '\n')
        --stelle;
    return stelle;
}

qsizetype naechsterZeilenAnfang(QByteArrayView d, qsizetype stelle)
{
    if (stelle >= d.size())
        return d.size();
    const void *lf = std::memchr(d.data() + stelle, '\n', size_t(d.size() - stelle));
    return lf ? static_cast<const char *>(lf) - d.data() + 1 : d.size();
}

// The first line from a line start as the lines are split: up to its CR or LF. A lone CR
// cannot stand in a sorted file, but may in an edit; what follows it is a line of its own.
QByteArrayView zeileAb(QByteArrayView d, qsizetype anfang)
{
    const qsizetype ende = naechsterZeilenAnfang(d, anfang);
    if (ende <= anfang)
        return QByteArrayView();
    const void *cr = std::memchr(d.data() + anfang, '\r', size_t(ende - anfang));
    qsizetype bis = cr ? static_cast<const char *>(cr) - d.data() : ende;
    if (!cr && bis > anfang && d[bis - 1] == '\n')
        --bis;
    return d.sliced(anfang, bis - anfang);
}

} // namespace

SortierFenster sortiertNachAenderung(QByteArrayView datei, qsizetype anfang, qsizetype ende)
{
    anfang = qBound(qsizetype(0), anfang, datei.size());
    ende = qBound(anfang, ende, datei.size());
    // Back to the group line the changed lines belong to; before the first group line the
    // window begins at the file's start, where sorting leaves the lines as they are.
    qsizetype von = zeilenAnfang(datei, anfang);
    while (von > 0 && !istGruppenzeile(zeileAb(datei, von)))
        von = zeilenAnfang(datei, von - 1);
    const bool mitGruppenzeile = istGruppenzeile(zeileAb(datei, von));
    // On to the next group line behind them: the blocks from there on are untouched.
    qsizetype bis = ende > von && datei[ende - 1] == '\n' ? ende : naechsterZeilenAnfang(datei, ende);
    if (bis == von)
        bis = naechsterZeilenAnfang(datei, von);
    while (bis < datei.size() && !istGruppenzeile(zeileAb(datei, bis)))
        bis = naechsterZeilenAnfang(datei, bis);
    const QList<QByteArrayView> zeilen = zerlegeZeilenBytes(datei.sliced(von, bis - von));
    const QList<QByteArrayView> neu = sortiert(zeilen);
    SortierFenster f{von, bis, QByteArray()};
    qsizetype ab = 0;
    // The group line stays first and, ended by CR LF, stays the same bytes: out of the window,
    // unless the edit itself begins there.
    if (mitGruppenzeile && !neu.isEmpty()) {
        const qsizetype zweite = naechsterZeilenAnfang(datei, von);
        if (zweite <= anfang && datei.sliced(von, zweite - von) == QByteArray(neu.first().toByteArray() + "\r\n")) {
            f.anfang = zweite;
            ab = 1;
        }
    }
    qsizetype laenge = 0;
    for (qsizetype i = ab; i < neu.size(); ++i)
        laenge += neu.at(i).size() + 2;
    f.bytes.reserve(laenge);
    for (qsizetype i = ab; i < neu.size(); ++i) {
        f.bytes += neu.at(i);
        f.bytes += "\r\n";
    }
    return f;
}

UmschreibErgebnis DatenbankSortieren(const QString &datenbankdatei)
{
    return umschreiben(datenbankdatei, &sortierteDatenbankBytes);
}

UmschreibErgebnis LeerzeilenEntfernen(const QString &pfad)
{
    return umschreiben(pfad, &ohneLeerzeilenBytes);
}

} // namespace Katalog
