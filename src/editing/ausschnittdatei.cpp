#include "editing/ausschnittdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Bearbeitung {

namespace {

// The first line names the format; a file that lacks it or its end mark is not ours or was
// cut short, and is not offered back.
const QString Kopf = QStringLiteral("Marktbogen-Ausschnitt 1");
const QString Ende = QStringLiteral("Ende");
const QString Zeile = QStringLiteral("Zeile=");
const QString Datenbank = QStringLiteral("Datenbank=");
const QString Gruppe = QStringLiteral("Gruppe=");
// A database line has at most 255 characters and a path at most a few thousand bytes; a
// larger file is none of ours.
constexpr qint64 MaxGroesse = 64 * 1024;

// Line breaks and backslashes escaped, so that every value is one line of the file.
QString maskiert(QStringView wert)
{
    QString s;
    s.reserve(wert.size());
    for (const QChar c : wert) {
        if (c == u'\\')
            s += u"\\\\";
        else if (c == u'\n')
            s += u"\\n";
        else if (c == u'\r')
            s += u"\\r";
        else
            s += c;
    }
    return s;
}

std::optional<QString> entmaskiert(QStringView wert)
{
    QString s;
    s.reserve(wert.size());
    for (qsizetype i = 0; i < wert.size(); ++i) {
        if (wert[i] != u'\\') {
            s += wert[i];
            continue;
        }
        if (++i == wert.size())
            return std::nullopt;
        switch (wert[i].unicode()) {
        case u'\\':
            s += u'\\';
            break;
        case u'n':
            s += u'\n';
            break;
        case u'r':
            s += u'\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return s;
}

// Programs running at once on one settings file, each with its own place; any beyond these
// share the first place unguarded.
constexpr int MaxPlaetze = 32;

QString sperrPfad(const QString &einstellungsPfad, int platz)
{
    const QFileInfo datei(ausschnittPfad(einstellungsPfad, platz));
    return datei.absolutePath() + QStringLiteral("/.") + datei.completeBaseName() + QStringLiteral(".sperre");
}

// The lock of a place, taken without waiting; -1 when another program holds it or the lock
// file cannot be made.
int sperreNehmen(const QString &einstellungsPfad, int platz)
{
    const QByteArray pfad = QFile::encodeName(sperrPfad(einstellungsPfad, platz));
    const int fd = ::open(pfad.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<QString> wertNach(QStringView zeile, QStringView name)
{
    if (!zeile.startsWith(name))
        return std::nullopt;
    return entmaskiert(zeile.mid(name.size()));
}

} // namespace

QString ausschnittPfad(const QString &einstellungsPfad, int platz)
{
    const QFileInfo info(einstellungsPfad);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral("-Ausschnitt") +
           (platz > 1 ? u'-' + QString::number(platz) : QString()) + QStringLiteral(".txt");
}

Katalog::SchreibErgebnis ausschnittSpeichern(const QString &datei, const Ausschnitt &ausschnitt)
{
    const QStringList zeilen{Kopf,
                             Zeile + maskiert(ausschnitt.zeile),
                             Datenbank + maskiert(ausschnitt.datenbankPfad),
                             Gruppe + maskiert(ausschnitt.gruppe),
                             Ende,
                             QString()};
    const QString text = zeilen.join(u'\n');
    return Katalog::schreibeSicher(datei, text.toUtf8());
}

std::optional<Ausschnitt> ausschnittLaden(const QString &datei)
{
    Katalog::raeumeVerwaisteSchreibdateienAuf(datei);
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxGroesse)
        return std::nullopt;
    const QByteArray bytes = f.read(MaxGroesse + 1);
    if (bytes.size() > MaxGroesse)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    const QList<QStringView> zeilen = QStringView(text).split(u'\n');
    // Five lines, each ended by a line break, so the split gives an empty sixth.
    if (zeilen.size() != 6 || zeilen[0] != Kopf || zeilen[4] != Ende || !zeilen[5].isEmpty())
        return std::nullopt;
    const std::optional<QString> zeile = wertNach(zeilen[1], Zeile);
    const std::optional<QString> datenbank = wertNach(zeilen[2], Datenbank);
    const std::optional<QString> gruppe = wertNach(zeilen[3], Gruppe);
    if (!zeile || !datenbank || !gruppe || zeile->isEmpty())
        return std::nullopt;
    return Ausschnitt{*zeile, *datenbank, *gruppe};
}

AusschnittPlatz::AusschnittPlatz(const QString &einstellungsPfad) : m_einstellungsPfad(einstellungsPfad)
{
    QDir().mkpath(QFileInfo(einstellungsPfad).absolutePath());
    for (int platz = 1; platz <= MaxPlaetze; ++platz) {
        m_sperre = sperreNehmen(einstellungsPfad, platz);
        if (m_sperre >= 0) {
            m_datei = ausschnittPfad(einstellungsPfad, platz);
            return;
        }
        // A folder without lock files (read-only, say): the one file, as unguarded as before.
        if (!QFile::exists(sperrPfad(einstellungsPfad, platz)))
            break;
    }
    m_datei = ausschnittPfad(einstellungsPfad);
}

AusschnittPlatz::~AusschnittPlatz()
{
    if (m_sperre >= 0)
        ::close(m_sperre);
}

std::optional<Ausschnitt> AusschnittPlatz::wartender()
{
    if (std::optional<Ausschnitt> eigener = ausschnittLaden(m_datei))
        return eigener;
    // Without a lock of its own the program cannot tell an ended one's file from a running one's.
    if (m_sperre < 0)
        return std::nullopt;
    for (int platz = 1; platz <= MaxPlaetze; ++platz) {
        const QString datei = ausschnittPfad(m_einstellungsPfad, platz);
        if (datei == m_datei || !QFile::exists(datei))
            continue;
        const int sperre = sperreNehmen(m_einstellungsPfad, platz);
        if (sperre < 0)
            continue;
        std::optional<Ausschnitt> verlassen = ausschnittLaden(datei);
        // Moved under that file's lock, so that a third program starting now cannot take it too.
        if (verlassen && ::rename(QFile::encodeName(datei).constData(), QFile::encodeName(m_datei).constData()) != 0)
            verlassen.reset();
        ::close(sperre);
        if (verlassen)
            return verlassen;
    }
    return std::nullopt;
}

bool ausschnittEntfernen(const QString &datei)
{
    const QByteArray name = QFile::encodeName(datei);
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

} // namespace Bearbeitung
