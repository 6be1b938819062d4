#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

namespace Katalog {

struct SchreibErgebnis
{
    bool ok = false;
    QString ursache; // German cause for the message ("Kein Speicherplatz mehr auf dem Gerät" ...)
    // The new file as it stood right after the rename, given only when every later change of
    // its content must show in its state (see standZeigtJedeAenderung) and nothing changed
    // it between the write and that look.
    std::optional<struct stat> neuerStand = std::nullopt;
    explicit operator bool() const { return ok; }
};

// The clock that the kernel stamps a file's changes with, read now.
timespec aenderungsUhr();
// Whether every change of the file's content after `vorher`, a reading of aenderungsUhr
// taken before st was looked at, must change st's modification time: the file system keeps
// the stamps to the nanosecond (one of those of local disks known to) and st's time lies
// before `vorher`, so that any later write is stamped with a later time. A file system
// that rounds its stamps (FAT to two seconds, a network share to the server's clock) could
// stamp a later write with the same time; there the answer is no.
bool standZeigtJedeAenderung(int fd, const struct stat &st, const timespec &vorher);

// All-or-nothing write: a temporary file beside the target (unnamed until it is complete,
// where the file system allows), every write and the flush checked, fsync, rename over the
// target, fsync of the directory. On any failure the temporary file is removed and the old
// target is left byte-identical. The new file keeps the old one's owner (when run as root),
// mode and extended attributes, its access control list among them. Through a symbolic link (also a dangling one) the
// file it points to is written; a file without any write permission is not replaced.
// pruefen, when given, runs once the temporary file is complete and synced, right before the
// rename: a cause it returns stops the write (the old file stays), so that the time in which
// another program's save could be overwritten is the rename alone.
SchreibErgebnis schreibeSicher(const QString &pfad, QByteArrayView inhalt,
                               const std::function<QString()> &pruefen = {});

// Removes temporary files of the safe write that a killed program left beside the file at
// pfad; one that a running write still holds stays.
void raeumeVerwaisteSchreibdateienAuf(const QString &pfad);

// The same for every file of a folder whose name ends in endung (any letter case): for
// files such as shopping lists that are not opened again by a fixed name.
void raeumeVerwaisteSchreibdateienImOrdnerAuf(const QString &ordner, QStringView endung);

// Encodes the lines as Windows-1252 with CR LF and writes them safely. A character that
// Windows-1252 cannot hold fails before anything touches the disk.
SchreibErgebnis schreibeZeilenSicher(const QString &pfad, const QStringList &zeilen);

// The lines as the program writes them: Windows-1252 with CR LF after every line. Nothing,
// and the cause naming the character, when one cannot be held.
std::optional<QByteArray> zeilenAlsBytes(const QStringList &zeilen, QString &ursache);

// The German cause for an errno value, for messages that name why a file failed.
QString fehlerUrsache(int fehlernummer);

// An advisory lock (flock) on the folder that holds a file, for the time of a check and a
// write: two writers of one file, in two programs or two threads, take turns. The folder is
// locked, not the file, because the safe write replaces the file by a rename and a lock on the
// old file would not hold the new one; and no lock file clutters the folder. Through a
// symbolic link the folder of the file it points to is locked, the one the safe write writes.
// Within one thread a second lock on a folder already held counts as held (no self-deadlock);
// other threads and programs wait. Where the file system knows no locks (some network file
// systems), the lock counts as held with nothing behind it: writing then works as it always
// did rather than not at all.
class Verzeichnissperre
{
public:
    explicit Verzeichnissperre(const QString &dateiPfad,
                               std::chrono::milliseconds frist = std::chrono::milliseconds(10000));
    ~Verzeichnissperre();
    Verzeichnissperre(const Verzeichnissperre &) = delete;
    Verzeichnissperre &operator=(const Verzeichnissperre &) = delete;

    bool gesperrt() const { return m_gesperrt; }
    // The German cause when the lock could not be had, else empty.
    QString ursache() const { return m_ursache; }

private:
    bool m_gesperrt = false;
    bool m_geteilt = false; // holds a share of this thread's lock on the folder
    unsigned long long m_geraet = 0;
    unsigned long long m_knoten = 0;
    QString m_ursache;
};

// Test seam: the steps of the safe write at which a fault can be injected.
enum class SchreibSchritt { Oeffnen, Schreiben, Sync, Umbenennen };
// Returns an errno value to make that step fail, or 0 to let it run. Empty = no faults.
using SchreibFehlerInjektion = std::function<int(SchreibSchritt)>;
void setzeSchreibFehlerInjektion(SchreibFehlerInjektion injektion);

} // namespace Katalog
