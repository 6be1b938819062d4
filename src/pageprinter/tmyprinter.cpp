/*
 * Composes text into printer pages or into a text file and keeps finished pages for preview and
 * printing. The writing operations pass text to the layout engine m_satz, which calls back at line
 * ends and page starts; the page callback gives handlers a fresh picture to draw on. A recorded
 * page therefore has two layers, the handlers' drawing in m_unterlagen and the engine's text,
 * which SeitenBild joins on demand. A document runs from DokumentStarten through the writing calls
 * to DokumentBeenden, and unit, margins, orientation and output file are locked in between.
 * Lengths stay in the user's unit and are converted through geometrie(), which asks the printer
 * afresh on each use.
 */
#include "pageprinter/tmyprinter.h"

#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "pageprinter/kopffuss.h"
#include "pageprinter/spaltenformat.h"
#include "platform/druckgeraet.h"
#include "platform/plattform.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryFile>

#include <cmath>

namespace {

constexpr double mmProZoll = 25.4;

} // namespace

TMyPrinter::TMyPrinter(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("TMyPrinter"));
    m_shadowColor = palette().color(QPalette::Dark);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    resize(89, 115);

    // The engine reports every line end and page start; the component's events follow.
    m_satz.uhr = [] { return QDateTime(plattform().heute(), plattform().jetzt().time()); };
    m_satz.beiNeuerZeile = [this] { Q_EMIT OnNewLine(); };
    m_satz.beiNeuerSeite = [this] {
        // A page starts with a fresh canvas and a black pen; what the handler sets the
        // pen to is the colour of the page's text.
        beendeCanvas();
        m_satz.e.farbe = Qt::black;
        if (!m_dateiAusgabe)
            m_unterlagen.push_back(std::make_unique<QPicture>());
        // The page's picture must already be in m_unterlagen here, because a handler that calls
        // SeitenCanvas gets the last entry.
        Q_EMIT OnNeueSeite();
        syncFarbe();
    };

    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(10);
    f.setStyleHint(QFont::Monospace);
    setFont(f);
    m_satz.e.kopfFont = f;
    m_satz.e.fussFont = f;

    // The margins last: they are clamped against the printer.
    const Seitenmass::Geometrie g = geometrie();
    m_rand.oben = g.minRandOben();
    m_rand.unten = g.minRandOben();
    m_rand.links = g.minRandLinks();
    m_rand.rechts = g.minRandLinks();

    // Clamps the margins set above and gives the engine its geometry, font and line spacing, so
    // measuring works before any document is started.
    vorbereiten();
    m_imAufbau = false;
    aktualisiereScrollBereich();
}

TMyPrinter::~TMyPrinter()
{
    // The painter has to end while the picture it draws on still exists.
    beendeCanvas();
}

// --- Printer facts -------------------------------------------------------------------

Seitenmass::Druckerdaten TMyPrinter::druckerdaten() const
{
    const Druckgeraet &d = druckgeraet();
    Seitenmass::Druckerdaten daten;
    daten.vorhanden = d.vorhanden();
    // Without a printer the other fields keep the defaults of Druckerdaten, and the geometry is
    // computed from those.
    if (daten.vorhanden) {
        daten.dpiX = d.aufloesungX();
        daten.dpiY = d.aufloesungY();
        daten.papierPx = d.papierPixel();
        daten.randPx = d.randPixel();
    }
    return daten;
}

// --- Units and margins -----------------------------------------------------------------

void TMyPrinter::setMasseinheit(TMasseinheit e)
{
    // Setting the current unit again is accepted even while a document is open; only a real change
    // throws.
    if (e == m_masseinheit)
        return;
    if (!m_imAufbau && offen())
        throw EPagePrinter(QStringLiteral("Unable to change top Rand while printing"));
    // The unit has to change before the margins do, since their setters clamp through geometrie(),
    // which reads m_masseinheit. Half an inch arrives there as 12.7 and must be held against
    // limits in millimetres.
    m_masseinheit = e;
    if (m_imAufbau)
        return;
    const double faktor = e == muMillimeters ? mmProZoll : 1.0 / mmProZoll;
    const Seitenmass::Raender alt = m_rand;
    setRandTop(alt.oben * faktor);
    setRandBottom(alt.unten * faktor);
    setRandLeft(alt.links * faktor);
    setRandRight(alt.rechts * faktor);
    m_satz.e.pageBorderOffset *= faktor;
    m_satz.e.defaultColWidth *= faktor;
    vorbereiten();
    const QChar t = m_satz.e.tokenSeparator;
    // With a footer code set, vorbereiten has just rebuilt the format from the text width in the
    // new unit, so scaling it here would apply the factor twice. Only a format without a code is
    // converted: a 2 inch column becomes 50.8 mm. The header below follows the same rule.
    if (m_futFuss.isEmpty())
        m_satz.e.fussFormat = Spaltenformat::normalform(m_satz.e.fussFormat, t, m_satz.e.defaultColWidth, faktor);
    if (m_futKopf.isEmpty())
        m_satz.e.kopfFormat = Spaltenformat::normalform(m_satz.e.kopfFormat, t, m_satz.e.defaultColWidth, faktor);
    m_satz.e.tableFormat = Spaltenformat::normalform(m_satz.e.tableFormat, t, m_satz.e.defaultColWidth, faktor);
}

// Stores the clamped value, so RandTop may return something other than what was passed in. The
// engine keeps its own copy of the geometry and has to be told of each margin change.
void TMyPrinter::setRandTop(double v)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change top Rand while printing"));
    m_rand.oben = geometrie().klemmeRandVertikal(v);
    setzeSatzGeometrie();
    viewport()->update();
}

void TMyPrinter::setRandBottom(double v)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change bottom Rand while printing"));
    m_rand.unten = geometrie().klemmeRandVertikal(v);
    setzeSatzGeometrie();
    viewport()->update();
}

void TMyPrinter::setRandLeft(double v)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change left Rand while printing"));
    m_rand.links = geometrie().klemmeRandHorizontal(v);
    setzeSatzGeometrie();
    viewport()->update();
}

void TMyPrinter::setRandRight(double v)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change right Rand while printing"));
    m_rand.rechts = geometrie().klemmeRandHorizontal(v);
    setzeSatzGeometrie();
    viewport()->update();
}

// --- Formats, header and footer -----------------------------------------------------

void TMyPrinter::setTableFormat(const QString &format)
{
    m_satz.e.tableFormat = Spaltenformat::normalform(format, m_satz.e.tokenSeparator, m_satz.e.defaultColWidth);
}

// The default column width is read at this moment; changing it later leaves the stored format as
// it is. While m_futKopf is set, the next vorbereiten replaces a format given here.
void TMyPrinter::setKopfFormat(const QString &format)
{
    m_satz.e.kopfFormat = Spaltenformat::normalform(format, m_satz.e.tokenSeparator, m_satz.e.defaultColWidth);
}

// The code is translated at once and again in vorbereiten, so a document starts with the current
// date, time, file name and text width. Once the code is empty, vorbereiten leaves header text and
// format alone.
void TMyPrinter::setFutKopf(const QString &code)
{
    m_futKopf = code;
    wendeFutAn(true);
}

void TMyPrinter::setFutFuss(const QString &code)
{
    m_futFuss = code;
    wendeFutAn(false);
}

void TMyPrinter::wendeFutAn(bool kopf)
{
    KopfFuss::CodeKontext k;
    k.datum = plattform().heute();
    k.zeit = plattform().jetzt().time();
    k.fileName = m_fileName;
    k.trenner = m_satz.e.tokenSeparator;
    // The text width depends on the margins, which is why vorbereiten clamps them before it
    // applies the codes.
    k.textBreiteEinheit = geometrie().textBreiteEinheit(m_rand);
    const KopfFuss::Zeile z = KopfFuss::wendeCodesAn(kopf ? m_futKopf : m_futFuss, k);
    if (kopf) {
        m_satz.e.kopf = z.zeile;
        setKopfFormat(z.format);
    } else {
        m_satz.e.fuss = z.zeile;
        m_satz.e.fussFormat = Spaltenformat::normalform(z.format, m_satz.e.tokenSeparator, m_satz.e.defaultColWidth);
    }
}

// Switching on copies the body font immediately; switching off keeps the header font last in use.
void TMyPrinter::setAutoKopfFont(bool an)
{
    m_satz.e.autoKopfFont = an;
    if (an)
        m_satz.e.kopfFont = font();
}

void TMyPrinter::setAutoFussFont(bool an)
{
    m_satz.e.autoFussFont = an;
    if (an)
        m_satz.e.fussFont = font();
}

QColor TMyPrinter::Color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

// An invalid colour brings back the palette's window colour, because Color() falls back to it.
void TMyPrinter::setColor(const QColor &c)
{
    m_color = c;
    viewport()->update();
}

// --- Printer properties -----------------------------------------------------------------

void TMyPrinter::setPrintToFile(bool an)
{
    if (an == m_printToFile)
        return;
    // offen() picks the flag it tests by m_printToFile. Switching to file output in the middle of
    // a recorded document would make that document look closed and unlock the margins.
    if (offen())
        throw EPagePrinter(QStringLiteral("Can't change PrintToFile while printing"));
    m_printToFile = an;
}

void TMyPrinter::setFileName(const QString &name)
{
    const QString n = name.trimmed();
    if (n == m_fileName)
        return;
    if (offen())
        throw EPagePrinter(QStringLiteral("Can't change FileName while printing"));
    m_fileName = n;
}

QString TMyPrinter::Title() const
{
    const Druckgeraet &d = druckgeraet();
    return d.vorhanden() ? d.titel() : QStringLiteral("<Unknown>");
}

void TMyPrinter::setTitle(const QString &titel)
{
    druckgeraet().setzeTitel(titel); // a printer that refuses keeps its title
}

TPrinterOrientation TMyPrinter::Orientation() const
{
    const Druckgeraet &d = druckgeraet();
    return d.vorhanden() ? d.ausrichtung() : poPortrait;
}

void TMyPrinter::setOrientation(TPrinterOrientation o)
{
    if (offen())
        throw EPagePrinter(QStringLiteral("Unable to change orientation while printing"));
    // The preview follows at once because geometrie() asks the printer again. The margins are
    // clamped to the turned sheet when the next document starts.
    druckgeraet().setzeAusrichtung(o);
    aktualisiereScrollBereich();
    viewport()->update();
}

// Keeps the range in order by moving the other end along: with pages 2 to 4 set, a first page of 6
// gives 6 to 6.
void TMyPrinter::setVonSeite(quint32 n)
{
    m_vonSeite = n;
    // 0 as the last page means "to the end", which no first page lies beyond.
    if (m_bisSeite != 0 && n > m_bisSeite)
        m_bisSeite = n;
}

// Works the other way round: with pages 5 to 8 set, a last page of 3 gives 3 to 3, while 0 leaves
// the first page alone.
void TMyPrinter::setBisSeite(quint32 n)
{
    m_bisSeite = n;
    if (n != 0 && n < m_vonSeite)
        m_vonSeite = n;
}

// --- Fonts and metrics ----------------------------------------------------------------

void TMyPrinter::setzeSatzGeometrie()
{
    m_satz.setzeGeometrie(geometrie(), m_rand);
}

void TMyPrinter::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // The engine takes the font first, since an open canvas then reads its page font from
        // there. The canvas itself stays open, so its pen and earlier drawing survive a font
        // change within a page.
        m_satz.setzeSchrift(font());
        if (m_canvas)
            m_canvas->setFont(m_satz.seitenSchrift());
    }
    QAbstractScrollArea::changeEvent(event);
}

QSize TMyPrinter::TextAusdehnung(const QString &text) const
{
    return {m_satz.breite(text), m_satz.zellenHoehe()};
}

int TMyPrinter::TabTextBreite(const QString &text, int x) const
{
    return m_satz.tabTextBreite(text, x);
}

int TMyPrinter::ZellenEinzug() const
{
    return m_satz.zellenEinzug();
}

// --- Pages and canvases ----------------------------------------------------------------

void TMyPrinter::vorbereiten()
{
    // The margin setters throw while a document is open, so clamping again is left out then.
    if (!offen()) {
        setRandTop(m_rand.oben);
        setRandBottom(m_rand.unten);
        setRandLeft(m_rand.links);
        setRandRight(m_rand.rechts);
    }
    setzeSatzGeometrie();
    m_satz.setzeSchrift(font());
    m_satz.setzeZeilenAbstand(m_satz.e.zeilenAbstand);
    if (!m_futKopf.isEmpty())
        wendeFutAn(true);
    if (!m_futFuss.isEmpty())
        wendeFutAn(false);
}

QPainter *TMyPrinter::SeitenCanvas() const
{
    // While a page is laid out, its canvas draws on the page; otherwise on a scratch
    // picture nobody sees.
    const qsizetype seite = m_dokumentOffen && !m_dateiAusgabe ? qsizetype(m_unterlagen.size()) - 1 : -1;
    // An open canvas is reused for as long as its page is current, which keeps pen and brush
    // settings between calls. With three pages begun the index is 2; before the first page the
    // size is 0 and the index is -1, the scratch picture.
    if (m_canvas && m_canvasSeite == seite)
        return m_canvas.get();
    const_cast<TMyPrinter *>(this)->beendeCanvas();
    QPicture *bild = &m_kratzbild;
    if (seite >= 0) {
        bild = m_unterlagen.at(size_t(seite)).get();
    } else {
        // Starting from an empty picture keeps scratch drawing from piling up. The previous
        // painter must have ended before this assignment.
        m_kratzbild = QPicture();
    }
    bild->setBoundingRect(QRect(QPoint(0, 0), geometrie().seitenPixel()));
    m_canvas = std::make_unique<QPainter>(bild);
    m_canvas->setFont(m_satz.seitenSchrift());
    // A canvas reopened within a page goes on in the current text colour; otherwise the next
    // syncFarbe would turn the text black.
    m_canvas->setPen(seite >= 0 ? m_satz.e.farbe : QColor(Qt::black));
    m_canvas->setBrush(Qt::NoBrush);
    m_canvas->setBackgroundMode(Qt::TransparentMode);
    m_canvasSeite = seite;
    return m_canvas.get();
}

// The writing operations call this first, so a pen set on the page's canvas between two calls
// colours the text that follows. A scratch canvas has no influence on the text.
void TMyPrinter::syncFarbe()
{
    // The pen of the page's canvas is the colour its text is laid out in.
    if (m_canvas && m_canvasSeite >= 0)
        m_satz.e.farbe = m_canvas->pen().color();
}

// Deletes the painter, so a pointer obtained from SeitenCanvas is dead afterwards and must be
// fetched again for each page.
void TMyPrinter::beendeCanvas()
{
    if (m_canvas) {
        m_canvas->end();
        m_canvas.reset();
    }
    m_canvasSeite = -1;
}

const Seitenzuege *TMyPrinter::Seite(quint32 n) const
{
    // n is unsigned, so 0 has to be caught before n - 1 wraps round to a huge index.
    if (n < 1 || n > SeitenAnzahl())
        return nullptr;
    return &m_satz.seiten().at(n - 1);
}

const QPicture &TMyPrinter::SeitenBild(quint32 n) const
{
    static const QPicture leer;
    if (n < 1 || n > SeitenAnzahl())
        return leer;
    // The list grows with the document, but the pictures live on the heap, so references returned
    // earlier survive the resize.
    if (m_bilder.size() < SeitenAnzahl())
        m_bilder.resize(SeitenAnzahl());
    std::unique_ptr<QPicture> &bild = m_bilder.at(n - 1);
    if (!bild) {
        bild = std::make_unique<QPicture>();
        // Uses the page size noted at the document's start, because the printer or its orientation
        // may have changed since the layout.
        bild->setBoundingRect(QRect(QPoint(0, 0), m_aufnahmeSeite));
        QPainter maler(bild.get());
        // The handlers' drawing is replayed first so that the text lands on top of it; a page
        // nobody drew on is skipped.
        if (n - 1 < m_unterlagen.size() && m_unterlagen.at(n - 1) && m_unterlagen.at(n - 1)->size() > 0)
            maler.drawPicture(0, 0, *m_unterlagen.at(n - 1));
        m_satz.seiten().at(n - 1).male(maler, true);
    }
    return *bild;
}

// --- Document ----------------------------------------------------------------------------

void TMyPrinter::DokumentStarten()
{
    if (m_druckLaeuft)
        throw EPagePrinter(QStringLiteral("Unable to start a document while printing"));
    vorbereiten();
    if (m_printToFile) {
        // An unwritable place must show before the first line, but an existing file is
        // only replaced, all at once, when the document ends.
        const QFileInfo info(m_fileName);
        QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.druckprobe-XXXXXX"));
        // The probe file is created only if the name is neither empty nor a directory, and it is
        // removed again when it goes out of scope. The exception leaves before the document flags
        // are set.
        if (m_fileName.isEmpty() || info.isDir() || !probe.open())
            throw EPagePrinter(QStringLiteral("Cannot create file \"%1\"").arg(m_fileName));
    }
    // Has to come before m_unterlagen is cleared, as the painter may still be drawing on one of
    // those pictures.
    beendeCanvas();
    // Both flags must be set before the engine starts: it begins the first page at once, and
    // handlers there rely on them through SeitenCanvas and PageNumber.
    m_dokumentOffen = true;
    m_dateiAusgabe = m_printToFile;
    m_satz.e.titel = Title();
    if (!m_printToFile) {
        const Seitenmass::Geometrie g = geometrie();
        // Resolution and sheet size are noted with the pages, so these can still be scaled
        // correctly after a change of printer.
        m_aufnahmeDpi = {g.dpiX(), g.dpiY()};
        m_aufnahmeSeite = g.seitenPixel();
        m_unterlagen.clear();
        m_bilder.clear();
        m_pageNumber = 0;
    }
    m_satz.starten(m_printToFile);
    m_pageNumber = 1;
}

void TMyPrinter::Schreiben(const QString &text)
{
    syncFarbe();
    m_satz.schreiben(text);
    // One call can run over several page ends, so the number is taken from the engine only after
    // the text is laid out.
    m_pageNumber = m_satz.seitenNummer();
}

void TMyPrinter::ZeileSchreiben(const QString &text)
{
    syncFarbe();
    m_satz.zeileSchreiben(text);
    m_pageNumber = m_satz.seitenNummer();
}

void TMyPrinter::TabellenZeileSchreiben(const QString &zeile)
{
    syncFarbe();
    m_satz.tabellenZeileSchreiben(zeile);
    m_pageNumber = m_satz.seitenNummer();
}

quint32 TMyPrinter::NeueZeile()
{
    const quint32 n = m_satz.neueZeile();
    m_pageNumber = m_satz.seitenNummer();
    return n;
}

quint32 TMyPrinter::NeueSeite()
{
    if (!m_dokumentOffen && !m_dateiAusgabe)
        return m_pageNumber; // no document: nothing to turn over
    m_satz.neueSeite();
    m_pageNumber = m_satz.seitenNummer();
    return m_pageNumber;
}

void TMyPrinter::Seitenanfang()
{
    m_satz.seitenanfang();
}

void TMyPrinter::DokumentBeenden()
{
    m_dokumentOffen = false;
    if (m_printToFile && m_dateiAusgabe) {
        // Cleared before the steps that can throw, so the properties are unlocked again even when
        // writing fails.
        m_dateiAusgabe = false;
        m_satz.beenden();
        const QString text = m_satz.nimmDateiText();
        // The whole text is encoded before the target file is touched. A single character outside
        // Windows-1252, such as a Chinese one, ends in the exception below with an existing file
        // unchanged.
        const std::optional<QByteArray> bytes = Katalog::encodeCp1252(text);
        if (!bytes) {
            const QChar c = Katalog::firstUnencodable(text).value_or(QChar());
            throw EPagePrinter(QStringLiteral("Cannot write \"%1\" to file \"%2\"").arg(QString(c), m_fileName));
        }
        const Katalog::SchreibErgebnis e = Katalog::schreibeSicher(m_fileName, *bytes);
        if (!e)
            throw EPagePrinter(QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, e.ursache));
        return;
    }
    if (m_printToFile)
        return;
    // The drawing on the last page is complete only once its painter has ended, and the preview
    // needs it from here on.
    beendeCanvas();
    m_satz.beenden();
    m_pageNumber = SeitenAnzahl() > 0 ? 1 : 0;
    aktualisiereScrollBereich();
    viewport()->update();
}

// With three pages, 1 to 3 are accepted while 0 and 4 throw; without pages any number quietly
// becomes 0. During a document PageNumber() reads the engine instead, and the next write
// overwrites the value set here.
void TMyPrinter::setPageNumber(quint32 n)
{
    if (n >= 1 && n <= SeitenAnzahl()) {
        m_pageNumber = n;
        aktualisiereScrollBereich();
        viewport()->update();
        return;
    }
    if (SeitenAnzahl() > 0)
        throw EPagePrinter(QStringLiteral("PageNumber must be between 1 and %1").arg(SeitenAnzahl()));
    m_pageNumber = 0;
}
