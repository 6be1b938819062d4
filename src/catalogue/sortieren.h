#pragma once

#include <QString>
#include <QStringList>

namespace Katalog {

// The new content of a database file after sorting the lines of every group block. No
// line leaves its block: the group line stays first, its other lines follow in collation
// order (equal ones once), then its lines of blanks; lines before the first group line stay
// as they are. Lines are compared and written whole: a line longer than 255 characters
// that was written by hand is not shortened.
QStringList sortierteDatenbank(const QStringList &zeilen);
// The same on the Windows-1252 bytes of a whole file, giving the file's new bytes (CR LF).
QByteArray sortierteDatenbankBytes(QByteArrayView datei);

// Whether sorting leaves the file as it is (sortierteDatenbankBytes(datei) == datei),
// found in one pass over its lines without sorting anything.
bool istSortiert(QByteArrayView datei);

// The part of a file that sorting changes after an edit: [anfang, ende) of the edited file
// becomes `bytes`.
struct SortierFenster
{
    qsizetype anfang = 0;
    qsizetype ende = 0;
    QByteArray bytes;
};
// For a file that differs only in [anfang, ende) from one that sorting leaves as it is:
// the groups that span touches, sorted. Putting `bytes` in place of the window gives the
// very bytes sortierteDatenbankBytes gives for the whole file, at the cost of the touched
// groups only. The window holds [anfang, ende); it begins at a line start and ends behind a
// line end (or at the file's end), and leaves out an unchanged group line in front.
SortierFenster sortiertNachAenderung(QByteArrayView datei, qsizetype anfang, qsizetype ende);

// The lines without those of length 0 (a line of blanks stays).
QStringList ohneLeerzeilen(const QStringList &zeilen);
QByteArray ohneLeerzeilenBytes(QByteArrayView datei);

struct UmschreibErgebnis
{
    bool ok = false;
    QString meldung; // the warning to show, naming the file and the cause
};

// Read the file, transform its lines, replace it atomically. A failed read writes
// nothing; a failed write leaves the old file byte-identical; a file that the transformation
// does not change is not written at all. Lines end in CR LF afterwards, whatever they ended in.
UmschreibErgebnis DatenbankSortieren(const QString &datenbankdatei);
UmschreibErgebnis LeerzeilenEntfernen(const QString &pfad);

} // namespace Katalog
