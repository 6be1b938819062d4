#include "shoppinglist/kern_listendatei.h"

#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "shoppinglist/kern_einkaufsliste.h"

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

// Whether a written line is read back as the chosen line's article: the reader keeps it
// (cut to 255, with "]" and three blanks) and finds the same bracket text, name and price.
bool liestSichGleich(const Posten &original, const QString &geschrieben)
{
    const QString gelesen = geschrieben.left(Katalog::MaxTextLaenge);
    if (!gelesen.contains(QLatin1StringView("]   ")))
        return false;
    const Posten p = postenAus(gelesen);
    return p.klammerText == original.klammerText && p.name == original.name && p.preis == original.preis;
}

QString zeileNeu(const Posten &p)
{
    // Without bracket text the line starts with its "]": the same form a later save keeps.
    QString zeile = (p.klammerText.isEmpty() ? QStringLiteral("]") : p.klammerText + QLatin1StringView("\t]")) +
                    QLatin1StringView("    ") + p.name;
    if (!p.preis.isEmpty())
        zeile += QLatin1StringView("\tEUR ") + p.preis;
    return zeile;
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
    return endung(gewaehlt).toLower().contains(QLatin1StringView(".txt")) ? gewaehlt
                                                                          : gewaehlt + QLatin1StringView(".txt");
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
    DateiZeilen ergebnis;
    ergebnis.zeilen.reserve(gewaehlt.size());
    for (const QString &zeile : gewaehlt) {
        const Posten p = postenAus(zeile);
        QString geschrieben = zeileFuerDatei(zeile);
        if (!liestSichGleich(p, geschrieben))
            geschrieben = ohneRand(zeile);
        if (!liestSichGleich(p, geschrieben))
            geschrieben = zeileNeu(p);
        if (!liestSichGleich(p, geschrieben)) {
            ergebnis.fehlerZeile = zeile;
            return ergebnis;
        }
        ergebnis.zeilen.append(geschrieben);
    }
    // The total must come out the same as well: it is read from the shown lines, not
    // only from the prices.
    const SummenErgebnis vorher = GesamtSumme(gewaehlt);
    QStringList gelesen;
    gelesen.reserve(ergebnis.zeilen.size());
    for (const QString &z : ergebnis.zeilen)
        gelesen.append(z.left(Katalog::MaxTextLaenge));
    const SummenErgebnis nachher = GesamtSumme(gelesen);
    if (!nachher.ok() || nachher.gesamt != vorher.gesamt) {
        ergebnis.fehlerZeile = nachher.ok() ? gewaehlt.value(0) : nachher.fehler->zeile;
        return ergebnis;
    }
    ergebnis.ok = true;
    return ergebnis;
}

SpeicherErgebnis MarktbogenSpeichern(const QString &gewaehlterName, const QStringList &WorkLines)
{
    SpeicherErgebnis ergebnis;
    ergebnis.pfad = speicherPfad(gewaehlterName);
    const DateiZeilen zeilen = dateiZeilen(WorkLines);
    if (!zeilen.ok) {
        ergebnis.meldung = QStringLiteral("Die Datei %1 wurde nicht gespeichert: die Zeile „%2“ ließe sich "
                                          "nicht wieder als derselbe Artikel öffnen.")
                               .arg(ergebnis.pfad, zeilen.fehlerZeile);
        return ergebnis;
    }
    ergebnis.WorkLines = zeilen.zeilen;
    const Katalog::SchreibErgebnis geschrieben = Katalog::schreibeZeilenSicher(ergebnis.pfad, ergebnis.WorkLines);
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
