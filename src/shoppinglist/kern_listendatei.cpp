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

SpeicherErgebnis MarktbogenSpeichern(const QString &gewaehlterName, const QStringList &WorkLines)
{
    SpeicherErgebnis ergebnis;
    ergebnis.pfad = speicherPfad(gewaehlterName);
    ergebnis.WorkLines.reserve(WorkLines.size());
    for (const QString &zeile : WorkLines)
        ergebnis.WorkLines.append(zeileFuerDatei(zeile));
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

QString nichtGeoeffnetWarnung(const QString &pfad)
{
    return QStringLiteral("Die Datei ") + pfad + QStringLiteral(" konnte nicht geöffnet werden!");
}

} // namespace Einkauf
