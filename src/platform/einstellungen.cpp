#include "platform/einstellungen.h"

#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <cerrno>
#include <utility>

#include <sys/stat.h>

namespace {

const QString Gruppe = QStringLiteral("[General]");

// A settings file is a few hundred bytes; a huge foreign file is not pulled into memory.
constexpr qint64 MaxGroesse = 1024 * 1024;

constexpr std::array<EinstellungsEintrag, 11> Tabelle{{
    {Einstellung::Datendatei, u"Datendatei", u"Div ora vuzevid", EinstellungsTyp::Text},
    {Einstellung::AlsGrafikSpeichern, u"Als_Grafik_speichern", u"1", EinstellungsTyp::Schalter},
    {Einstellung::AlphabetischeSortierung, u"AlphabetischeSortierung", u"1", EinstellungsTyp::Schalter},
    {Einstellung::FontName, u"FontName", u"Arial", EinstellungsTyp::Text},
    {Einstellung::FontSize, u"FontSize", u"10", EinstellungsTyp::Zahl},
    {Einstellung::FontFarbe, u"FontFarbe", u"0", EinstellungsTyp::Zahl},
    {Einstellung::FontStyle, u"FontStyle", u"fsBold", EinstellungsTyp::Text},
    {Einstellung::Papierformat, u"Papierformat", u"DINA6", EinstellungsTyp::Text},
    {Einstellung::PositionsangabeRegaleWeglassen, u"PositionsangabeRegaleWeglassen", u"0", EinstellungsTyp::Schalter},
    // Empty: four DIN A6 pages go on one sheet when the printer's paper is A4.
    {Einstellung::VierSeitenJeBlatt, u"VierSeitenJeBlatt", u"", EinstellungsTyp::Schalter},
    {Einstellung::PreiseAelterAlsMonate, u"PreiseAelterAlsMonate", u"12", EinstellungsTyp::Zahl},
}};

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

std::span<const EinstellungsEintrag> einstellungsTabelle()
{
    return Tabelle;
}

const EinstellungsEintrag &eintragVon(Einstellung einstellung)
{
    return Tabelle[std::size_t(einstellung)];
}

QString einstellungsName(Einstellung einstellung)
{
    return QString::fromUtf16(eintragVon(einstellung).name);
}

QString Einstellungsspeicher::standardPfad()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tannwerk/Marktbogen.ini");
}

Einstellungsspeicher::Einstellungsspeicher(QString iniPfad, QObject *parent)
    : QObject(parent), m_pfad(std::move(iniPfad))
{
    const QFileInfo info(m_pfad);
    if (!info.exists())
        return; // no settings yet: the first run
    if (info.isDir()) {
        m_leseFehler = Katalog::fehlerUrsache(EISDIR);
        return;
    }
    if (info.size() > MaxGroesse) {
        m_leseFehler = Katalog::fehlerUrsache(EFBIG);
        return;
    }
    QByteArray bytes;
    if (!Katalog::leseBytes(m_pfad, bytes, m_leseFehler)) {
        if (m_leseFehler.isEmpty())
            m_leseFehler = Katalog::fehlerUrsache(EIO);
        return;
    }
    // Files edited by hand on other systems end their lines in CR LF, LF or a lone CR.
    const QString text = QString::fromUtf8(bytes);
    for (QStringView zeile : Katalog::zerlegeZeilen(text)) {
        const qsizetype gleich = zeile.indexOf(u'=');
        if (zeile.startsWith(u'[') || gleich <= 0)
            continue;
        // A name that would not read back once written ("" or one that begins a section after
        // its blanks are gone) is no setting: taking it would lose its value at the next write.
        const QString name = zeile.left(gleich).trimmed().toString();
        if (name.isEmpty() || name.startsWith(u'['))
            continue;
        m_werte.insert(name, demaskieren(zeile.mid(gleich + 1)));
    }
}

QString Einstellungsspeicher::ordnerAnlegen() const
{
    // Folder by folder, so that the cause of a failure can be named.
    const QString ordner = QFileInfo(m_pfad).absolutePath();
    QString pfad;
    for (const QString &teil : ordner.split(u'/', Qt::SkipEmptyParts)) {
        pfad += u'/' + teil;
        if (QFileInfo(pfad).isDir())
            continue;
        if (::mkdir(QFile::encodeName(pfad).constData(), 0777) != 0)
            return Katalog::fehlerUrsache(errno == EEXIST ? ENOTDIR : errno);
    }
    return {};
}

QString Einstellungsspeicher::schreiben()
{
    if (m_nurImSpeicher)
        return {};
    QString text = Gruppe + u'\n';
    for (auto it = m_werte.cbegin(); it != m_werte.cend(); ++it)
        text += it.key() + u'=' + maskieren(it.value()) + u'\n';
    if (const QString ursache = ordnerAnlegen(); !ursache.isEmpty())
        return QStringLiteral("Der Ordner %1 konnte nicht angelegt werden: %2")
            .arg(QFileInfo(m_pfad).absolutePath(), ursache);
    const Katalog::SchreibErgebnis ergebnis = Katalog::schreibeSicher(m_pfad, text.toUtf8());
    return ergebnis.ok ? QString() : ergebnis.ursache;
}

void Einstellungsspeicher::meldeAenderung(const QString &name)
{
    for (const EinstellungsEintrag &e : Tabelle) {
        if (name == QStringView(e.name))
            Q_EMIT geaendert(e.einstellung);
    }
}

QString Einstellungsspeicher::text(Einstellung einstellung) const
{
    return LeseRegKey(einstellungsName(einstellung));
}

void Einstellungsspeicher::schalterLesen(Einstellung einstellung, bool &schalter) const
{
    schalterLesen(text(einstellung), schalter);
}

std::optional<int> Einstellungsspeicher::zahl(Einstellung einstellung) const
{
    bool ok = false;
    const int wert = text(einstellung).toInt(&ok);
    return ok ? std::optional<int>(wert) : std::nullopt;
}

int Einstellungsspeicher::zahlOderStandard(Einstellung einstellung) const
{
    const std::optional<int> wert = zahl(einstellung);
    if (wert && *wert >= 0)
        return *wert;
    return QString::fromUtf16(eintragVon(einstellung).standard).toInt();
}

QString Einstellungsspeicher::setze(Einstellung einstellung, const QString &text)
{
    return SchreibeRegKey(einstellungsName(einstellung), text);
}

QString Einstellungsspeicher::setzeSchalter(Einstellung einstellung, bool an)
{
    return setze(einstellung, an ? QStringLiteral("1") : QStringLiteral("0"));
}

QString Einstellungsspeicher::LeseRegKey(const QString &name) const
{
    return m_werte.value(name);
}

QString Einstellungsspeicher::SchreibeRegKey(const QString &name, const QString &text)
{
    const auto alt = m_werte.constFind(name);
    if (alt != m_werte.cend() && *alt == text)
        return {};
    m_werte.insert(name, text);
    const QString ursache = schreiben();
    meldeAenderung(name);
    return ursache;
}

Einstellungsspeicher::Start Einstellungsspeicher::beimStart()
{
    Start start;
    const auto standardwerte = [this] {
        for (const EinstellungsEintrag &e : Tabelle)
            m_werte.insert(QString::fromUtf16(e.name), QString::fromUtf16(e.standard));
    };
    if (!m_leseFehler.isEmpty()) {
        // The file may hold settings the user wants back once it can be read again.
        m_nurImSpeicher = true;
        m_werte.clear();
        standardwerte();
        start.meldung = QStringLiteral("Die Einstellungen in %1 können nicht gelesen werden: %2\n"
                                       "Marktbogen arbeitet mit den Standardwerten weiter und ändert die Datei nicht.")
                            .arg(m_pfad, m_leseFehler);
        return start;
    }
    if (!text(Einstellung::Datendatei).isEmpty())
        return start;
    start.ersterStart = true;
    standardwerte();
    const QString ursache = schreiben();
    if (!ursache.isEmpty()) {
        m_nurImSpeicher = true;
        start.meldung = QStringLiteral("Die Einstellungen können nicht in %1 gespeichert werden: %2\n"
                                       "Marktbogen arbeitet mit den Standardwerten weiter.")
                            .arg(m_pfad, ursache);
    }
    return start;
}

void Einstellungsspeicher::schalterLesen(const QString &wert, bool &schalter)
{
    if (wert.isEmpty())
        return;
    schalter = wert.contains(u'1');
}
