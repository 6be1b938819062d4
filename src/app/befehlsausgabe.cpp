/*
 * Turns a saved shopping list into text for a phone, printed on standard output or drawn as QR
 * codes in PNG files. Control runs through ausgeben: findeLaden settles which database is meant,
 * then the database and the list are read, the text is built from both, and only then does the
 * call choose between text and images. A step that fails ends the run at once with a message.
 * Current folder, home, date and settings path come from the AusgabeUmgebung passed in, so
 * relative paths follow its current folder and not that of the process.
 */
#include "app/befehlsausgabe.h"

#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "platform/einstellungen.h"
#include "shoppinglist/handycode.h"
#include "shoppinglist/kern_handytext.h"
#include "shoppinglist/kern_listendatei.h"
#include "start/startort.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace Befehlszeile {

namespace {

// Starts from a fresh result, so output collected before the failure is not passed on.
AusgabeErgebnis fehlgeschlagen(const QString &meldung)
{
    AusgabeErgebnis e;
    e.exitCode = exitFehlgeschlagen;
    e.meldung = meldung;
    return e;
}

// The folder whose databases the call means, by the rule of the program's start, except
// that nothing is made: a script must not find a shop folder copied into the home folder.
QString ladenOrdner(const Aufruf &aufruf, const AusgabeUmgebung &umgebung)
{
    // A folder named in the call wins even if it holds no database; findeLaden checks that it
    // exists. An absolute path stays as given.
    if (!aufruf.ordner.isEmpty())
        return QDir(umgebung.aktuell).absoluteFilePath(aufruf.ordner);
    if (Start::hatDatenbank(umgebung.aktuell))
        return umgebung.aktuell;
    const QString eigenerOrdner = umgebung.home + QStringLiteral("/Marktbogen");
    if (Start::hatDatenbank(eigenerOrdner))
        return eigenerOrdner;
    return umgebung.aktuell;
}

// The database file of a shop name in the folder, ".DAT" in any case; empty when none.
QString datenbankDatei(const QString &ordner, const QString &name)
{
    const QDir dir(ordner);
    const QStringList dateien = dir.entryList(QDir::Files | QDir::Readable);
    for (const QString &datei : dateien) {
        // The exact length keeps longer names out: "Markt" (5 + 4 = 9) takes "Markt.dat" but not
        // "Markt2.DAT" with 10. Only the ending ignores case; the name itself must match exactly.
        if (datei.size() == name.size() + 4 && datei.startsWith(name) &&
            datei.endsWith(QLatin1StringView(".dat"), Qt::CaseInsensitive))
            return dir.absoluteFilePath(datei);
    }
    return {};
}

QString ladenName(const QString &datei)
{
    const QString name = QFileInfo(datei).fileName();
    return name.left(name.size() - 4);
}

} // namespace

// Names the file of the k-th code, counted from 1: "aus/liste.png" stays as it is for 1 and
// becomes "aus/liste-2.png" for 2.
QString qrDateiName(const QString &erste, int k)
{
    if (k <= 1)
        return erste;
    const qsizetype schraeg = erste.lastIndexOf(u'/');
    const qsizetype punkt = erste.lastIndexOf(u'.');
    const QString nummer = QStringLiteral("-%1").arg(k);
    // No usable extension: there is no dot, the last one belongs to a folder ("a.b/liste") or it
    // starts the file name (".png"). The number then goes at the end.
    if (punkt <= schraeg + 1)
        return erste + nummer;
    return erste.left(punkt) + nummer + erste.mid(punkt);
}

// On success datei is set; on failure it stays empty and meldung says why, which is how ausgeben
// tells the two apart.
LadenWahl findeLaden(const Aufruf &aufruf, const AusgabeUmgebung &umgebung)
{
    LadenWahl wahl;
    const QString ordner = ladenOrdner(aufruf, umgebung);
    if (!QFileInfo(ordner).isDir()) {
        wahl.meldung = QStringLiteral("Der Ordner %1 existiert nicht.").arg(ordner);
        return wahl;
    }

    // The shop: a name of the folder, or a database file given by its path.
    QString name = aufruf.laden;
    if (name.isEmpty()) {
        const Einstellungsspeicher einstellungen(umgebung.einstellungsPfad);
        name = einstellungen.text(Einstellung::Datendatei);
        if (name.isEmpty()) {
            wahl.meldung = QStringLiteral("Kein Laden gewählt: bitte mit „--laden NAME“ angeben.");
            return wahl;
        }
    }
    QString datei;
    // A slash or the ending makes it a path, resolved against the current folder and not the shop
    // folder, so a bare "Markt.dat" is looked up there too.
    if (name.contains(u'/') || name.endsWith(QLatin1StringView(".dat"), Qt::CaseInsensitive)) {
        datei = QDir(umgebung.aktuell).absoluteFilePath(name);
        if (!QFileInfo(datei).isFile()) {
            wahl.meldung = QStringLiteral("Die Datenbank %1 existiert nicht.").arg(datei);
            return wahl;
        }
    } else {
        datei = datenbankDatei(ordner, name);
        if (datei.isEmpty()) {
            wahl.meldung =
                QStringLiteral("Der Laden „%1“ wurde nicht gefunden: %2 enthält keine Datei %1.DAT.").arg(name, ordner);
            return wahl;
        }
    }
    wahl.datei = QDir::cleanPath(datei);
    wahl.name = ladenName(datei);
    return wahl;
}

AusgabeErgebnis ausgeben(const Aufruf &aufruf, const AusgabeUmgebung &umgebung)
{
    const LadenWahl laden = findeLaden(aufruf, umgebung);
    if (laden.datei.isEmpty())
        return fehlgeschlagen(laden.meldung);
    const QString &datei = laden.datei;
    const Katalog::LeseErgebnis datenbank = Katalog::leseTextdatei(datei);
    if (!datenbank.ok)
        return fehlgeschlagen(Katalog::nichtGeoeffnetMeldung(datei, datenbank.ursache));

    const Einkauf::OeffnenErgebnis liste =
        Einkauf::MarktbogenOeffnen(QDir(umgebung.aktuell).absoluteFilePath(aufruf.liste));
    if (!liste.ok)
        return fehlgeschlagen(liste.meldung);

    Einkauf::HandyEingaben eingaben;
    eingaben.laden = laden.name;
    eingaben.datum = umgebung.heute;
    eingaben.ChosenLines = liste.ChosenLines;
    eingaben.gruppen = Einkauf::gruppenNamen(datenbank.zeilen);
    const Einkauf::HandyErgebnis text =
        Einkauf::handyText(eingaben, aufruf.markdown ? Einkauf::HandyForm::Markdown : Einkauf::HandyForm::Text);
    if (!text.ok())
        return fehlgeschlagen(
            QStringLiteral("Die Summe der Liste %1 lässt sich nicht berechnen:\n%2").arg(liste.pfad, *text.fehler));

    AusgabeErgebnis ergebnis;
    // A warning from opening the list does not stop the run; it travels with the successful
    // output.
    ergebnis.meldung = liste.warnung;
    if (aufruf.ausgabe == Ausgabe::Text) {
        ergebnis.standardAusgabe = text.text.toUtf8();
        return ergebnis;
    }

    // All codes are made before the first file is written: a list that cannot be coded
    // leaves every file as it was.
    const QStringList teile = Einkauf::handyTeile(text.text);
    QList<QByteArray> bilder;
    for (const QString &teil : teile) {
        const QImage bild = Einkauf::qrBild(teil.toUtf8());
        QByteArray png;
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        if (bild.isNull() || !bild.save(&puffer, "PNG"))
            return fehlgeschlagen(QStringLiteral("Der QR-Code der Liste %1 ließ sich nicht erzeugen.").arg(liste.pfad));
        bilder.append(png);
    }
    for (qsizetype k = 0; k < bilder.size(); ++k) {
        // The index starts at 0 but file numbers at 1, so the first code gets exactly the name
        // from the call.
        const QString ziel = QDir(umgebung.aktuell).absoluteFilePath(qrDateiName(aufruf.png, int(k + 1)));
        const Katalog::SchreibErgebnis geschrieben = Katalog::schreibeSicher(ziel, bilder[k]);
        // Files written in earlier rounds stay on disk, though the failure result no longer lists
        // them.
        if (!geschrieben)
            return fehlgeschlagen(
                QStringLiteral("Die Datei %1 konnte nicht gespeichert werden: %2").arg(ziel, geschrieben.ursache));
        ergebnis.standardAusgabe += ziel.toUtf8() + '\n';
    }
    return ergebnis;
}

} // namespace Befehlszeile
