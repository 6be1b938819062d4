#include "texts/infodatei.h"

#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"

#include <QDir>
#include <QFileInfo>

namespace Texte {

InfoWahl infoWaehlen(const QString &startverzeichnis, const QString &datenbankordner, const QString &schluessel,
                     const DateiFinden &finden)
{
    InfoWahl wahl;
    const QString stamm = datenbankordner + schluessel;
    for (const char *endung : {".jpg", ".bmp"}) {
        wahl.bild = finden(stamm + QLatin1String(endung));
        if (!wahl.bild.isEmpty())
            break;
    }
    if (wahl.bild.isEmpty())
        wahl.bild = finden(standardBild(startverzeichnis));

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

std::optional<QByteArray> klartextBytes(const QString &text, QString &ursache)
{
    // An empty editor writes an empty file, not one empty line.
    if (text.isEmpty())
        return QByteArray();
    return Katalog::zeilenAlsBytes(text.split(u'\n'), ursache);
}

} // namespace Texte
