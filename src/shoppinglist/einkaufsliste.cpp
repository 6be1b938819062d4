#include "shoppinglist/einkaufsliste.h"

#include "catalogue/textdatei.h"

#include <QFileInfo>

namespace Einkauf {

namespace {

// A shopping list of a few thousand lines is a few hundred kilobytes. A file far beyond
// that was picked by mistake through "Alle Dateien" and would only fill the memory.
constexpr qint64 MaxListenGroesse = 16 * 1024 * 1024;

QStringList zeilenVon(const QList<Posten> &posten)
{
    QStringList zeilen;
    zeilen.reserve(posten.size());
    for (const Posten &p : posten)
        zeilen.append(p.zeile);
    return zeilen;
}

} // namespace

Einkaufsliste::Einkaufsliste(QObject *parent) : QObject(parent) {}

std::optional<SummenFehler> Einkaufsliste::setze(QList<Posten> posten)
{
    SummenErgebnis ergebnis = GesamtSumme(zeilenVon(posten));
    if (!ergebnis.ok())
        return ergebnis.fehler;
    m_posten = std::move(posten);
    m_zeilen = std::move(ergebnis.zeilen);
    m_gesamt = std::move(ergebnis.gesamt);
    Q_EMIT geaendert();
    return std::nullopt;
}

std::optional<SummenFehler> Einkaufsliste::hinzufuegen(const QString &zeile)
{
    // Checking the line on its own is enough, since an article counts with its quantity
    // only; the recomputation below can then fail only on an amount too large.
    if (std::optional<SummenFehler> fehler = pruefeNeueZeile({}, zeile))
        return fehler;
    QList<Posten> neu = m_posten;
    neu.append(postenAus(zeile));
    return setze(std::move(neu));
}

std::optional<SummenFehler> Einkaufsliste::ersetzen(const QStringList &zeilen)
{
    QList<Posten> neu;
    neu.reserve(zeilen.size());
    for (const QString &zeile : zeilen)
        neu.append(postenAus(zeile));
    return setze(std::move(neu));
}

bool Einkaufsliste::loeschen(qsizetype index)
{
    if (index < 0 || index >= m_zeilen.size())
        return false;
    const Listenzeile &zeile = m_zeilen[index];
    QList<Posten> neu = m_posten;
    qsizetype uebrig = zeile.menge;
    for (qsizetype i = neu.size() - 1; i >= 0 && uebrig > 0; --i) {
        if (zeile.quellen.contains(neu[i].zeile)) {
            neu.removeAt(i);
            --uebrig;
        }
    }
    if (neu.isEmpty()) {
        // The window clears its list and its total; nothing is left to sum up.
        m_posten.clear();
        m_zeilen.clear();
        m_gesamt.clear();
        Q_EMIT geaendert();
        return true;
    }
    // Fewer lines of a list that could be summed up can be summed up as well.
    setze(std::move(neu));
    return true;
}

std::optional<SummenFehler> Einkaufsliste::mehr(qsizetype index)
{
    if (index < 0 || index >= m_zeilen.size())
        return std::nullopt;
    const Listenzeile &zeile = m_zeilen[index];
    for (qsizetype i = m_posten.size() - 1; i >= 0; --i) {
        if (zeile.quellen.contains(m_posten[i].zeile)) {
            QList<Posten> neu = m_posten;
            neu.append(m_posten[i]);
            return setze(std::move(neu));
        }
    }
    return std::nullopt;
}

bool Einkaufsliste::weniger(qsizetype index)
{
    if (index < 0 || index >= m_zeilen.size())
        return false;
    const Listenzeile &zeile = m_zeilen[index];
    if (zeile.menge <= 1)
        return loeschen(index);
    QList<Posten> neu = m_posten;
    for (qsizetype i = neu.size() - 1; i >= 0; --i) {
        if (zeile.quellen.contains(neu[i].zeile)) {
            neu.removeAt(i);
            break;
        }
    }
    setze(std::move(neu));
    return true;
}

void Einkaufsliste::leeren()
{
    m_posten.clear();
    m_zeilen.clear();
    m_gesamt = LeereSumme;
    Q_EMIT geaendert();
}

QStringList Einkaufsliste::gewaehlteZeilen() const
{
    return zeilenVon(m_posten);
}

QStringList Einkaufsliste::anzeigeZeilen() const
{
    QStringList zeilen;
    zeilen.reserve(m_zeilen.size());
    for (const Listenzeile &z : m_zeilen)
        zeilen.append(z.anzeige);
    return zeilen;
}

QStringList Einkaufsliste::fensterZeilen() const
{
    QStringList zeilen;
    zeilen.reserve(m_zeilen.size());
    for (const Listenzeile &z : m_zeilen)
        zeilen.append(z.fenster);
    return zeilen;
}

SpeicherErgebnis Einkaufsliste::speichern(const QString &gewaehlterName) const
{
    return MarktbogenSpeichern(gewaehlterName, gewaehlteZeilen());
}

LadeErgebnis Einkaufsliste::laden(const QString &pfad)
{
    LadeErgebnis ergebnis;
    const QFileInfo info(pfad);
    if (!info.exists())
        return ergebnis;
    if (info.size() > MaxListenGroesse) {
        ergebnis.warnung =
            nichtGeoeffnetWarnung(pfad) + QStringLiteral("\nDie Datei ist zu groß für einen Marktbogen.");
        return ergebnis;
    }
    const Katalog::LeseErgebnis datei = Katalog::leseTextdatei(pfad);
    if (!datei.ok) {
        // The list stays: nothing of it is cleared before the file is read.
        ergebnis.warnung = nichtGeoeffnetWarnung(pfad);
        if (!datei.ursache.isEmpty())
            ergebnis.warnung += u'\n' + datei.ursache;
        return ergebnis;
    }
    const ListenInhalt inhalt = MarktbogenEinlesen(datei.zeilen);
    if (inhalt.dmGefunden)
        ergebnis.dmWarnung = dmWarnung(pfad);
    // A line edited by hand into a price that is no number could never be summed up: it
    // is left out like a line without an article, and both are counted for the user.
    QStringList zeilen;
    zeilen.reserve(inhalt.ChosenLines.size());
    int ohnePreis = 0;
    for (const QString &zeile : inhalt.ChosenLines) {
        if (pruefeNeueZeile({}, zeile))
            ++ohnePreis;
        else
            zeilen.append(zeile);
    }
    // Only a total of 10^64 or more can still fail: the list then stays as it was.
    ergebnis.fehler = ersetzen(zeilen);
    ergebnis.geladen = !ergebnis.fehler.has_value();
    if (ergebnis.geladen)
        ergebnis.hinweis = uebergangenMeldung(pfad, inhalt.ohneArtikel, ohnePreis);
    return ergebnis;
}

QStringList Einkaufsliste::druckText(DruckEingaben eingaben, int rechterRand) const
{
    eingaben.listenZeilen = neuAusrichten(fensterZeilen(), rechterRand, eingaben.breite);
    eingaben.gesamt = m_gesamt;
    return Einkauf::druckText(eingaben);
}

} // namespace Einkauf
