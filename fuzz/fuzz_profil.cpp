// "Eingang" and "Kasse" come from the settings section at the top of a database: reading
// them from the file's first lines must give what the section reader gives on the lines
// before the first group, and the values it gives are trimmed.
#include "fuzzhilfe.h"

#include "catalogue/cp1252.h"
#include "catalogue/profil.h"
#include "catalogue/textdatei.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge)
{
    const QByteArrayView inhalt = eingabe(daten, laenge);
    const QStringList zeilen = Katalog::zerlegeZeilen(Katalog::dekodiereDatei(inhalt));
    QStringList kopf;
    for (const QString &z : zeilen) {
        if (z.contains(QLatin1StringView("#[")))
            break;
        kopf.append(z);
    }
    // Only the first lines are read, so only they decide whether the file is UTF-8; a tail
    // that decides otherwise is another question.
    if (Katalog::istUtf8Text(inhalt) != Katalog::istUtf8Text(inhalt.first(Katalog::datenbankKopfLaenge(inhalt))))
        return 0;
    const QString pfad = legeDateiAn(QStringLiteral("Laden.DAT"), inhalt);
    for (const char16_t *schluessel : {u"Eingang", u"Kasse"}) {
        const QString wert = Katalog::profilWert(kopf, u"Einstellungen", QStringView(schluessel));
        PRUEFE(wert == wert.trimmed(), "Wert ohne Ränder");
        PRUEFE(Katalog::profilWertAusDatei(pfad, u"Einstellungen", QStringView(schluessel)) == wert,
               "aus den ersten Zeilen der Datei wie aus dem Kopf");
    }
    return 0;
}
