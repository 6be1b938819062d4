#include "preview/ausdruck.h"

#include "catalogue/textformen.h"
#include "pageprinter/spaltenformat.h"
#include "shoppinglist/kern_einheit.h"

#include <algorithm>
#include <cmath>

namespace Vorschau {

namespace {

constexpr qsizetype MaxTextLaenge = 255;

const QString Gesamt = QStringLiteral("Gesamt EUR:");
const QString Trenner = QStringLiteral("-----");

QString unterstriche(int n)
{
    return QString(n, u'_');
}

QString trennZeile(int name, int mitte, int rechts)
{
    return unterstriche(name) + QStringLiteral("|  ") + unterstriche(mitte) + QStringLiteral("|  ") +
           unterstriche(rechts);
}

// Position (from 0) of the second tab, or of the only one; -1 without any.
qsizetype zweiterTab(QStringView text)
{
    const qsizetype erster = text.indexOf(u'\t');
    if (erster < 0)
        return -1;
    const qsizetype zweiter = text.indexOf(u'\t', erster + 1);
    return zweiter < 0 ? erster : zweiter;
}

} // namespace

const LayoutParameter &parameter(Papierformat format)
{
    static const LayoutParameter a6{Papierformat::A6,
                                    100,
                                    105,
                                    190,
                                    230,
                                    3100,
                                    1420,
                                    QStringLiteral("<66|^-16|<16"),
                                    QStringLiteral("DINA6"),
                                    trennZeile(33, 5, 6),
                                    trennZeile(24, 5, 5),
                                    420,
                                    550};
    static const LayoutParameter a5{Papierformat::A5,
                                    60,
                                    60,
                                    260,
                                    320,
                                    4600,
                                    2000,
                                    QStringLiteral("<110|^-16|<16"),
                                    QStringLiteral("DINA5"),
                                    trennZeile(45, 5, 6),
                                    trennZeile(45, 5, 5),
                                    590,
                                    770};
    static const LayoutParameter a4{Papierformat::A4,
                                    5,
                                    5,
                                    520,
                                    374,
                                    6900,
                                    3000,
                                    QStringLiteral("<160|^-20|<20"),
                                    QStringLiteral("DINA4"),
                                    trennZeile(48, 5, 6),
                                    trennZeile(48, 5, 5),
                                    800,
                                    1130};
    switch (format) {
    case Papierformat::A6:
        return a6;
    case Papierformat::A5:
        return a5;
    case Papierformat::A4:
        break;
    }
    return a4;
}

Papierformat formatWaehlen(bool &a6, bool &a5, bool &a4, const QString &gespeichert)
{
    if (gespeichert.contains(QLatin1StringView("DINA6")))
        a6 = true;
    if (gespeichert.contains(QLatin1StringView("DINA5")))
        a5 = true;
    if (gespeichert.contains(QLatin1StringView("DINA4")))
        a4 = true;
    if (a4)
        return Papierformat::A4;
    if (a5)
        return Papierformat::A5;
    return Papierformat::A6;
}

LayoutParameter skaliert(const LayoutParameter &p, int dpiX, int dpiY)
{
    LayoutParameter s = p;
    if (dpiX > 0)
        s.breitesterArtikel = int(std::lround(double(p.breitesterArtikel) * dpiX / Referenzaufloesung));
    if (dpiY > 0)
        s.seitenSchwelle = int(std::lround(double(p.seitenSchwelle) * dpiY / Referenzaufloesung));
    return s;
}

QString getrimmt(QStringView text)
{
    return Katalog::ohneRaender(text).toString();
}

namespace {

// The cells of an article line.
struct Artikel
{
    QString klammer; // "[01 G1 li]", empty when positions are left out
    QString menge;   // "2 x", empty when the line has no quantity in front
    QString name;
    QString mitte; // aligned unit price, or empty
    QString rechts;
    QString einzelpreis; // the amount of one unit as the line writes it, or empty
    QString grundpreis;  // "9,96 €/kg" where asked for and known, else empty
};

bool istArtikelZeile(QStringView s)
{
    return s.contains(u'\t') && s.contains(u'[');
}

bool enthaeltZiffer(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

Artikel zerlege(QString zeile, bool positionWeglassen)
{
    // A price older than the months set is marked behind the line; the mark stays beside the
    // aligned amount instead of being taken for part of it.
    const QLatin1StringView altMarke(" *");
    const bool alt = zeile.endsWith(altMarke);
    if (alt)
        zeile.chop(altMarke.size());
    const qsizetype t = zweiterTab(zeile);
    QString a = getrimmt(QStringView(zeile).sliced(t));
    QString b;
    const qsizetype u = zweiterTab(a);
    if (u >= 0) {
        b = Katalog::KommaAusrichten(getrimmt(QStringView(a).sliced(u)));
        a.truncate(u);
    }
    // An article the shop does not have carries a note instead of a price: it belongs to the
    // name, which wraps, not to the amount column, which would make a number of it.
    QString hinweis;
    if (b.isEmpty() && !enthaeltZiffer(a))
        hinweis = getrimmt(a);
    else
        a = Katalog::KommaAusrichten(getrimmt(a));

    Artikel teile;
    if (!getrimmt(b).isEmpty()) {
        teile.mitte = a;
        teile.rechts = b;
    } else if (hinweis.isEmpty()) {
        teile.rechts = a;
    }
    teile.einzelpreis = getrimmt(teile.mitte.isEmpty() ? teile.rechts : teile.mitte);
    if (alt && !teile.rechts.isEmpty())
        teile.rechts += altMarke;

    const QString s = getrimmt(QStringView(zeile).first(t + 1));
    QStringView rest(s);
    const qsizetype klammer = s.indexOf(u']');
    if (klammer >= 0) {
        // The tab before "]" only lines up the list window's columns; here the bracket
        // column does that.
        if (!positionWeglassen)
            teile.klammer = s.first(klammer + 1).remove(u'\t');
        if (teile.klammer == QLatin1StringView("[]"))
            teile.klammer.clear();
        rest = rest.sliced(klammer + 1);
    } else if (positionWeglassen) {
        const qsizetype tab = s.indexOf(u'\t');
        if (tab >= 0)
            rest = rest.sliced(tab + 1);
    }
    while (!rest.isEmpty() && rest.front() == u' ')
        rest = rest.sliced(1);

    const qsizetype x = rest.indexOf(QLatin1StringView(" x "));
    bool zahl = x > 0;
    for (qsizetype i = 0; zahl && i < x; ++i)
        zahl = rest[i].isDigit();
    if (zahl) {
        teile.menge = rest.first(x + 2).toString();
        rest = rest.sliced(x + 3);
        while (!rest.isEmpty() && rest.front() == u' ')
            rest = rest.sliced(1);
    }
    teile.name = rest.toString();
    if (!hinweis.isEmpty())
        teile.name += u' ' + hinweis;
    return teile;
}

// A unit price as the lines of its cell: "7,96 €/kg" whole, or the amount above its unit.
QStringList grundpreisZeilen(const QString &grundpreis, bool zweizeilig)
{
    const qsizetype blank = grundpreis.indexOf(u' ');
    if (!zweizeilig || blank < 0)
        return {grundpreis};
    return {grundpreis.left(blank), grundpreis.mid(blank + 1)};
}

// Whether a line may end at the blank at position i of text: not between a number and
// the short word after it ("500 g", "6er Pack", "3,5 %"), which belong together.
bool bruchErlaubt(QStringView text, qsizetype i)
{
    qsizetype anfang = i;
    while (anfang > 0 && text[anfang - 1] != u' ')
        --anfang;
    if (anfang == i || !text[anfang].isDigit())
        return true;
    qsizetype ende = i + 1;
    while (ende < text.size() && text[ende] != u' ')
        ++ende;
    return ende - (i + 1) > 5;
}

// A cell text as the lines it takes in a column whose text may be w pixels wide: broken
// at a blank where one is (a number kept with its unit), a word too long for the column
// broken with a hyphen, nothing ever dropped.
QStringList umbrochen(const QString &text, int w, Ausgabe &ausgabe)
{
    // Measured once; every line is a span of the whole text.
    const Ausgabe::Spannenmass mass = ausgabe.mass(text);
    const qsizetype n = text.size();
    QStringList teile;
    qsizetype von = 0;
    // The longest span from von that fits into breite, at least one character.
    auto passend = [&](int breite) {
        qsizetype lo = von, hi = n; // [von, lo] fits, hi + 1 does not (or is the end)
        if (mass(von, n) <= breite)
            return n;
        hi = n - 1;
        lo = von;
        while (lo < hi) {
            const qsizetype mitte = (lo + hi + 1) / 2;
            if (mass(von, mitte) <= breite)
                lo = mitte;
            else
                hi = mitte - 1;
        }
        return std::max(lo, von + 1);
    };
    do {
        const qsizetype bis = passend(w);
        if (bis >= n) {
            teile.append(text.sliced(von));
            break;
        }
        // The last blank within the fitting span (or right after it) where a line may end;
        // failing that any blank; failing that the word is cut with a hyphen.
        qsizetype bruch = -1;
        for (int streng = 1; streng >= 0 && bruch < 0; --streng)
            for (qsizetype i = bis; i > von; --i)
                if (text[i] == u' ' && (!streng || bruchErlaubt(text, i))) {
                    bruch = i;
                    break;
                }
        if (bruch > von) {
            teile.append(text.sliced(von, bruch - von));
            von = bruch;
            while (von < n && text[von] == u' ')
                ++von;
            continue;
        }
        const int strich = ausgabe.textBreite(QStringLiteral("-"));
        const qsizetype stueck = std::max(passend(w - strich), von + 1);
        teile.append(text.sliced(von, stueck - von) + u'-');
        von = stueck;
    } while (von < n);
    if (teile.isEmpty())
        teile.append(QString());
    return teile;
}

QString breiteInMm(Ausgabe &ausgabe, int pixel)
{
    return QString::number(ausgabe.millimeter(pixel), 'g', 15).replace(u'.', u',');
}

// One table row, the columns it is written in, and whether it continues the row above.
enum class Art { Text, Artikel, Breit };
struct Reihe
{
    QString text;
    Art art = Art::Text;
    bool fortsetzung = false;
};

class Satz
{
public:
    Satz(const QStringList &drucktext, const Aufbau &aufbau, Ausgabe &ausgabe)
        : m_aufbau(aufbau), m_ausgabe(ausgabe),
          m_trenner(aufbau.schriftPunkte <= 10 ? aufbau.layout.trennerKlein : aufbau.layout.trennerGross),
          m_format(aufbau.layout.tabellenFormat)
    {
        const QStringList spalten = aufbau.layout.tabellenFormat.split(u'|');
        auto spaltenPixel = [&](qsizetype i) {
            return ausgabe.pixel(std::fabs(
                QString(spalten.value(i)).remove(u'<').remove(u'^').remove(u'>').replace(u',', u'.').toDouble()));
        };
        m_einzug = ausgabe.zellenEinzug();
        const int nameSpalte = spaltenPixel(0);
        m_mitteSpalte = spaltenPixel(1);
        m_rechtsSpalte = spaltenPixel(2);
        m_textSpalte = nameSpalte - m_einzug;

        int klammer = 0;
        int menge = 0;
        bool stueckpreis = false;
        int grundpreis = 0;     // widest unit price on one line
        int grundpreisTeil = 0; // widest amount or unit of one
        m_artikel.reserve(drucktext.size());
        for (const QString &zeile : drucktext) {
            const QString s = zeile.left(MaxTextLaenge);
            if (!s.contains(Gesamt) && istArtikelZeile(s)) {
                Artikel a = zerlege(s, aufbau.positionWeglassen);
                if (!a.klammer.isEmpty())
                    klammer = std::max(klammer, ausgabe.textBreite(a.klammer));
                if (!a.menge.isEmpty())
                    menge = std::max(menge, ausgabe.textBreite(a.menge));
                if (aufbau.grundpreise) {
                    a.grundpreis = Einkauf::grundpreisText(a.name, a.einzelpreis);
                    if (!a.grundpreis.isEmpty()) {
                        grundpreis = std::max(grundpreis, ausgabe.textBreite(a.grundpreis));
                        for (const QString &teil : grundpreisZeilen(a.grundpreis, true))
                            grundpreisTeil = std::max(grundpreisTeil, ausgabe.textBreite(teil));
                    }
                }
                a.mitte = passendIn(a.mitte, m_mitteSpalte);
                a.rechts = passendIn(a.rechts, m_rechtsSpalte);
                stueckpreis = stueckpreis || !a.mitte.isEmpty();
                m_artikel.append(a);
            }
        }

        // A unit price column that stays empty on every line gives its width to the names.
        const int zusatz = stueckpreis ? 0 : m_mitteSpalte;
        const int luecke = ausgabe.textBreite(QStringLiteral(" "));
        // The unit price column, where there is one, takes its room from the names.
        m_grundSpalte = grundpreis > 0 ? m_einzug + grundpreis + luecke : 0;
        // Where that would leave the names less than half the room they have without it
        // (small paper, a large font, long shelf places), the amount stands above its unit.
        if (m_grundSpalte > 0) {
            const int ohne = nameSpalte + zusatz - m_einzug - klammer - menge;
            if (ohne - m_grundSpalte < ohne / 2) {
                m_grundZweizeilig = true;
                m_grundSpalte = m_einzug + grundpreisTeil + luecke;
            }
        }
        const int flaeche = nameSpalte + zusatz - m_grundSpalte - m_einzug;
        m_mengeSpalte = menge > 0 ? m_einzug + menge + luecke : 0;
        m_klammerSpalte = klammer > 0 ? m_einzug + klammer + luecke : 0;
        // A bracket text that would leave the name less than a third of the width is
        // wrapped in its own column instead.
        const int grenze = flaeche * 2 / 3;
        if (m_klammerSpalte > 0 && m_klammerSpalte + m_mengeSpalte > grenze)
            m_klammerSpalte = std::max(m_einzug + luecke + 1, grenze - m_mengeSpalte);
        // One pixel short of the column: the column's width goes through millimetres and
        // may come back a pixel narrower.
        m_nameText = std::max(1, flaeche - m_klammerSpalte - m_mengeSpalte - 1);
        m_klammerText = std::max(1, m_klammerSpalte - m_einzug - luecke);
        const QString mitte = stueckpreis ? spalten.value(1) : QStringLiteral("^0");
        m_artikelFormat =
            QLatin1Char('<') + breiteInMm(ausgabe, m_klammerSpalte) + QLatin1StringView("|<") +
            breiteInMm(ausgabe, m_mengeSpalte) + QLatin1StringView("|<") +
            breiteInMm(ausgabe, std::max(0, nameSpalte + zusatz - m_grundSpalte - m_klammerSpalte - m_mengeSpalte)) +
            (m_grundSpalte > 0 ? QLatin1StringView("|>") + breiteInMm(ausgabe, m_grundSpalte) : QString()) + u'|' +
            mitte + u'|' + spalten.value(2);
        // A text line too wide for the name column spreads over the blank price columns.
        m_breitFormat = QLatin1Char('<') + breiteInMm(ausgabe, nameSpalte + m_mitteSpalte + m_rechtsSpalte) +
                        QLatin1StringView("|<0|<0");
    }

    QList<Reihe> reihen(const QString &zeile)
    {
        QList<Reihe> aus;
        QString s = zeile.left(MaxTextLaenge);

        const qsizetype gesamt = s.indexOf(Gesamt);
        if (gesamt >= 0) {
            const QString b = passendIn(
                Katalog::KommaAusrichten(getrimmt(QStringView(s).sliced(gesamt + Gesamt.size()))), m_rechtsSpalte);
            aus.append({Gesamt + u'|' + u'|' + b});
            s.clear();
        }

        if (istArtikelZeile(s)) {
            const Artikel &a = m_artikel.at(m_naechsterArtikel++);
            const QStringList klammer = umbrochen(a.klammer, m_klammerText, m_ausgabe);
            const QStringList name = umbrochen(a.name, m_nameText, m_ausgabe);
            QString preise = a.mitte.isEmpty() ? u'|' + a.rechts : a.mitte + u'|' + a.rechts;
            // The unit price cell stands between name and prices only where the column is.
            const QStringList grund = grundpreisZeilen(a.grundpreis, m_grundZweizeilig);
            if (m_grundSpalte > 0)
                preise.prepend(grund.first() + u'|');
            aus.append({klammer.first() + u'|' + a.menge + u'|' + name.first() + u'|' + preise, Art::Artikel});
            const qsizetype zeilen = std::max({klammer.size(), name.size(), m_grundSpalte > 0 ? grund.size() : 1});
            for (qsizetype i = 1; i < zeilen; ++i)
                aus.append({klammer.value(i) + QLatin1StringView("||") + name.value(i) +
                                (m_grundSpalte > 0 ? u'|' + grund.value(i) : QString()) + QLatin1StringView("||"),
                            Art::Artikel, true});
        } else if (s.contains(Trenner)) {
            aus.append({m_trenner});
            aus.append({QStringLiteral(" ")});
        } else if (m_ausgabe.textBreite(s) > m_textSpalte) {
            const int breit = m_textSpalte + m_mitteSpalte + m_rechtsSpalte;
            const QStringList teile = umbrochen(s, breit, m_ausgabe);
            for (qsizetype i = 0; i < teile.size(); ++i)
                aus.append({teile.at(i) + QStringLiteral("||"), Art::Breit, i > 0});
        } else {
            aus.append({s + QStringLiteral("| | ")});
        }
        return aus;
    }

    void schreibe(const Reihe &reihe)
    {
        formatFuer(reihe.art == Art::Artikel ? m_artikelFormat
                   : reihe.art == Art::Breit ? m_breitFormat
                                             : m_aufbau.layout.tabellenFormat);
        m_ausgabe.tabellenZeileSchreiben(reihe.text);
    }

    void seitenZeileSchreiben(int von)
    {
        const QString seite = QStringLiteral("Seite ");
        const QString nummer =
            QString::number(m_ausgabe.seitenNummer()) + QStringLiteral(" von ") + QString::number(von);
        // The page line never wraps: where its two cells do not fit their columns, it is
        // one right-aligned cell as wide as it needs.
        const bool passt = m_ausgabe.textBreite(seite) <= m_mitteSpalte - m_einzug &&
                           m_ausgabe.textBreite(nummer) <= m_rechtsSpalte - m_einzug;
        formatFuer(m_aufbau.layout.tabellenFormat);
        m_ausgabe.zeileSchreiben(QStringLiteral(" "));
        if (passt) {
            m_ausgabe.tabellenZeileSchreiben(u'|' + seite + u'|' + nummer);
            return;
        }
        const int ganz = m_textSpalte + m_einzug + m_mitteSpalte + m_rechtsSpalte;
        const int rechts = std::min(
            ganz, std::max(m_mitteSpalte + m_rechtsSpalte, m_ausgabe.textBreite(seite + nummer) + 2 * m_einzug + 1));
        formatFuer(QLatin1Char('<') + breiteInMm(m_ausgabe, ganz - rechts) + QLatin1StringView("|>") +
                   breiteInMm(m_ausgabe, rechts));
        m_ausgabe.tabellenZeileSchreiben(u'|' + seite + nummer);
    }

private:
    // A price as aligned by blanks, without them where the blanks would push it out of
    // its column onto a second line.
    QString passendIn(const QString &preis, int spalte)
    {
        if (preis.isEmpty() || m_ausgabe.textBreite(preis) <= spalte - m_einzug)
            return preis;
        return getrimmt(preis);
    }

    void formatFuer(const QString &format)
    {
        if (format == m_format)
            return;
        m_format = format;
        m_ausgabe.tabellenFormat(format);
    }

    const Aufbau &m_aufbau;
    Ausgabe &m_ausgabe;
    const QString &m_trenner;
    QList<Artikel> m_artikel;
    qsizetype m_naechsterArtikel = 0;
    int m_einzug = 0;
    int m_textSpalte = 0;
    int m_mitteSpalte = 0;
    int m_rechtsSpalte = 0;
    int m_klammerSpalte = 0;
    int m_mengeSpalte = 0;
    int m_grundSpalte = 0;
    bool m_grundZweizeilig = false;
    int m_klammerText = 0;
    int m_nameText = 0;
    QString m_artikelFormat;
    QString m_breitFormat;
    QString m_format;
};

} // namespace

void ausdruckSchreiben(const QStringList &drucktext, const Aufbau &aufbau, Ausgabe &ausgabe)
{
    Satz satz(drucktext, aufbau, ausgabe);
    const int schwelle = aufbau.layout.seitenSchwelle;
    const int hoehe = ausgabe.zeilenHoehe();

    QList<QList<Reihe>> alle;
    QList<int> umbrueche;
    alle.reserve(drucktext.size());
    umbrueche.reserve(drucktext.size());
    qsizetype gesamtZeile = -1;
    for (const QString &zeile : drucktext) {
        if (zeile.left(MaxTextLaenge).contains(Gesamt))
            gesamtZeile = alle.size();
        alle.append(satz.reihen(zeile));
        umbrueche.append(
            int(std::count_if(alle.back().begin(), alle.back().end(), [](const Reihe &r) { return r.fortsetzung; })));
    }
    // Whether line i starts a new page after a collected height.
    auto seitenende = [&](qsizetype i, int gesammelt) {
        // The last line of a wrapped article must start where a single line still could.
        return gesammelt >= schwelle || (gesammelt > 0 && gesammelt + umbrueche.at(i) * hoehe >= schwelle);
    };

    int gesammelt = 0;
    for (qsizetype i = 0; i < alle.size(); ++i) {
        bool ende = seitenende(i, gesammelt);
        if (!ende && i == gesamtZeile && gesammelt > 0) {
            // The total, its footnote and the closing line stay together: a page never
            // holds only what closes the list.
            int h = gesammelt;
            for (qsizetype j = i; j < alle.size() && !ende; ++j) {
                ende = j > i && seitenende(j, h);
                h += (1 + umbrueche.at(j)) * hoehe;
            }
        }
        if (ende) {
            gesammelt = 0;
            satz.seitenZeileSchreiben(aufbau.gesamtSeiten);
            ausgabe.neueSeite();
        }
        for (const Reihe &r : alle.at(i))
            satz.schreibe(r);
        gesammelt += (1 + umbrueche.at(i)) * hoehe;
    }

    satz.seitenZeileSchreiben(ausgabe.seitenAnzahl());
}

Ausgabe::Spannenmass Ausgabe::mass(const QString &text)
{
    return [this, text](qsizetype von, qsizetype bis) { return textBreite(text.mid(von, bis - von)); };
}

Protokoll::Protokoll(int zeichenBreite, int zeilenHoehe, int einzug)
    : m_zeichenBreite(zeichenBreite), m_zeilenHoehe(zeilenHoehe), m_einzug(einzug)
{
}

int Protokoll::pixel(double mm)
{
    return int(std::lround(mm * Referenzaufloesung / 25.4));
}

double Protokoll::millimeter(int pixel)
{
    return pixel * 25.4 / Referenzaufloesung;
}

void Protokoll::tabellenFormat(const QString &neu)
{
    format = neu;
    schritte.append({Schritt::Art::Format, neu});
}

int Protokoll::textBreite(const QString &text)
{
    return int(text.size()) * m_zeichenBreite;
}

void Protokoll::zeileSchreiben(const QString &text)
{
    schritte.append({Schritt::Art::Zeile, text});
}

void Protokoll::tabellenZeileSchreiben(const QString &zeile)
{
    schritte.append({Schritt::Art::Tabelle, zeile});
}

void Protokoll::neueSeite()
{
    schritte.append({Schritt::Art::NeueSeite, QString()});
    ++seite;
}

QStringList Protokoll::zeilen() const
{
    QStringList aus;
    for (const Schritt &s : schritte) {
        if (s.art == Schritt::Art::Tabelle)
            aus.append(s.text);
        else if (s.art == Schritt::Art::NeueSeite)
            aus.append(QStringLiteral("--"));
    }
    return aus;
}

} // namespace Vorschau
