#include "catalogue/sicheresschreiben.h"

#include "catalogue/cp1252.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    default:
        return QStringLiteral("Fehler %1").arg(fehlernummer);
    }
}

void setzeSchreibFehlerInjektion(SchreibFehlerInjektion neue)
{
    injektion() = std::move(neue);
}

SchreibErgebnis schreibeSicher(const QString &pfad, QByteArrayView inhalt)
{
    // Through a symbolic link the file it points to is replaced, not the link.
    QString zielPfad = pfad;
    const QFileInfo info(pfad);
    if (info.isSymLink()) {
        const QString echt = info.canonicalFilePath();
        if (!echt.isEmpty())
            zielPfad = echt;
    }
    const QFileInfo zielInfo(zielPfad);
    const QByteArray ziel = QFile::encodeName(zielPfad);
    QByteArray ordner = QFile::encodeName(zielInfo.absolutePath());
    if (zielInfo.isDir())
        return fehler(EISDIR);

    struct stat alt = {};
    const bool gabEs = ::stat(ziel.constData(), &alt) == 0;
    const mode_t modus = gabEs ? (alt.st_mode & 07777) : modusFuerNeueDatei();

    // Beside the target, so that the rename stays within one file system; hidden, so
    // that a left-over from a power cut is not mistaken for a database.
    QByteArray name = QFile::encodeName(zielInfo.fileName()).left(200);
    QByteArray vorlage = ordner + "/." + name + ".XXXXXX";

    if (const int f = injizierterFehler(SchreibSchritt::Oeffnen))
        return fehler(f);
    const int fd = ::mkostemp(vorlage.data(), O_CLOEXEC);
    if (fd < 0)
        return fehler(errno);

    auto abbrechen = [&](int fehlernummer, bool offen) {
        if (offen)
            ::close(fd);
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
    if (const int f = injizierterFehler(SchreibSchritt::Sync))
        return abbrechen(f, true);
    if (::fsync(fd) != 0)
        return abbrechen(errno, true);
    // A failing close can be the first report of a delayed write error (NFS and others).
    if (::close(fd) != 0)
        return abbrechen(errno, false);
    if (const int f = injizierterFehler(SchreibSchritt::Umbenennen))
        return abbrechen(f, false);
    if (::rename(vorlage.constData(), ziel.constData()) != 0)
        return abbrechen(errno, false);
    syncOrdner(ordner);
    return {true, QString()};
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
