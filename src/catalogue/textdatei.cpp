/*
 * Loads text files and splits them into lines, and joins lines again for writing. leseTextdatei
 * gets the whole content through leseBytes, which leaves the system calls to leseAlles; a failure
 * comes back as an error number that leseUrsache turns into a German cause. Two splitters follow
 * the same line end rules, one on decoded text and one on raw bytes, so a change to one needs the
 * same change in the other. The functions share no state and need no order of calls.
 */
#include "catalogue/textdatei.h"

#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Katalog {

QString schneide255(QString text)
{
    if (text.size() > MaxTextLaenge)
        text.truncate(MaxTextLaenge);
    return text;
}

namespace {

// leseAlles sets EISDIR, ESPIPE, ENODEV and EFBIG itself from what fstat reports, so these texts
// describe its choice there and must change together with it.
QString leseUrsache(int fehlernummer)
{
    switch (fehlernummer) {
    case ENOENT:
        return QStringLiteral("Die Datei ist nicht vorhanden");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet einen Ordner, keine Datei");
    case ESPIPE:
        return QStringLiteral("Der Name bezeichnet eine benannte Pipe (FIFO), keine Datei");
    case ENODEV:
        return QStringLiteral("Der Name bezeichnet keine gewöhnliche Datei");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß");
    default:
        return fehlerUrsache(fehlernummer);
    }
}

// Far beyond any shop's catalogue, but it keeps a wrong file from eating the memory.
constexpr qsizetype maxDateiGroesse = 256 * 1024 * 1024;

// Reads the whole file with plain system calls so that the cause of a failure is the
// real errno, not a text of Qt's that may say only "Unknown error".
bool leseAlles(const QString &pfad, QByteArray &inhalt, int &fehlernummer)
{
    const QByteArray name = QFile::encodeName(pfad);
    int fd;
    do {
        // Non-blocking, so that a named pipe in place of a database cannot make us wait.
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fehlernummer = errno;
        return false;
    }
    // fstat asks the open descriptor, not the name, so type and size belong to the very file that
    // is read below.
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        fehlernummer = errno;
        ::close(fd);
        return false;
    }
    // Opening a folder or, with O_NONBLOCK, a pipe for reading can succeed, so the kind is checked
    // here. A pipe without a writer would otherwise pass for an empty file.
    if (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode) || st.st_size > maxDateiGroesse) {
        fehlernummer = S_ISDIR(st.st_mode)    ? EISDIR
                       : S_ISFIFO(st.st_mode) ? ESPIPE
                       : !S_ISREG(st.st_mode) ? ENODEV
                                              : EFBIG;
        ::close(fd);
        return false;
    }
    qsizetype gelesen = 0;
    // The spare byte lets the end show without growing the buffer: 1000 bytes get a capacity of
    // 1001, and after they are read the next call still has room to return 0. Some files, such as
    // those under /proc, report size 0 and yet have content, hence the fixed start.
    const qsizetype kapazitaet = st.st_size > 0 ? qsizetype(st.st_size) + 1 : 65536;
    inhalt.resize(kapazitaet);
    for (;;) {
        // With a full buffer the length asked for would be 0, and read would return 0 as it does
        // at the end of the file, cutting the content short.
        if (gelesen == inhalt.size())
            inhalt.resize(inhalt.size() * 2);
        const ssize_t n = ::read(fd, inhalt.data() + gelesen, size_t(inhalt.size() - gelesen));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fehlernummer = errno;
            ::close(fd);
            inhalt.clear();
            return false;
        }
        if (n == 0)
            break;
        gelesen += n;
        if (gelesen > maxDateiGroesse) { // grew while we read it
            fehlernummer = EFBIG;
            ::close(fd);
            inhalt.clear();
            return false;
        }
    }
    ::close(fd);
    inhalt.truncate(gelesen);
    return true;
}

template <typename Zeichen, typename Dekodierer>
QStringList zerlege(const Zeichen *text, qsizetype laenge, Dekodierer dekodiere)
{
    QStringList zeilen;
    qsizetype anfang = 0;
    qsizetype i = 0;
    while (i < laenge) {
        const auto c = text[i];
        if (c == Zeichen('\r') || c == Zeichen('\n')) {
            zeilen.append(dekodiere(text + anfang, i - anfang));
            // CR LF is one line end: in "a\r\nb" the CR at 1 ends "a", the LF is skipped and the
            // next line starts at 3.
            if (c == Zeichen('\r') && i + 1 < laenge && text[i + 1] == Zeichen('\n'))
                ++i;
            anfang = i + 1;
        }
        ++i;
    }
    if (anfang < laenge)
        zeilen.append(dekodiere(text + anfang, laenge - anfang));
    return zeilen;
}

// Calls zeile(begin, length) for every line of bytes, with memchr doing the searching: a
// file is mostly line content.
template <typename Zeile> void fuerJedeZeile(const char *text, qsizetype laenge, Zeile zeile)
{
    // An empty view may have no data at all, and memchr on a null pointer is undefined even
    // for a length of 0.
    if (laenge <= 0)
        return;
    const char *p = text;
    const char *ende = text + laenge;
    const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(ende - p)));
    while (p < ende) {
        // nl is kept across lone CRs, so the same stretch is not searched for LF again. Once it is
        // null, no LF is left and it stays null.
        if (nl && nl < p)
            nl = static_cast<const char *>(std::memchr(p, '\n', size_t(ende - p)));
        const char *zeilenEnde = nl ? nl : ende;
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(zeilenEnde - p)));
        if (cr) {
            zeile(p, cr - p);
            p = cr + 1;
            // The LF right after this CR belongs to the same line end; without this step it would
            // yield an extra empty line.
            if (p == nl)
                ++p;
            continue;
        }
        zeile(p, zeilenEnde - p);
        p = zeilenEnde + 1;
    }
}

QStringList zerlegeBytes(const char *text, qsizetype laenge)
{
    QStringList zeilen;
    zeilen.reserve(laenge / 48 + 1);
    fuerJedeZeile(text, laenge,
                  [&zeilen](const char *p, qsizetype n) { zeilen.append(decodeCp1252(QByteArrayView(p, n))); });
    return zeilen;
}

} // namespace

bool leseBytes(const QString &pfad, QByteArray &bytes, QString &ursache)
{
    // leseAlles does not touch the buffer when opening fails, so old content would otherwise
    // survive a failed read.
    bytes.clear();
    int fehlernummer = 0;
    if (!leseAlles(pfad, bytes, fehlernummer)) {
        ursache = leseUrsache(fehlernummer);
        return false;
    }
    ursache.clear();
    return true;
}

QString nichtGeoeffnetMeldung(const QString &pfad, const QString &ursache)
{
    QString text = QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht geöffnet werden!");
    if (!ursache.isEmpty())
        text += QLatin1Char(' ') + ursache + QLatin1Char('.');
    return text;
}

// The caller must keep the bytes alive and unchanged for as long as it uses the views.
QList<QByteArrayView> zerlegeZeilenBytes(QByteArrayView bytes)
{
    QList<QByteArrayView> zeilen;
    zeilen.reserve(bytes.size() / 48 + 1);
    fuerJedeZeile(bytes.data(), bytes.size(),
                  [&zeilen](const char *p, qsizetype n) { zeilen.append(QByteArrayView(p, n)); });
    return zeilen;
}

LeseErgebnis leseTextdatei(const QString &pfad, QByteArray &bytes)
{
    LeseErgebnis ergebnis;
    if (!leseBytes(pfad, bytes, ergebnis.ursache))
        return ergebnis;
    // CR and LF are single bytes in Windows-1252, so that branch can split first and decode line
    // by line; UTF-8 is decoded as a whole before splitting.
    ergebnis.zeilen =
        istUtf8Text(bytes) ? zerlegeZeilen(dekodiereDatei(bytes)) : zerlegeBytes(bytes.constData(), bytes.size());
    ergebnis.ok = true;
    return ergebnis;
}

LeseErgebnis leseTextdatei(const QString &pfad)
{
    QByteArray bytes;
    return leseTextdatei(pfad, bytes);
}

QStringList zerlegeZeilen(QStringView text)
{
    return zerlege(text.utf16(), text.size(), [](const char16_t *anfang, qsizetype n) {
        // This constructor copies the characters, so the lines outlive the text they were cut
        // from.
        return QString(reinterpret_cast<const QChar *>(anfang), n);
    });
}

QString verbindeZeilen(const QStringList &zeilen)
{
    // Two extra characters per line for CR LF, so the text is allocated once: "a" and "bc" need 3
    // + 4 = 7.
    qsizetype laenge = 0;
    for (const QString &z : zeilen)
        laenge += z.size() + 2;
    QString text;
    text.reserve(laenge);
    for (const QString &z : zeilen) {
        text += z;
        text += QLatin1StringView("\r\n");
    }
    return text;
}

} // namespace Katalog
