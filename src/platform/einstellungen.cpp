#include "platform/einstellungen.h"

#include "catalogue/sicheresschreiben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <utility>

namespace {

const QString Gruppe = QStringLiteral("[General]");

QString maskieren(const QString &wert)
{
    QString aus;
    aus.reserve(wert.size());
    for (const QChar c : wert) {
        if (c == u'\\')
            aus += QStringLiteral("\\\\");
        else if (c == u'\n')
            aus += QStringLiteral("\\n");
        else if (c == u'\r')
            aus += QStringLiteral("\\r");
        else
            aus += c;
    }
    return aus;
}

QString demaskieren(QStringView wert)
{
    QString aus;
    aus.reserve(wert.size());
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const QChar c = wert[i];
        if (c == u'\\' && i + 1 < wert.size()) {
            const QChar n = wert[++i];
            aus += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            aus += c;
        }
    }
    return aus;
}

} // namespace

QString Einstellungsspeicher::standardPfad()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tannwerk/Marktbogen.ini");
}

Einstellungsspeicher::Einstellungsspeicher(QString iniPfad) : m_pfad(std::move(iniPfad)) {}

QMap<QString, QString> Einstellungsspeicher::lesen() const
{
    QMap<QString, QString> werte;
    QFile datei(m_pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return werte;
    // A settings file is a few hundred bytes; refuse to pull a huge foreign file into memory.
    if (datei.size() > 1024 * 1024)
        return werte;
    const QString text = QString::fromUtf8(datei.readAll());
    for (QStringView zeile : QStringView(text).split(u'\n')) {
        if (zeile.endsWith(u'\r'))
            zeile.chop(1);
        const qsizetype gleich = zeile.indexOf(u'=');
        if (zeile.startsWith(u'[') || gleich <= 0)
            continue;
        werte.insert(zeile.left(gleich).trimmed().toString(), demaskieren(zeile.mid(gleich + 1)));
    }
    return werte;
}

QString Einstellungsspeicher::schreiben(const QMap<QString, QString> &werte)
{
    QString text = Gruppe + u'\n';
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        text += it.key() + u'=' + maskieren(it.value()) + u'\n';
    if (!QDir().mkpath(QFileInfo(m_pfad).absolutePath()))
        return QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.").arg(QFileInfo(m_pfad).absolutePath());
    const Katalog::SchreibErgebnis ergebnis = Katalog::schreibeSicher(m_pfad, text.toUtf8());
    return ergebnis.ok ? QString() : ergebnis.ursache;
}

QString Einstellungsspeicher::LeseRegKey(const QString &name) const
{
    return lesen().value(name);
}

QString Einstellungsspeicher::SchreibeRegKey(const QString &name, const QString &text)
{
    QMap<QString, QString> werte = lesen();
    werte.insert(name, text);
    return schreiben(werte);
}

bool Einstellungsspeicher::standardwerteBeiErstemStart()
{
    if (!LeseRegKey(QStringLiteral("Datendatei")).isEmpty())
        return false;
    static const std::array<std::pair<const char16_t *, const char16_t *>, 9> standard{{
        {u"Datendatei", u"Div ora vuzevid"},
        {u"Als_Grafik_speichern", u"1"},
        {u"AlphabetischeSortierung", u"1"},
        {u"FontName", u"Arial"},
        {u"FontSize", u"10"},
        {u"FontFarbe", u"0"},
        {u"FontStyle", u"fsBold"},
        {u"Papierformat", u"DINA6"},
        {u"PositionsangabeRegaleWeglassen", u"0"},
    }};
    QMap<QString, QString> werte = lesen();
    for (const auto &[name, wert] : standard)
        werte.insert(QString::fromUtf16(name), QString::fromUtf16(wert));
    schreiben(werte);
    return true;
}

void Einstellungsspeicher::schalterLesen(const QString &wert, bool &schalter)
{
    if (wert.isEmpty())
        return;
    schalter = wert.contains(u'1');
}
