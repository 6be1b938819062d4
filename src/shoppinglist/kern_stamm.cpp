/*
 * Keeps the staples of a shop in a text file beside its database and works out which of them are
 * due. leseStamm accepts a file whole or refuses it with a message, and schreibeStamm asks
 * leseStamm again before it replaces anything, so the reader's checks also guard the writer.
 * Staples, shop articles and chosen lines meet through the key of vergleichsSchluessel, not
 * through the full line. stammGekauft runs the whole path after a purchase: read, mark, and write
 * if a date moved.
 */
#include "shoppinglist/kern_stamm.h"

#include "catalogue/kollation.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace Einkauf {

namespace {

constexpr QLatin1StringView DatumsForm("yyyy-MM-dd");

// A tab or line break in a name would split its line of the side file.
QString einzeilig(QString text)
{
    // Each control character becomes one blank, because leseStamm refuses a line that holds one
    // and would then report the whole file as broken.
    for (QChar &c : text) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return text;
}

QString kaputt(const QString &pfad, int zeile, const QString &grund)
{
    return QStringLiteral("Die Datei %1 ist keine Stammartikel-Datei von Marktbogen (Zeile %2: %3). Sie wird nicht "
                          "verändert; bitte umbenennen oder löschen, um Stammartikel für diesen Laden zu führen.")
        .arg(pfad)
        .arg(zeile)
        .arg(grund);
}

} // namespace

QString stammPfad(const QString &datenbankdatei)
{
    // A dot counts as the start of the extension only behind the last slash: "/a.b/Laden" keeps
    // its folder and becomes "/a.b/Laden.stamm", not "/a.stamm".
    const qsizetype punkt = datenbankdatei.lastIndexOf(u'.');
    const qsizetype schraeg = datenbankdatei.lastIndexOf(u'/');
    const QString ohneEndung = punkt > schraeg ? datenbankdatei.left(punkt) : datenbankdatei;
    return ohneEndung + QStringLiteral(".stamm");
}

StammDatei leseStamm(const QString &pfad)
{
    StammDatei datei;
    if (!QFileInfo::exists(pfad)) {
        datei.ok = true;
        return datei;
    }
    QByteArray bytes;
    QString ursache;
    if (!Katalog::leseBytes(pfad, bytes, ursache)) {
        datei.meldung = Katalog::nichtGeoeffnetMeldung(pfad, ursache);
        return datei;
    }
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a rest kept
    // for a next call. The conversion runs when the QString is made, so hasError() has to be asked
    // after it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return {false, kaputt(pfad, 1, QStringLiteral("kein UTF-8")), {}};
    // The split gives at least one entry, so first() is valid even for a file of zero bytes, which
    // then fails the test of the head line.
    const QStringList zeilen = text.split(u'\n');
    if (zeilen.first() != StammKopf && zeilen.first() != StammKopf + u'\r')
        return {false, kaputt(pfad, 1, QStringLiteral("die erste Zeile ist nicht „%1“").arg(StammKopf)), {}};
    QSet<QString> schluessel;
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        // A file saved by an editor with CR LF reads the same.
        QString zeile = zeilen[i];
        if (zeile.endsWith(u'\r'))
            zeile.chop(1);
        const int nummer = int(i + 1);
        if (zeile.isEmpty()) {
            if (i + 1 == zeilen.size())
                break; // the LF after the last line
            return {false, kaputt(pfad, nummer, QStringLiteral("leere Zeile")), {}};
        }
        if (std::any_of(zeile.cbegin(), zeile.cend(), [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; }))
            return {false, kaputt(pfad, nummer, QStringLiteral("Steuerzeichen")), {}};
        // Empty fields are kept by the split, so a staple never bought still has five fields.
        const QStringList felder = zeile.split(u'\t');
        if (felder.size() != 5)
            return {false, kaputt(pfad, nummer, QStringLiteral("%1 statt 5 Felder").arg(felder.size())), {}};
        Stammartikel a;
        a.schluessel = felder[0];
        bool intervallOk = false;
        bool mengeOk = false;
        a.intervallTage = felder[1].toInt(&intervallOk);
        a.menge = felder[2].toInt(&mengeOk);
        if (felder[3].isEmpty())
            a.zuletztGekauft = QDate();
        else
            a.zuletztGekauft = QDate::fromString(felder[3], DatumsForm);
        a.name = felder[4];
        // Look-ups compare keys for exact equality, so a key must already be in its normal form:
        // "Butter" is refused, "butter" is accepted. Otherwise the staple would never match an
        // article.
        if (a.schluessel.isEmpty() || a.schluessel != vergleichsSchluessel(a.schluessel))
            return {false, kaputt(pfad, nummer, QStringLiteral("ungültiger Schlüssel")), {}};
        if (schluessel.contains(a.schluessel))
            return {false, kaputt(pfad, nummer, QStringLiteral("„%1“ steht zweimal").arg(a.schluessel)), {}};
        if (!intervallOk || a.intervallTage < 1 || a.intervallTage > 3650)
            return {false, kaputt(pfad, nummer, QStringLiteral("Abstand „%1“").arg(felder[1])), {}};
        // hinzuzufuegendeZeilen repeats a line this many times, so the upper limit also bounds how
        // far a file can lengthen the list.
        if (!mengeOk || a.menge < 1 || a.menge > 999)
            return {false, kaputt(pfad, nummer, QStringLiteral("Menge „%1“").arg(felder[2])), {}};
        // An invalid date means "never bought". Only an empty field may give one; an unreadable
        // date would otherwise pass as never bought and be lost at the next write.
        if (!felder[3].isEmpty() && !a.zuletztGekauft.isValid())
            return {false, kaputt(pfad, nummer, QStringLiteral("Datum „%1“").arg(felder[3])), {}};
        schluessel.insert(a.schluessel);
        datei.artikel.append(a);
    }
    datei.ok = true;
    return datei;
}

QByteArray stammBytes(const QList<Stammartikel> &artikel)
{
    // The caller's order stays untouched. Sorting by plain character codes, not by collation,
    // gives the same bytes for the same staples whatever order they come in.
    QList<Stammartikel> sortiert = artikel;
    std::sort(sortiert.begin(), sortiert.end(),
              [](const Stammartikel &a, const Stammartikel &b) { return a.schluessel < b.schluessel; });
    QString text = StammKopf + u'\n';
    for (const Stammartikel &a : sortiert) {
        // The order of the fields must match felder[0] to felder[4] in leseStamm.
        text += einzeilig(a.schluessel) + u'\t' + QString::number(a.intervallTage) + u'\t' + QString::number(a.menge) +
                u'\t' + (a.zuletztGekauft.isValid() ? a.zuletztGekauft.toString(DatumsForm) : QString()) + u'\t' +
                einzeilig(a.name) + u'\n';
    }
    return text.toUtf8();
}

QString schreibeStamm(const QString &pfad, const QList<Stammartikel> &artikel)
{
    // Under the folder's lock: a file that turned foreign since it was read stays.
    const Katalog::Verzeichnissperre sperre(pfad);
    if (!sperre.gesperrt())
        return QStringLiteral("Die Datei %1 konnte nicht gespeichert werden: %2").arg(pfad, sperre.ursache());
    // What a write that was killed midway may have left beside the file goes first.
    Katalog::raeumeVerwaisteSchreibdateienAuf(pfad);
    // A missing file reads as ok, so the first write passes. The staples found here are not
    // merged: artikel must be the complete list, as it replaces the content.
    const StammDatei vorhanden = leseStamm(pfad);
    if (!vorhanden.ok)
        return vorhanden.meldung;
    const Katalog::SchreibErgebnis ergebnis = Katalog::schreibeSicher(pfad, stammBytes(artikel));
    if (!ergebnis)
        return QStringLiteral("Die Datei %1 konnte nicht gespeichert werden: %2").arg(pfad, ergebnis.ursache);
    return {};
}

bool istFaellig(const Stammartikel &artikel, const QDate &heute)
{
    if (!artikel.zuletztGekauft.isValid())
        return true;
    // The day itself counts: bought on the 1st with an interval of 14, a staple is due on the 15th
    // but not on the 14th.
    return artikel.zuletztGekauft.addDays(artikel.intervallTage) <= heute;
}

QList<FaelligerArtikel> faelligeArtikel(const QList<Stammartikel> &artikel, const LadenIndex &laden, const QDate &heute,
                                        const QStringList &gewaehlteZeilen)
{
    // Chosen lines are reduced to keys, so a line with an older price still keeps its staple out
    // of the offer.
    QSet<QString> aufDerListe;
    for (const QString &zeile : gewaehlteZeilen)
        aufDerListe.insert(vergleichsSchluessel(postenAus(zeile).name));
    QList<FaelligerArtikel> imLaden;
    QList<FaelligerArtikel> fehlend;
    for (const Stammartikel &a : artikel) {
        if (!istFaellig(a, heute) || aufDerListe.contains(a.schluessel))
            continue;
        const LadenTreffer treffer = laden.finde(a.schluessel);
        if (treffer.gefunden)
            imLaden.append({a, true, treffer.listenZeile});
        else
            fehlend.append({a, false, QString()});
    }
    // The list's own order: by the line's bracket text first, as the walk through the shop.
    std::stable_sort(imLaden.begin(), imLaden.end(), [](const FaelligerArtikel &x, const FaelligerArtikel &y) {
        return Katalog::vergleiche(x.listenZeile, y.listenZeile) < 0;
    });
    std::stable_sort(fehlend.begin(), fehlend.end(), [](const FaelligerArtikel &x, const FaelligerArtikel &y) {
        return Katalog::vergleiche(x.stamm.name, y.stamm.name) < 0;
    });
    // The two groups are sorted apart because a staple the shop lacks has no list line to compare
    // by.
    return imLaden + fehlend;
}

QStringList hinzuzufuegendeZeilen(const QList<FaelligerArtikel> &faellige)
{
    QStringList zeilen;
    for (const FaelligerArtikel &f : faellige) {
        // Without an article in the shop listenZeile is empty and would put blank lines on the
        // list.
        if (!f.imLaden)
            continue;
        for (int i = 0; i < f.stamm.menge; ++i)
            zeilen.append(f.listenZeile);
    }
    return zeilen;
}

bool alsGekauftMarkieren(QList<Stammartikel> &artikel, const QStringList &gewaehlteZeilen, const QDate &datum)
{
    QSet<QString> aufDerListe;
    for (const QString &zeile : gewaehlteZeilen) {
        // Lines that stand for an article the shop lacked are no purchase and must not move a
        // date.
        if (!istFehlend(zeile))
            aufDerListe.insert(vergleichsSchluessel(postenAus(zeile).name));
    }
    bool geaendert = false;
    for (Stammartikel &a : artikel) {
        // An older list saved again does not move a later purchase back.
        if (aufDerListe.contains(a.schluessel) && (!a.zuletztGekauft.isValid() || a.zuletztGekauft < datum)) {
            a.zuletztGekauft = datum;
            // Set only when a date really moves: marking the same list twice for one day returns
            // false the second time, and stammGekauft then leaves the file alone.
            geaendert = true;
        }
    }
    return geaendert;
}

QString stammGekauft(const QString &datenbankdatei, const QStringList &gewaehlteZeilen, const QDate &datum)
{
    if (datenbankdatei.isEmpty())
        return {}; // a list of no shop has no staples
    const QString pfad = stammPfad(datenbankdatei);
    // A file that is refused ends the call with its message even when no staple is on the list.
    StammDatei datei = leseStamm(pfad);
    if (!datei.ok)
        return datei.meldung;
    if (!alsGekauftMarkieren(datei.artikel, gewaehlteZeilen, datum))
        return {};
    return schreibeStamm(pfad, datei.artikel);
}

QList<Stammartikel> markiere(const QList<Stammartikel> &vorher, const QStringList &listenSchluessel,
                             const QList<Stammartikel> &markiert)
{
    const QSet<QString> aufDerListe(listenSchluessel.cbegin(), listenSchluessel.cend());
    QList<Stammartikel> ergebnis;
    QHash<QString, QDate> gekauft;
    for (const Stammartikel &a : vorher) {
        if (aufDerListe.contains(a.schluessel))
            gekauft.insert(a.schluessel, a.zuletztGekauft);
        else
            ergebnis.append(a);
    }
    for (Stammartikel a : markiert) {
        // Entries for articles not on the list are ignored; their staples were already taken over
        // from vorher and would otherwise appear twice.
        if (!aufDerListe.contains(a.schluessel))
            continue;
        // The earlier date wins even when it is invalid, so a staple never bought stays so. The
        // date from markiert is used only for a key that was no staple before.
        a.zuletztGekauft = gekauft.value(a.schluessel, a.zuletztGekauft);
        ergebnis.append(a);
    }
    return ergebnis;
}

qsizetype faelligAnzahl(LadenSpeicher &laeden, const QString &datenbankdatei, const QDate &heute,
                        const QStringList &gewaehlteZeilen)
{
    if (datenbankdatei.isEmpty())
        return 0;
    const StammDatei stamm = leseStamm(stammPfad(datenbankdatei));
    // Tested before the shop is asked for, so a shop without staples costs no reading of its
    // database.
    if (!stamm.ok || stamm.artikel.isEmpty())
        return 0;
    const auto laden = laeden.laden(datenbankdatei);
    if (!laden->lesbar())
        return 0;
    return faelligeArtikel(stamm.artikel, *laden, heute, gewaehlteZeilen).size();
}

QString faelligText(qsizetype anzahl)
{
    // The German word is the same in singular and plural, so one text serves every number.
    return QStringLiteral("%1 Stammartikel fällig").arg(anzahl);
}

} // namespace Einkauf
