#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace Katalog {

// Texts of the program are at most 255 characters; longer ones are cut without notice.
inline constexpr qsizetype MaxTextLaenge = 255;
QString schneide255(QString text);

struct LeseErgebnis
{
    bool ok = false;
    QStringList zeilen; // whole lines, not cut; CR LF, lone CR and lone LF all end a line
    QString ursache;    // why the file could not be read (for the message), empty on success
};

// Reads a whole Windows-1252 text file. A final line end does not add an empty line.
// Lines are returned whole: readers cut them to 255 where the rules say so, while
// rewriting keeps lines it does not change exactly as they were.
LeseErgebnis leseTextdatei(const QString &pfad);
// The same, handing back the bytes as read, for a rewrite that wants to know whether its
// result differs from what is on disk.
LeseErgebnis leseTextdatei(const QString &pfad, QByteArray &bytes);

// The raw bytes of a file, for operations that work on Windows-1252 without decoding it
// (sorting a database rewrites it unchanged except for the order of lines). False, with
// the cause, when it cannot be read.
bool leseBytes(const QString &pfad, QByteArray &bytes, QString &ursache);

// "Die Datei <pfad> konnte nicht geöffnet werden!", followed by the cause a read gave (a
// folder, a named pipe) when there is one.
QString nichtGeoeffnetMeldung(const QString &pfad, const QString &ursache);

// Splits bytes into lines like leseTextdatei; the views point into bytes.
QList<QByteArrayView> zerlegeZeilenBytes(QByteArrayView bytes);

// Splits decoded text into lines by CR LF, lone CR or lone LF.
QStringList zerlegeZeilen(QStringView text);

// Joins lines with CR LF after every line, the form in which the program writes files.
QString verbindeZeilen(const QStringList &zeilen);

} // namespace Katalog
