#include "shoppinglist/kern_einkaufsliste.h"

#include "catalogue/kollation.h"
#include "catalogue/profil.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "shoppinglist/kern_dezimal.h"

#include <QHash>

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

// Units of one article are counted together, but only within one shop position: the
// same name chosen from two groups stands at two places in the shop, and each line must
// show, and add to the total, only the units that are fetched there.
QString stellenSchluessel(const Zerlegt &z)
{
    return z.praefix + u'\x1f' + z.rest;
}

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

// The amount text of a rest: what follows its first "EUR " up to a second one; nullopt
// when the rest names no amount.
std::optional<QString> betragText(const QString &rest)
{
    const qsizetype e = rest.indexOf(EurBlank);
    if (e < 0)
        return std::nullopt;
    QString betrag = rest.mid(e + 3);
    const qsizetype weiter = betrag.indexOf(EurBlank);
    if (weiter >= 0)
        betrag.truncate(weiter);
    return ohneRand(betrag);
}

// The display line that GesamtSumme builds for one chosen line whose rest occurs n times.
QString anzeigeZeile(const Zerlegt &z, qsizetype n)
{
    if (istFehlend(z.rest))
        return z.praefix + QString::number(n) + QLatin1StringView(" x ") + z.rest;
    QString rest = z.rest;
    Dezimal zeilenSumme;
    bool negativ = false;
    if (const std::optional<QString> betrag = betragText(rest)) {
        negativ = betrag->contains(u'-');
        zeilenSumme = Dezimal::ausText(*betrag) * n;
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

// The amount at the end of a display line; it reads the last 16 characters, where the line
// total and the single price stand, or from the line's last "EUR " when that lies before them.
Dezimal betragAmEnde(const QString &zeile)
{
    QString ende = zeile.right(16);
    // A price field wider than the program writes it (a hand-edited or older list: nine
    // blanks before "12,34") pushes "EUR " out of the tail; its amount still follows the
    // line's last "EUR ", and a list the window shows must total.
    if (!ende.contains(EurBlank)) {
        if (const qsizetype letzte = zeile.lastIndexOf(EurBlank); letzte >= 0)
            ende = zeile.mid(letzte);
    }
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

// The article name of a chosen line: what follows the "]" (or the line's start) up to
// the tab before the price, or up to the price's "EUR " when no tab comes first.
QString nameDerZeile(const QString &zeile)
{
    const qsizetype p = zeile.indexOf(u']');
    const QString rest = ohneRand(QStringView(zeile).mid(p + 1));
    qsizetype ende = rest.indexOf(u'\t');
    const qsizetype eur = rest.indexOf(EurBlank);
    if (eur >= 0 && (ende < 0 || eur < ende))
        ende = eur;
    return ohneRand(ende < 0 ? QStringView(rest) : QStringView(rest).left(ende));
}

} // namespace

QString ohneRand(QStringView text)
{
    return Katalog::ohneRaender(text).toString();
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

Posten postenAus(const QString &zeile)
{
    Posten p;
    p.zeile = zeile;
    const qsizetype klammer = zeile.indexOf(u']');
    if (klammer >= 0)
        p.klammerText = ohneRand(QStringView(zeile).left(klammer));
    p.name = nameDerZeile(zeile);
    p.preis = betragText(zerlege(zeile).rest).value_or(QString());
    return p;
}

QString zaehlSchluessel(const QString &zeile)
{
    return stellenSchluessel(zerlege(zeile));
}

std::optional<QString> einzelBetrag(const QString &zeile)
{
    try {
        return betragAmEnde(anzeigeZeile(zerlege(zeile), 1)).text();
    } catch (const DezimalFehler &) {
        return std::nullopt;
    }
}

QString fehlendZeile(const QString &name, const QString &laden)
{
    return Katalog::schneide255(QLatin1StringView("[\t]    ") + name + QLatin1StringView("\t(nicht in ") + laden +
                                u')');
}

QString ohnePreisZeile(const QString &name, const QString &laden)
{
    return Katalog::schneide255(QLatin1StringView("[\t]    ") + name + QLatin1StringView("\t(ohne Preis in ") + laden +
                                u')');
}

bool istFehlend(QStringView zeile)
{
    const QStringView text = QStringView(zeile).trimmed();
    return text.endsWith(u')') &&
           (text.contains(QLatin1StringView("\t(nicht in ")) || text.contains(QLatin1StringView("\t(ohne Preis in ")));
}

QString preisFehlerText(const Posten &posten, const SummenFehler &fehler)
{
    // Without "EUR " the amount is whatever stands after the last tab.
    QString preis = posten.preis;
    if (preis.isEmpty())
        preis = ohneRand(QStringView(posten.zeile).mid(posten.zeile.lastIndexOf(u'\t') + 1));
    return QStringLiteral("Der Artikel „%1“ kann nicht in den Marktbogen übernommen werden: sein Preis „%2“ "
                          "ist keine Zahl, mit der gerechnet werden kann.\nUrsache: %3")
        .arg(posten.name, preis, fehler.meldung);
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
    // the collation holds equal), and count the units of each article at its position.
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
    QHash<QString, qsizetype> anzahlVonArtikel;
    anzahlVonArtikel.reserve(qsizetype(eintraege.size()));
    for (Eintrag &e : eintraege) {
        e.zerlegt = zerlege(e.zeile);
        anzahlVonArtikel[stellenSchluessel(e.zerlegt)] += e.anzahl;
    }

    struct Anzeige
    {
        QString zeile;
        qsizetype quelle; // index into eintraege
        qsizetype menge;
        QStringList quellen;
    };
    std::vector<Anzeige> anzeigen;
    anzeigen.reserve(eintraege.size());
    QHash<QString, qsizetype> schonDa; // display line -> index into anzeigen
    for (qsizetype i = 0; i < qsizetype(eintraege.size()); ++i) {
        const Eintrag &e = eintraege[i];
        const qsizetype menge = anzahlVonArtikel.value(stellenSchluessel(e.zerlegt));
        QString zeile;
        try {
            zeile = anzeigeZeile(e.zerlegt, menge);
        } catch (const DezimalFehler &f) {
            ergebnis.fehler = SummenFehler{f.meldung(), e.zeile};
            return ergebnis;
        }
        const auto da = schonDa.constFind(zeile);
        if (da != schonDa.cend()) {
            anzeigen[*da].quellen.append(e.zeile);
        } else {
            schonDa.insert(zeile, qsizetype(anzeigen.size()));
            anzeigen.push_back({std::move(zeile), i, menge, QStringList{e.zeile}});
        }
    }

    // Sorted, and of lines the collation holds equal only the first one added stays.
    // Articles the shop lacks come after all that it sells.
    std::stable_sort(anzeigen.begin(), anzeigen.end(), [](const Anzeige &a, const Anzeige &b) {
        const bool fa = istFehlend(a.zeile);
        const bool fb = istFehlend(b.zeile);
        if (fa != fb)
            return fb;
        return Katalog::vergleiche(a.zeile, b.zeile) < 0;
    });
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
            if (!istFehlend(a.zeile))
                gesamt += betragAmEnde(a.zeile);
        } catch (const DezimalFehler &f) {
            ergebnis.fehler = SummenFehler{f.meldung(), eintraege[a.quelle].zeile};
            ergebnis.zeilen.clear();
            return ergebnis;
        }
        displayLines.append(a.zeile);
        fensterZeilen.append(ohneWaehrung(a.zeile));
        ergebnis.zeilen.append({a.zeile, fensterZeilen.last(), a.menge, a.quellen});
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
    if (erster >= 0 && istEinzelZeile(zeile) && !istFehlend(zeile)) {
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

EingangKasse eingangUndKasse(const QStringList &kopfZeilen, const QString &datei)
{
    // The same check as the group commands: a value that is no whole number is no place on
    // the way through the shop, and the printout shows none rather than the text.
    const Katalog::Platzierungsbereich b =
        Katalog::platzierungsbereich(Katalog::profilWert(kopfZeilen, u"Einstellungen", u"Eingang"),
                                     Katalog::profilWert(kopfZeilen, u"Einstellungen", u"Kasse"), datei);
    if (!b.meldung.isEmpty())
        return {};
    return {b.eingang, b.kasse};
}

QStringList druckText(const DruckEingaben &eingaben)
{
    QStringList liste;
    liste.reserve(eingaben.listenZeilen.size());
    for (qsizetype i = 0; i < eingaben.listenZeilen.size(); ++i) {
        QString zeile = eingaben.listenZeilen.at(i);
        if (eingaben.PositionWeglassen && !zeile.contains(QLatin1StringView("Eingang"))) {
            const qsizetype a = zeile.indexOf(u']');
            if (a >= 0)
                zeile = zeile.left(1) + u'\t' + zeile.mid(std::max<qsizetype>(a, 1));
        }
        // The footnote explains the mark; a printout without the marks would explain nothing.
        if (eingaben.altePreise.value(i))
            zeile += QLatin1StringView(" *");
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
    if (!eingaben.fussnote.isEmpty())
        text.append(eingaben.fussnote);
    text.append(QStringLiteral(" "));
    text.append(QStringLiteral(" "));
    text.append(DruckSchlusszeile);
    return text;
}

} // namespace Einkauf
