#pragma once

#include "pageprinter/geometrie.h"
#include "pageprinter/seitensatz.h"
#include "pageprinter/typen.h"
#include "platform/druckgeraet.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPicture>
#include <QStringList>

#include <memory>

class QPainter;
class Druckgeraet;

// A page printer: composes a document line by line and row by row into pages recorded
// in the printer's device pixels, shows one page as a zoomable preview inside itself
// and prints the pages. Lengths that the user gives (margins, column widths, border
// offset) are in inches or millimetres as Masseinheit says.
//
// All operations run on the user interface thread. Exceptions: EPagePrinter for misuse
// while a document is open and for a page number out of range; ECancelPrinting inside
// Drucken only.
class TMyPrinter final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TMyPrinter(QWidget *parent = nullptr);
    ~TMyPrinter() override;

    // --- Units and margins -------------------------------------------------------------
    TMasseinheit Masseinheit() const { return m_masseinheit; }
    void setMasseinheit(TMasseinheit e);
    double RandTop() const { return m_rand.oben; }
    double RandBottom() const { return m_rand.unten; }
    double RandLeft() const { return m_rand.links; }
    double RandRight() const { return m_rand.rechts; }
    void setRandTop(double v);
    void setRandBottom(double v);
    void setRandLeft(double v);
    void setRandRight(double v);
    double PageBorderOffset() const { return m_satz.e.pageBorderOffset; }
    void setPageBorderOffset(double v) { m_satz.e.pageBorderOffset = v; }
    TPageBorders PageBorders() const { return m_satz.e.pageBorders; }
    void setPageBorders(TPageBorders b) { m_satz.e.pageBorders = b; }
    double DefaultColWidth() const { return m_satz.e.defaultColWidth; }
    void setDefaultColWidth(double v) { m_satz.e.defaultColWidth = v; }

    // --- Layout ------------------------------------------------------------------------
    QString TableFormat() const { return m_satz.e.tableFormat; }
    void setTableFormat(const QString &format); // stored in normal form
    bool TableGrid() const { return m_satz.e.tableGrid; }
    void setTableGrid(bool an) { m_satz.e.tableGrid = an; }
    QChar TokenSeparator() const { return m_satz.e.tokenSeparator; }
    quint32 TabSize() const { return m_satz.e.tabSize; }
    void setTabSize(quint32 n) { m_satz.e.tabSize = n; }
    bool WordWrap() const { return m_satz.e.wordWrap; }
    void setWordWrap(bool an) { m_satz.e.wordWrap = an; }
    TAlignment Alignment() const { return m_satz.e.alignment; }
    void setAlignment(TAlignment a) { m_satz.e.alignment = a; }
    TZeilenAbstand ZeilenAbstand() const { return m_satz.e.zeilenAbstand; }
    void setZeilenAbstand(TZeilenAbstand a) { m_satz.setzeZeilenAbstand(a); }

    // The body font (the widget's font); default "Courier New", 10 points.
    QFont Font() const { return font(); }
    // End colour of the preview's background gradient.
    QColor Color() const;
    void setColor(const QColor &c);

    // --- Header, footer, page border -----------------------------------------------
    QString Kopf() const { return m_satz.e.kopf; }
    void setKopf(const QString &s) { m_satz.e.kopf = s; }
    QString Fuss() const { return m_satz.e.fuss; }
    QString KopfFormat() const { return m_satz.e.kopfFormat; }
    void setKopfFormat(const QString &format);
    QString FussFormat() const { return m_satz.e.fussFormat; }
    QString FutKopf() const { return m_futKopf; }
    void setFutKopf(const QString &code);
    QString FutFuss() const { return m_futFuss; }
    void setFutFuss(const QString &code);
    QFont KopfFont() const { return m_satz.e.kopfFont; }
    void setKopfFont(const QFont &f) { m_satz.e.kopfFont = f; }
    QFont FussFont() const { return m_satz.e.fussFont; }
    bool AutoKopfFont() const { return m_satz.e.autoKopfFont; }
    void setAutoKopfFont(bool an);
    bool AutoFussFont() const { return m_satz.e.autoFussFont; }
    void setAutoFussFont(bool an);

    // --- Preview -----------------------------------------------------------------------
    quint32 ZoomPercent() const { return m_zoomPercent; }
    void setZoomPercent(quint32 prozent);
    TZoomLocation ZoomLocation() const { return m_zoomLocation; }
    void setZoomLocation(TZoomLocation ort) { m_zoomLocation = ort; }
    QColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &c);
    quint32 ShadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(quint32 s);
    bool ShowRands() const { return m_showRands; }
    void setShowRands(bool an);
    bool GradHintergrund() const { return m_gradHintergrund; }
    void setGradHintergrund(bool an);

    // --- Printing --------------------------------------------------------------------
    bool PrintToFile() const { return m_printToFile; }
    void setPrintToFile(bool an);
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &name); // stored trimmed
    QString Title() const;                 // "<Unknown>" without printer
    void setTitle(const QString &titel);
    TPrinterOrientation Orientation() const;
    void setOrientation(TPrinterOrientation o);
    quint32 Copies() const { return m_copies; }
    void setCopies(quint32 n) { m_copies = n == 0 ? 1 : n; }
    bool Collate() const { return m_collate; }
    void setCollate(bool an) { m_collate = an; }
    bool ZeigFortschritt() const { return m_zeigFortschritt; }
    void setZeigFortschritt(bool an) { m_zeigFortschritt = an; }
    bool ShowCancel() const { return m_showCancel; }
    QString ProgressMessage() const { return m_progressMessage; }
    void setProgressMessage(const QString &s) { m_progressMessage = s; }
    bool AbortOnCancel() const { return m_abortOnCancel; }
    void setAbortOnCancel(bool an) { m_abortOnCancel = an; }
    quint32 VonSeite() const { return m_vonSeite; }
    void setVonSeite(quint32 n);
    quint32 BisSeite() const { return m_bisSeite; }
    void setBisSeite(quint32 n);
    // Cancel request, cleared when Drucken starts and tested before every page.
    bool AbbruchGewuenscht() const { return m_abbruchGewuenscht; }
    void setAbbruchGewuenscht(bool an) { m_abbruchGewuenscht = an; }

    // --- Pages -------------------------------------------------------------------------
    // While building: the page being built; afterwards the page on view; 0 without pages.
    quint32 PageNumber() const { return m_dokumentOffen || m_dateiAusgabe ? m_satz.seitenNummer() : m_pageNumber; }
    void setPageNumber(quint32 n);
    quint32 SeitenAnzahl() const { return static_cast<quint32>(m_satz.seiten().size()); }
    quint32 ZeilenNummer() const { return m_satz.zeilenNummer(); }
    // The canvas of the page being built; outside a document a scratch canvas with the
    // same font and resolution, for measuring. What is drawn on a page's canvas lies
    // under the page's text.
    QPainter *SeitenCanvas() const;
    // Picture of page n (1-based); an empty picture for n out of range.
    const QPicture &SeitenBild(quint32 n) const;
    // The laid-out page n (1-based); nullptr for n out of range.
    const Seitenzuege *Seite(quint32 n) const;

    // Width and cell height of a text in the current font at the printer's resolution,
    // as the layout measures it.
    QSize TextAusdehnung(const QString &text) const;
    // Width of a cell text drawn from x (printable origin), its tabs expanded to the tab
    // stops of table rows as they are drawn.
    int TabTextBreite(const QString &text, int x) const;
    // Inner distance of a cell's text from its left or right column edge.
    int ZellenEinzug() const;

    // --- Geometry (current unit, from the printer) ------------------------------
    double PapierBreite() const { return geometrie().papierBreite(); }
    double PapierHoehe() const { return geometrie().papierHoehe(); }
    double MinRandLinks() const { return geometrie().minRandLinks(); }
    double MinRandOben() const { return geometrie().minRandOben(); }
    double DruckBreite() const { return geometrie().druckBreite(); }
    double DruckHoehe() const { return geometrie().druckHoehe(); }
    int TextLinks() const { return geometrie().textLinks(m_rand); }
    int TextOben() const { return geometrie().textOben(m_rand); }
    int TextBreite() const { return geometrie().textBreite(m_rand); }
    int TextHoehe() const { return geometrie().textHoehe(m_rand); }
    int PixelX(double v) const { return geometrie().pixelX(v); }
    int PixelY(double v) const { return geometrie().pixelY(v); }
    double EinheitX(int p) const { return geometrie().einheitX(p); }
    double EinheitY(int p) const { return geometrie().einheitY(p); }
    int SchirmPixel(double v, Qt::Orientation richtung) const;
    int ZoomPixel(double v, Qt::Orientation richtung) const;

    // Layout position, in printer pixels (see the layout operations).
    int AktX() const { return m_satz.aktX(); }
    int AktY() const { return m_satz.aktY(); }
    int ZeilenHoehe() const { return m_satz.zeilenHoehe(); }
    bool DokumentOffen() const { return m_dokumentOffen; }
    // The layout engine behind the operations, for measuring without a widget in between.
    const Seitensatz &Satz() const { return m_satz; }

    // --- Document ------------------------------------------------------------------------
    void DokumentStarten();
    void Schreiben(const QString &text);
    void ZeileSchreiben(const QString &text);
    void TabellenZeileSchreiben(const QString &zeile);
    quint32 NeueZeile();
    quint32 NeueSeite();
    void DokumentBeenden();
    // The page start sequence (position reset, OnNeueSeite, header, footer, OnNewLine,
    // border lines); run by DokumentStarten and NeueSeite.
    void Seitenanfang();
    // Sends pages VonSeite..BisSeite to the printer; false when cancelled.
    bool Drucken();
    // The same for sides made up elsewhere from the pages (several pages on one sheet),
    // recorded like the pages; VonSeite and BisSeite do not apply.
    bool Drucken(const QList<const QPicture *> &blaetter);

    // --- Preview surface -----------------------------------------------------------------
    // Size of the whole drawing surface: the scroll range, at least the visible area.
    QSize FlaechenGroesse() const;
    // Paints the whole drawing surface of the given size (background, shadow, sheet,
    // page PageNumber, margins) with its top left corner at the painter's origin.
    void MaleFlaeche(QPainter &p, QSize flaeche) const;
    // Sheet size in screen pixels at the current zoom.
    QSize BlattGroesse() const;
    // The scroll ranges (sheet, shadow and frame).
    QSize ScrollBereich() const;
    // Draws page n (1-based) as recorded: its origin is the top left corner of the
    // printable area, its unit a printer pixel at AufnahmeAufloesung(); the caller places
    // and scales. Nothing for n out of range.
    void MaleSeite(QPainter &p, quint32 n) const;
    // Dots per inch the pages were recorded at.
    QPoint AufnahmeAufloesung() const { return m_aufnahmeDpi; }

Q_SIGNALS:
    // After every line end and after every page start.
    void OnNewLine();
    // At the start of every page, before header and footer.
    void OnNeueSeite();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    Seitenmass::Druckerdaten druckerdaten() const;
    Seitenmass::Geometrie geometrie() const { return Seitenmass::Geometrie(druckerdaten(), m_masseinheit); }
    Seitenmass::Schirm schirm() const;
    bool offen() const { return m_printToFile ? m_dateiAusgabe : m_dokumentOffen; }

    // Geometry and font of the engine from the printer and the properties.
    void vorbereiten();
    void setzeSatzGeometrie();
    void syncFarbe();
    void beendeCanvas();
    void wendeFutAn(bool kopf);

    // Preview.
    void aktualisiereScrollBereich();

    // Properties kept here; those of the layout live in m_satz.e.
    TMasseinheit m_masseinheit = muInches;
    Seitenmass::Raender m_rand;
    QString m_futKopf, m_futFuss;
    quint32 m_zoomPercent = 25;
    TZoomLocation m_zoomLocation = zlTopLeft;
    QColor m_shadowColor;
    quint32 m_shadowOffset = 5;
    bool m_showRands = true;
    bool m_gradHintergrund = true;
    bool m_printToFile = false;
    QString m_fileName;
    quint32 m_copies = 1;
    bool m_collate = true;
    bool m_zeigFortschritt = true;
    bool m_showCancel = true;
    QString m_progressMessage;
    bool m_abortOnCancel = false;
    quint32 m_vonSeite = 0;
    quint32 m_bisSeite = 0;
    QColor m_color;

    // State.
    Seitensatz m_satz;
    quint32 m_pageNumber = 0;
    // What was drawn on each page's canvas, under its text.
    std::vector<std::unique_ptr<QPicture>> m_unterlagen;
    // The pages as pictures, made when asked for.
    mutable std::vector<std::unique_ptr<QPicture>> m_bilder;
    mutable QPicture m_kratzbild;
    mutable std::unique_ptr<QPainter> m_canvas;
    mutable qsizetype m_canvasSeite = -1; // page index the canvas draws on; -1 scratch
    bool m_dokumentOffen = false;
    bool m_dateiAusgabe = false;
    bool m_abbruchGewuenscht = false;
    bool m_imAufbau = true;
    bool m_druckLaeuft = false;
    QPoint m_aufnahmeDpi{300, 300}; // resolution the current pages were laid out at
    QSize m_aufnahmeSeite{1, 1};    // their size in device pixels
};
