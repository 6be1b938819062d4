#include "editing/artikel.h"

#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"

#include <cstring>
#include <deque>
#include <optional>

namespace Bearbeitung {

namespace {

const QLatin1StringView ZehnBlanks("          ");

QString schneide(QString text)
{
    if (text.size() > Katalog::MaxTextLaenge)
        text.truncate(Katalog::MaxTextLaenge);
    return text;
}

QStringView alsLeser(QStringView zeile)
{
    return zeile.size() > Katalog::MaxTextLaenge ? zeile.left(Katalog::MaxTextLaenge) : zeile;
}

using Katalog::ohneRaender;

ArtikelErgebnis fehler(QString meldung, bool warnung = false)
{
    ArtikelErgebnis e;
    e.warnung = warnung;
    e.meldung = std::move(meldung);
    return e;
}

ArtikelErgebnis nichtGespeichert(const QString &pfad, const QString &ursache)
{
    return fehler(QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht gespeichert werden: ") + ursache,
                  true);
}

ArtikelErgebnis gruppeFehlt(const QString &pfad, QStringView gruppenEintrag)
{
    return fehler(QStringLiteral("Die Warengruppe „%1“ steht nicht mehr in der Datei %2. Laden Sie die Datenbank "
                                 "neu und wählen Sie die Warengruppe noch einmal.")
                      .arg(gruppenText(gruppenEintrag).trimmed(), pfad),
                  true);
}

bool beginntMit(QStringView text, QLatin1StringView anfang)
{
    return text.startsWith(anfang);
}

bool beginntMit(QByteArrayView text, QLatin1StringView anfang)
{
    return text.startsWith(QByteArrayView(anfang.data(), anfang.size()));
}

// The same rule on decoded lines and on the file's Windows-1252 bytes, where every
// character is one byte and the markers are ASCII.
template <typename Text> bool artikelZeileVon(Text zeile, Text artikelText)
{
    if (zeile.size() > Katalog::MaxTextLaenge)
        zeile = zeile.first(Katalog::MaxTextLaenge);
    if (artikelText.isEmpty() || !zeile.startsWith(artikelText))
        return false;
    // After the name only blanks may stand before the price marker; anything else means the
    // name goes on ("Äpfel" is not "Äpfelsaft").
    qsizetype rest = artikelText.size();
    while (rest < zeile.size() && zeile[rest] == u' ')
        ++rest;
    return rest == zeile.size() || beginntMit(zeile.sliced(rest), QLatin1StringView("#pr"));
}

// The encoded form of a line the command made, kept alive by the lines; nothing, with the
// cause naming the character, when Windows-1252 cannot hold it.
std::optional<QByteArrayView> neueZeile(Zeilen &datei, const QString &zeile, QString &ursache)
{
    std::optional<QByteArray> kodiert = Katalog::zeilenAlsBytes(QStringList{zeile}, ursache);
    if (!kodiert)
        return std::nullopt;
    kodiert->chop(2);
    datei.neu.push_back(std::move(*kodiert));
    return QByteArrayView(datei.neu.back());
}

qsizetype gruppenZeile(const Zeilen &datei, QStringView gruppenEintrag)
{
    const QString text = gruppenText(gruppenEintrag);
    for (qsizetype i = 0; i < datei.zeilen.size(); ++i) {
        const QByteArrayView zeile = datei.zeilen[i];
        if (zeile.startsWith('#') && istGruppenzeile(Katalog::decodeCp1252(zeile), text))
            return i;
    }
    return -1;
}

ArtikelErgebnis einfuegenNach(Zeilen &datei, const QString &pfad, QStringView gruppenEintrag, const QString &neu)
{
    const qsizetype gruppe = gruppenZeile(datei, gruppenEintrag);
    if (gruppe < 0)
        return gruppeFehlt(pfad, gruppenEintrag);
    QString ursache;
    const std::optional<QByteArrayView> zeile = neueZeile(datei, neu, ursache);
    if (!zeile)
        return nichtGespeichert(pfad, ursache);
    datei.zeilen.insert(gruppe + 1, *zeile);
    ArtikelErgebnis e;
    e.ok = true;
    e.zeile = neu;
    return e;
}

QString ganzeArtikelZeile(QStringView artikelText, QStringView preisFeld, const QDate &datum)
{
    return artikelText.toString() + QLatin1StringView("  #pr EUR ") + preisFeld.toString() +
           QLatin1StringView(" #Datum:") + Katalog::datumText(datum);
}

} // namespace

QString artikelTextNormalisieren(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        ergebnis += text[i];
        if (text[i] == u']') {
            while (i + 1 < text.size() && text[i + 1] == u' ')
                ++i;
        }
    }
    const qsizetype klammer = ergebnis.indexOf(u']');
    ergebnis.insert(klammer + 1, QLatin1StringView("    "));
    return schneide(ergebnis);
}

QString bisZehnBlanks(QStringView text)
{
    const qsizetype lauf = text.indexOf(ZehnBlanks);
    return (lauf < 0 ? text : text.left(lauf)).toString();
}

QString artikelKopf(QStringView artikelEintrag)
{
    QStringView text = alsLeser(artikelEintrag);
    const qsizetype pr = text.indexOf(QLatin1StringView("#pr"));
    if (pr >= 0)
        text = text.left(pr);
    return text.trimmed().toString();
}

QString getrimmt(QStringView text)
{
    return ohneRaender(text).toString();
}

QString preisVervollstaendigen(QStringView preis)
{
    return schneide(Katalog::kommaErgaenzt(ohneRaender(preis).toString()));
}

QString preisFeld(QStringView preis)
{
    const QString text = preisVervollstaendigen(preis);
    // Two blanks for each missing digit line the prices up in a proportional font.
    qsizetype blanks = 0;
    switch (text.size()) {
    case 4:
        blanks = 8;
        break;
    case 5:
        blanks = 6;
        break;
    case 6:
        blanks = 4;
        break;
    case 7:
        blanks = 2;
        break;
    default:
        break;
    }
    return schneide(QString(blanks, QLatin1Char(' ')) + text);
}

QString artikelZeile(QStringView artikelText, QStringView preisFeld, const QDate &datum)
{
    return schneide(ganzeArtikelZeile(artikelText, preisFeld, datum));
}

bool istArtikelZeile(QStringView zeile, QStringView artikelText)
{
    return artikelZeileVon(zeile, artikelText);
}

namespace {

// The changed line before it is cut to 255, so that a command can refuse a line that would
// lose its end.
QString geaendertGanz(QStringView zeile, QStringView alterText, QStringView neuerText, QStringView alterPreis,
                      QStringView neuesPreisFeld, const QDate &datum)
{
    QString z = neuerText.toString() + alsLeser(zeile).mid(alterText.size()).toString();
    // The price part begins at the price marker after the name; a price that also stands in
    // the name ("Cola 1,99 Dose") is never touched.
    qsizetype preisTeil = z.indexOf(QLatin1StringView("#pr"), neuerText.size());
    if (preisTeil < 0)
        preisTeil = neuerText.size();

    // The old price as a word of its own: a blank before it, a blank, "#" or the end after it.
    qsizetype stelle = -1;
    if (!alterPreis.isEmpty()) {
        for (qsizetype i = z.indexOf(alterPreis, preisTeil); i >= 0; i = z.indexOf(alterPreis, i + 1)) {
            const qsizetype nach = i + alterPreis.size();
            if (i > 0 && z[i - 1] == u' ' && (nach == z.size() || z[nach] == u' ' || z[nach] == u'#')) {
                stelle = i;
                break;
            }
        }
    }
    const QString neu = QLatin1Char(' ') + neuesPreisFeld.toString() + QLatin1Char(' ');
    if (stelle >= 0) {
        const qsizetype nach = stelle + alterPreis.size();
        const qsizetype bis = (nach < z.size() && z[nach] == u' ') ? nach + 1 : nach;
        z.remove(stelle - 1, bis - (stelle - 1));
        const qsizetype datumStelle = z.indexOf(QLatin1StringView("#Datum"), preisTeil);
        if (datumStelle >= 0) {
            qsizetype anfang = datumStelle;
            while (anfang > 0 && z[anfang - 1] == u' ')
                --anfang;
            z.replace(anfang, datumStelle - anfang, neu);
        } else {
            // No date after it: the blanks that lined the old price up give way to the new
            // field's, or the line would grow by them at every change.
            qsizetype anfang = stelle - 1;
            while (anfang > preisTeil && z[anfang - 1] == u' ')
                --anfang;
            z.replace(anfang, stelle - 1 - anfang, neu);
        }
    } else {
        // The line's price cannot be told apart (a hand-edited price part): it is written anew
        // in the form of a new article, keeping the date, rather than leaving two prices in it.
        const qsizetype datumStelle = z.indexOf(QLatin1StringView("#Datum:"), preisTeil);
        const QString alterDatumTeil = datumStelle >= 0 ? z.mid(datumStelle) : QString();
        z = z.left(preisTeil).trimmed();
        z += QLatin1StringView("  #pr EUR ") + neuesPreisFeld.toString() + QLatin1Char(' ');
        z += alterDatumTeil.isEmpty() ? QStringLiteral("#Datum:") + Katalog::datumText(datum) : alterDatumTeil;
    }
    const qsizetype datumStelle = z.indexOf(QLatin1StringView("#Datum:"), preisTeil);
    if (datumStelle >= 0)
        z.replace(datumStelle + 7, 10, Katalog::datumText(datum));
    return z;
}

} // namespace

QString geaenderteZeile(QStringView zeile, QStringView alterText, QStringView neuerText, QStringView alterPreis,
                        QStringView neuesPreisFeld, const QDate &datum)
{
    return schneide(geaendertGanz(zeile, alterText, neuerText, alterPreis, neuesPreisFeld, datum));
}

GruppenNummer gruppenNummer(QStringView gruppenEintrag)
{
    GruppenNummer ergebnis;
    const QStringView eintrag = alsLeser(gruppenEintrag);
    const qsizetype klammer = eintrag.indexOf(u']');
    if (klammer < 0)
        return ergebnis;
    QStringView p = eintrag.left(klammer);
    ergebnis.hinweis = p.size() > 5;
    qsizetype ende = 0;
    while (ende < p.size() && (p[ende].isDigit() || p[ende] == u'['))
        ++ende;
    p = p.left(ende);
    const qsizetype auf = p.indexOf(u'[');
    ergebnis.nummer = p.mid(auf + 1).toString();
    return ergebnis;
}

QString ausschnitt(QStringView zeile)
{
    QString text = zeile.toString();
    const qsizetype pr = text.indexOf(QLatin1StringView("#pr "));
    if (pr >= 0)
        text.insert(pr, QString(147, QLatin1Char(' ')));
    return text;
}

namespace {

// The pasted line before it is cut to 255, so that the paste can refuse a line that would
// lose its end.
QString eingefuegtGanz(QStringView nummer, QStringView puffer)
{
    QStringView rest = puffer.mid(puffer.indexOf(u']') + 1);
    const QString klammer = QLatin1Char('[') + nummer.toString() + QLatin1Char(']');
    // The cut entry carries the list's padding before "#pr ": the line goes back in the form
    // every command writes, two blanks between name and price marker.
    const qsizetype pr = rest.indexOf(QLatin1StringView("#pr "));
    if (pr >= 0) {
        QStringView name = rest.left(pr);
        while (!name.isEmpty() && name.back() == u' ')
            name.chop(1);
        return klammer + name.toString() + QLatin1StringView("  ") + rest.mid(pr).toString();
    }
    QString ohne = rest.toString();
    for (qsizetype lauf = ohne.indexOf(ZehnBlanks); lauf >= 0; lauf = ohne.indexOf(ZehnBlanks, lauf))
        ohne.remove(lauf, ZehnBlanks.size());
    return klammer + ohne;
}

} // namespace

QString eingefuegteZeile(QStringView nummer, QStringView puffer)
{
    return schneide(eingefuegtGanz(nummer, puffer));
}

namespace {

// What identifies a group in a bracket: the text after "[" up to the first blank or "]"
// ("05" of "[05 G3]", "A" of "[A]"); empty when the text does not begin with "[".
QStringView klammerSchluessel(QStringView text)
{
    if (!text.startsWith(u'['))
        return {};
    qsizetype ende = 1;
    while (ende < text.size() && text[ende] != u' ' && text[ende] != u']' && text[ende] != u'\t')
        ++ende;
    return text.mid(1, ende - 1);
}

// Whether the text's bracket is one of the group with that key: it begins with the key, and
// a number does not go on ("[05G1" and "[05 G1" are of "05", "[051" is not).
bool klammerDerGruppe(QStringView text, QStringView schluessel)
{
    if (schluessel.isEmpty() || !text.startsWith(u'['))
        return false;
    const QStringView innen = text.mid(1);
    if (!innen.startsWith(schluessel))
        return false;
    const bool zahl = schluessel.back().isDigit();
    return !(zahl && innen.size() > schluessel.size() && innen[schluessel.size()].isDigit());
}

} // namespace

QString mitGruppenKlammer(QStringView gruppenEintrag, QStringView text)
{
    QString g = gruppenEintrag.toString();
    if (g.startsWith(u'[')) {
        const qsizetype zu = g.indexOf(QLatin1StringView("] "));
        if (zu >= 0)
            g.truncate(zu + 1);
    }
    if (!g.endsWith(u' '))
        g += QLatin1Char(' ');
    const qsizetype tab = g.indexOf(QLatin1StringView("\t]"));
    if (tab >= 0)
        g.remove(tab, 1);

    QStringView e = text;
    if (e.startsWith(u'[')) {
        const qsizetype zu = e.indexOf(u']');
        // A bracket still being typed is the user's; OK refuses it if it is never closed.
        if (zu < 0)
            return schneide(e.toString());
        // Hints the user typed after the group's own number stay where they were typed.
        if (klammerDerGruppe(e, klammerSchluessel(g)))
            return schneide(e.toString());
        // Another group's bracket gives way, with the blank after it, so that no text ever
        // carries two brackets.
        e = e.mid(zu + 1);
        if (e.startsWith(u' '))
            e = e.mid(1);
    }
    return schneide(g + e.toString());
}

bool klammerZuLang(QStringView text)
{
    const qsizetype zu = text.indexOf(u']');
    return zu + 1 > MaxKlammerText + 2;
}

QString klammerKuerzen(QStringView text)
{
    const qsizetype zu = text.indexOf(u']');
    if (zu <= 0)
        return text.toString();
    return text.left(zu - 1).toString() + text.mid(zu).toString();
}

QString artikelTextFehler(QStringView text)
{
    if (!text.startsWith(u'[') || !text.contains(u']')) {
        return QStringLiteral("Der Artikel muss mit der Nummer seiner Warengruppe in eckigen Klammern beginnen, "
                              "zum Beispiel „[05] Äpfel“.");
    }
    // A second placement in front of the name would be printed and sorted as part of it.
    const QStringView name = ohneRaender(text.mid(text.indexOf(u']') + 1));
    if (name.size() > 1 && name[0] == u'[' && name[1].isDigit()) {
        return ZweiteKlammer;
    }
    for (const QLatin1StringView marke :
         {QLatin1StringView("#pr"), QLatin1StringView("#Datum"), QLatin1StringView("#[")}) {
        if (text.contains(marke)) {
            return QStringLiteral("Der Artikel darf „%1“ nicht enthalten: die Zeile wäre danach nicht mehr als "
                                  "Artikel lesbar.")
                .arg(marke);
        }
    }
    for (const QChar c : text) {
        if (c.unicode() < u' ')
            return QStringLiteral("Der Artikel darf keine Steuerzeichen (etwa Tabulatoren) enthalten.");
    }
    if (text.contains(ZehnBlanks))
        return QStringLiteral("Der Artikel darf keine zehn Leerzeichen hintereinander enthalten.");
    QString ursache;
    if (!Katalog::zeilenAlsBytes(QStringList{text.toString()}, ursache))
        return ursache + QLatin1Char('.');
    return QString();
}

QString eingabeFehler(QStringView artikelText, QStringView preis, bool neu)
{
    const QString text = artikelTextNormalisieren(neu ? artikelText : ohneRaender(artikelText));
    const qsizetype klammer = text.indexOf(u']');
    if (ohneRaender(QStringView(text).mid(klammer + 1)).isEmpty())
        return KeinArtikel;
    if (ohneRaender(preis).isEmpty())
        return neu ? KeinPreisAngegeben : KeinPreisEingegeben;
    QString grund = artikelTextFehler(text);
    if (grund.isEmpty())
        grund = preisFehler(preis);
    // A pasted text skips the dialog's limit on typing; its line must still fit whole, or
    // cutting it would take the date or the price marker with it. A change keeps the form of
    // the line it changes (with or without a date), so that command measures the line itself.
    if (grund.isEmpty() && neu &&
        ganzeArtikelZeile(text, preisFeld(preis), QDate(2000, 1, 1)).size() > Katalog::MaxTextLaenge)
        grund = ZeileZuLang;
    return grund;
}

QString preisFehler(QStringView preis)
{
    const QStringView p = ohneRaender(preis);
    qsizetype i = p.startsWith(u'-') ? 1 : 0;
    qsizetype ziffern = 0;
    bool komma = false;
    bool gut = true;
    for (; i < p.size(); ++i) {
        const char16_t c = p[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++ziffern;
        else if (c == u',' && !komma)
            komma = true;
        else
            gut = false;
    }
    if (!gut || ziffern == 0) {
        return QStringLiteral("Der Preis „%1“ ist keine Zahl. Geben Sie ihn mit Komma ein, zum Beispiel 1,99.")
            .arg(p.toString());
    }
    if (ziffern > 18)
        return QStringLiteral("Der Preis „%1“ hat zu viele Stellen.").arg(p.toString());
    return QString();
}

// ---- Commands on lines in memory -------------------------------------------------------

Zeilen::Zeilen(QByteArrayView bytes) : zeilen(Katalog::zerlegeZeilenBytes(bytes)) {}

QByteArray Zeilen::bytes() const
{
    qsizetype laenge = 0;
    for (const QByteArrayView zeile : zeilen)
        laenge += zeile.size() + 2;
    QByteArray inhalt(laenge, Qt::Uninitialized);
    char *ziel = inhalt.data();
    for (const QByteArrayView zeile : zeilen) {
        if (!zeile.isEmpty()) // an empty view may point nowhere
            std::memcpy(ziel, zeile.data(), size_t(zeile.size()));
        ziel += zeile.size();
        *ziel++ = '\r';
        *ziel++ = '\n';
    }
    return inhalt;
}

namespace {

// The lines of the group that holds line zeile: from the line after its group line up to
// the next line that begins with "#".
std::pair<qsizetype, qsizetype> gruppenBlock(const Zeilen &datei, qsizetype zeile)
{
    qsizetype anfang = zeile;
    while (anfang > 0 && !datei.zeilen[anfang - 1].startsWith('#'))
        --anfang;
    qsizetype ende = zeile + 1;
    while (ende < datei.zeilen.size() && !datei.zeilen[ende].startsWith('#'))
        ++ende;
    return {anfang, ende};
}

bool gueltigeZeile(const Zeilen &datei, qsizetype zeile)
{
    return zeile >= 0 && zeile < datei.zeilen.size() && !datei.zeilen[zeile].startsWith('#');
}

// The lines that belong to the article of line zeile: the line itself, its copies byte for
// byte directly around it, and lines of its group that hold its text and no price (a note
// typed by hand). Another priced line of the same name is another article ("Zucker" at two
// prices), and so is a copy further away.
QList<qsizetype> zeilenDesArtikels(const Zeilen &datei, qsizetype zeile, QStringView text)
{
    const auto [anfang, ende] = gruppenBlock(datei, zeile);
    const QByteArrayView gewaehlt = datei.zeilen[zeile];
    qsizetype von = zeile;
    while (von > anfang && datei.zeilen[von - 1] == gewaehlt)
        --von;
    qsizetype bis = zeile + 1;
    while (bis < ende && datei.zeilen[bis] == gewaehlt)
        ++bis;
    const std::optional<QByteArray> kodiert = Katalog::encodeCp1252(text);
    QList<qsizetype> zeilen;
    for (qsizetype i = anfang; i < ende; ++i) {
        const QByteArrayView z = datei.zeilen[i];
        const bool kopie = i >= von && i < bis;
        const bool notiz =
            kodiert && !z.contains(QByteArrayView("#pr")) && artikelZeileVon(z, QByteArrayView(*kodiert));
        if (kopie || notiz)
            zeilen.append(i);
    }
    return zeilen;
}

} // namespace

ArtikelErgebnis neuerArtikel(Zeilen &datei, const QString &pfad, QStringView gruppenEintrag, QStringView artikelText,
                             QStringView preis, const QDate &datum)
{
    if (const QString grund = eingabeFehler(artikelText, preis, true); !grund.isEmpty())
        return fehler(grund);
    const QString zeile = ganzeArtikelZeile(artikelTextNormalisieren(artikelText), preisFeld(preis), datum);
    if (zeile.size() > Katalog::MaxTextLaenge)
        return fehler(ZeileZuLang);
    return einfuegenNach(datei, pfad, gruppenEintrag, zeile);
}

ArtikelErgebnis artikelAendern(Zeilen &datei, const QString &pfad, qsizetype zeile, QStringView neuerText,
                               QStringView neuerPreis, const QDate &datum)
{
    if (const QString grund = eingabeFehler(neuerText, neuerPreis, false); !grund.isEmpty())
        return fehler(grund);
    if (!gueltigeZeile(datei, zeile))
        return fehler(
            QStringLiteral("Der Artikel steht nicht mehr in der Datei %1. Die Datei bleibt unverändert.").arg(pfad),
            true);
    const QString gewaehlt = Katalog::decodeCp1252(datei.zeilen[zeile]);
    const QString alterText = bisZehnBlanks(Katalog::artikelEintrag(gewaehlt));
    const QString alterPreis = getrimmt(Katalog::preisEintrag(gewaehlt));
    const QString text = bisZehnBlanks(artikelTextNormalisieren(ohneRaender(neuerText)));
    const QString feld = preisFeld(neuerPreis);
    ArtikelErgebnis e;
    QString ursache;
    for (const qsizetype i : zeilenDesArtikels(datei, zeile, alterText)) {
        const QByteArrayView z = datei.zeilen[i];
        const QString vorher = Katalog::decodeCp1252(z);
        // A second line of the article without a price (a note typed by hand) keeps having
        // none: giving it the price would show the article twice.
        const QString nachher = vorher.contains(QLatin1StringView("#pr"))
                                    ? geaendertGanz(vorher, alterText, text, alterPreis, feld, datum)
                                    : text + alsLeser(vorher).mid(alterText.size()).toString();
        if (nachher.size() > Katalog::MaxTextLaenge)
            return fehler(ZeileZuLang);
        const std::optional<QByteArrayView> neu = neueZeile(datei, nachher, ursache);
        if (!neu)
            return nichtGespeichert(pfad, ursache);
        datei.zeilen[i] = *neu;
        if (i == zeile)
            e.zeile = nachher;
    }
    e.ok = true;
    return e;
}

ArtikelErgebnis artikelLoeschen(Zeilen &datei, const QString &pfad, qsizetype zeile)
{
    if (!gueltigeZeile(datei, zeile))
        return fehler(
            QStringLiteral("Der Artikel steht nicht mehr in der Datei %1. Die Datei bleibt unverändert.").arg(pfad),
            true);
    const QString gewaehlt = Katalog::decodeCp1252(datei.zeilen[zeile]);
    const QList<qsizetype> weg = zeilenDesArtikels(datei, zeile, artikelKopf(gewaehlt));
    for (auto i = weg.crbegin(); i != weg.crend(); ++i)
        datei.zeilen.removeAt(*i);
    ArtikelErgebnis e;
    e.ok = true;
    e.ersteZeile = gewaehlt;
    return e;
}

ArtikelErgebnis artikelEinfuegen(Zeilen &datei, const QString &pfad, QStringView gruppenEintrag, QStringView puffer)
{
    if (!puffer.contains(u']')) {
        ArtikelErgebnis nichts;
        nichts.ok = true;
        return nichts;
    }
    const QString zeile = eingefuegtGanz(gruppenNummer(gruppenEintrag).nummer, puffer);
    if (zeile.size() > Katalog::MaxTextLaenge)
        return fehler(EinfuegenZuLang);
    return einfuegenNach(datei, pfad, gruppenEintrag, zeile);
}

} // namespace Bearbeitung
