#include "shoppinglist/kern_einkaufsliste.h"

#include "catalogue/kollation.h"
#include "catalogue/profil.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "shoppinglist/kern_dezimal.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace Einkauf {

namespace {

constexpr QStringView Eur = u"EUR";
constexpr QStringView EurBlank = u"EUR ";
constexpr QStringView MinusEurBlank = u"-EUR ";

bool istRand(QChar c)
{
    return c.unicode() <= 0x20;
}

QString ohneRandLinks(QStringView text)
{
    qsizetype a = 0;
    while (a < text.size() && istRand(text[a]))
        ++a;
    return text.mid(a).toString();
}

// The marker is searched in ASCII upper case only, so that no letter of the line changes
// its length while positions are compared ("ß" must stay one character).
qsizetype findeOhneGross(QStringView text, QLatin1StringView marke)
{
    const auto gross = [](QChar c) -> char16_t {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
    };
    for (qsizetype i = 0; i + marke.size() <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < marke.size() && gross(text[i + k]) == char16_t(marke[k].unicode()))
            ++k;
        if (k == marke.size())
            return i;
    }
    return -1;
}

// A chosen line split into the part that carries its shop position and the part that
// names the article and its price.
struct Zerlegt
{
    QString praefix; // bracket text, tab, "]" and the four characters after it
    QString rest;    // name and price, without blanks at the ends and without the tab before "EUR"
};

Zerlegt zerlege(const QString &zeile)
{
    Zerlegt z;
    const qsizetype p = zeile.indexOf(u']');
    if (p >= 0) {
        z.praefix = zeile.left(p + 5);
        z.rest = ohneRand(QStringView(zeile).mid(p + 2));
    } else {
        // Without "]" there is no position to show: the line stands on its own at the
        // end of the list instead of borrowing another article's position.
        z.rest = ohneRand(zeile);
    }
    while (z.rest.contains(u"\tEUR"))
        z.rest.remove(z.rest.indexOf(u"\tEUR"), 1);
    return z;
}

// The display line that GesamtSumme builds for one chosen line whose rest occurs n times.
QString anzeigeZeile(const Zerlegt &z, qsizetype n)
{
    QString rest = z.rest;
    Dezimal zeilenSumme;
    bool negativ = false;
    const qsizetype e = rest.indexOf(EurBlank);
    if (e >= 0) {
        QString betrag = rest.mid(e + 3);
        const qsizetype weiter = betrag.indexOf(EurBlank);
        if (weiter >= 0)
            betrag.truncate(weiter);
        betrag = ohneRand(betrag);
        negativ = betrag.contains(u'-');
        zeilenSumme = Dezimal::ausText(betrag) * n;
    }

    if (n > 1) {
        const qsizetype eur = rest.indexOf(Eur);
        if (eur >= 0)
            rest.insert(eur, QLatin1StringView("\t "));
        return z.praefix + QString::number(n) + QLatin1StringView(" x ") + rest + QLatin1StringView("\t  ") +
               (negativ ? MinusEurBlank : EurBlank).toString() + Katalog::KommaAusrichten(zeilenSumme.text());
    }

    rest = ohneRandLinks(rest);
    if (rest.startsWith(QLatin1StringView("1 x ")))
        rest.remove(0, 4);
    const qsizetype k = rest.indexOf(QLatin1StringView(" x ")) + 1; // position from 1, 0 when absent
    if (k == 2)
        return z.praefix + rest; // already carries a one-digit quantity
    const qsizetype eur = rest.indexOf(EurBlank);
    if (eur >= 0)
        rest.insert(eur, u'\t');
    return z.praefix + QLatin1StringView("1 x ") + rest;
}

// The amount at the end of a display line; it reads the last 16 characters only, as the
// line total and the single price always stand there.
Dezimal betragAmEnde(const QString &zeile)
{
    QString ende = zeile.right(16);
    qsizetype i = ende.indexOf(MinusEurBlank);
    if (i >= 0)
        ende.remove(0, i + MinusEurBlank.size() + 1);
    i = ende.indexOf(EurBlank);
    if (i >= 0)
        ende.remove(0, i + EurBlank.size());
    return Dezimal::ausText(ohneRand(ende));
}

// The window shows amounts without currency words; the blanks after them keep the columns.
QString ohneWaehrung(QString zeile)
{
    for (int mal = 0; mal < 2; ++mal) {
        const qsizetype i = zeile.indexOf(MinusEurBlank);
        if (i >= 0)
            zeile.remove(i, 4);
    }
    for (int mal = 0; mal < 2; ++mal) {
        const qsizetype i = zeile.indexOf(EurBlank);
        if (i >= 0)
            zeile.remove(i, 3);
    }
    return zeile;
}

// Whether a window line shows a quantity of exactly one: the number in front of the
// first " x " after the "]" is "1" on its own.
bool istEinzelZeile(const QString &zeile)
{
    if (!zeile.contains(QLatin1StringView("1 x")))
        return false;
    const qsizetype klammer = zeile.indexOf(u']');
    const qsizetype x = zeile.indexOf(QLatin1StringView(" x "), klammer < 0 ? 0 : klammer + 1);
    if (x < 1 || zeile[x - 1] != u'1')
        return false;
    return x < 2 || !zeile[x - 2].isDigit();
}

// The article name of a chosen line as the window shows it, for the deletion: what
// follows the "]" up to the tab before the price. A line that already carries a quantity
// ("1 x " or a one-digit "2 x ") is also known by the name behind it.
struct Namen
{
    QString roh;
    QString ohneMenge;
};

Namen namenDerZeile(const QString &zeile)
{
    const qsizetype p = zeile.indexOf(u']');
    QString rest = ohneRand(QStringView(zeile).mid(p + 1));
    const auto bisTab = [](const QString &t) {
        const qsizetype tab = t.indexOf(u'\t');
        return ohneRand(tab < 0 ? QStringView(t) : QStringView(t).left(tab));
    };
    Namen n;
    n.roh = bisTab(rest);
    if (rest.startsWith(QLatin1StringView("1 x ")) || rest.indexOf(QLatin1StringView(" x ")) == 1)
        rest.remove(0, 4);
    n.ohneMenge = bisTab(rest);
    return n;
}

} // namespace

QString ohneRand(QStringView text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    while (a < b && istRand(text[a]))
        ++a;
    while (b > a && istRand(text[b - 1]))
        --b;
    return text.mid(a, b - a).toString();
}

QString einkaufsZeile(QStringView artikelEintrag)
{
    QString zeile = artikelEintrag.left(Katalog::MaxTextLaenge).toString();
    const qsizetype klammer = zeile.indexOf(u']');
    if (klammer >= 0)
        zeile = Katalog::schneide255(zeile.insert(klammer, u'\t'));
    const qsizetype datum = findeOhneGross(zeile, QLatin1StringView("#DATUM:"));
    if (datum >= 0)
        zeile.remove(datum, 17);
    const qsizetype p = zeile.indexOf(QLatin1StringView("#pr "));
    if (p >= 0) {
        QString preis = ohneRand(QStringView(zeile).mid(p + 3));
        if (preis.startsWith(u'-'))
            preis.remove(0, 1);
        zeile = ohneRand(QStringView(zeile).left(p)) + u'\t' + preis;
    }
    return Katalog::schneide255(zeile);
}

QString SummenFehler::anzeigeText() const
{
    return zeile.isEmpty() ? meldung : meldung + u'\n' + zeile;
}

SummenErgebnis GesamtSumme(const QStringList &ChosenLines)
{
    SummenErgebnis ergebnis;

    // Equal chosen lines give equal display lines: count each distinct line once, keep
    // them in the order of their first choice (which decides among display lines that
    // the collation holds equal), and count the rests from those numbers.
    struct Eintrag
    {
        QString zeile;
        Zerlegt zerlegt;
        qsizetype anzahl = 0;
    };
    std::vector<Eintrag> eintraege;
    QHash<QString, qsizetype> indexVonZeile;
    indexVonZeile.reserve(ChosenLines.size());
    for (const QString &zeile : ChosenLines) {
        auto it = indexVonZeile.constFind(zeile);
        if (it == indexVonZeile.cend()) {
            it = indexVonZeile.insert(zeile, qsizetype(eintraege.size()));
            eintraege.push_back({zeile, {}, 0});
        }
        ++eintraege[*it].anzahl;
    }
    QHash<QString, qsizetype> anzahlVonRest;
    anzahlVonRest.reserve(qsizetype(eintraege.size()));
    for (Eintrag &e : eintraege) {
        e.zerlegt = zerlege(e.zeile);
        anzahlVonRest[e.zerlegt.rest] += e.anzahl;
    }

    struct Anzeige
    {
        QString zeile;
        qsizetype quelle; // index into eintraege
    };
    std::vector<Anzeige> anzeigen;
    anzeigen.reserve(eintraege.size());
    QSet<QString> schonDa;
    for (qsizetype i = 0; i < qsizetype(eintraege.size()); ++i) {
        const Eintrag &e = eintraege[i];
        QString zeile;
        try {
            zeile = anzeigeZeile(e.zerlegt, anzahlVonRest.value(e.zerlegt.rest));
        } catch (const DezimalFehler &f) {
            ergebnis.fehler = SummenFehler{f.meldung(), e.zeile};
            return ergebnis;
        }
        if (!schonDa.contains(zeile)) {
            schonDa.insert(zeile);
            anzeigen.push_back({std::move(zeile), i});
        }
    }

    // Sorted, and of lines the collation holds equal only the first one added stays.
    std::stable_sort(anzeigen.begin(), anzeigen.end(),
                     [](const Anzeige &a, const Anzeige &b) { return Katalog::vergleiche(a.zeile, b.zeile) < 0; });
    anzeigen.erase(
        std::unique(anzeigen.begin(), anzeigen.end(),
                    [](const Anzeige &a, const Anzeige &b) { return Katalog::vergleiche(a.zeile, b.zeile) == 0; }),
        anzeigen.end());

    Dezimal gesamt;
    QStringList displayLines;
    QStringList fensterZeilen;
    displayLines.reserve(qsizetype(anzeigen.size()));
    fensterZeilen.reserve(qsizetype(anzeigen.size()));
    for (const Anzeige &a : anzeigen) {
        try {
            gesamt += betragAmEnde(a.zeile);
        } catch (const DezimalFehler &f) {
            ergebnis.fehler = SummenFehler{f.meldung(), eintraege[a.quelle].zeile};
            return ergebnis;
        }
        displayLines.append(a.zeile);
        fensterZeilen.append(ohneWaehrung(a.zeile));
    }

    QString text = gesamt.text();
    if (text.size() >= 2 && text[text.size() - 2] == u',')
        text += u'0';
    ergebnis.WorkLines = ChosenLines;
    ergebnis.DisplayLines = std::move(displayLines);
    ergebnis.fensterZeilen = std::move(fensterZeilen);
    ergebnis.gesamt = std::move(text);
    return ergebnis;
}

std::optional<SummenFehler> pruefeNeueZeile(const QStringList &ChosenLines, const QString &zeile)
{
    QStringList kandidat = ChosenLines;
    kandidat.append(zeile);
    return GesamtSumme(kandidat).fehler;
}

QString zeileNeuAusrichten(QString zeile, int rechterRand, const Textbreite &breite)
{
    if (breite && zeile.contains(QLatin1StringView("----------"))) {
        while (zeile.size() < Katalog::MaxTextLaenge && breite(zeile) < rechterRand - 60)
            zeile.prepend(u'-');
    }
    const qsizetype erster = zeile.indexOf(u'\t');
    if (erster >= 0 && istEinzelZeile(zeile)) {
        const qsizetype zweiter = zeile.indexOf(u'\t', erster + 1);
        const qsizetype a = zweiter >= 0 ? zweiter : erster;
        zeile.insert(std::min(a + 4, zeile.size()), QLatin1StringView("\t\t   "));
    }
    return zeile;
}

QStringList neuAusrichten(const QStringList &zeilen, int rechterRand, const Textbreite &breite)
{
    QStringList ergebnis;
    ergebnis.reserve(zeilen.size());
    for (const QString &z : zeilen)
        ergebnis.append(zeileNeuAusrichten(z, rechterRand, breite));
    return ergebnis;
}

QString loeschFrage(QStringView markierterText)
{
    QString text = markierterText.left(Katalog::MaxTextLaenge).toString();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        text.remove(tab, 1);
    if (ohneRand(text).isEmpty())
        return {};
    return QStringLiteral("Diese Zeile löschen? \n") + text;
}

LoeschErgebnis zeileLoeschen(QStringView markierterText, const QStringList &WorkLines, const QStringList &ChosenLines)
{
    LoeschErgebnis ergebnis;
    const QString text = markierterText.left(Katalog::MaxTextLaenge).toString();
    const qsizetype klammer = text.indexOf(QLatin1StringView("]   "));
    if (klammer < 0)
        return ergebnis;
    const QString klammerText = text.left(klammer);
    QString rest = text.mid(klammer + 5);
    const qsizetype x = rest.indexOf(QLatin1StringView("x "));
    const QString mengeText = ohneRand(QStringView(rest).left(std::max<qsizetype>(x, 0)));
    bool zahl = false;
    const int menge = mengeText.toInt(&zahl);
    if (x < 0 || !zahl) {
        ergebnis.art = LoeschErgebnis::Art::MengeUngueltig;
        ergebnis.meldung = QStringLiteral("Die Menge \"%1\" ist keine ganze Zahl!").arg(mengeText);
        return ergebnis;
    }
    rest.remove(0, x + 2);
    const qsizetype tab = rest.indexOf(u'\t');
    const QString name = ohneRand(tab < 0 ? QStringView(rest) : QStringView(rest).left(tab));

    // The article behind the clicked line: the chosen lines whose own window line is the
    // very text selected (before or after the re-layout). Only a selection that is no whole
    // window line (a part of one) falls back to bracket text and whole name.
    QSet<QString> genau;
    {
        QHash<QString, qsizetype> anzahlVonRest;
        QHash<QString, Zerlegt> zerlegtVonZeile;
        for (const QString &zeile : ChosenLines) {
            auto it = zerlegtVonZeile.constFind(zeile);
            if (it == zerlegtVonZeile.cend())
                it = zerlegtVonZeile.insert(zeile, zerlege(zeile));
            ++anzahlVonRest[it->rest];
        }
        for (auto it = zerlegtVonZeile.cbegin(); it != zerlegtVonZeile.cend(); ++it) {
            QString fensterZeile;
            try {
                fensterZeile = ohneWaehrung(anzeigeZeile(*it, anzahlVonRest.value(it->rest)));
            } catch (const DezimalFehler &) {
                continue;
            }
            if (fensterZeile.left(Katalog::MaxTextLaenge) == text ||
                zeileNeuAusrichten(fensterZeile, 0, {}).left(Katalog::MaxTextLaenge) == text)
                genau.insert(it.key());
        }
    }
    const auto gehoertDazu = [&](const QString &zeile) {
        if (!genau.isEmpty())
            return genau.contains(zeile);
        const qsizetype p = zeile.indexOf(u']');
        if (p < 0 || QStringView(zeile).left(p) != klammerText)
            return false;
        const Namen n = namenDerZeile(zeile);
        return n.roh == name || n.ohneMenge == name;
    };
    const auto loesche = [&](QStringList liste) {
        int uebrig = menge;
        for (qsizetype i = liste.size() - 1; i >= 0 && uebrig > 0; --i) {
            if (gehoertDazu(liste[i])) {
                liste.removeAt(i);
                --uebrig;
            }
        }
        return liste;
    };
    ergebnis.art = LoeschErgebnis::Art::Geloescht;
    ergebnis.menge = menge;
    ergebnis.WorkLines = loesche(WorkLines);
    ergebnis.ChosenLines = loesche(ChosenLines);
    return ergebnis;
}

EingangKasse eingangUndKasse(const QString &Datenbankdatei)
{
    return {Katalog::profilWertAusDatei(Datenbankdatei, u"Einstellungen", u"Eingang").left(Katalog::MaxTextLaenge),
            Katalog::profilWertAusDatei(Datenbankdatei, u"Einstellungen", u"Kasse").left(Katalog::MaxTextLaenge)};
}

QStringList druckText(const DruckEingaben &eingaben)
{
    QStringList liste;
    liste.reserve(eingaben.listenZeilen.size());
    for (QString zeile : eingaben.listenZeilen) {
        if (eingaben.PositionWeglassen && !zeile.contains(QLatin1StringView("Eingang"))) {
            const qsizetype a = zeile.indexOf(u']');
            if (a >= 0)
                zeile = zeile.left(1) + u'\t' + zeile.mid(std::max<qsizetype>(a, 1));
        }
        liste.append(zeile);
    }

    QString linie(31, u'-');
    if (eingaben.breite) {
        while (linie.size() < Katalog::MaxTextLaenge && eingaben.breite(linie) < 80)
            linie += u'-';
    }

    QStringList text;
    text.append(eingaben.datenbankName);
    if (!eingaben.PositionWeglassen) {
        text.append(QString());
        text.append(u'[' + eingaben.eingang + QLatin1StringView("] = Eingang  -  [") + eingaben.kasse +
                    QLatin1StringView("] = Kasse "));
    }
    text.append(linie);
    text.append(liste);
    text.append(linie);
    text.append(QLatin1StringView("\t\t\t\t\tGesamt EUR:\t   ") + Katalog::KommaAusrichten(eingaben.gesamt));
    text.append(QStringLiteral(" "));
    text.append(QStringLiteral(" "));
    text.append(DruckSchlusszeile);
    return text;
}

} // namespace Einkauf
