#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Katalog {

struct SchreibErgebnis
{
    bool ok = false;
    QString ursache; // German cause for the message ("Kein Speicherplatz mehr auf dem Gerät" ...)
    explicit operator bool() const { return ok; }
};

// All-or-nothing write: a temporary file beside the target (unnamed until it is complete,
// where the file system allows), every write and the flush checked, fsync, rename over the
// target, fsync of the directory. On any failure the temporary file is removed and the old
// target is left byte-identical. Through a symbolic link (also a dangling one) the file it
// points to is written; a file without any write permission is not replaced.
SchreibErgebnis schreibeSicher(const QString &pfad, QByteArrayView inhalt);

// Removes temporary files of the safe write that a killed program left beside the file at
// pfad; one that a running write still holds stays.
void raeumeVerwaisteSchreibdateienAuf(const QString &pfad);

// Encodes the lines as Windows-1252 with CR LF and writes them safely. A character that
// Windows-1252 cannot hold fails before anything touches the disk.
SchreibErgebnis schreibeZeilenSicher(const QString &pfad, const QStringList &zeilen);

// The lines as the program writes them: Windows-1252 with CR LF after every line. Nothing,
// and the cause naming the character, when one cannot be held.
std::optional<QByteArray> zeilenAlsBytes(const QStringList &zeilen, QString &ursache);

// The German cause for an errno value, for messages that name why a file failed.
QString fehlerUrsache(int fehlernummer);

// Test seam: the steps of the safe write at which a fault can be injected.
enum class SchreibSchritt { Oeffnen, Schreiben, Sync, Umbenennen };
// Returns an errno value to make that step fail, or 0 to let it run. Empty = no faults.
using SchreibFehlerInjektion = std::function<int(SchreibSchritt)>;
void setzeSchreibFehlerInjektion(SchreibFehlerInjektion injektion);

} // namespace Katalog
