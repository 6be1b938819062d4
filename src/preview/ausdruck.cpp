#include "preview/ausdruck.h"

#include "catalogue/textformen.h"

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

QString seitenZeile(int seite, int von)
{
    return QStringLiteral("|Seite |") + QString::number(seite) + QStringLiteral(" von ") + QString::number(von);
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
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text[anfang].unicode() <= 32)
        ++anfang;
    while (ende > anfang && text[ende - 1].unicode() <= 32)
        --ende;
    return text.sliced(anfang, ende - anfang).toString();
}

QString artikelZeile(const QString &zeile, const Aufbau &aufbau, Ausgabe &ausgabe)
{
    QString s = zeile;
    const qsizetype t = zweiterTab(s);
    QString a = getrimmt(QStringView(s).sliced(t));
    QString b;
    const qsizetype u = zweiterTab(a);
    if (u >= 0) {
        b = Katalog::KommaAusrichten(getrimmt(QStringView(a).sliced(u)));
        a.truncate(u);
    }
    a = Katalog::KommaAusrichten(getrimmt(a));
    s = getrimmt(QStringView(s).first(t + 1));

    // A name wider than its column would wrap the row into a second printed line, which the
    // forced page end does not count; cutting it keeps one source line one printed line.
    while (!s.isEmpty() && ausgabe.textBreite(s) > aufbau.layout.breitesterArtikel)
        s.chop(1);

    if (aufbau.positionWeglassen) {
        const qsizetype tab = s.indexOf(u'\t');
        if (tab >= 0)
            s.remove(tab, 1);
        const qsizetype klammer = s.indexOf(u']');
        if (klammer >= 0)
            s.remove(0, klammer + 1);
        qsizetype blanks = 0;
        while (blanks < s.size() && s[blanks] == u' ')
            ++blanks;
        s.remove(0, blanks);
    }

    if (!getrimmt(b).isEmpty())
        return s + u'|' + a + u'|' + b;
    return s + u'|' + u'|' + a;
}

void ausdruckSchreiben(const QStringList &drucktext, const Aufbau &aufbau, Ausgabe &ausgabe)
{
    const LayoutParameter &layout = aufbau.layout;
    const QString &trenner = aufbau.schriftPunkte <= 10 ? layout.trennerKlein : layout.trennerGross;
    int gesammelt = 0;

    for (const QString &zeile : drucktext) {
        if (gesammelt >= layout.seitenSchwelle) {
            gesammelt = 0;
            ausgabe.zeileSchreiben(QStringLiteral(" "));
            ausgabe.tabellenZeileSchreiben(seitenZeile(ausgabe.seitenNummer(), aufbau.gesamtSeiten));
            ausgabe.neueSeite();
        }

        QString s = zeile.left(MaxTextLaenge);

        const qsizetype gesamt = s.indexOf(Gesamt);
        if (gesamt >= 0) {
            const QString b = Katalog::KommaAusrichten(getrimmt(QStringView(s).sliced(gesamt + Gesamt.size())));
            ausgabe.tabellenZeileSchreiben(Gesamt + u'|' + u'|' + b);
            s.clear();
        }

        if (s.contains(u'\t') && s.contains(u'[')) {
            ausgabe.tabellenZeileSchreiben(artikelZeile(s, aufbau, ausgabe));
        } else if (s.contains(Trenner)) {
            ausgabe.tabellenZeileSchreiben(trenner);
            ausgabe.tabellenZeileSchreiben(QStringLiteral(" "));
        } else {
            ausgabe.tabellenZeileSchreiben(s + QStringLiteral("| | "));
        }

        gesammelt += ausgabe.zeilenHoehe();
    }

    ausgabe.zeileSchreiben(QStringLiteral(" "));
    ausgabe.tabellenZeileSchreiben(seitenZeile(ausgabe.seitenNummer(), ausgabe.seitenAnzahl()));
}

Protokoll::Protokoll(int zeichenBreite, int zeilenHoehe) : m_zeichenBreite(zeichenBreite), m_zeilenHoehe(zeilenHoehe) {}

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
