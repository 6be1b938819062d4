#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The printout of a shopping list as the preview dialog writes it onto the page printer:
// which rows go onto the pages, where a page is ended by force and what its page line
// says. Pure text logic; the printer side comes in through Ausgabe, so the same code
// fills the real page printer and a recording stand-in for tests and benchmarks.
namespace Vorschau {

enum class Papierformat { A6, A5, A4 };

// Lengths in millimetres, component sizes in screen pixels, text heights and widths in
// printer device pixels at the reference resolution (see skaliert()).
struct LayoutParameter
{
    Papierformat format;
    double randBottom;
    double randRight;
    int breite; // preview component at 40 %
    int hoehe;
    int seitenSchwelle;     // forced page end when the collected text height reaches it
    int breitesterArtikel;  // widest article text
    QString tabellenFormat; // TableFormat of the page printer
    QString einstellung;    // value of "Papierformat"
    QString trennerKlein;   // separator row for fonts up to 10 points
    QString trennerGross;   // separator row for 11 and 12 points
    int exportBreite;       // component width while a page is rendered for the picture
    int exportHoehe;        // height of the rendered page before the 10-pixel crop
};

const LayoutParameter &parameter(Papierformat format);

// The layout a rebuild uses: the stored "Papierformat" sets the flag of every layout it
// names (by substring, never clearing one), then the handlers run in the order A4, A5, A6
// and each clears the other flags, so the first set flag in that order wins. The flags
// start with A6 set, so without a stored value the layout is DIN A6.
Papierformat formatWaehlen(bool &a6, bool &a5, bool &a4, const QString &gespeichert);

// The thresholds and the widest article text were chosen for a 600 dpi printer. At any
// other resolution the same numbers would give pages of another physical length, so
// they follow the printer's resolution. dpiX scales widths, dpiY heights.
constexpr int Referenzaufloesung = 600;
LayoutParameter skaliert(const LayoutParameter &p, int dpiX, int dpiY);

// Everything the printout needs from the page printer while it is built.
class Ausgabe
{
public:
    virtual ~Ausgabe() = default;
    virtual int textBreite(const QString &text) = 0; // as the name column draws it, tabs expanded
    virtual int zeilenHoehe() = 0;                   // cell height of the font on SeitenCanvas
    virtual int seitenNummer() = 0;                  // PageNumber
    virtual int seitenAnzahl() = 0;                  // SeitenAnzahl
    virtual int zellenEinzug() = 0;                  // inner distance of a cell's text from its edge
    virtual int pixel(double mm) = 0;                // a column width in device pixels
    virtual double millimeter(int pixel) = 0;        // and back
    virtual void tabellenFormat(const QString &format) = 0;
    virtual void zeileSchreiben(const QString &text) = 0;
    virtual void tabellenZeileSchreiben(const QString &zeile) = 0;
    virtual void neueSeite() = 0;
    // The widths of all spans of one text, from a single measurement of it: width(von, bis)
    // of the characters [von, bis). Without an override each span is measured by itself.
    using Spannenmass = std::function<int(qsizetype von, qsizetype bis)>;
    virtual Spannenmass mass(const QString &text);
};

struct Aufbau
{
    LayoutParameter layout;
    int schriftPunkte = 10; // size of the list font, already limited to 12
    bool positionWeglassen = false;
    int gesamtSeiten = 0; // page count of the previous build, for the page lines
    // The price per kg, l or piece as a column of its own left of the prices, for the
    // articles whose name states a pack size. Off, the printout is as it always was.
    bool grundpreise = false;
};

// Writes the rows of every print-text line between DokumentStarten and DokumentBeenden
// (the caller starts and ends the document).
//
// An article line is printed in five columns: the shelf position in brackets, the
// quantity, the name, the unit price and the line total. The first two are only as wide
// as their widest entry in the list, so the name gets the rest of the layout's name
// column; a name that does not fit goes on in the lines below, under its own beginning,
// while the prices stay on its first line. Every printed line counts towards the forced
// page end, and a wrapped article starts a new page rather than run past its end.
// With grundpreise a sixth column between name and unit price holds the price per kg, l
// or piece, as wide as its widest entry; the name gives up that room. Without any article
// of a known pack size the column is not there.
void ausdruckSchreiben(const QStringList &drucktext, const Aufbau &aufbau, Ausgabe &ausgabe);

// Blanks and control characters off both ends, as the program trims everywhere.
QString getrimmt(QStringView text);

// The printout as data, for tests and the benchmark: what a page printer would be told,
// with page numbers that follow only the forced page ends.
struct Schritt
{
    enum class Art { Zeile, Tabelle, NeueSeite, Format };
    Art art;
    QString text;
    bool operator==(const Schritt &) const = default;
};

class Protokoll final : public Ausgabe
{
public:
    // Every character the same width; the height per line; the inner distance of a cell.
    // Column widths convert at the layouts' own 600 dots per inch.
    explicit Protokoll(int zeichenBreite = 10, int zeilenHoehe = 100, int einzug = 0);

    QList<Schritt> schritte;
    int seite = 1;

    int textBreite(const QString &text) override;
    int zeilenHoehe() override { return m_zeilenHoehe; }
    int seitenNummer() override { return seite; }
    int seitenAnzahl() override { return seite; }
    int zellenEinzug() override { return m_einzug; }
    int pixel(double mm) override;
    double millimeter(int pixel) override;
    void tabellenFormat(const QString &format) override;
    void zeileSchreiben(const QString &text) override;
    void tabellenZeileSchreiben(const QString &zeile) override;
    void neueSeite() override;

    // The table rows only, in order, with a "--" line for every page end.
    QStringList zeilen() const;
    // The column format in force.
    QString format;

private:
    int m_zeichenBreite;
    int m_zeilenHoehe;
    int m_einzug;
};

} // namespace Vorschau
