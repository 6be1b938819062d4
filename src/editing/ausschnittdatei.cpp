#include "editing/ausschnittdatei.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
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

std::optional<QString> wertNach(QStringView zeile, QStringView name)
{
    if (!zeile.startsWith(name))
        return std::nullopt;
    return entmaskiert(zeile.mid(name.size()));
}

} // namespace

QString ausschnittPfad(const QString &einstellungsPfad)
{
    const QFileInfo info(einstellungsPfad);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral("-Ausschnitt.txt");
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

bool ausschnittEntfernen(const QString &datei)
{
    const QByteArray name = QFile::encodeName(datei);
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

} // namespace Bearbeitung
