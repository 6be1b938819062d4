#include "pageprinter/spaltenformat.h"

#include <cmath>

namespace Spaltenformat {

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

QStringList teile(const QString &s, QChar sep)
{
    return s.split(sep, Qt::KeepEmptyParts);
}

Spalte liesSpalte(const QString &specIn, double defaultBreite)
{
    QString spec = specIn;
    if (spec.isEmpty())
        spec = QLatin1Char('<') + zahl(defaultBreite);
    else if (spec == QLatin1String("<") || spec == QLatin1String(">") || spec == QLatin1String("^"))
        spec += zahl(defaultBreite);

    Spalte s;
    const QChar erstes = spec.at(0);
    if (erstes == QLatin1Char('<') || erstes == QLatin1Char('>') || erstes == QLatin1Char('^')) {
        s.ausrichtung = erstes == QLatin1Char('>') ? taRightJustify
                        : erstes == QLatin1Char('^') ? taCenter
                                                     : taLeftJustify;
        spec.remove(0, 1);
    }
    bool ok = false;
    const double w = zahlLocale().toDouble(spec, &ok);
    // Infinite or absurd widths would overflow the pixel arithmetic; they are as
    // unreadable as garbage.
    s.breite = ok && std::isfinite(w) && std::fabs(w) < 1e6 ? w : defaultBreite;
    return s;
}

QList<Spalte> lies(const QString &format, QChar sep, double defaultBreite)
{
    QList<Spalte> spalten;
    const QStringList specs = teile(format, sep);
    spalten.reserve(specs.size());
    for (const QString &spec : specs)
        spalten.append(liesSpalte(spec, defaultBreite));
    return spalten;
}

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

qsizetype laengstesPraefix(QStringView s, int w, const Messer &breite)
{
    const qsizetype n = s.size();
    if (n == 0)
        return 0;
    // Gallop from the front so that a long text costs in proportion to the piece that
    // fits, not to the whole text; then bisect between the last fitting and the first
    // overflowing length.
    qsizetype passt = 0;
    qsizetype k = 1;
    qsizetype zuBreit = -1;
    while (true) {
        const qsizetype probe = std::min(k, n);
        if (breite(s.first(probe)) <= w) {
            passt = probe;
            if (probe == n)
                return n;
        } else {
            zuBreit = probe;
            break;
        }
        k *= 2;
    }
    while (zuBreit - passt > 1) {
        const qsizetype mitte = passt + (zuBreit - passt) / 2;
        if (breite(s.first(mitte)) <= w)
            passt = mitte;
        else
            zuBreit = mitte;
    }
    return std::max<qsizetype>(passt, 1);
}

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
