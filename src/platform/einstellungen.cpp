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
#include <vector>

#include <sys/stat.h>

namespace {

const QString Gruppe = QStringLiteral("[General]");

// A settings file is a few hundred bytes; a huge foreign file is not pulled into memory.
constexpr qint64 MaxGroesse = 1024 * 1024;

constexpr std::array<EinstellungsEintrag, 18> Tabelle{{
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
    // Empty: two DIN A5 pages go side by side on one sheet when the printer's paper is A4.
    {Einstellung::ZweiSeitenJeBlatt, u"ZweiSeitenJeBlatt", u"", EinstellungsTyp::Schalter},
    {Einstellung::PreiseAelterAlsMonate, u"PreiseAelterAlsMonate", u"12", EinstellungsTyp::Zahl},
    // Splitting the list across shops: "höchstens K Läden" (1 to 3), and the amount in euros
    // each extra shop must save to be worth the way.
    {Einstellung::AufteilenHoechstensLaeden, u"AufteilenHoechstensLaeden", u"2", EinstellungsTyp::Zahl},
    {Einstellung::AufteilenMindestErsparnis, u"AufteilenMindestErsparnis", u"2,00", EinstellungsTyp::Text},
    {Einstellung::JeKgVergleichen, u"JeKgVergleichen", u"0", EinstellungsTyp::Schalter},
    // The price per kg, l or piece as a column of the main window and of the printout; both
    // off until the user wants them, so neither the window nor the paper changes unasked.
    {Einstellung::GrundpreisSpalte, u"GrundpreisSpalte", u"0", EinstellungsTyp::Schalter},
    {Einstellung::GrundpreisDrucken, u"GrundpreisDrucken", u"0", EinstellungsTyp::Schalter},
    // A small QR code of the list's phone text on the printout's last page.
    {Einstellung::QrCodeAufAusdruck, u"QrCodeAufAusdruck", u"0", EinstellungsTyp::Schalter},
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

// The name a line of the file gives a value, as the reading takes it; empty for a line that
// sets nothing (a section, a comment, a blank or hand-broken line).
QString nameDerZeile(QStringView zeile)
{
    const qsizetype gleich = zeile.indexOf(u'=');
    if (zeile.startsWith(u'[') || gleich <= 0)
        return {};
    const QString name = zeile.left(gleich).trimmed().toString();
    return name.startsWith(u'[') ? QString() : name;
}

// One line of the file as it lies on disk: its bytes and the line end that followed them.
struct RoheZeile
{
    QByteArray text;
    QByteArray ende;
};

std::vector<RoheZeile> roheZeilen(const QByteArray &bytes)
{
    std::vector<RoheZeile> zeilen;
    qsizetype anfang = 0;
    while (anfang < bytes.size()) {
        qsizetype i = anfang;
        while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r')
            ++i;
        qsizetype nach = i;
        if (nach < bytes.size())
            nach += (bytes[nach] == '\r' && nach + 1 < bytes.size() && bytes[nach + 1] == '\n') ? 2 : 1;
        zeilen.push_back({bytes.mid(anfang, i - anfang), bytes.mid(i, nach - i)});
        anfang = nach;
    }
    return zeilen;
}

// The file as it is now, with the given values put in: every line that sets one of them is
// replaced in place, a value the file does not hold yet goes to the end of the [General]
// section. All other lines keep their bytes, even those that are not UTF-8.
QByteArray eingemischt(const QByteArray &aufDerPlatte, const QMap<QString, QString> &neu)
{
    std::vector<RoheZeile> zeilen = roheZeilen(aufDerPlatte);
    QMap<QString, QString> offen = neu;
    qsizetype allgemein = -1; // the [General] line
    qsizetype ende = -1;      // the last line with content in that section
    bool imAllgemeinen = false;
    bool abschnitte = false;
    for (qsizetype i = 0; i < qsizetype(zeilen.size()); ++i) {
        const QString text = QString::fromUtf8(zeilen[std::size_t(i)].text);
        if (text.startsWith(u'[')) {
            abschnitte = true;
            imAllgemeinen = allgemein < 0 && text.trimmed() == Gruppe;
            if (imAllgemeinen)
                allgemein = ende = i;
            continue;
        }
        if (imAllgemeinen && !text.trimmed().isEmpty())
            ende = i;
        const QString name = nameDerZeile(text);
        if (name.isEmpty() || !neu.contains(name))
            continue;
        zeilen[std::size_t(i)].text = (name + u'=' + maskieren(neu.value(name))).toUtf8();
        offen.remove(name);
    }
    if (!offen.isEmpty()) {
        std::vector<RoheZeile> dazu;
        if (allgemein < 0 && (abschnitte || zeilen.empty()))
            dazu.push_back({Gruppe.toUtf8(), "\n"});
        for (auto it = offen.cbegin(); it != offen.cend(); ++it)
            dazu.push_back({(it.key() + u'=' + maskieren(it.value())).toUtf8(), "\n"});
        const qsizetype nach = allgemein >= 0 ? ende + 1 : qsizetype(zeilen.size());
        // The line before the new ones needs its end, also when the file had none.
        if (nach > 0 && zeilen[std::size_t(nach - 1)].ende.isEmpty())
            zeilen[std::size_t(nach - 1)].ende = "\n";
        zeilen.insert(zeilen.begin() + nach, dazu.begin(), dazu.end());
    }
    QByteArray aus;
    aus.reserve(aufDerPlatte.size() + 64);
    for (const RoheZeile &z : zeilen)
        aus += z.text + z.ende;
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
    // A write of the settings that a kill cut short may have left its temporary file.
    Katalog::raeumeVerwaisteSchreibdateienAuf(m_pfad);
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
    if (m_nurImSpeicher || m_ausstehend.isEmpty())
        return {};
    if (const QString ursache = ordnerAnlegen(); !ursache.isEmpty())
        return QStringLiteral("Der Ordner %1 konnte nicht angelegt werden: %2")
            .arg(QFileInfo(m_pfad).absolutePath(), ursache);
    // Another instance of the program may have written its own changes since this one read
    // the file: only the values changed here are put into the file as it is now, and the
    // lock keeps a third writer out between reading and replacing it.
    const Katalog::Verzeichnissperre sperre(m_pfad);
    if (!sperre.gesperrt())
        return sperre.ursache();
    QByteArray aufDerPlatte;
    const QFileInfo info(m_pfad);
    if (info.exists() || info.isSymLink()) {
        if (info.isDir())
            return Katalog::fehlerUrsache(EISDIR);
        if (info.size() > MaxGroesse)
            return Katalog::fehlerUrsache(EFBIG);
        QString ursache;
        if (info.exists() && !Katalog::leseBytes(m_pfad, aufDerPlatte, ursache))
            return ursache.isEmpty() ? Katalog::fehlerUrsache(EIO) : ursache;
    }
    QMap<QString, QString> neu;
    for (const QString &name : std::as_const(m_ausstehend))
        neu.insert(name, m_werte.value(name));
    const Katalog::SchreibErgebnis ergebnis = Katalog::schreibeSicher(m_pfad, eingemischt(aufDerPlatte, neu));
    if (!ergebnis.ok)
        return ergebnis.ursache;
    m_ausstehend.clear();
    return {};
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

bool Einstellungsspeicher::schalter(Einstellung einstellung) const
{
    bool an = false;
    schalterLesen(QString::fromUtf16(eintragVon(einstellung).standard), an);
    schalterLesen(einstellung, an);
    return an;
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
    m_ausstehend.insert(name);
    const QString ursache = schreiben();
    meldeAenderung(name);
    return ursache;
}

Einstellungsspeicher::Start Einstellungsspeicher::beimStart()
{
    Start start;
    const auto standardwerte = [this] {
        for (const EinstellungsEintrag &e : Tabelle) {
            m_werte.insert(QString::fromUtf16(e.name), QString::fromUtf16(e.standard));
            m_ausstehend.insert(QString::fromUtf16(e.name));
        }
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
