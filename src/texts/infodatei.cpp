/*
 * Finds the picture and the info text that belong to a key, reads the text for display and turns
 * edited text back into bytes. infoWaehlen() builds the candidate paths and leaves the test to a
 * finder such as Dateisuche. infoTextLesen() takes a file whole, while infoTextAnfangLesen() reads
 * just the start of a long one and hands short or unreadable ones to the whole reader. Both tell
 * RTF from plain text by content, not by file ending.
 */
#include "texts/infodatei.h"

#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Texte {

InfoWahl infoWaehlen(const QString &startverzeichnis, const QString &datenbankordner, const QString &schluessel,
                     const DateiFinden &finden)
{
    InfoWahl wahl;
    // Joined without a separator, so datenbankordner has to end with one.
    const QString stamm = datenbankordner + schluessel;
    for (const char *endung : {".jpg", ".bmp"}) {
        wahl.bild = finden(stamm + QLatin1String(endung));
        if (!wahl.bild.isEmpty())
            break;
    }
    if (wahl.bild.isEmpty())
        wahl.bild = finden(standardBild(startverzeichnis));

    // Unlike the pictures, where the first hit ends the search, the last hit wins here: with a
    // .txt and a .htm present, the .htm is chosen and html becomes true.
    for (const char *endung : {".txt", ".rtf", ".htm", ".html"}) {
        const QString gefunden = finden(stamm + QLatin1String(endung));
        if (!gefunden.isEmpty())
            wahl.infodatei = gefunden;
    }
    wahl.html = istHtmlSeite(wahl.infodatei);
    return wahl;
}

QString Dateisuche::operator()(const QString &pfad)
{
    const QFileInfo info(pfad);
    if (info.isFile())
        return pfad;
    const QString ordner = info.path();
    // The folder is listed once and kept until a path in another folder is asked for, so several
    // endings of one key cost one listing. Lower-case keys let "milch.txt" find "Milch.TXT".
    if (ordner != m_ordner) {
        m_ordner = ordner;
        m_namen.clear();
        const QDir dir(ordner);
        const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : namen)
            m_namen.insert(name.toLower(), name);
    }
    const QString name = m_namen.value(info.fileName().toLower());
    if (name.isEmpty())
        return QString();
    return ordner + u'/' + name;
}

QString standardBild(const QString &startverzeichnis)
{
    return startverzeichnis + QStringLiteral("wagen.jpg");
}

bool istHtmlSeite(const QString &pfad)
{
    const QString gross = pfad.toUpper();
    return gross.endsWith(QLatin1String(".HTM")) || gross.endsWith(QLatin1String(".HTML"));
}

QStringList htmlHinweis(const QString &seite)
{
    if (seite.toUpper().endsWith(QLatin1String(".HTML")))
        return {QStringLiteral("HTML-Seite vorhanden")};
    return {QStringLiteral(" "), QStringLiteral("Es ist eine HTML-Infoseite zu diesem Artikel vorhanden!"),
            QStringLiteral(" "), QStringLiteral("Zum Starten der Seite hier klicken.")};
}

InfoText infoTextLesen(const QString &pfad, bool alsKlartext)
{
    InfoText info;
    const QFileInfo datei(pfad);
    // Tested before reading, so an oversized file is not loaded. The shift rounds down: 5.5 MB is
    // reported as 5. A missing file goes on to leseBytes().
    if (datei.exists() && datei.size() > MaxInfoTextBytes) {
        info.ursache = QStringLiteral("Die Datei ist mit %1 MB zu groß für einen Infotext").arg(datei.size() >> 20);
        return info;
    }
    QByteArray bytes;
    if (!Katalog::leseBytes(pfad, bytes, info.ursache))
        return info;
    info.ok = true;
    info.rtf = !alsKlartext && istRtf(QByteArrayView(bytes));
    if (info.rtf)
        info.richText = rtfLesen(bytes);
    else
        info.klartext = Katalog::zerlegeZeilen(Katalog::decodeCp1252(bytes)).join(u'\n');
    return info;
}

InfoText infoTextAnfangLesen(const QString &pfad, qint64 grenze)
{
    const QByteArray name = QFile::encodeName(pfad);
    int fd;
    do {
        // O_NONBLOCK keeps the open from hanging on a pipe without a writer; fstat() then sorts
        // out what is no regular file.
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    struct stat st = {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= grenze)) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        // A short text, or one that cannot be read: the whole reader gives it or the cause.
        InfoText info = infoTextLesen(pfad);
        info.dateiGroesse = info.ok ? QFileInfo(pfad).size() : 0;
        return info;
    }

    QFile datei;
    // From here the QFile owns fd and closes it on each return.
    datei.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    InfoText info;
    info.dateiGroesse = st.st_size;
    const QByteArray anfang = datei.read(grenze);
    // The file was longer than grenze a moment ago, so a short read means an error or a file that
    // shrank; ok stays false.
    if (anfang.size() < grenze) {
        info.ursache = datei.errorString();
        return info;
    }
    // The RTF start is looked for in the whole file through a mapping: nothing of it is
    // copied, and a cut text is shown the way the editor will open it.
    bool rtf = istRtf(QByteArrayView(anfang));
    if (!rtf) {
        if (const uchar *alles = datei.map(0, st.st_size)) {
            rtf = istRtf(QByteArrayView(reinterpret_cast<const char *>(alles), qsizetype(st.st_size)));
            datei.unmap(const_cast<uchar *>(alles));
        }
    }
    info.ok = true;
    info.gekuerzt = true;
    info.rtf = rtf;
    // cp1252 has one byte per character, so the cut cannot split one.
    if (rtf)
        info.richText = rtfLesen(anfang);
    else
        info.klartext = Katalog::zerlegeZeilen(Katalog::decodeCp1252(anfang)).join(u'\n');
    return info;
}

QString kuerzungsHinweis(qint64 dateiGroesse, qint64 grenze)
{
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    // The German locale gives a decimal comma: 3670016 bytes with a limit of 65536 read "3,5 MB"
    // and "64 KB".
    return QStringLiteral("Gekürzt: Die Datei ist %1 MB groß, hier stehen nur ihre ersten %2 KB.")
        .arg(deutsch.toString(double(dateiGroesse) / (1024.0 * 1024.0), 'f', 1))
        .arg(grenze / 1024);
}

std::optional<QByteArray> klartextBytes(const QString &text, QString &ursache)
{
    // An empty editor writes an empty file, not one empty line.
    if (text.isEmpty())
        return QByteArray();
    // split() keeps empty parts, so a text ending in a line break hands over an empty last line.
    return Katalog::zeilenAlsBytes(text.split(u'\n'), ursache);
}

} // namespace Texte
