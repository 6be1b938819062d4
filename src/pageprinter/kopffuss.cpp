/*
 * Turns the &-codes of a header or footer into a row of cells with a matching column format, fills
 * in placeholders and computes where rows and border lines go. wendeCodesAn() puts in date, time
 * and file name at once but leaves page and title as placeholders, which ersetzePlatzhalter()
 * fills once their values are known. The position functions work in device pixels and move what
 * would fall outside the printable area back to its edge. No state is kept between calls.
 */
#include "pageprinter/kopffuss.h"

#include "pageprinter/spaltenformat.h"

#include <QFileInfo>

#include <algorithm>

namespace KopfFuss {

QString kurzesDatum(QDate d)
{
    return Spaltenformat::zahlLocale().toString(d, QStringLiteral("dd.MM.yyyy"));
}

QString langesDatum(QDate d)
{
    return Spaltenformat::zahlLocale().toString(d, QStringLiteral("dddd, d. MMMM yyyy"));
}

QString kurzeZeit(QTime t)
{
    return t.toString(QStringLiteral("hh:mm"));
}

QString langeZeit(QTime t)
{
    return t.toString(QStringLiteral("hh:mm:ss"));
}

// zeile and spalten grow together, one separator for each further column. "&lA&rB" with a text
// width of 160 gives the row "A|B" and two columns, "<" and ">", each 80 wide.
Zeile wendeCodesAn(const QString &code, const CodeKontext &k)
{
    QString zeile;
    QString spalten; // one alignment character per column
    // An empty value counts as a blank. Otherwise the row could still be empty at the next
    // alignment code, which would then add a column without its separator.
    auto ausdehnung = [](const QString &s) { return s.isEmpty() ? QStringLiteral(" ") : s; };

    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c != QLatin1Char('&')) {
            zeile += c;
            continue;
        }
        if (++i >= code.size())
            break; // a lone "&" at the end says nothing
        const char16_t z = code.at(i).unicode();
        switch (z) {
        case u'l':
        case u'c':
        case u'r':
            if (!zeile.isEmpty()) {
                // Text ahead of the first alignment code forms a left-aligned column of its own:
                // "A&rB" has the columns "<" and ">".
                if (spalten.isEmpty())
                    spalten += QLatin1Char('<');
                zeile += k.trenner;
            }
            spalten += z == u'l' ? QLatin1Char('<') : z == u'c' ? QLatin1Char('^') : QLatin1Char('>');
            break;
        case u'p':
            zeile += QStringLiteral("{$PAGE}");
            break;
        case u'i':
            zeile += QStringLiteral("{$TITLE}");
            break;
        case u'd':
            zeile += ausdehnung(kurzesDatum(k.datum));
            break;
        case u'D':
            zeile += ausdehnung(langesDatum(k.datum));
            break;
        case u't':
            zeile += ausdehnung(kurzeZeit(k.zeit));
            break;
        case u'T':
            zeile += ausdehnung(langeZeit(k.zeit));
            break;
        case u'F':
            zeile += ausdehnung(k.fileName);
            break;
        case u'f':
            zeile += ausdehnung(QFileInfo(k.fileName).fileName());
            break;
        case u'&':
            zeile += QLatin1Char('&');
            break;
        default:
            // An unknown code is replaced by a blank, its letter included.
            zeile += QLatin1Char(' ');
            break;
        }
    }
    if (spalten.isEmpty())
        spalten += QLatin1Char('<');

    // The columns share the width equally. spalten holds at least one character here, so the
    // division is defined.
    const double breite = k.textBreiteEinheit / double(spalten.size());
    const QString b = Spaltenformat::zahlLocale().toString(breite, 'f', 2).trimmed();
    QStringList format;
    for (const QChar a : std::as_const(spalten))
        format << a + b;
    return {zeile, format.join(k.trenner)};
}

QString ersetzePlatzhalter(QString text, const PlatzhalterWerte &w)
{
    if (!text.contains(QLatin1String("{$")))
        return text;
    text.replace(QLatin1String("{$LINE}"), QString::number(w.zeile));
    text.replace(QLatin1String("{$PAGE}"), QString::number(w.seite));
    text.replace(QLatin1String("{$DATE}"), kurzesDatum(w.datum));
    text.replace(QLatin1String("{$TIME}"), langeZeit(w.zeit));
    // The title comes last, so a placeholder inside the title itself is not replaced in this call.
    text.replace(QLatin1String("{$TITLE}"), w.titel);
    return text;
}

int kopfY(const Band &oben, int zeilenHoehe, int textOben)
{
    const int band = oben.mitLinie ? oben.randMinusAbstand : oben.randPx;
    // Centres the row in the margin and counts from the top of the text, so the result is normally
    // negative: margin 300, row 42 gives 129 - 300 = -171. With a border line, only the band
    // between paper edge and line counts.
    int y = (band - zeilenHoehe) / 2 - oben.randPx;
    if (textOben + y < 0)
        y = -textOben;
    return y;
}

int fussY(const Band &unten, int zeilenHoehe, int textOben, int textHoehe, int druckHoehePx)
{
    // With a border line the row is centred between the line, abstandPx below the text, and the
    // paper edge; without one, in the whole margin.
    int y = unten.mitLinie ? unten.abstandPx + textHoehe + (unten.randMinusAbstand - zeilenHoehe) / 2
                           : (unten.randPx - zeilenHoehe) / 2 + textHoehe;
    if (textOben + y + zeilenHoehe > druckHoehePx)
        y = druckHoehePx - textOben - zeilenHoehe;
    return y;
}

QList<Randlinie> randLinien(TPageBorders welche, QRect t, int bh, int bv, QSize druck, int dpiX, int dpiY)
{
    // t is the text area (left, top, width, height in device pixels). A border offset
    // beyond the printable strip would put a line where the printer cannot draw; it is
    // kept on the edge of the printable area instead.
    auto inX = [&](int x) { return std::clamp(x, 0, std::max(0, druck.width())); };
    auto inY = [&](int y) { return std::clamp(y, 0, std::max(0, druck.height())); };
    const int links = t.x(), oben = t.y(), rechts = t.x() + t.width(), unten = t.y() + t.height();
    // Whole steps of 300 dpi: 2 pixels at 300, 4 at 600. Below 300 the width is 0, which QPen
    // treats as a cosmetic line.
    const int stiftV = (dpiY / 300) * 2;
    const int stiftH = (dpiX / 300) * 2;
    QList<Randlinie> l;
    if (welche.testFlag(pbTop))
        l.append({QLine(inX(links - bv), inY(oben - bv), inX(rechts + bv), inY(oben - bv)), stiftV});
    if (welche.testFlag(pbBottom))
        l.append({QLine(inX(links - bv), inY(unten + bv), inX(rechts + bv), inY(unten + bv)), stiftV});
    if (welche.testFlag(pbLeft))
        l.append({QLine(inX(links - bh), inY(oben - bh), inX(links - bh), inY(unten + bh)), stiftH});
    if (welche.testFlag(pbRight))
        l.append({QLine(inX(rechts + bh), inY(oben - bh), inX(rechts + bh), inY(unten + bh)), stiftH});
    return l;
}

} // namespace KopfFuss
