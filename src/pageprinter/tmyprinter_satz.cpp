// Text layout and pagination: the writing operations, the line end and the page start.
#include "pageprinter/kopffuss.h"
#include "pageprinter/spaltenformat.h"
#include "pageprinter/tmyprinter.h"
#include "platform/plattform.h"

#include <QPainter>

#include <cmath>

using Spaltenformat::brichUm;
using Spaltenformat::laengstesPraefix;

namespace {

// Keeps a flag set for the lifetime of a scope, also when an exception passes.
class Merker
{
public:
    // A count rather than a flag, so that nested scopes leave it set until the outermost one ends.
    explicit Merker(int &zaehler) : m_z(zaehler) { ++m_z; }
    ~Merker() { --m_z; }
    Merker(const Merker &) = delete;
    Merker &operator=(const Merker &) = delete;

private:
    int &m_z;
};

} // namespace

bool TMyPrinter::automatischerUmbruch() const
{
    // A page start handler that writes more than a page holds must not start page after
    // page for ever: inside it, the page does not turn by itself.
    return !m_dateiAusgabe && m_dokumentOffen && m_imSeitenanfangHandler == 0;
}

// y is the top of the line; drawText wants the baseline, hence the ascent. The same text goes to
// m_zuege when that exists, and m_bildStand then notes the picture's size after the stroke.
void TMyPrinter::zeichneText(int x, int y, const QString &text)
{
    if (m_dateiAusgabe || !m_canvas || text.isEmpty())
        return;
    pruefeFremdesZeichnen();
    const QPointF ort(x, y + m_metrik.ascent());
    m_canvas->drawText(ort, text);
    if (m_zuege) {
        m_zuege->text(ort, text, m_canvas->font(), m_canvas->pen());
        m_bildStand = m_bild->size();
    }
}

// Returns the start of every piece between tabs and, as the last entry, the end of the text: one
// tab between two words gives three values. x matters because the next stop depends on where the
// text begins.
QList<double> TMyPrinter::tabPositionen(const QString &text, double x) const
{
    // Tab stops every eight average character widths. They are counted from 80 pixels (at
    // 300 dpi) right of the left text edge, not of the printable area: that edge lies
    // elsewhere on every printer, and the columns must not move with it.
    const Seitenmass::Geometrie g = geometrie();
    const double ursprung = TextLinks() + 80.0 * g.dpiX() / 300.0;
    const double schritt = std::max(1.0, 8 * m_metrik.averageCharWidth());
    QList<double> aus;
    double xx = x;
    qsizetype anfang = 0;
    while (true) {
        aus.append(xx);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'), anfang);
        const QStringView teil = QStringView(text).sliced(anfang, (tab < 0 ? text.size() : tab) - anfang);
        xx += m_metrik.horizontalAdvance(teil.toString());
        if (tab < 0)
            break;
        xx = Spaltenformat::naechsterTabStopp(xx, ursprung, schritt);
        anfang = tab + 1;
    }
    aus.append(xx);
    return aus;
}

// The same text can be wider or narrower at another x, so x must be the place it will be drawn at.
// Without a tab x plays no part.
int TMyPrinter::TabTextBreite(const QString &text, int x) const
{
    if (!text.contains(QLatin1Char('\t')))
        return breite(text);
    return Seitenmass::rundeGerade(tabPositionen(text, x).constLast() - x);
}

int TMyPrinter::ZellenEinzug() const
{
    return (geometrie().dpiX() / 300) * 6;
}

void TMyPrinter::zeichneTabText(int x, int y, const QString &text)
{
    if (!text.contains(QLatin1Char('\t'))) {
        zeichneText(x, y, text);
        return;
    }
    const QList<double> orte = tabPositionen(text, x);
    const QStringList teile = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < teile.size(); ++i)
        zeichneText(int(std::lround(orte.at(i))), y, teile.at(i));
}

void TMyPrinter::zeichneLinie(QLine l, int stift)
{
    if (m_dateiAusgabe || !m_canvas)
        return;
    QPen pen(m_canvas->pen().color(), stift, Qt::SolidLine, Qt::FlatCap);
    pruefeFremdesZeichnen();
    m_canvas->save();
    m_canvas->setPen(pen);
    m_canvas->drawLine(l);
    m_canvas->restore();
    if (m_zuege) {
        m_zuege->linie(l, pen);
        m_bildStand = m_bild->size();
    }
}

// Draws the frame of one line of one cell: both sides on each call, top and bottom on request. The
// frame starts above the text by a share of the leading; for a leading of 10 this is 5, 10, 15 or
// 20 from half to double spacing.
void TMyPrinter::zeichneZellGitter(int x, int cw, bool oben, bool unten)
{
    const int l = m_externalLeading;
    int e = l;
    switch (m_zeilenAbstand) {
    case lsHalfSpace:
        e = l / 2;
        break;
    case lsSingleSpace:
        e = l;
        break;
    case lsSingleAndAHalf:
        e = Seitenmass::rundeGerade(l * 1.5);
        break;
    case lsDoubleSpace:
        e = 2 * l;
        break;
    }
    const Seitenmass::Geometrie g = geometrie();
    const int y0 = TextOben() + m_aktY - e;
    const int stiftH = (g.dpiY() / 300) * 2;
    const int stiftV = (g.dpiX() / 300) * 2;
    if (oben)
        zeichneLinie(QLine(x, y0, x + cw, y0), stiftH);
    if (unten)
        zeichneLinie(QLine(x, y0 + m_zeilenHoehe, x + cw, y0 + m_zeilenHoehe), stiftH);
    zeichneLinie(QLine(x, y0, x, y0 + m_zeilenHoehe), stiftV);
    zeichneLinie(QLine(x + cw, y0, x + cw, y0 + m_zeilenHoehe), stiftV);
}

// Writes at the current position and leaves m_aktX behind the text, without ending the line. Text
// too wide for the rest of the line is cut up and each piece passed back to this method; a single
// character is written even if it does not fit, as it cannot be split.
void TMyPrinter::Schreiben(const QString &textIn)
{
    const QString text = Spaltenformat::tabsErweitern(textIn, m_tabSize);
    const Spaltenformat::Messer messer = [this](QStringView s) { return breite(s); };
    const int w = breite(text);
    if (w > TextBreite() - m_aktX && text.size() > 1) {
        if (m_wordWrap) {
            QString rest = text;
            while (!rest.isEmpty()) {
                const QString stueck = brichUm(rest, TextBreite() - m_aktX, false, messer);
                Schreiben(stueck);
                if (!rest.isEmpty())
                    NeueZeile();
            }
        } else {
            Schreiben(text.left(laengstesPraefix(text, TextBreite() - m_aktX, messer)));
        }
        return;
    }
    // Tested before writing: with a text height of 1000 and lines of 50, a line starting at 950
    // already goes to the next page.
    if (m_aktY + m_zeilenHoehe >= TextHoehe() && automatischerUmbruch())
        NeueSeite();
    if (m_dateiAusgabe)
        schreibeDatei(text);
    else
        zeichneText(TextLinks() + m_aktX, TextOben() + m_aktY, text);
    m_aktX += w;
}

// Writes a whole line by m_alignment and ends it with NeueZeile. A wrapped text sends each piece
// through here, so each is aligned on its own.
void TMyPrinter::ZeileSchreiben(const QString &textIn)
{
    const QString text = Spaltenformat::tabsErweitern(textIn, m_tabSize);
    const Spaltenformat::Messer messer = [this](QStringView s) { return breite(s); };
    const int w = breite(text);
    const int tb = TextBreite();
    if (w > tb && text.size() > 1) {
        m_aktX = 0;
        if (m_wordWrap) {
            QString rest = text;
            while (!rest.isEmpty())
                ZeileSchreiben(brichUm(rest, tb - m_aktX, true, messer));
        } else {
            ZeileSchreiben(text.left(laengstesPraefix(text, tb, messer)));
        }
        return;
    }
    // For a width of 1000 and a text of 400 this gives 600 when right-aligned and 300 when
    // centred.
    const int x = m_alignment == taRightJustify ? tb - w : m_alignment == taCenter ? (tb - w) / 2 : 0;
    m_aktX = x;
    if (m_aktY + m_zeilenHoehe >= TextHoehe() && automatischerUmbruch())
        NeueSeite();
    // The new page started the line at 0; the alignment still holds on it.
    m_aktX = x;
    // A text file has no pixel positions, so the indent turns into blanks: 300 pixels at 25 per
    // blank are 12.
    if (m_dateiAusgabe) {
        const int blank = breite(QStringLiteral(" "));
        schreibeDatei(QString(blank > 0 ? std::max(0, m_aktX) / blank : 0, QLatin1Char(' ')) + text);
    } else {
        zeichneText(TextLinks() + m_aktX, TextOben() + m_aktY, text);
    }
    NeueZeile();
}

// One row can take several lines: each pass prints one line of each cell and keeps the remainder
// in zellen, until no cell has any left. The column layout is read anew on each call, so the
// formats kopfOderFuss swaps in take effect.
void TMyPrinter::TabellenZeileSchreiben(const QString &zeile)
{
    const QList<Spaltenformat::Spalte> spalten =
        Spaltenformat::lies(m_tableFormat, m_tokenSeparator, m_defaultColWidth);
    QStringList zellen = Spaltenformat::teile(zeile, m_tokenSeparator);
    const qsizetype vorhandeneZellen = zellen.size();
    zellen.resize(spalten.size());
    const Seitenmass::Geometrie g = geometrie();
    const int pad = ZellenEinzug();
    // A cell is wrapped and aligned by the width its text is drawn with, tabs expanded
    // from where the cell's text starts.
    const Spaltenformat::Messer messer = [this, pad](QStringView s) {
        if (m_dateiAusgabe || !s.contains(QLatin1Char('\t')))
            return breite(s);
        return TabTextBreite(s.toString(), m_aktX + pad);
    };
    const int blank = m_dateiAusgabe ? breite(QStringLiteral(" ")) : 0;
    auto blanks = [blank](int px) { return QString(blank > 0 ? std::max(0, px) / blank : 0, QLatin1Char(' ')); };

    bool obereLinie = m_tableGrid;
    bool mehr = true;
    while (mehr) {
        mehr = false;
        // Here m_aktX already contains the left text edge, unlike in Schreiben, so the drawing
        // below adds no TextLinks. NeueZeile sets it to 0, so each pass has to set it again.
        m_aktX = TextLinks();
        for (qsizetype i = 0; i < spalten.size(); ++i) {
            const Spaltenformat::Spalte &s = spalten.at(i);
            // A negative width takes up its space like a positive one but gets no grid.
            const bool gitter = m_tableGrid && s.breite >= 0;
            const int cw = g.pixelX(std::fabs(s.breite));
            QString text = zellen.at(i);
            // Replaced before wrapping, so the line is measured with the real values; what is
            // carried over to the next pass holds them already.
            if (text.contains(QLatin1String("{$"))) {
                KopfFuss::PlatzhalterWerte werte;
                werte.zeile = m_zeilenNummer;
                werte.seite = m_pageNumber;
                werte.datum = plattform().heute();
                werte.zeit = plattform().jetzt().time();
                werte.titel = Title();
                text = KopfFuss::ersetzePlatzhalter(text, werte);
            }
            QString stueck;
            if (m_wordWrap) {
                QString rest = text;
                stueck = brichUm(rest, cw, false, messer);
                // A line feed ends the line early: if the piece is ab, line feed, cd and the rest
                // is ef, then ab is printed and "cd ef" waits for the next pass.
                const qsizetype lf = stueck.indexOf(QLatin1Char('\n'));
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
                // Without wrapping the rest is thrown away, so such a row takes one line.
                stueck = text.left(laengstesPraefix(text, cw, messer));
                zellen[i].clear();
            }
            const int sw = messer(stueck);
            // For a column of 300, a text of 100 and an inset of 6: left gives 6, centre 100,
            // right 194. Text that nearly fills the column gets no inset, as it would be pushed
            // over the edge.
            int versatz = s.ausrichtung == taRightJustify ? cw - sw : s.ausrichtung == taCenter ? (cw - sw) / 2 : 0;
            if (sw < cw - pad) {
                if (s.ausrichtung == taRightJustify)
                    versatz -= pad;
                else if (s.ausrichtung == taLeftJustify)
                    versatz += pad;
            }
            if (m_dateiAusgabe) {
                schreibeDatei(blanks(versatz) + stueck + blanks(cw - versatz - sw));
            } else {
                zeichneTabText(m_aktX + versatz, TextOben() + m_aktY, stueck);
                if (gitter)
                    zeichneZellGitter(m_aktX, cw, obereLinie, false);
            }
            m_aktX += cw;
        }
        obereLinie = false;
        if (mehr)
            NeueZeile();
    }
    // m_aktY still stands on the row's last line, as no NeueZeile follows a pass without a rest,
    // so the bottom rule closes the whole row.
    if (m_tableGrid && !m_dateiAusgabe) {
        m_aktX = TextLinks();
        for (const Spaltenformat::Spalte &s : spalten) {
            const int cw = g.pixelX(std::fabs(s.breite));
            if (s.breite >= 0)
                zeichneZellGitter(m_aktX, cw, false, true);
            m_aktX += cw;
        }
    }
    // A printed header or footer needs no line end; Seitenanfang puts the position back.
    if (!(m_kopfFussAktiv && !m_dateiAusgabe))
        NeueZeile();
}

quint32 TMyPrinter::NeueZeile()
{
    m_aktX = 0;
    m_aktY += m_zeilenHoehe;
    // A footer can stand beyond this limit; turning the page there would break into a page start
    // that is still under way.
    if (m_aktY + m_zeilenHoehe >= TextHoehe() && automatischerUmbruch() && !m_kopfFussAktiv) {
        NeueSeite();
    } else {
        if (m_dateiAusgabe)
            schreibeDatei(QStringLiteral("\r\n"));
        ++m_zeilenNummer;
    }
    Q_EMIT OnNewLine();
    return m_zeilenNummer;
}

// Overwrites the font, m_tableFormat and m_aktY and restores none of them; Seitenanfang does that.
void TMyPrinter::kopfOderFuss(bool kopf)
{
    setFont(kopf ? m_kopfFont : m_fussFont);
    const Seitenmass::Geometrie g = geometrie();
    KopfFuss::Band band;
    if (kopf) {
        band.randPx = g.pixelY(m_rand.oben);
        band.randMinusAbstand = g.pixelY(m_rand.oben - m_pageBorderOffset);
        band.abstandPx = g.pixelY(m_pageBorderOffset);
        band.mitLinie = m_pageBorders.testFlag(pbTop);
        m_aktY = KopfFuss::kopfY(band, m_zeilenHoehe, TextOben());
        m_tableFormat = m_kopfFormat;
        TabellenZeileSchreiben(m_kopf);
    } else {
        band.randPx = g.pixelY(m_rand.unten);
        band.randMinusAbstand = g.pixelY(m_rand.unten - m_pageBorderOffset);
        band.abstandPx = g.pixelY(m_pageBorderOffset);
        band.mitLinie = m_pageBorders.testFlag(pbBottom);
        m_aktY = KopfFuss::fussY(band, m_zeilenHoehe, TextOben(), TextHoehe(), g.pixelY(g.druckHoehe()));
        m_tableFormat = m_fussFormat;
        TabellenZeileSchreiben(m_fuss);
    }
}

// The order matters: first the handler of OnNeueSeite, then header and footer, then the border
// lines. The state is saved after the handler, so a position, font or table format it sets holds
// for the page's text.
void TMyPrinter::Seitenanfang()
{
    m_aktX = 0;
    m_aktY = 0;
    m_zeilenNummer = 0;
    {
        Merker m(m_imSeitenanfangHandler);
        Q_EMIT OnNeueSeite();
    }

    const int aktX = m_aktX, aktY = m_aktY;
    const quint32 zeilen = m_zeilenNummer;
    const QString tableFormat = m_tableFormat;
    const bool tableGrid = m_tableGrid;
    const QFont schrift = font();
    const bool autoKopf = m_autoKopfFont, autoFuss = m_autoFussFont;
    m_tableGrid = false;
    m_autoKopfFont = false;
    m_autoFussFont = false;
    m_kopfFussAktiv = true;
    // Puts back settings only; position and line number follow on the normal path. The auto flags
    // come after setFont, so they are still off while it runs.
    auto wiederherstellen = [&] {
        m_kopfFussAktiv = false;
        m_tableFormat = tableFormat;
        m_tableGrid = tableGrid;
        setFont(schrift);
        m_autoKopfFont = autoKopf;
        m_autoFussFont = autoFuss;
    };
    try {
        if (!m_kopf.isEmpty())
            kopfOderFuss(true);
        if (!m_fuss.isEmpty())
            kopfOderFuss(false);
    } catch (...) {
        wiederherstellen();
        throw;
    }
    wiederherstellen();
    m_aktX = aktX;
    m_aktY = aktY;
    m_zeilenNummer = zeilen;
    // Announces the page's first line, at the position the handler left.
    Q_EMIT OnNewLine();
    zeichneRandLinien();
}

void TMyPrinter::zeichneRandLinien()
{
    if (m_dateiAusgabe || !m_pageBorders)
        return;
    const Seitenmass::Geometrie g = geometrie();
    const QRect text(TextLinks(), TextOben(), TextBreite(), TextHoehe());
    const QSize druck(g.pixelX(g.druckBreite()), g.pixelY(g.druckHoehe()));
    const auto linien = KopfFuss::randLinien(m_pageBorders, text, g.pixelX(m_pageBorderOffset),
                                             g.pixelY(m_pageBorderOffset), druck, g.dpiX(), g.dpiY());
    for (const KopfFuss::Randlinie &l : linien)
        zeichneLinie(l.linie, l.stiftBreite);
}
