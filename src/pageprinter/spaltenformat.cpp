/*
 * Turns column format strings into alignments and widths and back, and finds tab stops and line
 * breaks for the text. A format goes through lies, which splits it with teile and hands each entry
 * to liesSpalte; normalform runs that same path and writes the result out again. Wrapping goes
 * through brichUm, which asks laengstesPraefix how much fits, and the widths come from the
 * caller's measuring function, so no font is needed here. The functions keep no state apart from
 * one constant locale.
 */
#include "pageprinter/spaltenformat.h"

#include <algorithm>
#include <cmath>

namespace Spaltenformat {

// Reading and writing share this locale, so zahl writes 1234 without a group dot, which liesSpalte
// would reject.
const QLocale &zahlLocale()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        // "3.5" is no width in German notation; without this it would read as 35.
        l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return l;
    }();
    return locale;
}

QString zahl(double v)
{
    if (v == 0)
        return QStringLiteral("0"); // no "-0"
    return zahlLocale().toString(v, 'g', 15);
}

// Empty entries stay, so each part keeps its column index; an empty string yields one empty part,
// not none.
QStringList teile(const QString &s, QChar sep)
{
    return s.split(sep, Qt::KeepEmptyParts);
}

// An empty entry or a lone alignment mark gets the default width appended first, so at(0) below
// has a character to read: with a default of 2.5, "" becomes "<2,5".
Spalte liesSpalte(const QString &angabeRoh, double defaultBreite)
{
    QString angabe = angabeRoh;
    if (angabe.isEmpty())
        angabe = QLatin1Char('<') + zahl(defaultBreite);
    else if (angabe == QLatin1String("<") || angabe == QLatin1String(">") || angabe == QLatin1String("^"))
        angabe += zahl(defaultBreite);

    Spalte s;
    const QChar erstes = angabe.at(0);
    if (erstes == QLatin1Char('<') || erstes == QLatin1Char('>') || erstes == QLatin1Char('^')) {
        s.ausrichtung = erstes == QLatin1Char('>')   ? taRightJustify
                        : erstes == QLatin1Char('^') ? taCenter
                                                     : taLeftJustify;
        angabe.remove(0, 1);
    }
    bool ok = false;
    const double w = zahlLocale().toDouble(angabe, &ok);
    // Infinite or absurd widths would overflow the pixel arithmetic; they are as
    // unreadable as garbage.
    s.breite = ok && std::isfinite(w) && std::fabs(w) < 1e6 ? w : defaultBreite;
    return s;
}

QList<Spalte> lies(const QString &format, QChar sep, double defaultBreite)
{
    QList<Spalte> spalten;
    const QStringList angaben = teile(format, sep);
    spalten.reserve(angaben.size());
    for (const QString &angabe : angaben)
        spalten.append(liesSpalte(angabe, defaultBreite));
    return spalten;
}

// The factor also scales default widths, so defaultBreite is in the unit before conversion:
// "<2,5||>3" with default 1 and factor 2 gives "<5|<2|>6". An empty format stays empty, although
// lies would make one column of it.
QString normalform(const QString &format, QChar sep, double defaultBreite, double faktor)
{
    if (format.isEmpty())
        return {};
    QStringList aus;
    for (const Spalte &s : lies(format, sep, defaultBreite)) {
        const QChar a = s.ausrichtung == taRightJustify ? QLatin1Char('>')
                        : s.ausrichtung == taCenter     ? QLatin1Char('^')
                                                        : QLatin1Char('<');
        aus << a + zahl(s.breite * faktor);
    }
    return aus.join(sep);
}

QString tabsErweitern(const QString &text, unsigned tabSize)
{
    if (!text.contains(QLatin1Char('\t')))
        return text;
    QString aus;
    aus.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c != QLatin1Char('\t')) {
            aus += c;
            continue;
        }
        // Without a tab size there are no tab stops: a tab is just a blank.
        const qsizetype n = tabSize == 0 ? 1 : tabSize - (aus.size() % qsizetype(tabSize));
        aus += QString(n, QLatin1Char(' '));
    }
    return aus;
}

double naechsterTabStopp(double x, double ursprung, double schritt)
{
    if (!(schritt > 0))
        return x;
    // The stop is strictly right of x: from 16 with origin 0 and step 8 it is 24. Left of the
    // origin, the first stop is one step after it.
    const double k = std::max(1.0, std::floor((x - ursprung) / schritt) + 1);
    return ursprung + k * schritt;
}

// Needs widths that do not shrink as the prefix grows. Non-empty text yields at least 1 even if
// that character is too wide, so a wrapping loop always advances.
qsizetype laengstesPraefix(QStringView s, int w, const Messer &breite)
{
    const qsizetype n = s.size();
    if (n == 0)
        return 0;
    auto passt = [&](qsizetype k) { return breite(s.first(k)) <= w; };

    // lo fits (or is 0), hi does not: the answer lies in between.
    qsizetype lo = 0;
    qsizetype hi = n;
    if (n <= 512) {
        // Short texts: one measurement tells whether all fits, and the proportion of the
        // width gives a first guess that is exact for fixed-pitch fonts.
        const int ganz = breite(s);
        if (ganz <= w)
            return n;
        // Ten characters 100 wide in a width of 45 give a guess of 4; n itself is already known
        // not to fit.
        const qsizetype k =
            std::clamp<qsizetype>(ganz > 0 ? qsizetype(qint64(n) * std::max(w, 0) / ganz) : 1, 1, n - 1);
        qsizetype schritt = 1;
        if (passt(k)) {
            lo = k;
            while (lo + schritt < n && passt(lo + schritt)) {
                lo += schritt;
                schritt *= 2;
            }
            hi = std::min(n, lo + schritt);
        } else {
            hi = k;
            while (hi - schritt > 0 && !passt(hi - schritt)) {
                hi -= schritt;
                schritt *= 2;
            }
            lo = std::max<qsizetype>(0, hi - schritt);
        }
    } else {
        // Long texts: gallop from the front, so that the effort follows the piece that
        // fits and not the whole text.
        qsizetype k = 1;
        while (true) {
            const qsizetype probe = std::min(k, n);
            if (!passt(probe)) {
                hi = probe;
                break;
            }
            lo = probe;
            if (probe == n)
                return n;
            k *= 2;
        }
    }
    while (hi - lo > 1) {
        const qsizetype mitte = lo + (hi - lo) / 2;
        if (passt(mitte))
            lo = mitte;
        else
            hi = mitte;
    }
    return std::max<qsizetype>(lo, 1);
}

// Cuts the next line off rest. With "abc def" and room for 5, the cut moves back behind the blank:
// "abc " and "def". With room for 3, the blank is dropped if verbrauche is set, otherwise it leads
// the next piece. A word without an earlier blank is split where the width ends.
QString brichUm(QString &rest, int w, bool verbrauche, const Messer &breite)
{
    qsizetype laenge = laengstesPraefix(rest, w, breite);
    qsizetype weg = laenge;
    if (laenge < rest.size()) {
        if (rest.at(laenge).unicode() > 32) {
            for (qsizetype i = laenge - 1; i >= 0; --i) {
                if (rest.at(i).unicode() <= 32) {
                    laenge = i + 1;
                    break;
                }
            }
            weg = laenge;
        } else if (verbrauche) {
            weg = laenge + 1;
        }
    }
    QString stueck = rest.left(laenge);
    rest.remove(0, weg);
    return stueck;
}

} // namespace Spaltenformat
