#include "shoppinglist/kern_listendatei.h"

#include "catalogue/cp1252.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "shoppinglist/kern_einkaufsliste.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace Einkauf {

namespace {

QString dateiName(const QString &pfad)
{
    return pfad.mid(pfad.lastIndexOf(u'/') + 1);
}

// The extension with its dot, as the file dialogs understand it: from the last "." of
// the file name (not of a folder name) to the end; empty when there is none.
QString endung(const QString &pfad)
{
    const QString name = dateiName(pfad);
    const qsizetype punkt = name.lastIndexOf(u'.');
    return punkt < 0 ? QString() : name.mid(punkt);
}

// Whether a written line opens as the chosen line's article: the reader keeps it (one file
// line, cut to 255, with "]" and three blanks, not stopped by "DM ") and finds the same
// bracket text, name and price, and the total reads the same amount from it.
bool liestSichGleich(const QString &zeile, const QString &geschrieben)
{
    if (geschrieben.contains(u'\r') || geschrieben.contains(u'\n'))
        return false;
    const QString gelesen = geschrieben.left(Katalog::MaxTextLaenge);
    if (!gelesen.contains(QLatin1StringView("]   ")))
        return false;
    if (gelesen.contains(QLatin1StringView("DM ")) && !zeile.contains(QLatin1StringView("DM ")))
        return false;
    const Posten vorher = postenAus(zeile);
    const Posten nachher = postenAus(gelesen);
    return nachher.klammerText == vorher.klammerText && nachher.name == vorher.name && nachher.preis == vorher.preis &&
           einzelBetrag(gelesen) == einzelBetrag(zeile);
}

// The line's start as a freshly chosen article has it: bracket text, tab, "]", four blanks.
// Without bracket text the line starts with its "]", which opening needs.
QString kopf(const QString &klammerText)
{
    return (klammerText.isEmpty() ? QStringLiteral("]") : klammerText + QLatin1StringView("\t]")) +
           QLatin1StringView("    ");
}

QString preisRechtsbuendig(const QString &preis, qsizetype blanks)
{
    return QLatin1StringView("\tEUR") + QString(blanks, u' ') + preis;
}

// The start of a chosen line that the list shows in front of the quantity: up to four
// characters after the first "]".
QString anzeigeKopf(const QString &zeile)
{
    const qsizetype klammer = zeile.indexOf(u']');
    return klammer < 0 ? QString() : zeile.left(klammer + 5);
}

// The forms a chosen line may be written in, the most faithful first: as it always was
// written; with only its ends trimmed; its name and price part behind a new start; name
// and price written anew, the price right-aligned like the catalogue's, then without the
// alignment for lines near the length limit. With varianten also other starts and other
// numbers of blanks before the price, which the list shows as other lines.
QStringList formen(const QString &zeile, bool varianten)
{
    const Posten p = postenAus(zeile);
    const qsizetype klammer = zeile.indexOf(u']');
    const QString hinten = ohneRand(klammer < 0 ? QStringView(zeile) : QStringView(zeile).mid(klammer + 1));
    const QString neu = kopf(p.klammerText) + p.name;
    QStringList f{zeileFuerDatei(zeile), ohneRand(zeile), kopf(p.klammerText) + zeileFuerDatei(hinten),
                  kopf(p.klammerText) + hinten};
    if (p.preis.isEmpty()) {
        f << neu;
    } else {
        f << neu + preisRechtsbuendig(p.preis, std::max<qsizetype>(1, 13 - p.preis.size()))
          << neu + preisRechtsbuendig(p.preis, 1);
    }
    if (!varianten)
        return f;
    for (const QLatin1StringView vorKlammer :
         {QLatin1StringView("\t"), QLatin1StringView(""), QLatin1StringView(" ")}) {
        const QString anfang = p.klammerText + vorKlammer + QLatin1StringView("]    ");
        f << anfang + zeileFuerDatei(hinten) << anfang + hinten;
        if (p.preis.isEmpty()) {
            f << anfang + p.name;
            continue;
        }
        for (qsizetype b = 1; b <= 24; ++b)
            f << anfang + p.name + preisRechtsbuendig(p.preis, b);
    }
    return f;
}

// For each chosen line the first form that opens as the same article, or fehlerZeile.
// With gleichGezaehlt the lines are also counted and shown exactly as before: lines that
// were one article share one written key and no two articles come to share one, and the
// same holds for the lines of one article that the list shows apart by their start.
DateiZeilen waehleFormen(const QStringList &gewaehlt, bool gleichGezaehlt)
{
    DateiZeilen ergebnis;
    ergebnis.zeilen.reserve(gewaehlt.size());
    // A list holds many units of few articles: each distinct line is decided once.
    QHash<QString, QString> entschieden;
    QHash<QString, QString> neuerSchluessel; // key before -> key of the written form
    QSet<QString> vergeben;                  // keys of written forms
    QHash<QString, QString> neueZeile;       // start and key before -> start and key written
    QSet<QString> vergebeneZeilen;           // starts and keys of written forms
    const auto anzeige = [](const QString &z) { return anzeigeKopf(z) + u'\x1f' + zaehlSchluessel(z); };
    for (const QString &zeile : gewaehlt) {
        auto it = entschieden.constFind(zeile);
        if (it == entschieden.cend()) {
            const QString alt = zaehlSchluessel(zeile);
            const QString altAnzeige = anzeige(zeile);
            const auto gleichGezeigt = [&](const QString &geschrieben) {
                if (!gleichGezaehlt)
                    return true;
                const QString gelesen = geschrieben.left(Katalog::MaxTextLaenge);
                const QString neu = zaehlSchluessel(gelesen);
                const auto da = neuerSchluessel.constFind(alt);
                if (da != neuerSchluessel.cend() ? *da != neu : vergeben.contains(neu))
                    return false;
                const QString neuAnzeige = anzeige(gelesen);
                const auto gezeigt = neueZeile.constFind(altAnzeige);
                return gezeigt != neueZeile.cend() ? *gezeigt == neuAnzeige : !vergebeneZeilen.contains(neuAnzeige);
            };
            const QStringList kandidaten = formen(zeile, gleichGezaehlt);
            const auto passend = std::find_if(kandidaten.cbegin(), kandidaten.cend(), [&](const QString &k) {
                return liestSichGleich(zeile, k) && gleichGezeigt(k);
            });
            if (passend == kandidaten.cend()) {
                ergebnis.fehlerZeile = zeile;
                return ergebnis;
            }
            if (gleichGezaehlt) {
                const QString gelesen = passend->left(Katalog::MaxTextLaenge);
                if (!neuerSchluessel.contains(alt)) {
                    neuerSchluessel.insert(alt, zaehlSchluessel(gelesen));
                    vergeben.insert(zaehlSchluessel(gelesen));
                }
                if (!neueZeile.contains(altAnzeige)) {
                    neueZeile.insert(altAnzeige, anzeige(gelesen));
                    vergebeneZeilen.insert(anzeige(gelesen));
                }
            }
            it = entschieden.insert(zeile, *passend);
        }
        ergebnis.zeilen.append(*it);
    }
    ergebnis.ok = true;
    return ergebnis;
}

QString zeilenForm(int n)
{
    return n == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(n);
}

} // namespace

QString vorgeschlagenerListenpfad(const QString &Startverzeichnis)
{
    return Startverzeichnis + ListenVorschlag;
}

QString speicherPfad(const QString &gewaehlt)
{
    return endung(gewaehlt).isEmpty() ? gewaehlt + QLatin1StringView(".TXT") : gewaehlt;
}

QString oeffnenPfad(const QString &gewaehlt)
{
    if (endung(gewaehlt).toLower().contains(QLatin1StringView(".txt")))
        return gewaehlt;
    const QString gross = gewaehlt + QLatin1StringView(".TXT");
    const QString klein = gewaehlt + QLatin1StringView(".txt");
    return !QFileInfo::exists(gross) && QFileInfo::exists(klein) ? klein : gross;
}

QString listenName(const QString &pfad)
{
    const QString name = dateiName(pfad);
    return name.left(name.size() - endung(pfad).size()).left(Katalog::MaxTextLaenge);
}

QString fensterTitel(const QString &pfad)
{
    return FensterTitel + QLatin1StringView(" : ") + dateiName(pfad).toUpper();
}

QString zeileFuerDatei(QStringView zeile)
{
    QString text = ohneRand(zeile);
    while (text.contains(QLatin1StringView(" \t")))
        text.remove(text.indexOf(QLatin1StringView(" \t")), 1);
    return text;
}

DateiZeilen dateiZeilen(const QStringList &gewaehlt)
{
    const SummenErgebnis vorher = GesamtSumme(gewaehlt);
    const auto gleicheSumme = [&vorher](const DateiZeilen &d) {
        QStringList gelesen;
        gelesen.reserve(d.zeilen.size());
        for (const QString &z : d.zeilen)
            gelesen.append(z.left(Katalog::MaxTextLaenge));
        const SummenErgebnis nachher = GesamtSumme(gelesen);
        return nachher.ok() && nachher.gesamt == vorher.gesamt;
    };
    DateiZeilen ergebnis = waehleFormen(gewaehlt, false);
    if (!ergebnis.ok || gleicheSumme(ergebnis))
        return ergebnis;
    // The total is read from the shown lines, which depend on how the lines are counted
    // together: the faithful forms merged or split articles so that the total moved.
    ergebnis = waehleFormen(gewaehlt, true);
    if (ergebnis.ok && gleicheSumme(ergebnis))
        return ergebnis;
    return {};
}

SpeicherErgebnis MarktbogenSpeichern(const QString &gewaehlterName, const QStringList &WorkLines)
{
    SpeicherErgebnis ergebnis;
    ergebnis.pfad = speicherPfad(gewaehlterName);
    const DateiZeilen zeilen = dateiZeilen(WorkLines);
    if (!zeilen.ok) {
        ergebnis.meldung =
            zeilen.fehlerZeile.isEmpty()
                ? QStringLiteral("Die Datei %1 wurde nicht gespeichert: die Liste ließe sich nicht wieder mit "
                                 "derselben Summe öffnen.")
                      .arg(ergebnis.pfad)
                : QStringLiteral("Die Datei %1 wurde nicht gespeichert: die Zeile „%2“ ließe sich "
                                 "nicht wieder als derselbe Artikel öffnen.")
                      .arg(ergebnis.pfad, zeilen.fehlerZeile);
        return ergebnis;
    }
    ergebnis.WorkLines = zeilen.zeilen;
    QString ursache;
    std::optional<QByteArray> bytes = Katalog::zeilenAlsBytes(ergebnis.WorkLines, ursache);
    if (!bytes) {
        ergebnis.meldung =
            QStringLiteral("Die Datei %1 konnte nicht gespeichert werden: %2").arg(ergebnis.pfad, ursache);
        return ergebnis;
    }
    // Opening takes a file that is valid UTF-8 for one an editor saved so; a list whose
    // Windows-1252 bytes happen to be valid UTF-8 ("Ã¤" in a name) would open with other
    // letters. Such a list is written in UTF-8 with its byte order mark, which opens as
    // written.
    if (Katalog::istUtf8Text(*bytes))
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + Katalog::verbindeZeilen(ergebnis.WorkLines).toUtf8();
    const Katalog::SchreibErgebnis geschrieben = Katalog::schreibeSicher(ergebnis.pfad, *bytes);
    if (!geschrieben) {
        ergebnis.meldung =
            QStringLiteral("Die Datei %1 konnte nicht gespeichert werden: %2").arg(ergebnis.pfad, geschrieben.ursache);
        return ergebnis;
    }
    ergebnis.ok = true;
    ergebnis.listName = listenName(ergebnis.pfad);
    ergebnis.titel = fensterTitel(ergebnis.pfad);
    return ergebnis;
}

ListenInhalt MarktbogenEinlesen(const QStringList &dateiZeilen)
{
    ListenInhalt inhalt;
    for (const QString &ganz : dateiZeilen) {
        const QString zeile = ganz.left(Katalog::MaxTextLaenge);
        if (zeile.contains(QLatin1StringView("DM "))) {
            inhalt.dmGefunden = true;
            break;
        }
        if (zeile.contains(QLatin1StringView("]   ")))
            inhalt.ChosenLines.append(zeile);
        else if (!ohneRand(zeile).isEmpty())
            ++inhalt.ohneArtikel;
    }
    return inhalt;
}

OeffnenErgebnis MarktbogenOeffnen(const QString &gewaehlterName)
{
    OeffnenErgebnis ergebnis;
    ergebnis.pfad = oeffnenPfad(gewaehlterName);
    const Katalog::LeseErgebnis gelesen = Katalog::leseTextdatei(ergebnis.pfad);
    if (!gelesen.ok) {
        ergebnis.meldung = nichtGeoeffnetWarnung(ergebnis.pfad) + u'\n' + gelesen.ursache;
        return ergebnis;
    }
    const ListenInhalt inhalt = MarktbogenEinlesen(gelesen.zeilen);
    ergebnis.ok = true;
    ergebnis.ChosenLines = inhalt.ChosenLines;
    if (inhalt.dmGefunden)
        ergebnis.warnung = dmWarnung(ergebnis.pfad);
    ergebnis.listName = listenName(ergebnis.pfad);
    ergebnis.titel = fensterTitel(ergebnis.pfad);
    return ergebnis;
}

QString dmWarnung(const QString &pfad)
{
    return QStringLiteral("Der Marktbogen ") + pfad +
           QStringLiteral(" enthält die Währung DM!, das Programm ist aber auf EUR eingestellt!");
}

QString uebergangenMeldung(const QString &pfad, int ohneArtikel, int ohnePreis)
{
    QStringList teile;
    if (ohneArtikel > 0)
        teile << zeilenForm(ohneArtikel) + QStringLiteral(" ohne Artikel");
    if (ohnePreis > 0)
        teile << zeilenForm(ohnePreis) + QStringLiteral(" mit einem Preis, der keine Zahl ist");
    if (teile.isEmpty())
        return {};
    return QStringLiteral("Aus der Datei %1 wurden nicht übernommen: %2.")
        .arg(pfad, teile.join(QStringLiteral(" und ")));
}

QString nichtGeoeffnetWarnung(const QString &pfad)
{
    return QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht geöffnet werden!");
}

} // namespace Einkauf
