#include "catalogue/sicheresschreiben.h"

#include "catalogue/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/magic.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Katalog {

namespace {

SchreibFehlerInjektion &injektion()
{
    static SchreibFehlerInjektion aktuelle;
    return aktuelle;
}

int injizierterFehler(SchreibSchritt schritt)
{
    const SchreibFehlerInjektion &f = injektion();
    return f ? f(schritt) : 0;
}

SchreibErgebnis fehler(int fehlernummer)
{
    return {false, fehlerUrsache(fehlernummer)};
}

// The mode a new file gets from open(2) with 0666, which mkstemp does not give (it uses 0600).
// Reading the mask means setting it for a moment; the program writes from one thread only.
mode_t modusFuerNeueDatei()
{
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

bool schreibeAlles(int fd, const char *daten, qsizetype laenge, int &fehlernummer)
{
    qsizetype geschrieben = 0;
    if (const int f = injizierterFehler(SchreibSchritt::Schreiben)) {
        // What a full disk really does: part of the data lands, then the write fails.
        const qsizetype haelfte = laenge / 2;
        while (geschrieben < haelfte) {
            const ssize_t n = ::write(fd, daten + geschrieben, size_t(haelfte - geschrieben));
            if (n <= 0)
                break;
            geschrieben += n;
        }
        fehlernummer = f;
        return false;
    }
    while (geschrieben < laenge) {
        const ssize_t n = ::write(fd, daten + geschrieben, size_t(laenge - geschrieben));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fehlernummer = errno;
            return false;
        }
        if (n == 0) {
            fehlernummer = ENOSPC;
            return false;
        }
        geschrieben += n;
    }
    return true;
}

void syncOrdner(const QByteArray &ordner)
{
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems refuse fsync on a directory; the rename has happened by then, so
    // that is no reason to report the write as failed.
    ::fsync(fd);
    ::close(fd);
}

QString unkodierbarUrsache(QStringView zeile)
{
    const qsizetype i = zeile.indexOf(firstUnencodable(zeile).value_or(QChar()));
    if (i < 0)
        return QStringLiteral("Der Text enthält ein Zeichen, das in dieser Datei nicht gespeichert werden kann");
    char32_t codepunkt = zeile[i].unicode();
    QString zeichen = zeile.mid(i, 1).toString();
    if (zeile[i].isHighSurrogate() && i + 1 < zeile.size() && zeile[i + 1].isLowSurrogate()) {
        codepunkt = QChar::surrogateToUcs4(zeile[i], zeile[i + 1]);
        zeichen = zeile.mid(i, 2).toString();
    }
    return QStringLiteral("Das Zeichen \u201E%1\u201C (U+%2) kann in dieser Datei nicht gespeichert werden")
        .arg(zeichen, QString::number(uint(codepunkt), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

} // namespace

QString fehlerUrsache(int fehlernummer)
{
    switch (fehlernummer) {
    case ENOSPC:
        return QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung");
    case EROFS:
        return QStringLiteral("Schreibgeschütztes Dateisystem");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case EDQUOT:
        return QStringLiteral("Speicherplatz-Kontingent überschritten");
    case ENOENT:
        return QStringLiteral("Ordner nicht vorhanden");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet einen Ordner");
    case ENAMETOOLONG:
        return QStringLiteral("Dateiname zu lang");
    case EFBIG:
        return QStringLiteral("Datei zu groß");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele offene Dateien");
    case EBUSY:
        return QStringLiteral("Datei oder Gerät wird benutzt");
    case ELOOP:
        return QStringLiteral("Zu viele symbolische Verknüpfungen");
    default:
        return QStringLiteral("Fehler %1").arg(fehlernummer);
    }
}

void setzeSchreibFehlerInjektion(SchreibFehlerInjektion neue)
{
    injektion() = std::move(neue);
}

namespace {

constexpr int maxLinks = 40;

// The file a path names, following symbolic links also when the last one points to a file
// that does not exist yet: saving over a dangling link creates its target and keeps the link.
std::optional<QString> zielHinterLinks(const QString &pfad)
{
    QString p = QFileInfo(pfad).absoluteFilePath();
    for (int i = 0; i < maxLinks; ++i) {
        const QByteArray name = QFile::encodeName(p);
        struct stat st = {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        QByteArray ziel(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(name.constData(), ziel.data(), size_t(ziel.size()));
        if (n < 0 || n >= ziel.size())
            return std::nullopt;
        ziel.truncate(n);
        const QString z = QFile::decodeName(ziel);
        p = QDir::cleanPath(QDir::isAbsolutePath(z) ? z : QFileInfo(p).absolutePath() + u'/' + z);
    }
    return std::nullopt;
}

// Gives the new file the extended attributes of the old one: its access control list
// (system.posix_acl_access) and the user's own attributes, which a rename would otherwise
// drop. Attributes the system keeps itself (security.*, trusted.*) may not be ours to set;
// the new file gets the folder's defaults for them. Returns an errno value when one of the
// others cannot be carried over.
int kopiereAttribute(const QByteArray &alt, int fd)
{
    // The kernel's limits for the list of names and for one value: nothing can outgrow these
    // buffers between asking for a size and reading.
    constexpr qsizetype MaxListe = 65536;
    constexpr qsizetype MaxWert = 65536;
    QByteArray namen(MaxListe, Qt::Uninitialized);
    const ssize_t laenge = ::listxattr(alt.constData(), namen.data(), size_t(namen.size()));
    if (laenge <= 0)
        return 0; // none, or a file system without them
    namen.truncate(laenge);
    QByteArray wert(MaxWert, Qt::Uninitialized);
    for (const QByteArray &name : namen.split('\0')) {
        if (name.isEmpty())
            continue;
        const bool eigenes = !name.startsWith("security.") && !name.startsWith("trusted.");
        const ssize_t n = ::getxattr(alt.constData(), name.constData(), wert.data(), size_t(wert.size()));
        if (n < 0) {
            if (eigenes && errno != ENODATA)
                return errno;
            continue;
        }
        if (::fsetxattr(fd, name.constData(), wert.constData(), size_t(n), 0) != 0 && eigenes)
            return errno;
    }
    return 0;
}

// The temporary names beside a target: "." + name + "." + six letters or digits.
QByteArray tempVorsilbe(const QByteArray &ordner, const QString &zielName)
{
    return ordner + "/." + QFile::encodeName(zielName).left(200) + ".";
}

QByteArray zufallsEndung()
{
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray endung(6, Qt::Uninitialized);
    for (char &c : endung)
        c = zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen - 1))];
    return endung;
}

// Gives the unnamed file of fd a temporary name beside the target, so that it can be renamed
// over it. The name exists only for the moment between this and the rename.
int benenne(int fd, const QByteArray &vorsilbe, QByteArray &name)
{
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = vorsilbe + zufallsEndung();
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        // Without /proc the kernel can link the descriptor itself, if we may.
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
            return 0;
        return errno;
    }
    return EEXIST;
}

} // namespace

timespec aenderungsUhr()
{
    timespec t = {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return t;
}

bool standZeigtJedeAenderung(int fd, const struct stat &st, const timespec &vorher)
{
    struct statfs fs = {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (fs.f_type) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3, which keep nanoseconds in large inodes only
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        break;
    default:
        return false;
    }
    // ext2 and ext3 with small inodes keep seconds: a stamp without nanoseconds may be one.
    if (st.st_mtim.tv_nsec == 0)
        return false;
    const auto frueher = [](const timespec &a, const timespec &b) {
        return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
    };
    return frueher(st.st_mtim, vorher);
}

SchreibErgebnis schreibeSicher(const QString &pfad, QByteArrayView inhalt, const std::function<QString()> &pruefen)
{
    // Through a symbolic link the file it points to is replaced, not the link.
    const std::optional<QString> aufgeloest = zielHinterLinks(pfad);
    if (!aufgeloest)
        return fehler(ELOOP);
    const QString &zielPfad = *aufgeloest;
    const QFileInfo zielInfo(zielPfad);
    const QByteArray ziel = QFile::encodeName(zielPfad);
    QByteArray ordner = QFile::encodeName(zielInfo.absolutePath());
    if (zielInfo.isDir())
        return fehler(EISDIR);

    struct stat alt = {};
    const bool gabEs = ::stat(ziel.constData(), &alt) == 0;
    const mode_t modus = gabEs ? (alt.st_mode & 07777) : modusFuerNeueDatei();
    // A file the user made read-only is not replaced, although the folder would allow the
    // rename, and neither is one that this user may not write.
    if (gabEs && (alt.st_mode & 0222) == 0)
        return {false, QStringLiteral("Die Datei ist schreibgeschützt")};
    if (gabEs && ::access(ziel.constData(), W_OK) != 0 && errno == EACCES)
        return fehler(EACCES);

    // Beside the target, so that the rename stays within one file system. Unnamed where the
    // file system allows it, so that a write killed midway strands nothing; otherwise named
    // and hidden, and locked while it is written, so that clearing stale ones at the next
    // start of the program cannot take it away.
    const QByteArray vorsilbe = tempVorsilbe(ordner, zielInfo.fileName());
    QByteArray vorlage;

    if (const int f = injizierterFehler(SchreibSchritt::Oeffnen))
        return fehler(f);
    int fd = ::open(ordner.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modus);
    const bool unbenannt = fd >= 0;
    if (!unbenannt) {
        vorlage = vorsilbe + "XXXXXX";
        fd = ::mkostemp(vorlage.data(), O_CLOEXEC);
        if (fd < 0)
            return fehler(errno);
    }
    ::flock(fd, LOCK_EX | LOCK_NB);

    auto abbrechen = [&](int fehlernummer, bool offen) {
        if (offen)
            ::close(fd);
        if (!vorlage.isEmpty())
            ::unlink(vorlage.constData());
        return fehler(fehlernummer);
    };

    int fehlernummer = 0;
    if (!schreibeAlles(fd, inhalt.data(), inhalt.size(), fehlernummer))
        return abbrechen(fehlernummer, true);
    // Run as root on a user's file, the new file goes back to that user. Before the mode:
    // a change of owner clears the set-id bits.
    if (gabEs && ::geteuid() == 0 && (alt.st_uid != 0 || alt.st_gid != 0)) {
        if (::fchown(fd, alt.st_uid, alt.st_gid) != 0)
            return abbrechen(errno, true);
    }
    if (::fchmod(fd, modus) != 0)
        return abbrechen(errno, true);
    // After the mode: an access control list sets the group bits to its mask, as on the old file.
    if (gabEs) {
        if (const int f = kopiereAttribute(ziel, fd))
            return abbrechen(f, true);
    }
    if (const int f = injizierterFehler(SchreibSchritt::Sync))
        return abbrechen(f, true);
    if (::fsync(fd) != 0)
        return abbrechen(errno, true);
    if (unbenannt) {
        if (const int f = benenne(fd, vorsilbe, vorlage)) {
            vorlage.clear();
            return abbrechen(f, true);
        }
    }
    // The new file as written, and whether a later change of it must show in its state: the
    // caller may then trust that state instead of reading the file again.
    struct stat geschrieben = {};
    const timespec vorUmbenennen = aenderungsUhr();
    const bool verlaesslich = ::fstat(fd, &geschrieben) == 0 && standZeigtJedeAenderung(fd, geschrieben, vorUmbenennen);
    // A failing close can be the first report of a delayed write error (NFS and others).
    if (::close(fd) != 0)
        return abbrechen(errno, false);
    if (const int f = injizierterFehler(SchreibSchritt::Umbenennen))
        return abbrechen(f, false);
    if (pruefen) {
        if (QString grund = pruefen(); !grund.isEmpty()) {
            abbrechen(0, false);
            return {false, std::move(grund)};
        }
    }
    if (::rename(vorlage.constData(), ziel.constData()) != 0)
        return abbrechen(errno, false);
    syncOrdner(ordner);
    SchreibErgebnis ergebnis{true, QString(), std::nullopt};
    // Still the file written, unchanged since: a write after the clock was read would have
    // stamped it later.
    struct stat jetzt = {};
    if (verlaesslich && ::stat(ziel.constData(), &jetzt) == 0 && jetzt.st_dev == geschrieben.st_dev &&
        jetzt.st_ino == geschrieben.st_ino && jetzt.st_size == geschrieben.st_size &&
        jetzt.st_mtim.tv_sec == geschrieben.st_mtim.tv_sec && jetzt.st_mtim.tv_nsec == geschrieben.st_mtim.tv_nsec)
        ergebnis.neuerStand = jetzt;
    return ergebnis;
}

namespace {

bool istZufallsEndung(QByteArrayView endung)
{
    return endung.size() == 6 && std::all_of(endung.begin(), endung.end(),
                                             [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Removes the files of the folder whose names the test accepts, unless a write still holds one.
template <typename Test> void entferneVerwaiste(const QString &ordner, Test passt)
{
    const QDir dir(ordner);
    const QStringList alle = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &kandidat : alle) {
        // Compared as bytes, not as a name filter: a database name may hold "[" or "*".
        if (!passt(QFile::encodeName(kandidat)))
            continue;
        const QByteArray name = QFile::encodeName(dir.filePath(kandidat));
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st = {};
        // A write in progress holds the lock: only a file nobody writes any more goes.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(name.constData());
        ::close(fd);
    }
}

} // namespace

void raeumeVerwaisteSchreibdateienAuf(const QString &pfad)
{
    const std::optional<QString> aufgeloest = zielHinterLinks(pfad);
    if (!aufgeloest)
        return;
    const QFileInfo zielInfo(*aufgeloest);
    const QByteArray ordner = QFile::encodeName(zielInfo.absolutePath());
    const QByteArray nameVorsilbe = tempVorsilbe(ordner, zielInfo.fileName()).mid(ordner.size() + 1);
    entferneVerwaiste(zielInfo.absolutePath(), [&](const QByteArray &kurz) {
        return kurz.size() == nameVorsilbe.size() + 6 && kurz.startsWith(nameVorsilbe) &&
               istZufallsEndung(kurz.right(6));
    });
}

void raeumeVerwaisteSchreibdateienImOrdnerAuf(const QString &ordner, QStringView endung)
{
    const QByteArray mitte = QFile::encodeName(endung.toString() + u'.').toLower();
    entferneVerwaiste(ordner, [&](const QByteArray &kurz) {
        // "." + a name + the extension + "." + six letters or digits.
        return kurz.size() >= 1 + 1 + mitte.size() + 6 && kurz.startsWith('.') &&
               kurz.chopped(6).toLower().endsWith(mitte) && istZufallsEndung(kurz.right(6));
    });
}

namespace {

// The folders this thread holds locked: the locked descriptor and how many locks share it.
struct GehaltenerOrdner
{
    int fd = -1;
    int anzahl = 0;
};
using OrdnerSchluessel = std::pair<unsigned long long, unsigned long long>;

std::map<OrdnerSchluessel, GehaltenerOrdner> &gehalteneOrdner()
{
    thread_local std::map<OrdnerSchluessel, GehaltenerOrdner> ordner;
    return ordner;
}

bool keineSperrenHier(int fehlernummer)
{
    return fehlernummer == ENOLCK || fehlernummer == EOPNOTSUPP || fehlernummer == ENOSYS || fehlernummer == EINVAL ||
           fehlernummer == EBADF;
}

} // namespace

Verzeichnissperre::Verzeichnissperre(const QString &dateiPfad, std::chrono::milliseconds frist)
{
    const std::optional<QString> aufgeloest = zielHinterLinks(dateiPfad);
    if (!aufgeloest) {
        m_ursache = fehlerUrsache(ELOOP);
        return;
    }
    const QByteArray ordner = QFile::encodeName(QFileInfo(*aufgeloest).absolutePath());
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int f = errno;
        // A folder we may write into but not list: nothing to lock, the write may still work.
        m_gesperrt = f == EACCES;
        if (!m_gesperrt)
            m_ursache = fehlerUrsache(f);
        return;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        m_ursache = fehlerUrsache(errno);
        ::close(fd);
        return;
    }
    m_geraet = st.st_dev;
    m_knoten = st.st_ino;
    auto &gehalten = gehalteneOrdner();
    if (auto it = gehalten.find({m_geraet, m_knoten}); it != gehalten.end()) {
        ::close(fd);
        ++it->second.anzahl;
        m_gesperrt = m_geteilt = true;
        return;
    }

    // Polled rather than blocking, so that a writer that hangs (a stalled network folder)
    // ends in a message instead of a frozen window.
    const auto ende = std::chrono::steady_clock::now() + frist;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        const int f = errno;
        if (f == EINTR)
            continue;
        if (f != EWOULDBLOCK) {
            m_gesperrt = keineSperrenHier(f);
            if (!m_gesperrt)
                m_ursache = fehlerUrsache(f);
            ::close(fd);
            return;
        }
        if (std::chrono::steady_clock::now() >= ende) {
            m_ursache = QStringLiteral("Ein anderes Programm schreibt gerade in diesen Ordner");
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    gehalten[{m_geraet, m_knoten}] = {fd, 1};
    m_gesperrt = m_geteilt = true;
}

Verzeichnissperre::~Verzeichnissperre()
{
    if (!m_geteilt)
        return;
    auto &gehalten = gehalteneOrdner();
    const auto it = gehalten.find({m_geraet, m_knoten});
    if (it == gehalten.end() || --it->second.anzahl > 0)
        return;
    // Closing the last descriptor of the open file releases the lock.
    ::close(it->second.fd);
    gehalten.erase(it);
}

std::optional<QByteArray> zeilenAlsBytes(const QStringList &zeilen, QString &ursache)
{
    qsizetype laenge = 0;
    for (const QString &z : zeilen)
        laenge += z.size() + 2;
    QByteArray bytes;
    bytes.reserve(laenge);
    for (const QString &z : zeilen) {
        if (!haengeCp1252An(bytes, z)) {
            ursache = unkodierbarUrsache(z);
            return std::nullopt;
        }
        bytes += "\r\n";
    }
    return bytes;
}

SchreibErgebnis schreibeZeilenSicher(const QString &pfad, const QStringList &zeilen)
{
    QString ursache;
    const std::optional<QByteArray> bytes = zeilenAlsBytes(zeilen, ursache);
    if (!bytes)
        return {false, ursache};
    return schreibeSicher(pfad, *bytes);
}

} // namespace Katalog
