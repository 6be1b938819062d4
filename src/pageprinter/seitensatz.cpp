// Text layout and pagination: the writing operations, the line end and the page start.
#include "pageprinter/seitensatz.h"

#include "pageprinter/kopffuss.h"
#include "pageprinter/spaltenformat.h"

#include <QTextLayout>

#include <cmath>

using Spaltenformat::brichUm;
using Spaltenformat::laengstesPraefix;

namespace {

// Keeps a counter raised for the lifetime of a scope, also when an exception passes.
class Merker
{
public:
    explicit Merker(int &zaehler) : m_z(zaehler) { ++m_z; }
    ~Merker() { --m_z; }
    Merker(const Merker &) = delete;
    Merker &operator=(const Merker &) = delete;

private:
    int &m_z;
};

// Point size of a font. A font given in screen pixels counts at 96 pixels per inch, the
// resolution the program's layouts were made for, rounded to whole points as a font
// dialog would show it (13 pixels are 10 points).
double punkte(const QFont &f)
{
    // Qt answers -1 for the size a font was not given in, so the tests for a positive value tell
    // points from pixels.
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    if (f.pixelSize() > 0)
        return std::max(1.0, std::round(f.pixelSize() * 72.0 / 96.0));
    return 10.0;
}

// A text measured from the advances of one shaping of a longer text it ends: the text
// breaking takes pieces off the front, and what remains is always such an end.
class Endmesser
{
public:
    Endmesser(const QString &text, const QFont &schrift) : m_basis(text), m_mass(text, schrift) {}
    // Width of the first n characters of the end that starts at von.
    int operator()(qsizetype von, qsizetype n) const { return m_mass.breite(von, von + n); }
    // Where rest starts in the shaped text, or -1 when it is no end of it.
    qsizetype anfang(const QString &rest) const
    {
        // Compares the characters, not just the length: "cd" starts at 3 in "ab cd", but a
        // remainder that was put together anew gives -1 and needs a new shaping.
        const qsizetype von = m_basis.size() - rest.size();
        if (von < 0 || QStringView(m_basis).sliced(von) != rest)
            return -1;
        return von;
    }

private:
    QString m_basis;
    Textmass m_mass;
};

} // namespace

// --- Textmass ------------------------------------------------------------------------

Textmass::Textmass(const QString &text, const QFont &schrift)
{
    // One edge more than there are characters: entry i is the x position before character i, the
    // last one the end of the text. When no line can be laid out, the edges stay 0 and so do all
    // widths.
    m_kante.resize(text.size() + 1);
    if (text.isEmpty())
        return;
    QTextLayout layout(text, schrift);
    // Without the cache, endLayout() throws most of the shaping away, and cursorToX() below still
    // needs it.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine zeile = layout.createLine();
    layout.endLayout();
    if (!zeile.isValid())
        return;
    for (qsizetype i = 0; i <= text.size(); ++i)
        m_kante[i] = zeile.cursorToX(int(i));
}

int Textmass::breite(qsizetype von, qsizetype bis) const
{
    if (bis <= von)
        return 0;
    // Rounds the difference, not the two edges: 10.4 to 20.6 is 10 pixels wide, while rounded
    // edges would give 11.
    return Seitenmass::rundeGerade(m_kante.at(bis) - m_kante.at(von));
}

// --- Setting up ------------------------------------------------------------------------

Seitensatz::Seitensatz()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(10);
    f.setStyleHint(QFont::Monospace);
    e.kopfFont = f;
    e.fussFont = f;
    // Has to run before anything is measured, since it derives the page font, the metrics and the
    // line height.
    setzeSchrift(f);
}

void Seitensatz::setzeGeometrie(const Seitenmass::Geometrie &g, const Seitenmass::Raender &r)
{
    // Compared before m_g is replaced. The page font is sized in printer pixels, so a new
    // resolution needs it set up again; new margins alone do not.
    const bool andereAufloesung = g.dpiX() != m_g.dpiX() || g.dpiY() != m_g.dpiY();
    m_g = g;
    m_rand = r;
    m_textLinks = g.textLinks(r);
    m_textOben = g.textOben(r);
    m_textBreite = g.textBreite(r);
    m_textHoehe = g.textHoehe(r);
    if (andereAufloesung)
        setzeSchrift(m_schrift);
}

void Seitensatz::setzeSchrift(const QFont &schrift)
{
    m_schrift = schrift;
    // 10 points at 300 dpi are 41.67 and give 42 pixels. At least 1, because QFont accepts no
    // pixel size of 0.
    const int h = std::max(1, Seitenmass::rundeGerade(std::fabs(punkte(schrift)) * m_g.dpiY() / 72.0));
    QFont f = schrift;
    f.setPixelSize(h);
    // Unhinted outlines scale linearly, so widths measured here match the preview and
    // the printer, which draw the same font at other scales.
    f.setHintingPreference(QFont::PreferNoHinting);
    m_seitenSchrift = f;
    m_metrik = QFontMetricsF(m_seitenSchrift);
    // The stored widths belong to the previous font. The line height below also depends on
    // m_schrift, set above.
    m_breiten.clear();
    leseMetrik();
    berechneZeilenHoehe();
    // With these switches on, header and footer follow the text font. seitenanfang() turns them
    // off while it changes fonts itself.
    if (e.autoKopfFont)
        e.kopfFont = schrift;
    if (e.autoFussFont)
        e.fussFont = schrift;
}

void Seitensatz::setzeZeilenAbstand(TZeilenAbstand a)
{
    e.zeilenAbstand = a;
    berechneZeilenHoehe();
}

void Seitensatz::leseMetrik()
{
    m_externalLeading = std::max(0, Seitenmass::rundeGerade(m_metrik.leading()));
}

void Seitensatz::berechneZeilenHoehe()
{
    // The line height comes from the point size, not from the font's ascent and descent. 10 points
    // at 300 dpi give 42 pixels, so the four spacings are 21, 42, 63 and 84.
    const int h = Seitenmass::rundeGerade(std::fabs(punkte(m_schrift)) * m_g.dpiY() / 72.0);
    switch (e.zeilenAbstand) {
    case lsHalfSpace:
        m_zeilenHoehe = h / 2;
        break;
    case lsSingleSpace:
        m_zeilenHoehe = h;
        break;
    case lsSingleAndAHalf:
        m_zeilenHoehe = h + h / 2;
        break;
    case lsDoubleSpace:
        m_zeilenHoehe = 2 * h;
        break;
    }
}

// --- Measuring -------------------------------------------------------------------------

int Seitensatz::breite(QStringView text) const
{
    if (text.isEmpty())
        return 0;
    const QString t = text.toString();
    const auto gemessen = m_breiten.constFind(t);
    if (gemessen != m_breiten.constEnd())
        return *gemessen;
    // Emptied as a whole once it has grown past 4096 texts, so that a long document does not keep
    // every text it ever measured.
    if (m_breiten.size() > 4096)
        m_breiten.clear();
    const int w = Seitenmass::rundeGerade(m_metrik.horizontalAdvance(t));
    m_breiten.insert(t, w);
    return w;
}

int Seitensatz::zellenHoehe() const
{
    return Seitenmass::rundeGerade(m_metrik.height());
}

// Gives the x position where each piece between tabs starts, and after these the end of the last
// piece: one tab yields three entries. tabText() draws at the starts, tabTextBreite() takes the
// end.
QList<double> Seitensatz::tabPositionen(const QString &text, double x) const
{
    // Tab stops every eight average character widths. They are counted from 80 pixels (at
    // 300 dpi) right of the left text edge, not of the printable area: that edge lies
    // elsewhere on every printer, and the columns must not move with it.
    const double ursprung = m_textLinks + 80.0 * m_g.dpiX() / 300.0;
    const double schritt = std::max(1.0, 8 * m_metrik.averageCharWidth());
    QList<double> aus;
    double xx = x;
    qsizetype anfang = 0;
    while (true) {
        aus.append(xx);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'), anfang);
        const QStringView teil = QStringView(text).sliced(anfang, (tab < 0 ? text.size() : tab) - anfang);
        // Positions are added up unrounded, so rounding errors do not pile up over many columns.
        xx += m_metrik.horizontalAdvance(teil.toString());
        if (tab < 0)
            break;
        xx = Spaltenformat::naechsterTabStopp(xx, ursprung, schritt);
        anfang = tab + 1;
    }
    aus.append(xx);
    return aus;
}

int Seitensatz::tabTextBreite(const QString &text, int x) const
{
    if (!text.contains(QLatin1Char('\t')))
        return breite(text);
    // With tabs the width depends on x, because the stops lie at fixed places on the page; the
    // same text can be wider or narrower elsewhere.
    return Seitenmass::rundeGerade(tabPositionen(text, x).constLast() - x);
}

// --- Drawing onto the page ---------------------------------------------------------------

void Seitensatz::text(int x, int y, const QString &text)
{
    // Draws only onto an open document's page. For file output the callers add to m_dateiText
    // themselves.
    if (m_dateiAusgabe || m_seiten.empty() || !m_offen || text.isEmpty())
        return;
    if (m_stift.color() != e.farbe)
        m_stift = QPen(e.farbe);
    // y is the top of the line, while the page takes the baseline, hence the ascent.
    m_seiten.back().text(QPointF(x, y + m_metrik.ascent()), text, m_seitenSchrift, m_stift);
}

void Seitensatz::tabText(int x, int y, const QString &text)
{
    if (!text.contains(QLatin1Char('\t'))) {
        this->text(x, y, text);
        return;
    }
    const QList<double> orte = tabPositionen(text, x);
    const QStringList teile = text.split(QLatin1Char('\t'));
    // teile has one entry less than orte, whose last one is the end of the text.
    for (qsizetype i = 0; i < teile.size(); ++i)
        this->text(int(std::lround(orte.at(i))), y, teile.at(i));
}

void Seitensatz::linie(QLine l, int stift)
{
    if (m_dateiAusgabe || m_seiten.empty() || !m_offen)
        return;
    // Flat caps end the stroke exactly at its end points, so it does not reach past them by half
    // the pen width.
    m_seiten.back().linie(l, QPen(e.farbe, stift, Qt::SolidLine, Qt::FlatCap));
}

void Seitensatz::zellGitter(int x, int cw, bool oben, bool unten)
{
    const int l = m_externalLeading;
    // The frame starts above the text by the font's leading, scaled with the line spacing: a
    // leading of 4 gives 2, 4, 6 or 8 pixels.
    int versatz = l;
    switch (e.zeilenAbstand) {
    case lsHalfSpace:
        versatz = l / 2;
        break;
    case lsSingleSpace:
        versatz = l;
        break;
    case lsSingleAndAHalf:
        versatz = Seitenmass::rundeGerade(l * 1.5);
        break;
    case lsDoubleSpace:
        versatz = 2 * l;
        break;
    }
    const int y0 = m_textOben + m_aktY - versatz;
    const int stiftH = (m_g.dpiY() / 300) * 2;
    const int stiftV = (m_g.dpiX() / 300) * 2;
    if (oben)
        linie(QLine(x, y0, x + cw, y0), stiftH);
    if (unten)
        linie(QLine(x, y0 + m_zeilenHoehe, x + cw, y0 + m_zeilenHoehe), stiftH);
    // The sides are drawn for every text line of a row, so they join up in cells of several lines;
    // the caller asks for top and bottom only at the row's ends.
    linie(QLine(x, y0, x, y0 + m_zeilenHoehe), stiftV);
    linie(QLine(x + cw, y0, x + cw, y0 + m_zeilenHoehe), stiftV);
}

// --- The document ------------------------------------------------------------------------

bool Seitensatz::automatischerUmbruch() const
{
    // A page start handler that writes more than a page holds must not start page after
    // page for ever: inside it, the page does not turn by itself.
    return !m_dateiAusgabe && m_offen && m_imSeitenanfangHandler == 0;
}

void Seitensatz::starten(bool inDatei)
{
    // The flags have to be set before seitenanfang(), which already writes header and footer and
    // calls the page handler, and these need to know whether to draw or to add to the file text.
    m_offen = true;
    m_kopfFussAktiv = false;
    m_dateiAusgabe = inDatei;
    m_dateiText.clear();
    if (!inDatei) {
        m_seiten.clear();
        m_seiten.emplace_back();
    }
    m_seitenNummer = 1;
    seitenanfang();
}

void Seitensatz::beenden()
{
    // The finished pages and the file text stay until nimmSeiten() or nimmDateiText() fetches
    // them; from here on drawing and page turns do nothing.
    m_offen = false;
    m_dateiAusgabe = false;
}

std::vector<Seitenzuege> Seitensatz::nimmSeiten()
{
    std::vector<Seitenzuege> aus;
    // The swap leaves the member empty, so a second call returns no pages.
    aus.swap(m_seiten);
    return aus;
}

QString Seitensatz::nimmDateiText()
{
    QString aus;
    aus.swap(m_dateiText);
    return aus;
}

quint32 Seitensatz::neueSeite()
{
    if (m_dateiAusgabe)
        m_dateiText += QStringLiteral("\f\r\n");
    else if (m_offen)
        m_seiten.emplace_back();
    else
        return m_seitenNummer; // no document: nothing to turn over
    // Counted before seitenanfang(), so that header, footer and handler see the new number. That
    // call also resets the write position, which callers in the middle of a line must allow for.
    ++m_seitenNummer;
    seitenanfang();
    return m_seitenNummer;
}

void Seitensatz::schreiben(const QString &textIn)
{
    const QString text = Spaltenformat::tabsErweitern(textIn, e.tabSize);
    const int w = breite(text);
    // Text too wide for the rest of the line is cut and each piece passed to this method again. A
    // single character is written even if too wide, as it cannot be cut further and the recursion
    // would not end.
    if (w > m_textBreite - m_aktX && text.size() > 1) {
        const Endmesser mass(text, m_seitenSchrift);
        if (e.wordWrap) {
            QString rest = text;
            while (!rest.isEmpty()) {
                const qsizetype von = mass.anfang(rest);
                const QString stueck =
                    brichUm(rest, m_textBreite - m_aktX, false, [&](QStringView s) { return mass(von, s.size()); });
                schreiben(stueck);
                // A new line only between pieces: afterwards m_aktX stands behind the last one,
                // and the next call continues there.
                if (!rest.isEmpty())
                    neueZeile();
            }
        } else {
            schreiben(text.left(
                laengstesPraefix(text, m_textBreite - m_aktX, [&](QStringView s) { return mass(0, s.size()); })));
        }
        return;
    }
    // neueZeile() turns the page ahead, so this catches, for example, a larger font chosen since.
    // With a text height of 420 and lines of 42, a line at 336 stays and one at 378 goes to the
    // next page. Tested once, not in a loop, so a page too low for a line still gets one.
    if (m_aktY + m_zeilenHoehe >= m_textHoehe && automatischerUmbruch())
        neueSeite();
    if (m_dateiAusgabe)
        m_dateiText += text;
    else
        this->text(m_textLinks + m_aktX, m_textOben + m_aktY, text);
    m_aktX += w;
}

void Seitensatz::zeileSchreiben(const QString &textIn)
{
    const QString text = Spaltenformat::tabsErweitern(textIn, e.tabSize);
    const int w = breite(text);
    const int tb = m_textBreite;
    if (w > tb && text.size() > 1) {
        // A broken line starts at the left edge, wherever the position was. Each piece goes
        // through this method again and is therefore aligned by itself and ends its own line.
        m_aktX = 0;
        const Endmesser mass(text, m_seitenSchrift);
        if (e.wordWrap) {
            QString rest = text;
            while (!rest.isEmpty()) {
                const qsizetype von = mass.anfang(rest);
                zeileSchreiben(brichUm(rest, tb - m_aktX, true, [&](QStringView s) { return mass(von, s.size()); }));
            }
        } else {
            zeileSchreiben(text.left(laengstesPraefix(text, tb, [&](QStringView s) { return mass(0, s.size()); })));
        }
        return;
    }
    // In a text width of 1950, a text of 450 starts at 1500 when right-aligned and at 750 when
    // centred.
    const int x = e.alignment == taRightJustify ? tb - w : e.alignment == taCenter ? (tb - w) / 2 : 0;
    m_aktX = x;
    if (m_aktY + m_zeilenHoehe >= m_textHoehe && automatischerUmbruch())
        neueSeite();
    // The new page started the line at 0; the alignment still holds on it.
    m_aktX = x;
    if (m_dateiAusgabe) {
        // In a file the indent becomes blanks: 750 pixels with a blank of 25 are 30 of them. A
        // blank without width gives none instead of a division by zero.
        const int blank = breite(QStringLiteral(" "));
        m_dateiText += QString(blank > 0 ? std::max(0, m_aktX) / blank : 0, QLatin1Char(' ')) + text;
    } else {
        this->text(m_textLinks + m_aktX, m_textOben + m_aktY, text);
    }
    neueZeile();
}

// Each pass of the outer loop writes one text line of the row: every cell gives the piece that
// fits its column and leaves the rest in zellen for the next pass. The loop ends when no cell has
// anything left.
void Seitensatz::tabellenZeileSchreiben(const QString &zeile)
{
    // Local copies, because a page turn in the middle of the row runs this method again for header
    // and footer, with another e.tableFormat.
    const QList<Spaltenformat::Spalte> spalten =
        Spaltenformat::lies(e.tableFormat, e.tokenSeparator, e.defaultColWidth);
    QStringList zellen = Spaltenformat::teile(zeile, e.tokenSeparator);
    const qsizetype vorhandeneZellen = zellen.size();
    // Cells beyond the last column are dropped, missing ones are empty but still get their space
    // and grid.
    zellen.resize(spalten.size());
    const int pad = zellenEinzug();
    // Each cell is shaped once, on its first line; its later lines are ends of that text.
    std::vector<std::unique_ptr<Endmesser>> masse(size_t(spalten.size()));
    const int blank = m_dateiAusgabe ? breite(QStringLiteral(" ")) : 0;
    auto blanks = [blank](int px) { return QString(blank > 0 ? std::max(0, px) / blank : 0, QLatin1Char(' ')); };

    bool obereLinie = e.tableGrid;
    bool mehr = true;
    while (mehr) {
        mehr = false;
        // Here m_aktX counts from the printable area and already contains m_textLinks, unlike in
        // schreiben(), so the drawing calls below must not add it again.
        m_aktX = m_textLinks;
        for (qsizetype i = 0; i < spalten.size(); ++i) {
            const Spaltenformat::Spalte &s = spalten.at(i);
            // A negative column width switches the grid off for that column; its amount is still
            // the width.
            const bool gitter = e.tableGrid && s.breite >= 0;
            const int cw = m_g.pixelX(std::fabs(s.breite));
            QString text = zellen.at(i);
            if (text.contains(QLatin1String("{$"))) {
                KopfFuss::PlatzhalterWerte werte;
                // uhr, when set, takes the place of the system clock. The values go in before
                // measuring, so the cell is wrapped by the text it really shows.
                const QDateTime jetzt = uhr ? uhr() : QDateTime::currentDateTime();
                werte.zeile = m_zeilenNummer;
                werte.seite = m_seitenNummer;
                werte.datum = jetzt.date();
                werte.zeit = jetzt.time();
                werte.titel = e.titel;
                text = KopfFuss::ersetzePlatzhalter(text, werte);
            }
            // A cell is wrapped and aligned by the width its text is drawn with, tabs
            // expanded from where the cell's text starts.
            const bool mitTab = !m_dateiAusgabe && text.contains(QLatin1Char('\t'));
            std::unique_ptr<Endmesser> &mass = masse[size_t(i)];
            qsizetype von = -1;
            // Most cells fit as they are: one measurement of the whole tells, and only a
            // cell that must break is shaped for its advances.
            const bool passt = !mitTab && !text.contains(QLatin1Char('\n')) && breite(text) <= cw;
            if (!mitTab && !passt && !text.isEmpty()) {
                if (mass)
                    von = mass->anfang(text);
                // No end of the text shaped earlier, for instance on the cell's first line or
                // after a line feed was resolved: shape this text instead.
                if (von < 0) {
                    mass = std::make_unique<Endmesser>(text, m_seitenSchrift);
                    von = 0;
                }
            }
            const Spaltenformat::Messer messer = [&](QStringView t) {
                if (mitTab)
                    return tabTextBreite(t.toString(), m_aktX + pad);
                if (passt)
                    return breite(t);
                // Only the length of t is used, so t has to be a beginning of text.
                return von >= 0 ? (*mass)(von, t.size()) : 0;
            };
            QString stueck;
            int sw = 0;
            if (e.wordWrap) {
                QString rest = text;
                stueck = brichUm(rest, cw, false, messer);
                const qsizetype lf = stueck.indexOf(QLatin1Char('\n'));
                // A line feed ends the piece early. "ab\ncd" with the rest "ef" writes "ab" and
                // leaves "cd ef" for the next line.
                if (lf >= 0) {
                    QString neu = stueck.mid(lf + 1);
                    if (!rest.isEmpty())
                        neu += QLatin1Char(' ') + rest;
                    rest = neu;
                    stueck.truncate(lf);
                }
                if (i < vorhandeneZellen)
                    zellen[i] = rest;
                if (!rest.isEmpty())
                    mehr = true;
            } else {
                stueck = text.left(laengstesPraefix(text, cw, messer));
                // Without word wrap, what does not fit is dropped and the row stays one line high.
                zellen[i].clear();
            }
            sw = messer(stueck);
            int versatz = s.ausrichtung == taRightJustify ? cw - sw : s.ausrichtung == taCenter ? (cw - sw) / 2 : 0;
            // The indent applies only where the text leaves room for it. Column 300, text 200,
            // indent 10: left-aligned starts at 10, right-aligned at 90, centred at 50.
            if (sw < cw - pad) {
                if (s.ausrichtung == taRightJustify)
                    versatz -= pad;
                else if (s.ausrichtung == taLeftJustify)
                    versatz += pad;
            }
            if (m_dateiAusgabe) {
                m_dateiText += blanks(versatz) + stueck + blanks(cw - versatz - sw);
            } else {
                tabText(m_aktX + versatz, m_textOben + m_aktY, stueck);
                if (gitter)
                    zellGitter(m_aktX, cw, obereLinie, false);
            }
            m_aktX += cw;
        }
        obereLinie = false;
        // May turn the page, so a tall row continues on the next one.
        if (mehr)
            neueZeile();
    }
    // The bottom line waits until the last text line is known, and has to come before neueZeile()
    // moves m_aktY on.
    if (e.tableGrid && !m_dateiAusgabe) {
        m_aktX = m_textLinks;
        for (const Spaltenformat::Spalte &s : spalten) {
            const int cw = m_g.pixelX(std::fabs(s.breite));
            if (s.breite >= 0)
                zellGitter(m_aktX, cw, false, true);
            m_aktX += cw;
        }
    }
    // On a page, header and footer need no line end, as seitenanfang() puts the position back. In
    // a file the line end is still written, or the text would follow on the same line.
    if (!(m_kopfFussAktiv && !m_dateiAusgabe))
        neueZeile();
}

quint32 Seitensatz::neueZeile()
{
    m_aktX = 0;
    m_aktY += m_zeilenHoehe;
    // Turns the page as soon as the next line would not fit. Header and footer are exempt: they
    // lie outside the text area, and a footer would otherwise start a new page from within the
    // page start.
    if (m_aktY + m_zeilenHoehe >= m_textHoehe && automatischerUmbruch() && !m_kopfFussAktiv) {
        neueSeite();
    } else {
        if (m_dateiAusgabe)
            m_dateiText += QStringLiteral("\r\n");
        // Not counted after a page turn, where seitenanfang() has already set the number for the
        // new page.
        ++m_zeilenNummer;
    }
    if (beiNeuerZeile)
        beiNeuerZeile();
    return m_zeilenNummer;
}

void Seitensatz::kopfOderFuss(bool kopf)
{
    // The font comes first, because the row position depends on the line height it sets. Font,
    // position and e.tableFormat are left changed here; seitenanfang() restores them.
    setzeSchrift(kopf ? e.kopfFont : e.fussFont);
    KopfFuss::Band band;
    if (kopf) {
        band.randPx = m_g.pixelY(m_rand.oben);
        band.randMinusAbstand = m_g.pixelY(m_rand.oben - e.pageBorderOffset);
        band.abstandPx = m_g.pixelY(e.pageBorderOffset);
        band.mitLinie = e.pageBorders.testFlag(pbTop);
        m_aktY = KopfFuss::kopfY(band, m_zeilenHoehe, m_textOben);
        e.tableFormat = e.kopfFormat;
        tabellenZeileSchreiben(e.kopf);
    } else {
        band.randPx = m_g.pixelY(m_rand.unten);
        band.randMinusAbstand = m_g.pixelY(m_rand.unten - e.pageBorderOffset);
        band.abstandPx = m_g.pixelY(e.pageBorderOffset);
        band.mitLinie = e.pageBorders.testFlag(pbBottom);
        m_aktY = KopfFuss::fussY(band, m_zeilenHoehe, m_textOben, m_textHoehe, m_g.pixelY(m_g.druckHoehe()));
        e.tableFormat = e.fussFormat;
        tabellenZeileSchreiben(e.fuss);
    }
}

void Seitensatz::seitenanfang()
{
    m_aktX = 0;
    m_aktY = 0;
    m_zeilenNummer = 0;
    // The handler runs before header and footer, so a title or header text it sets already shows
    // on this page.
    if (beiNeuerSeite) {
        Merker m(m_imSeitenanfangHandler);
        beiNeuerSeite();
    }

    // Saved after the handler, so the text goes on below whatever it wrote.
    const int aktX = m_aktX, aktY = m_aktY;
    const quint32 zeilen = m_zeilenNummer;
    const QString tableFormat = e.tableFormat;
    const bool tableGrid = e.tableGrid;
    const QFont schrift = m_schrift;
    const bool autoKopf = e.autoKopfFont, autoFuss = e.autoFussFont;
    e.tableGrid = false;
    // Otherwise setting the header font would also make it the footer font.
    e.autoKopfFont = false;
    e.autoFussFont = false;
    m_kopfFussAktiv = true;
    auto wiederherstellen = [&] {
        m_kopfFussAktiv = false;
        e.tableFormat = tableFormat;
        e.tableGrid = tableGrid;
        // Before the two switches are restored, so that this call leaves the header and footer
        // fonts alone.
        setzeSchrift(schrift);
        e.autoKopfFont = autoKopf;
        e.autoFussFont = autoFuss;
    };
    try {
        if (!e.kopf.isEmpty())
            kopfOderFuss(true);
        if (!e.fuss.isEmpty())
            kopfOderFuss(false);
    } catch (...) {
        // An exception is passed on, but not with the header's font and table format still in
        // force.
        wiederherstellen();
        throw;
    }
    wiederherstellen();
    m_aktX = aktX;
    m_aktY = aktY;
    m_zeilenNummer = zeilen;
    if (beiNeuerZeile)
        beiNeuerZeile();
    randLinien();
}

void Seitensatz::randLinien()
{
    if (m_dateiAusgabe || !e.pageBorders)
        return;
    const QRect text(m_textLinks, m_textOben, m_textBreite, m_textHoehe);
    // The printable area in pixels, the bounds the border lines are kept within.
    const QSize druck(m_g.pixelX(m_g.druckBreite()), m_g.pixelY(m_g.druckHoehe()));
    const auto linien = KopfFuss::randLinien(e.pageBorders, text, m_g.pixelX(e.pageBorderOffset),
                                             m_g.pixelY(e.pageBorderOffset), druck, m_g.dpiX(), m_g.dpiY());
    for (const KopfFuss::Randlinie &l : linien)
        linie(l.linie, l.stiftBreite);
}
