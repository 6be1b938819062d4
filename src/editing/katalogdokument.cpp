#include "editing/katalogdokument.h"

#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/sortieren.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "editing/ausschnittpuffer.h"
#include "editing/datenbankneu.h"
#include "editing/gruppe.h"
#include "editing/katalogschritt.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUndoGroup>
#include <QUndoStack>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Bearbeitung {

namespace {

// How many bytes two texts share at their beginning, and then at their end (not reaching
// into that beginning). Compared block by block with memcmp: a file of 100,000 articles is
// ten megabytes, and a byte loop over it would cost more than deriving the groups again.
std::pair<qsizetype, qsizetype> gemeinsameRaender(QByteArrayView a, QByteArrayView b)
{
    constexpr qsizetype Block = 4096;
    const qsizetype kuerzer = qMin(a.size(), b.size());
    qsizetype vorn = 0;
    while (vorn + Block <= kuerzer && std::memcmp(a.data() + vorn, b.data() + vorn, Block) == 0)
        vorn += Block;
    while (vorn < kuerzer && a[vorn] == b[vorn])
        ++vorn;
    const qsizetype frei = kuerzer - vorn;
    qsizetype hinten = 0;
    while (hinten + Block <= frei &&
           std::memcmp(a.data() + a.size() - hinten - Block, b.data() + b.size() - hinten - Block, Block) == 0)
        hinten += Block;
    while (hinten < frei && a[a.size() - 1 - hinten] == b[b.size() - 1 - hinten])
        ++hinten;
    return {vorn, hinten};
}

// Whether a line that begins with "#" (a group line) was added, removed or changed between
// two versions of a file. Only the part between the common beginning and end differs; a
// group line touched shows there, or right behind it, as a "#" at the start of a line.
bool gruppenZeilenBetroffen(QByteArrayView alt, QByteArrayView neu, std::pair<qsizetype, qsizetype> raender)
{
    const auto [vorn, hinten] = raender;
    const auto betroffen = [vorn = vorn, hinten = hinten](QByteArrayView text) {
        const auto zeilenEnde = [&text](qsizetype i) { return text[i] == '\n' || text[i] == '\r'; };
        qsizetype anfang = vorn;
        while (anfang > 0 && !zeilenEnde(anfang - 1))
            --anfang;
        const qsizetype ende = qMin(text.size() - hinten + 1, text.size());
        for (qsizetype i = anfang; i < ende;) {
            const void *raute = std::memchr(text.data() + i, '#', size_t(ende - i));
            if (!raute)
                return false;
            i = static_cast<const char *>(raute) - text.data();
            if (i == 0 || zeilenEnde(i - 1))
                return true;
            ++i;
        }
        return false;
    };
    return betroffen(alt) || betroffen(neu);
}

// Whether every line ends in CR LF and no CR or LF stands anywhere else: the form in which
// this program writes its files. Only such a file can take a command's new lines in place
// of the old ones and still be what writing every line again would give.
bool nurCrLfIn(QByteArrayView d)
{
    if (d.isEmpty())
        return true;
    if (!d.endsWith("\r\n"))
        return false;
    const char *p = d.data();
    const char *const ende = p + d.size();
    while (p < ende) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(ende - p)));
        if (lf == p || lf[-1] != '\r' || std::memchr(p, '\r', size_t(lf - 1 - p)))
            return false;
        p = lf + 1;
    }
    return true;
}

// The start of the line before the one at zeile, in a file whose lines end in CR LF.
qsizetype vorigeZeile(QByteArrayView d, qsizetype zeile)
{
    if (zeile < 2)
        return 0;
    const void *lf = ::memrchr(d.data(), '\n', size_t(zeile - 1));
    return lf ? static_cast<const char *>(lf) - d.data() + 1 : 0;
}

// The start of the line after the one at zeile; the file's size after the last.
qsizetype naechsteZeile(QByteArrayView d, qsizetype zeile)
{
    const void *lf = std::memchr(d.data() + zeile, '\n', size_t(d.size() - zeile));
    return lf ? static_cast<const char *>(lf) - d.data() + 1 : d.size();
}

// The lines around the line at zeile up to the nearest lines that begin with "#", which stay
// outside: the lines of its group, all that a change or a delete of its article looks at.
std::pair<qsizetype, qsizetype> blockUm(QByteArrayView d, qsizetype zeile)
{
    qsizetype anfang = zeile;
    while (anfang > 0) {
        const qsizetype vorige = vorigeZeile(d, anfang);
        if (d[vorige] == '#')
            break;
        anfang = vorige;
    }
    qsizetype ende = naechsteZeile(d, zeile);
    while (ende < d.size() && d[ende] != '#')
        ende = naechsteZeile(d, ende);
    return {anfang, ende};
}

// The first line of the entry's group as the line commands find it: its start, or -1. Only
// the lines that begin with "#" are decoded.
qsizetype gruppenzeileIn(QByteArrayView d, const QString &gruppenEintrag)
{
    const QString text = gruppenText(gruppenEintrag);
    qsizetype zeile = 0;
    while (zeile < d.size()) {
        if (d[zeile] == '#') {
            const qsizetype ende = naechsteZeile(d, zeile);
            if (istGruppenzeile(Katalog::decodeCp1252(d.sliced(zeile, ende - zeile - 2)), text))
                return zeile;
        }
        const void *raute = ::memmem(d.data() + zeile, size_t(d.size() - zeile), "\n#", 2);
        if (!raute)
            break;
        zeile = static_cast<const char *>(raute) - d.data() + 1;
    }
    return -1;
}

Befehlsergebnis warnung(QString meldung)
{
    Befehlsergebnis r;
    r.warnung = true;
    r.meldung = std::move(meldung);
    return r;
}

Befehlsergebnis information(QString meldung)
{
    Befehlsergebnis r;
    r.meldung = std::move(meldung);
    return r;
}

QString nichtGespeichert(const QString &pfad, const QString &ursache)
{
    return QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht gespeichert werden: ") + ursache;
}

QString wirdGeschriebenMeldung(const QString &pfad)
{
    return QStringLiteral("Die Datei %1 wird gerade von einem anderen Programm geschrieben. Der Befehl wurde nicht "
                          "ausgeführt, und die Datei wurde nicht angerührt. Warten Sie, bis das andere Programm "
                          "fertig ist, und wiederholen Sie den Befehl.")
        .arg(pfad);
}

// Whether another program holds the file open for writing now. The kernel grants a read
// lease only on a file nobody has open for writing; the lease is given back at once. Where
// leases are not to be had (another owner's file, a network file system) this says no, and
// the other signs of a write in progress decide.
bool offenZumSchreiben(const QString &pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool offen = false;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else
        offen = errno == EAGAIN;
    ::close(fd);
    return offen;
}

// What identifies one version of a file without reading it: a rename puts another file in
// its place, a write changes its size or times.
struct Dateistand
{
    dev_t geraet = 0;
    ino_t knoten = 0;
    off_t groesse = -1;
    timespec geaendert = {};
    timespec status = {};
    bool operator==(const Dateistand &o) const
    {
        return geraet == o.geraet && knoten == o.knoten && groesse == o.groesse &&
               geaendert.tv_sec == o.geaendert.tv_sec && geaendert.tv_nsec == o.geaendert.tv_nsec &&
               status.tv_sec == o.status.tv_sec && status.tv_nsec == o.status.tv_nsec;
    }
};

Dateistand dateistand(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Whether the file holds exactly these bytes, read piece by piece beside them rather than
// into a second copy of a file of a hundred megabytes; its state when it does.
std::optional<Dateistand> haeltGenau(const QString &pfad, QByteArrayView erwartet)
{
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    std::optional<Dateistand> stand;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == erwartet.size()) {
        constexpr qsizetype Stueck = 1 << 20;
        QByteArray puffer(Stueck, Qt::Uninitialized);
        qsizetype gelesen = 0;
        bool gleich = true;
        while (gleich) {
            const ssize_t n = ::read(fd, puffer.data(), size_t(Stueck));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                gleich = n == 0 && gelesen == erwartet.size();
                break;
            }
            gleich = gelesen + n <= erwartet.size() &&
                     std::memcmp(puffer.constData(), erwartet.data() + gelesen, size_t(n)) == 0;
            gelesen += n;
        }
        if (gleich)
            stand = dateistand(st);
    }
    ::close(fd);
    return stand;
}

// Whether the file holds these bytes at stelle.
bool haeltAn(const QString &pfad, qsizetype stelle, QByteArrayView erwartet)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray puffer(erwartet.size(), Qt::Uninitialized);
    qsizetype gelesen = 0;
    while (gelesen < erwartet.size()) {
        const ssize_t n = ::pread(fd, puffer.data() + gelesen, size_t(erwartet.size() - gelesen), stelle + gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        gelesen += n;
    }
    ::close(fd);
    return gelesen == erwartet.size() && QByteArrayView(puffer) == erwartet;
}

// Whether the file's last line is ended: a file cut off in the middle of a write is not.
bool letzteZeileBeendet(const QByteArray &bytes)
{
    return bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
}

// The whole lines of `text` that [anfang, ende) touches, without their line ends.
QList<QByteArray> zeilenUm(const QByteArray &text, qsizetype anfang, qsizetype ende)
{
    while (anfang > 0 && text[anfang - 1] != '\n')
        --anfang;
    while (ende < text.size() && text[ende] != '\n')
        ++ende;
    QList<QByteArray> zeilen;
    for (QByteArray z : QByteArrayView(text).sliced(anfang, ende - anfang).toByteArray().split('\n')) {
        while (z.endsWith('\r'))
            z.chop(1);
        if (!z.trimmed().isEmpty())
            zeilen.append(z);
    }
    return zeilen;
}

} // namespace

QByteArray Schritt::vorher(const QByteArray &nachher) const
{
    QByteArray r;
    r.reserve(nachher.size() - neu.size() + alt.size());
    r.append(nachher.constData(), stelle);
    r.append(alt);
    r.append(nachher.constData() + stelle + neu.size(), nachher.size() - stelle - neu.size());
    return r;
}

QByteArray Schritt::nachher(const QByteArray &vorher) const
{
    QByteArray r;
    r.reserve(vorher.size() - alt.size() + neu.size());
    r.append(vorher.constData(), stelle);
    r.append(neu);
    r.append(vorher.constData() + stelle + alt.size(), vorher.size() - stelle - alt.size());
    return r;
}

namespace {
// The waits before the index thread starts: after a load the window has drawn itself; after
// a change, a run of changes (a user pasting several articles) ends first.
constexpr int IndexNachLaden = 200;
constexpr int IndexNachAenderung = 750;
} // namespace

KatalogDokument::KatalogDokument(QObject *parent)
    : QObject(parent), m_verlauf(new QUndoGroup(this)), m_puffer(new Ausschnittpuffer(this))
{
}

KatalogDokument::~KatalogDokument()
{
    // A build still running gives up within milliseconds; it owns the bytes it reads, yet
    // the thread must not outlive its pool.
    if (m_indexBau)
        m_indexBau->abbruch->store(true);
    if (m_indexArbeiter)
        m_indexArbeiter->waitForDone();
}

QString KatalogDokument::veraltetMeldung(const QString &pfad)
{
    return QStringLiteral("Die Datei %1 wurde inzwischen von einem anderen Programm geändert. Der Befehl wurde nicht "
                          "ausgeführt; die Datenbank ist neu geladen. Prüfen Sie den Artikel oder die Warengruppe und "
                          "wiederholen Sie den Befehl, falls er noch nötig ist.")
        .arg(pfad);
}

bool KatalogDokument::oeffnen(const QString &pfad, QString &ursache)
{
    QByteArray bytes;
    if (!Katalog::leseBytes(pfad, bytes, ursache)) {
        schliessen();
        return false;
    }
    // A rewrite that was killed midway may have left its temporary file beside the database.
    Katalog::raeumeVerwaisteSchreibdateienAuf(pfad);
    if (m_waechter && !m_pfad.isEmpty() && m_pfad != pfad)
        m_waechter->removePath(m_pfad);
    const auto abdruck = [](const QByteArray &b) { return Abdruck{b.size(), qHash(b)}; };
    if (!m_pfad.isEmpty() && m_pfad != pfad) {
        m_abdruecke.insert(m_pfad, abdruck(m_platte));
        m_geschrieben.clear();
    }
    // The file's history goes on where it was left, if the file is still the one it left.
    QUndoStack *stapel = nullptr;
    for (QUndoStack *s : m_verlauf->stacks()) {
        if (s->objectName() == pfad)
            stapel = s;
    }
    if (!stapel) {
        stapel = new QUndoStack(this);
        stapel->setObjectName(pfad);
        m_verlauf->addStack(stapel);
        connect(stapel, &QUndoStack::indexChanged, this, &KatalogDokument::verlaufAufraeumen);
    } else if (m_pfad == pfad ? bytes != m_platte : m_abdruecke.value(pfad) != abdruck(bytes)) {
        stapel->clear();
    }
    m_verlauf->setActiveStack(stapel);
    m_stand = {};
    m_pfad = pfad;
    m_gruppe = -1;
    m_gruppen.clear();
    uebernehmen(std::move(bytes), true);
    beobachten();
    if (m_indexImHintergrund)
        m_indexTakt->start(IndexNachLaden);
    return true;
}

QUndoStack *KatalogDokument::stapel() const
{
    return m_verlauf->activeStack();
}

void KatalogDokument::schliessen()
{
    if (!m_pfad.isEmpty())
        m_abdruecke.insert(m_pfad, Abdruck{m_platte.size(), qHash(m_platte)});
    m_verlauf->setActiveStack(nullptr);
    m_geschrieben.clear();
    if (m_waechter && !m_pfad.isEmpty())
        m_waechter->removePath(m_pfad);
    Q_EMIT gruppenWerdenGeaendert();
    Q_EMIT artikelWerdenGeaendert();
    m_pfad.clear();
    m_platte.clear();
    m_daten.clear();
    m_utf8 = false;
    m_gruppen.clear();
    m_gruppe = -1;
    m_artikel.clear();
    m_artikelDaten.clear();
    suchListeVerwerfen(IndexNachAenderung);
    Q_EMIT gruppenGeaendert();
    Q_EMIT artikelGeaendert();
}

QStringList KatalogDokument::zeilen() const
{
    return Katalog::zerlegeZeilen(Katalog::dekodiereDatei(m_platte));
}

bool KatalogDokument::hatEinstellungen() const
{
    for (const QByteArrayView zeile : Katalog::zerlegeZeilenBytes(m_daten)) {
        if (zeile.trimmed().compare(QByteArrayView("[Einstellungen]"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void KatalogDokument::uebernehmen(QByteArray platte, bool gruppenNeu, std::optional<Spleiss> spleiss)
{
    // Bytes that the commands work on as they are, before and after: otherwise the same
    // bytes may read as other characters now (a file of Windows-1252 that became valid UTF-8
    // by a change, or the other way round by its undo).
    const bool warWieGeschrieben = datenSindPlatte();
    m_platte = std::move(platte);
    m_utf8 = false;
    m_nichtKodierbar.clear();
    m_daten = m_platte;
    m_nurCrLf.reset();
    m_sortiert.reset();
    m_geschriebenerStand.reset();
    if (Katalog::istUtf8Text(m_platte)) {
        // Saved as UTF-8 by a text editor: the commands write Windows-1252, so they work on
        // that form; a file with a character that does not fit is shown but not written.
        if (std::optional<QByteArray> cp1252 = Katalog::encodeCp1252(Katalog::dekodiereDatei(m_platte))) {
            m_daten = std::move(*cp1252);
        } else {
            m_utf8 = true;
            std::optional<QByteArray> geprueft = Katalog::zeilenAlsBytes(zeilen(), m_nichtKodierbar);
            Q_UNUSED(geprueft);
        }
    }
    if (gruppenNeu || !warWieGeschrieben || !datenSindPlatte()) {
        gruppenAbleiten();
        return;
    }
    suchListeVerwerfen(IndexNachAenderung);
    if (spleiss)
        artikelNachSpleiss(*spleiss);
    else
        artikelErsetzen(artikelListe());
}

void KatalogDokument::gruppenAbleiten()
{
    const QString vorher = gruppenEintrag();
    Q_EMIT gruppenWerdenGeaendert();
    // The search index waits until the search asks: at a million articles it would cost
    // more than the rest of the load, and hold more memory than the file itself.
    m_gruppen = Katalog::gruppenAusBytes(m_daten);
    suchListeVerwerfen(IndexNachAenderung);
    // The chosen group stays chosen by its text, wherever it sorts now.
    int gruppe = vorher.isNull() ? -1 : int(m_gruppen.indexOf(vorher));
    if (gruppe < 0 && !vorher.isNull())
        gruppe = gruppeZumEintrag(vorher);
    if (gruppe < 0)
        gruppe = m_gruppen.isEmpty() ? -1 : std::clamp(m_gruppe, 0, int(m_gruppen.size()) - 1);
    m_gruppe = gruppe;
    Q_EMIT gruppenGeaendert();
    artikelAbleiten();
}

QList<Katalog::Zeilenspanne> KatalogDokument::artikelListe() const
{
    if (m_gruppe < 0)
        return {};
    if (m_utf8)
        return Katalog::artikelZeilenDerGruppeUtf8(m_daten, m_gruppen.at(m_gruppe));
    return Katalog::artikelZeilenDerGruppe(m_daten, m_gruppen.at(m_gruppe));
}

void KatalogDokument::artikelAbleiten()
{
    Q_EMIT artikelWerdenGeaendert();
    m_artikel = artikelListe();
    m_artikelDaten = m_daten;
    Q_EMIT artikelGeaendert();
}

void KatalogDokument::artikelErsetzen(QList<Katalog::Zeilenspanne> neu)
{
    // The rows the old and the new list share at their beginning and at their end stay; the
    // views learn only of the rows between.
    const auto zeile = [](const QByteArray &d, const Katalog::Zeilenspanne &z) {
        return QByteArrayView(d.constData() + z.anfang, z.laenge);
    };
    const qsizetype alt = m_artikel.size();
    qsizetype vorn = 0;
    while (vorn < alt && vorn < neu.size() && zeile(m_artikelDaten, m_artikel.at(vorn)) == zeile(m_daten, neu.at(vorn)))
        ++vorn;
    qsizetype hinten = 0;
    while (hinten < alt - vorn && hinten < neu.size() - vorn &&
           zeile(m_artikelDaten, m_artikel.at(alt - 1 - hinten)) == zeile(m_daten, neu.at(neu.size() - 1 - hinten)))
        ++hinten;
    const int ab = int(vorn);
    const int weg = int(alt - vorn - hinten);
    const int dazu = int(neu.size() - vorn - hinten);
    Q_EMIT artikelZeilenWerdenErsetzt(ab, weg, dazu);
    m_artikel = std::move(neu);
    m_artikelDaten = m_daten;
    Q_EMIT artikelZeilenErsetzt(ab, weg, dazu);
}

void KatalogDokument::artikelNachSpleiss(const Spleiss &spleiss)
{
    const QByteArrayView d(m_daten);
    // The window's lines belong to the group of the nearest group line above them (inside
    // the window or just before it); the lines behind it to one that the command left as it
    // was. A window that gained a group line of its own would change that: derived whole.
    const QByteArrayView fenster = d.sliced(spleiss.anfang, spleiss.neuEnde - spleiss.anfang);
    if (m_gruppe < 0 || ::memmem(fenster.data(), size_t(fenster.size()), "\n#", 2)) {
        artikelErsetzen(artikelListe());
        return;
    }
    // Known when the command went through its window: the rest is as before.
    m_nurCrLf = nurCrLfIn(fenster);
    qsizetype ab = spleiss.anfang;
    while (ab > 0 && (ab == d.size() || d[ab] != '#'))
        ab = vorigeZeile(d, ab);
    const QList<Katalog::Zeilenspanne> mitte =
        Katalog::artikelZeilenDerGruppe(d.sliced(ab, spleiss.neuEnde - ab), m_gruppen.at(m_gruppe));
    const auto vorAnfang = [](const Katalog::Zeilenspanne &s, qsizetype stelle) { return s.anfang < stelle; };
    const auto vorn = std::lower_bound(m_artikel.cbegin(), m_artikel.cend(), ab, vorAnfang);
    const auto hinten = std::lower_bound(vorn, m_artikel.cend(), spleiss.altEnde, vorAnfang);
    const qsizetype verschoben = spleiss.neuEnde - spleiss.altEnde;
    QList<Katalog::Zeilenspanne> artikel;
    artikel.reserve((vorn - m_artikel.cbegin()) + mitte.size() + (m_artikel.cend() - hinten));
    artikel.append(m_artikel.cbegin(), vorn);
    for (const Katalog::Zeilenspanne &s : mitte)
        artikel.append({s.anfang + ab, s.laenge});
    for (auto s = hinten; s != m_artikel.cend(); ++s)
        artikel.append({s->anfang + verschoben, s->laenge});
    artikelErsetzen(std::move(artikel));
}

QString KatalogDokument::gruppenEintrag() const
{
    return m_gruppe >= 0 && m_gruppe < m_gruppen.size() ? m_gruppen.at(m_gruppe) : QString();
}

void KatalogDokument::gruppeWaehlen(int index)
{
    m_gruppe = index >= 0 && index < m_gruppen.size() ? index : -1;
    artikelAbleiten();
}

int KatalogDokument::gruppeZumEintrag(const QString &eintrag) const
{
    for (int i = 0; i < m_gruppen.size(); ++i) {
        if (m_gruppen.at(i).compare(eintrag, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString KatalogDokument::dekodiert(qsizetype anfang, qsizetype laenge) const
{
    const QByteArrayView zeile(m_artikelDaten.constData() + anfang, laenge);
    return m_utf8 ? QString::fromUtf8(zeile) : Katalog::decodeCp1252(zeile);
}

QString KatalogDokument::artikelEintrag(int i) const
{
    const Katalog::Zeilenspanne &s = m_artikel.at(i);
    return Katalog::artikelEintrag(Katalog::schneide255(dekodiert(s.anfang, s.laenge)));
}

QString KatalogDokument::preisEintrag(int i) const
{
    const Katalog::Zeilenspanne &s = m_artikel.at(i);
    return Katalog::preisEintrag(Katalog::schneide255(dekodiert(s.anfang, s.laenge)));
}

QString KatalogDokument::artikelZeile(int i) const
{
    if (i < 0 || i >= m_artikel.size())
        return QString();
    const Katalog::Zeilenspanne &s = m_artikel.at(i);
    return dekodiert(s.anfang, s.laenge);
}

int KatalogDokument::artikelZurZeile(const QString &zeile) const
{
    const std::optional<QByteArray> kodiert =
        m_utf8 ? std::optional<QByteArray>(zeile.toUtf8()) : Katalog::encodeCp1252(zeile);
    if (!kodiert || zeile.isNull())
        return -1;
    for (qsizetype i = m_artikel.size() - 1; i >= 0; --i) {
        const Katalog::Zeilenspanne &s = m_artikel.at(i);
        if (QByteArrayView(m_daten.constData() + s.anfang, s.laenge) == QByteArrayView(*kodiert))
            return int(i);
    }
    return -1;
}

const QStringList &KatalogDokument::suchListe() const
{
    if (m_suchListe)
        return *m_suchListe;
    if (m_indexBau && m_indexBau->stand == m_indexStand) {
        // Started before this call, so the wait is shorter than a build of our own.
        m_indexBau->ergebnis.waitForFinished();
        if (m_indexBau->ergebnis.resultCount() > 0)
            m_suchListe = m_indexBau->ergebnis.result();
        m_indexBau.reset();
    }
    if (!m_suchListe) {
        if (m_indexBau) // of bytes gone: it would only share the processor
            m_indexBau->abbruch->store(true);
        m_suchListe = Katalog::suchListeAusBytes(m_daten);
    }
    return *m_suchListe;
}

void KatalogDokument::suchListeImHintergrund()
{
    if (m_indexImHintergrund)
        return;
    m_indexImHintergrund = true;
    m_indexTakt = new QTimer(this);
    m_indexTakt->setObjectName(QStringLiteral("suchIndexTakt"));
    m_indexTakt->setSingleShot(true);
    connect(m_indexTakt, &QTimer::timeout, this, &KatalogDokument::suchListeBauen);
    m_indexArbeiter = new QThreadPool(this);
    m_indexArbeiter->setMaxThreadCount(1);
    if (istOffen() && !m_suchListe)
        m_indexTakt->start(IndexNachLaden);
}

void KatalogDokument::suchListeVerwerfen(int verzoegerung)
{
    m_suchListe.reset();
    ++m_indexStand;
    if (m_indexBau)
        m_indexBau->abbruch->store(true);
    if (!m_indexImHintergrund)
        return;
    if (istOffen())
        m_indexTakt->start(verzoegerung);
    else
        m_indexTakt->stop();
}

void KatalogDokument::suchListeBauen()
{
    if (m_suchListe || !istOffen() || (m_indexBau && m_indexBau->stand == m_indexStand))
        return;
    if (m_indexBau)
        m_indexBau->abbruch->store(true);
    // The thread gets everything it touches as its own: a shared copy of the bytes, which
    // the document only ever replaces and never writes into, the flag and the promise.
    auto versprechen = std::make_shared<QPromise<QStringList>>();
    auto abbruch = std::make_shared<std::atomic<bool>>(false);
    versprechen->start();
    m_indexBau = IndexBau{m_indexStand, versprechen->future(), abbruch};
    m_indexArbeiter->start([daten = m_daten, versprechen, abbruch] {
        if (std::optional<QStringList> liste = Katalog::suchListeAusBytes(daten, *abbruch))
            versprechen->addResult(std::move(*liste));
        versprechen->finish();
    });
    auto *beobachter = new QFutureWatcher<QStringList>(this);
    connect(beobachter, &QFutureWatcherBase::finished, this, [this, beobachter, stand = m_indexStand] {
        beobachter->deleteLater();
        suchListeUebernehmen(stand);
    });
    beobachter->setFuture(m_indexBau->ergebnis);
}

void KatalogDokument::suchListeUebernehmen(quint64 stand)
{
    // A result of bytes since replaced never wins, nor does one the search has already
    // waited for.
    if (!m_indexBau || m_indexBau->stand != stand)
        return;
    const bool gilt = stand == m_indexStand && !m_suchListe && m_indexBau->ergebnis.resultCount() > 0;
    if (gilt)
        m_suchListe = m_indexBau->ergebnis.result();
    m_indexBau.reset();
    if (gilt)
        Q_EMIT suchListeFertig();
}

std::optional<Befehlsergebnis> KatalogDokument::nichtSchreibbar() const
{
    if (!istOffen()) {
        return information(QStringLiteral("Es ist keine Datenbank geöffnet. Legen Sie zuerst eine an:  "
                                          "Menü „Datenbank | Neu“"));
    }
    if (m_utf8)
        return warnung(nichtGespeichert(m_pfad, m_nichtKodierbar));
    return std::nullopt;
}

int KatalogDokument::artikelZumBefehl(int artikel, const QString &zeile) const
{
    // The row shown when the dialog opened, if it still holds that line; otherwise the line
    // itself among the group's articles (the file was loaded again meanwhile).
    if (artikel >= 0 && artikel < m_artikel.size() && artikelZeile(artikel) == zeile)
        return artikel;
    return artikelZurZeile(zeile);
}

std::optional<KatalogDokument::Spleiss> KatalogDokument::spleissZwischen(std::pair<qsizetype, qsizetype> raender,
                                                                         QByteArrayView neu) const
{
    // Known only where a command has looked: a file never looked at is derived whole.
    if (!m_nurCrLf.value_or(false) || !datenSindPlatte())
        return std::nullopt;
    const QByteArrayView alt(m_daten);
    const auto [vorn, hinten] = raender;
    // From the start of the first line that differs to the end of the last, which is where
    // the first line end of the common end lies.
    const void *lf = vorn > 0 ? ::memrchr(alt.data(), '\n', size_t(vorn)) : nullptr;
    const qsizetype anfang = lf ? static_cast<const char *>(lf) - alt.data() + 1 : 0;
    const char *gleich = alt.data() + alt.size() - hinten;
    const void *ende = std::memchr(gleich, '\n', size_t(hinten));
    const qsizetype bis = ende ? static_cast<const char *>(ende) - gleich + 1 : hinten;
    return Spleiss{anfang, alt.size() - hinten + bis, neu.size() - hinten + bis};
}

bool KatalogDokument::datenSindPlatte() const
{
    // A file saved as UTF-8 keeps its size in Windows-1252 only when every character is
    // ASCII, and then the bytes are the same.
    return !m_utf8 && m_daten.size() == m_platte.size();
}

bool KatalogDokument::dateiSortiert() const
{
    if (!m_sortiert)
        m_sortiert = datenSindPlatte() && Katalog::istSortiert(m_daten);
    return *m_sortiert;
}

bool KatalogDokument::nurCrLf() const
{
    if (!m_nurCrLf)
        m_nurCrLf = nurCrLfIn(m_daten);
    return *m_nurCrLf;
}

Befehlsergebnis KatalogDokument::ausfuehren(const QString &name, QByteArray neu, bool sortieren, bool gruppenNeu,
                                            std::optional<Spleiss> spleiss)
{
    if (sortieren && spleiss && dateiSortiert()) {
        // Only the groups the command touched can be out of order: sorted alone, they give
        // the bytes of sorting the whole file, and the window grows by them.
        const Katalog::SortierFenster f = Katalog::sortiertNachAenderung(neu, spleiss->anfang, spleiss->neuEnde);
        const qsizetype verschoben = spleiss->neuEnde - spleiss->altEnde;
        spleiss = Spleiss{f.anfang, f.ende - verschoben, f.anfang + f.bytes.size()};
        neu.replace(f.anfang, f.ende - f.anfang, f.bytes);
    } else if (sortieren) {
        neu = Katalog::sortierteDatenbankBytes(neu);
        spleiss.reset();
    }
    Befehlsergebnis r;
    r.ok = true;
    // Where only a window changed, the window tells whether anything did.
    const bool gleich = spleiss && datenSindPlatte()
                            ? QByteArrayView(m_daten).sliced(spleiss->anfang, spleiss->altEnde - spleiss->anfang) ==
                                  QByteArrayView(neu).sliced(spleiss->anfang, spleiss->neuEnde - spleiss->anfang)
                            : neu == m_platte;
    if (gleich)
        return r;
    r.ok = false;

    // Every writer of this program takes the folder's lock around its look at the file and
    // its write, so a second one sees the first one's file. Other programs (an editor, a synced
    // folder) take no lock; the content check below catches their changes up to the write.
    const Katalog::Verzeichnissperre sperre(m_pfad);
    if (!sperre.gesperrt())
        return warnung(nichtGespeichert(m_pfad, sperre.ursache()));
    // The content decides, not the time stamp: two writes within one tick of the file
    // system's clock leave the same modification time, and a changed price has the same size.
    QByteArray aufPlatte;
    QString ursache;
    // Still in the state this document's last write left it in, where that state shows every
    // change (see Katalog::standZeigtJedeAenderung): the bytes written are the file's bytes,
    // and only the lines the command replaces are read to make sure. Otherwise all of it.
    std::optional<Dateistand> gelesen;
    if (m_geschriebenerStand) {
        struct stat st = {};
        if (::stat(QFile::encodeName(m_pfad).constData(), &st) == 0 &&
            dateistand(st) == dateistand(*m_geschriebenerStand) &&
            (!spleiss || haeltAn(m_pfad, spleiss->anfang,
                                 QByteArrayView(m_platte).sliced(spleiss->anfang, spleiss->altEnde - spleiss->anfang))))
            gelesen = dateistand(st);
    }
    if (!gelesen)
        gelesen = haeltGenau(m_pfad, m_platte);
    if (!gelesen && !Katalog::leseBytes(m_pfad, aufPlatte, ursache))
        return warnung(Katalog::nichtGeoeffnetMeldung(m_pfad, ursache));
    const auto anders = [&](QByteArray platte) {
        // A file another program is still writing is neither taken nor written over: half
        // of it would look like a file that lost most of its lines.
        if (wirdGeradeGeschrieben())
            return warnung(wirdGeschriebenMeldung(m_pfad));
        const QString hinweis = vonAussenUebernehmen(std::move(platte));
        Befehlsergebnis v = warnung(veraltetMeldung(m_pfad) + hinweis);
        v.veraltet = true;
        return v;
    };
    if (!gelesen && aufPlatte != m_platte)
        return anders(std::move(aufPlatte));
    aufPlatte.clear();
    const Dateistand geprueft = gelesen ? *gelesen : Dateistand{};
    // Looked at again once the new file is complete, right before it replaces the old one:
    // an editor that saved meanwhile would otherwise lose its save. A file that is still the
    // same one, with the same size and times, was not written since; any other is read.
    bool spaeterGeaendert = false;
    const Katalog::SchreibErgebnis geschrieben = Katalog::schreibeSicher(m_pfad, neu, [&]() -> QString {
        struct stat st = {};
        if (gelesen && ::stat(QFile::encodeName(m_pfad).constData(), &st) == 0 && dateistand(st) == geprueft)
            return QString();
        if (haeltGenau(m_pfad, m_platte))
            return QString();
        QByteArray jetzt;
        QString grund;
        if (!Katalog::leseBytes(m_pfad, jetzt, grund))
            return grund;
        if (jetzt == m_platte)
            return QString();
        spaeterGeaendert = true;
        aufPlatte = std::move(jetzt);
        return QStringLiteral("Die Datei wurde während des Schreibens von einem anderen Programm geändert");
    });
    if (spaeterGeaendert)
        return anders(std::move(aufPlatte));
    if (!geschrieben.ok)
        return warnung(nichtGespeichert(m_pfad, geschrieben.ursache));
    r.ok = true;
    // Only the bytes that differ are kept for undo and redo.
    const std::pair<qsizetype, qsizetype> raender = gemeinsameRaender(m_platte, neu);
    const qsizetype bis = neu.size() - raender.second;
    r.schritt =
        Schritt{name, raender.first, m_platte.sliced(raender.first, m_platte.size() - raender.second - raender.first),
                neu.sliced(raender.first, bis - raender.first)};
    // The lines written, to name them should another program's save drop them (a sort moves
    // lines and writes none of its own).
    if (const QList<QByteArray> zeilen = zeilenUm(neu, raender.first, bis); zeilen.size() <= 20) {
        m_geschrieben.append(zeilen);
        if (m_geschrieben.size() > 200)
            m_geschrieben.remove(0, m_geschrieben.size() - 200);
    }
    // Undo of an article change, too, leaves the groups as they were: they and the search
    // index are derived again only when a group line was touched.
    bool gruppen = false;
    if (gruppenNeu) {
        gruppen = gruppenZeilenBetroffen(m_platte, neu, raender);
        if (!gruppen && !spleiss)
            spleiss = spleissZwischen(raender, neu);
    }
    uebernehmen(std::move(neu), gruppen, spleiss);
    if (sortieren)
        m_sortiert = datenSindPlatte();
    m_geschriebenerStand = geschrieben.neuerStand;
    beobachten();
    return r;
}

bool KatalogDokument::wirdGeradeGeschrieben() const
{
    if (offenZumSchreiben(m_pfad))
        return true;
    // Without the kernel's word: whether the file still changes in a short moment.
    const Stand vorher = standVon(m_pfad);
    QThread::msleep(120);
    return !(standVon(m_pfad) == vorher) || offenZumSchreiben(m_pfad);
}

KatalogDokument::Stand KatalogDokument::standVon(const QString &pfad)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, 0};
}

QString KatalogDokument::vonAussenUebernehmen(QByteArray platte)
{
    const QByteArray alt = m_platte;
    QStringList fehlend;
    for (const QByteArray &z : std::as_const(m_geschrieben)) {
        const QString text = Katalog::decodeCp1252(z);
        if (!platte.contains(z) && alt.contains(z) && !fehlend.contains(text))
            fehlend.append(text);
    }
    // Most of a file of some size gone at once is no edit of a user: a write cut off, a sync
    // gone wrong.
    constexpr qsizetype Spuerbar = 4096;
    const bool verloren = platte.size() < alt.size() / 2 && alt.size() - platte.size() > Spuerbar;
    uebernehmen(std::move(platte), true);
    // The history describes the file before; what another program did is no step of it.
    // Where something would be lost unseen, the change becomes one step that undo takes back.
    std::optional<Schritt> zurueck;
    if (verloren || !fehlend.isEmpty()) {
        const auto [vorn, hinten] = gemeinsameRaender(alt, m_platte);
        zurueck = Schritt{QStringLiteral("Änderung durch ein anderes Programm"), vorn,
                          alt.sliced(vorn, alt.size() - hinten - vorn),
                          m_platte.sliced(vorn, m_platte.size() - hinten - vorn)};
    }
    m_geschrieben.clear();
    if (m_imSchritt) {
        m_verlaufVerwerfen = true;
        m_aussenSchritt = zurueck;
    } else if (QUndoStack *s = stapel()) {
        s->clear();
        if (zurueck)
            ablegen(new Dateischritt(*this, *zurueck));
    }
    QString hinweis;
    if (verloren) {
        hinweis +=
            QStringLiteral("\n\nAchtung: Die neue Fassung ist nur %1 Bytes groß, die bisherige war %2 Bytes groß: "
                           "Ein großer Teil der Datei fehlt.")
                .arg(m_platte.size())
                .arg(alt.size());
    }
    if (!fehlend.isEmpty()) {
        constexpr int Hoechstens = 10;
        QStringList gezeigt = fehlend.mid(0, Hoechstens);
        if (fehlend.size() > Hoechstens)
            gezeigt.append(QStringLiteral("… und %1 weitere").arg(fehlend.size() - Hoechstens));
        hinweis += QStringLiteral("\n\nDiese von Marktbogen geschriebenen Zeilen fehlen in der neuen Fassung:\n") +
                   gezeigt.join(u'\n');
    }
    if (zurueck) {
        hinweis += QStringLiteral("\n\nDie bisherige Fassung ist nicht verloren: „Rückgängig“ im Menü Datenbank "
                                  "schreibt sie wieder in die Datei.");
    }
    return hinweis;
}

void KatalogDokument::ablegen(Dateischritt *schritt)
{
    if (QUndoStack *s = stapel())
        s->push(schritt);
    else
        delete schritt;
}

Befehlsergebnis KatalogDokument::abgelegt(Befehlsergebnis r)
{
    if (r.schritt)
        ablegen(new Dateischritt(*this, *r.schritt));
    return r;
}

bool KatalogDokument::schrittAnwenden(const Schritt &schritt, bool rueckwaerts, Dateischritt *wer)
{
    QUndoStack *s = stapel();
    const QString name =
        (rueckwaerts ? QStringLiteral("Rückgängig: ") : QStringLiteral("Wiederholen: ")) + schritt.name;
    const QByteArray &jetzt = rueckwaerts ? schritt.neu : schritt.alt;
    Befehlsergebnis r;
    if (!istOffen() || !s) {
        r = information(QStringLiteral("Es ist keine Datenbank geöffnet."));
    } else if (schritt.stelle + jetzt.size() > m_platte.size() ||
               QByteArrayView(m_platte).sliced(schritt.stelle, jetzt.size()) != QByteArrayView(jetzt)) {
        r = warnung(QStringLiteral("„%1“ ist nicht möglich: Die Datei %2 ist nicht mehr die, die dieser Schritt "
                                   "hinterlassen hat. Sie wurde inzwischen anders geändert.")
                        .arg(name, m_pfad));
        m_verlaufVerwerfen = true;
    } else {
        const QByteArray ziel = rueckwaerts ? schritt.vorher(m_platte) : schritt.nachher(m_platte);
        m_imSchritt = true;
        r = ausfuehren(name, ziel, false, true);
        m_imSchritt = false;
        if (r.veraltet) {
            r.meldung = QStringLiteral("Die Datei %1 wurde inzwischen von einem anderen Programm geändert. „%2“ wurde "
                                       "nicht ausgeführt; die Datenbank ist neu geladen.")
                            .arg(m_pfad, name) +
                        r.meldung.mid(veraltetMeldung(m_pfad).size());
        }
        r.schritt.reset();
    }
    // The stack moves on once this returns; afterwards it is set right (verlaufAufraeumen).
    if (s) {
        m_fehlschritt = r.ok ? nullptr : wer;
        m_indexVorher = s->index();
        m_verlaufErgebnis = r;
    }
    return r.ok;
}

void KatalogDokument::verlaufAufraeumen()
{
    QUndoStack *s = stapel();
    if (m_raeumtAuf || !s || !m_verlaufErgebnis)
        return;
    m_raeumtAuf = true;
    const Befehlsergebnis r = *m_verlaufErgebnis;
    m_verlaufErgebnis.reset();
    if (m_verlaufVerwerfen) {
        // The file is not what the history describes: the history goes. A change from
        // outside that lost much stays undoable as the one step left.
        m_verlaufVerwerfen = false;
        s->clear();
        if (m_aussenSchritt)
            ablegen(new Dateischritt(*this, *m_aussenSchritt));
        m_aussenSchritt.reset();
    } else if (m_fehlschritt) {
        // Nothing was written: the stack goes back to where the file still is.
        m_fehlschritt->naechstenUeberspringen();
        s->setIndex(m_indexVorher);
    }
    m_fehlschritt = nullptr;
    m_raeumtAuf = false;
    Q_EMIT verlaufGeschrieben(r);
}

Befehlsergebnis KatalogDokument::artikelBefehl(const QString &name, int artikel, const QString &zeile, bool sortieren,
                                               const std::function<ArtikelErgebnis(Zeilen &, qsizetype)> &befehl)
{
    if (std::optional<Befehlsergebnis> nicht = nichtSchreibbar())
        return *nicht;
    const auto nichtMehrSo = [&] {
        return warnung(QStringLiteral("Der Artikel „%1“ steht nicht mehr so in der Datei %2. Die Datei bleibt "
                                      "unverändert.")
                           .arg(artikelKopf(zeile), m_pfad));
    };
    const int treffer = artikelZumBefehl(artikel, zeile);
    if (treffer < 0)
        return nichtMehrSo();
    // The views point into m_daten, which stays untouched until the write has succeeded.
    const QByteArray daten = m_daten;
    const qsizetype stelle = m_artikel.at(treffer).anfang;
    Fenster fenster{0, daten.size()};
    if ((!sortieren || dateiSortiert()) && nurCrLf()) {
        const auto [anfang, ende] = blockUm(daten, stelle);
        fenster = {anfang, ende};
    }
    Zeilen datei(QByteArrayView(daten).sliced(fenster.anfang, fenster.ende - fenster.anfang));
    const char *ort = daten.constData() + stelle;
    const auto gefunden = std::lower_bound(datei.zeilen.cbegin(), datei.zeilen.cend(), ort,
                                           [](QByteArrayView z, const char *o) { return z.data() < o; });
    if (gefunden == datei.zeilen.cend() || gefunden->data() != ort)
        return nichtMehrSo();
    return nachArtikelBefehl(name, daten, fenster, datei, befehl(datei, gefunden - datei.zeilen.cbegin()), sortieren);
}

Befehlsergebnis KatalogDokument::nachGruppenzeileBefehl(const QString &name, const QString &gruppenEintrag,
                                                        bool sortieren,
                                                        const std::function<ArtikelErgebnis(Zeilen &)> &befehl)
{
    if (std::optional<Befehlsergebnis> nicht = nichtSchreibbar())
        return *nicht;
    const QByteArray daten = m_daten;
    Fenster fenster{0, daten.size()};
    // Sorting moves lines all over the file, and a group that is not found is looked for
    // again in all of it, which then tells why: both work on the whole file.
    if ((!sortieren || dateiSortiert()) && nurCrLf()) {
        if (const qsizetype gruppe = gruppenzeileIn(daten, gruppenEintrag); gruppe >= 0)
            fenster = {gruppe, naechsteZeile(daten, gruppe)};
    }
    Zeilen datei(QByteArrayView(daten).sliced(fenster.anfang, fenster.ende - fenster.anfang));
    return nachArtikelBefehl(name, daten, fenster, datei, befehl(datei), sortieren);
}

Befehlsergebnis KatalogDokument::nachArtikelBefehl(const QString &name, const QByteArray &daten, Fenster fenster,
                                                   const Zeilen &datei, const ArtikelErgebnis &a, bool sortieren)
{
    if (!a) {
        Befehlsergebnis r;
        r.warnung = a.warnung;
        r.meldung = a.meldung;
        return r;
    }
    Befehlsergebnis r;
    if (fenster.anfang == 0 && fenster.ende == daten.size()) {
        r = ausfuehren(name, datei.bytes(), sortieren, false);
    } else {
        const QByteArray mitte = datei.bytes();
        QByteArray neu(daten.size() - (fenster.ende - fenster.anfang) + mitte.size(), Qt::Uninitialized);
        char *ziel = neu.data();
        ziel = std::copy_n(daten.constData(), fenster.anfang, ziel);
        ziel = std::copy_n(mitte.constData(), mitte.size(), ziel);
        std::copy_n(daten.constData() + fenster.ende, daten.size() - fenster.ende, ziel);
        r = ausfuehren(name, std::move(neu), sortieren, false,
                       Spleiss{fenster.anfang, fenster.ende, fenster.anfang + mitte.size()});
    }
    r.zeile = a.zeile;
    r.ersteZeile = a.ersteZeile;
    return r;
}

Befehlsergebnis KatalogDokument::neuerArtikel(const QString &gruppenEintrag, const QString &text, const QString &preis,
                                              const QDate &datum, bool sortieren)
{
    return abgelegt(
        nachGruppenzeileBefehl(QStringLiteral("Neuer Artikel"), gruppenEintrag, sortieren, [&](Zeilen &datei) {
            return Bearbeitung::neuerArtikel(datei, m_pfad, gruppenEintrag, text, preis, datum);
        }));
}

Befehlsergebnis KatalogDokument::artikelAendern(int artikel, const QString &zeile, const QString &text,
                                                const QString &preis, const QDate &datum, bool sortieren)
{
    return abgelegt(artikelBefehl(QStringLiteral("Artikel bearbeiten"), artikel, zeile, sortieren,
                                  [&](Zeilen &datei, qsizetype nummer) {
                                      return Bearbeitung::artikelAendern(datei, m_pfad, nummer, text, preis, datum);
                                  }));
}

Befehlsergebnis KatalogDokument::artikelLoeschen(int artikel, const QString &zeile)
{
    return abgelegt(
        artikelBefehl(QStringLiteral("Artikel löschen"), artikel, zeile, false, [&](Zeilen &datei, qsizetype nummer) {
            return Bearbeitung::artikelLoeschen(datei, m_pfad, nummer);
        }));
}

Befehlsergebnis KatalogDokument::artikelAusschneiden(int artikel, const QString &zeile)
{
    // The article is kept in the buffer's file before its line leaves the database: a kill
    // or a power cut between cut and paste must not lose it.
    const Ausschnitt vorher = m_puffer->inhalt();
    const QString gruppe = gruppenEintrag();
    QString ursache;
    if (!m_puffer->vorabSichern({ausschnitt(zeile), m_pfad, gruppe}, ursache)) {
        return warnung(QStringLiteral("Der Artikel wurde nicht ausgeschnitten: Die Datei ") + m_puffer->datei() +
                       QStringLiteral(" für den ausgeschnittenen Artikel konnte nicht gespeichert werden: ") + ursache);
    }
    Befehlsergebnis r = artikelBefehl(
        QStringLiteral("Artikel ausschneiden"), artikel, zeile, false,
        [&](Zeilen &datei, qsizetype nummer) { return Bearbeitung::artikelLoeschen(datei, m_pfad, nummer); });
    if (!r) {
        // The buffer's file holds again what the buffer holds.
        m_puffer->setzen(vorher);
        return r;
    }
    // The buffer holds the very line the user cut, not the first one of the same text.
    const Ausschnitt neu{ausschnitt(r.ersteZeile), m_pfad, gruppe};
    m_puffer->setzen(neu);
    if (r.schritt)
        ablegen(new AusschneidenSchritt(*this, *r.schritt, neu));
    return r;
}

Befehlsergebnis KatalogDokument::artikelEinfuegen(const QString &gruppenEintrag, const QString &puffer, bool sortieren)
{
    Befehlsergebnis r =
        nachGruppenzeileBefehl(QStringLiteral("Artikel einfügen"), gruppenEintrag, sortieren, [&](Zeilen &datei) {
            return Bearbeitung::artikelEinfuegen(datei, m_pfad, gruppenEintrag, puffer);
        });
    if (!r)
        return r;
    const bool ausPuffer = m_puffer->inhalt().zeile == puffer;
    const Ausschnitt eingefuegt = ausPuffer ? m_puffer->inhalt() : Ausschnitt{puffer, QString(), QString()};
    if (ausPuffer)
        m_puffer->leeren();
    if (r.schritt)
        ablegen(new EinfuegenSchritt(*this, *r.schritt, eingefuegt));
    return r;
}

Befehlsergebnis KatalogDokument::zeilenBefehl(const QString &name, const QStringList &zeilen)
{
    QString ursache;
    std::optional<QByteArray> bytes = Katalog::zeilenAlsBytes(zeilen, ursache);
    if (!bytes)
        return warnung(nichtGespeichert(m_pfad, ursache));
    return ausfuehren(name, std::move(*bytes), false, true);
}

Befehlsergebnis KatalogDokument::gruppeNeu(const QString &nummer, const QString &name)
{
    if (std::optional<Befehlsergebnis> nicht = nichtSchreibbar())
        return *nicht;
    return nachGruppenBefehl(QStringLiteral("Neue Warengruppe"), Bearbeitung::gruppeNeu(zeilen(), nummer, name),
                             QString());
}

Befehlsergebnis KatalogDokument::gruppeAendern(const QString &eintrag, const QString &bearbeitet)
{
    if (std::optional<Befehlsergebnis> nicht = nichtSchreibbar())
        return *nicht;
    const QStringList z = zeilen();
    const Platzierungsbereich bereich = platzierungsbereich(z, m_pfad);
    return nachGruppenBefehl(QStringLiteral("Warengruppe bearbeiten"),
                             Bearbeitung::gruppeAendern(z, eintrag, bearbeitet, bereich.eingang, bereich.kasse),
                             eintrag);
}

Befehlsergebnis KatalogDokument::gruppeLoeschen(const QString &eintrag, const QString &bestaetigt)
{
    if (std::optional<Befehlsergebnis> nicht = nichtSchreibbar())
        return *nicht;
    return nachGruppenBefehl(QStringLiteral("Warengruppe löschen"),
                             Bearbeitung::gruppeLoeschen(zeilen(), eintrag, bestaetigt), eintrag);
}

Befehlsergebnis KatalogDokument::nachGruppenBefehl(const QString &name, const Ergebnis &e, const QString &eintrag)
{
    if (!e.meldung.isEmpty())
        return information(e.meldung);
    if (!e.gefunden) {
        Befehlsergebnis r = information(QStringLiteral("Die Warengruppe ") + gruppenText(eintrag) +
                                        QStringLiteral(" steht nicht mehr in der Datei ") + m_pfad + u'!');
        r.gefunden = false;
        return r;
    }
    Befehlsergebnis r = abgelegt(zeilenBefehl(name, e.zeilen));
    r.eintrag = e.eintrag;
    return r;
}

std::optional<Befehlsergebnis> KatalogDokument::wieAufPlatte()
{
    // These commands take no input that the user based on what was shown: they work on the
    // file as it is now.
    QByteArray bytes;
    QString ursache;
    if (!Katalog::leseBytes(m_pfad, bytes, ursache))
        return warnung(Katalog::nichtGeoeffnetMeldung(m_pfad, ursache));
    if (bytes != m_platte) {
        if (wirdGeradeGeschrieben())
            return warnung(wirdGeschriebenMeldung(m_pfad));
        if (const QString hinweis = vonAussenUebernehmen(std::move(bytes)); !hinweis.isEmpty())
            Q_EMIT meldung(
                QStringLiteral("Die Datei %1 wurde außerhalb des Programms geändert und neu geladen.").arg(m_pfad) +
                    hinweis,
                true);
    }
    return nichtSchreibbar();
}

Befehlsergebnis KatalogDokument::umschreiben(const QString &name, QByteArray (*umformen)(QByteArrayView),
                                             bool leerzeilen)
{
    if (std::optional<Befehlsergebnis> nicht = nichtSchreibbar())
        return *nicht;
    if (std::optional<Befehlsergebnis> nicht = wieAufPlatte())
        return *nicht;
    const QByteArray neu = umformen(m_daten);
    if (neu == m_daten) {
        Befehlsergebnis r;
        r.ok = true;
        return r;
    }
    return abgelegt(ausfuehren(name, neu, false, leerzeilen));
}

Befehlsergebnis KatalogDokument::sortieren()
{
    return umschreiben(QStringLiteral("Datenbank sortieren"), &Katalog::sortierteDatenbankBytes, false);
}

Befehlsergebnis KatalogDokument::leerzeilenEntfernen()
{
    return umschreiben(QStringLiteral("Leerzeilen entfernen"), &Katalog::ohneLeerzeilenBytes, true);
}

Befehlsergebnis KatalogDokument::einstellungenErgaenzen(int eingang, int kasse)
{
    if (!istOffen())
        return information(QStringLiteral("Es ist keine Datenbank geöffnet."));
    QString ursache;
    std::optional<QByteArray> kopf = Katalog::zeilenAlsBytes(neueDatenbankZeilen(eingang, kasse), ursache);
    if (!kopf)
        return warnung(nichtGespeichert(m_pfad, ursache));
    return abgelegt(ausfuehren(QStringLiteral("Einstellungen ergänzen"), *kopf + m_daten, false, true));
}

bool KatalogDokument::aufAenderungPruefen()
{
    if (!istOffen())
        return false;
    beobachten();
    // A file that is gone or cannot be read now (a rename in progress) is looked at again at
    // the next change or command.
    if (!QFileInfo::exists(m_pfad))
        return false;
    // A file that changed since the last look, or that a program holds open for writing, is
    // looked at again a moment later: quiet for one look before it is read.
    const Stand jetzt = standVon(m_pfad);
    const bool offen = offenZumSchreiben(m_pfad);
    if (jetzt == m_stand && !offen) {
        ++m_stand.gleich;
    } else {
        m_stand = jetzt;
        m_stand.gleich = 0;
    }
    if (m_stand.gleich == 0) {
        m_pruefTakt->start();
        return false;
    }
    QByteArray bytes;
    QString ursache;
    if (!Katalog::leseBytes(m_pfad, bytes, ursache) || bytes == m_platte)
        return false;
    // A last line without its end is waited for a while: most likely the rest is coming.
    constexpr int BlickeOhneZeilenende = 10;
    if (!letzteZeileBeendet(bytes) && m_stand.gleich < BlickeOhneZeilenende) {
        m_pruefTakt->start();
        return false;
    }
    const QString hinweis = vonAussenUebernehmen(std::move(bytes));
    Q_EMIT vonAussenGeladen(m_pfad);
    if (!hinweis.isEmpty()) {
        Q_EMIT meldung(
            QStringLiteral("Die Datei %1 wurde außerhalb des Programms geändert und neu geladen.").arg(m_pfad) +
                hinweis,
            true);
    }
    return true;
}

void KatalogDokument::beobachten()
{
    if (!m_waechter) {
        m_waechter = new QFileSystemWatcher(this);
        m_pruefTakt = new QTimer(this);
        m_pruefTakt->setSingleShot(true);
        // An editor writes in several steps; the file is looked at once they are done.
        m_pruefTakt->setInterval(200);
        connect(m_waechter, &QFileSystemWatcher::fileChanged, m_pruefTakt, qOverload<>(&QTimer::start));
        connect(m_pruefTakt, &QTimer::timeout, this, &KatalogDokument::aufAenderungPruefen);
    }
    // A file replaced by a rename (as every safe write does) is no longer watched.
    if (!m_pfad.isEmpty() && !m_waechter->files().contains(m_pfad) && QFileInfo::exists(m_pfad))
        m_waechter->addPath(m_pfad);
}

} // namespace Bearbeitung
