/*
 * Turns the lines of a database file into the lines after a group is added, changed or deleted, or
 * into a message that refuses the edit. A group line starts with "#", and the article lines below
 * it belong to it until the next "#" line, so the change and delete loops carry the flag inGruppe
 * down the file. Groups are matched by text, not by position: selector entry and file line both
 * pass through gruppenText before they are compared. The input list stays unaltered; results go
 * into an Ergebnis.
 */
#include "editing/gruppe.h"

#include "catalogue/profil.h"
#include "catalogue/sortieren.h"
#include "catalogue/textformen.h"

namespace Bearbeitung {

namespace {

using Katalog::ohneRaender;

bool istRand(QChar c)
{
    return c.unicode() <= 0x20;
}

QStringView rechtsOhneRand(QStringView text)
{
    while (!text.isEmpty() && istRand(text.back()))
        text.chop(1);
    return text;
}

bool istZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The settings section's head line: it contains "]" like an article line, but it belongs to
// no group and must survive a group's renumbering or deletion.
bool istEinstellungskopf(QStringView zeile)
{
    const QStringView t = zeile.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype zu = t.indexOf(u']');
    return zu >= 0 && t.mid(1, zu - 1).trimmed().compare(u"Einstellungen", Qt::CaseInsensitive) == 0;
}

// A line without "]" is no article, so one such as "Kasse=20" below a group outlives the group's
// renumbering or deletion.
bool istArtikelzeile(QStringView zeile)
{
    return zeile.contains(u']') && !zeile.startsWith(u'#') && !istEinstellungskopf(zeile);
}

// The placement number of a selector entry, "[05\t]  Obst" gives 05.
QString alteKlammer(QStringView eintrag)
{
    if (!eintrag.startsWith(u'['))
        return {};
    const qsizetype zu = eintrag.indexOf(u']');
    if (zu < 0)
        return {};
    // zu is at least 1 because the entry starts with "[". For "[05\t]" it is 4, so mid takes
    // "05\t" and the TAB is then chopped.
    QStringView klammer = eintrag.mid(1, zu - 1);
    if (klammer.endsWith(u'\t'))
        klammer.chop(1);
    return klammer.toString();
}

QString zehnBlanks()
{
    return QString(10, u' ');
}

} // namespace

QString nummernText(const QString &zahl)
{
    return zahl.size() == 1 ? QLatin1Char('0') + zahl : zahl;
}

QString gruppenText(QStringView eintrag)
{
    QString text = eintrag.toString();
    const qsizetype lauf = text.indexOf(zehnBlanks());
    if (lauf >= 0)
        text.truncate(lauf);
    // tab is the position of the TAB, so removing one character keeps the bracket: "[05\t]  Obst"
    // becomes "[05]  Obst".
    const qsizetype tab = text.indexOf(QLatin1StringView("\t]"));
    if (tab >= 0)
        text.remove(tab, 1);
    return text;
}

bool istGruppenzeile(QStringView zeile, QStringView gruppenText_)
{
    if (!zeile.startsWith(u'#'))
        return false;
    // The text the selector shows for this line, compared whole: a prefix match would take
    // "Obstsalat" for "Obst".
    const QString eigen = gruppenText(Katalog::gruppenEintrag(zeile));
    return rechtsOhneRand(eigen) == rechtsOhneRand(gruppenText_);
}

bool nummerVergeben(const QStringList &zeilen, const QString &n)
{
    const QString mit = QStringLiteral("#[") + n;
    const QString mitNull = QStringLiteral("#[0") + n;
    for (const QString &zeile : zeilen) {
        for (const QString &anfang : {mit, mitNull}) {
            // The size test comes first because at() must not reach past the end; a line that is
            // just "#[5" counts as taken.
            if (zeile.startsWith(anfang) && (zeile.size() == anfang.size() || !istZiffer(zeile.at(anfang.size()))))
                return true;
        }
    }
    return false;
}

QString nummernHinweis(const QStringList &zeilen, const QString &n)
{
    if (nummerVergeben(zeilen, n))
        return QStringLiteral("Hinweis: Die Platzierung Nr: ") + n + QStringLiteral(" ist schon vergeben!");
    return QStringLiteral("Geben Sie hier die Platzierung der Warengruppe an:");
}

Platzierungsbereich platzierungsbereich(const QStringList &zeilen, const QString &datei)
{
    return Katalog::platzierungsbereich(Katalog::profilWert(zeilen, u"Einstellungen", u"Eingang"),
                                        Katalog::profilWert(zeilen, u"Einstellungen", u"Kasse"), datei);
}

Ergebnis gruppeNeu(const QStringList &zeilen, const QString &nummer, const QString &name)
{
    Ergebnis r;
    if (ohneRaender(name).isEmpty()) {
        r.meldung = NichtsEingegeben;
        return r;
    }
    const QString zeile = QStringLiteral("#[") + nummernText(nummer) + QStringLiteral("]  ") + name;
    const QString eintrag = Katalog::gruppenEintrag(zeile);
    const QString text = gruppenText(eintrag);
    for (const QString &z : zeilen) {
        // The text includes the bracket, so "[05]  Obst" and "[07]  Obst" may stand side by side;
        // only number and name together make a duplicate.
        if (istGruppenzeile(z, text)) {
            r.meldung = QStringLiteral("Diese Warengruppe ist schon vorhanden!");
            return r;
        }
    }
    r.zeilen = zeilen;
    r.zeilen.append(zeile);
    r.eintrag = eintrag;
    return r;
}

Ergebnis gruppeAendern(const QStringList &zeilen, const QString &eintrag, const QString &bearbeitet,
                       const QString &eingang, const QString &kasse)
{
    Ergebnis r;
    QString t = ohneRaender(bearbeitet).toString();
    if (t.isEmpty()) {
        r.meldung = NichtsEingegeben;
        return r;
    }
    const QString fehltPlatzierung = QStringLiteral("Es fehlt die Platzierung der Gruppe! [") + eingang +
                                     QStringLiteral("]=Eingang ") + QStringLiteral("[") + kasse +
                                     QStringLiteral("]=Kasse");
    const QString nichtInKlammern =
        QStringLiteral("Die Platzierung der Gruppe muß in rechteckigen Klammern stehen! Beispiel: [5]");
    const bool auf = t.startsWith(u'[');
    // "Obst" has neither bracket and gets the missing-placement message, while "5] Obst" and "[5
    // Obst" go on to the bracket message below.
    if (!auf && !t.contains(u']')) {
        r.meldung = fehltPlatzierung;
        return r;
    }
    // Cut before "]" is looked for, so a bracket beyond the ten blanks does not count and a
    // picture marker there stays out of the new line.
    const qsizetype lauf = t.indexOf(zehnBlanks());
    if (lauf >= 0)
        t.truncate(lauf);
    const qsizetype zu = t.indexOf(u']');
    if (!auf || zu < 0) {
        r.meldung = nichtInKlammern;
        return r;
    }
    QString klammer = t.mid(1, zu - 1);
    if (klammer.endsWith(u'\t'))
        klammer.chop(1);
    // "[]" or "[  ]" would give the group and all its articles no place on the way.
    if (ohneRaender(klammer).isEmpty()) {
        r.meldung = fehltPlatzierung;
        return r;
    }
    if (klammer.size() > 10) {
        r.meldung = KlammerZuLang;
        return r;
    }
    // Padding after the length check cannot exceed the limit, since only a single character grows.
    // The number is then compared as text: "7" becomes "07", which differs from the "05" of
    // "[05\t]  Obst", so the articles are renumbered.
    klammer = nummernText(klammer);
    const QString neueZeile = QStringLiteral("#[") + klammer + u']' + t.mid(zu + 1);
    const bool umnummern = klammer != alteKlammer(eintrag);
    const QString text = gruppenText(eintrag);
    const QString neueArtikelKlammer = u'[' + klammer + u']';

    r.zeilen = zeilen;
    r.gefunden = false;
    bool inGruppe = false;
    for (QString &zeile : r.zeilen) {
        if (zeile.startsWith(u'#')) {
            // text comes from the entry before the edit, so this test must run before the line is
            // rewritten. A group line with another text ends the group; if several lines match,
            // all are changed and r.eintrag takes the first.
            inGruppe = istGruppenzeile(zeile, text);
            if (inGruppe) {
                const qsizetype bild = zeile.indexOf(QLatin1StringView("#IMG="));
                // The picture marker stands apart from the name by more than ten blanks, so that
                // the group's text ends before it; without one the line ends with the name.
                zeile = bild >= 0 ? neueZeile + QString(20, u' ') + zeile.mid(bild) : neueZeile;
                if (!r.gefunden)
                    r.eintrag = Katalog::gruppenEintrag(zeile);
                r.gefunden = true;
            }
        } else if (inGruppe && umnummern && istArtikelzeile(zeile)) {
            // istArtikelzeile has made sure of a "]"; without one, indexOf would give -1 and the
            // new bracket would be inserted in front. "[05 G3]Apfel" becomes "[07]Apfel".
            zeile.replace(0, zeile.indexOf(u']') + 1, neueArtikelKlammer);
        }
    }
    if (!r.gefunden)
        r.zeilen.clear();
    return r;
}

Ergebnis gruppeLoeschen(const QStringList &zeilen, const QString &eintrag, const QString &bestaetigt)
{
    Ergebnis r;
    if (ohneRaender(bestaetigt).isEmpty()) {
        r.meldung = NichtsEingegeben;
        return r;
    }
    const QString text = gruppenText(eintrag);
    r.gefunden = false;
    QStringList bleiben;
    bleiben.reserve(zeilen.size());
    bool inGruppe = false;
    for (const QString &zeile : zeilen) {
        if (zeile.startsWith(u'#')) {
            inGruppe = istGruppenzeile(zeile, text);
            if (inGruppe) {
                r.gefunden = true;
                continue;
            }
        } else if (inGruppe && istArtikelzeile(zeile)) {
            continue;
        }
        bleiben.append(zeile);
    }
    // Blank lines go only when the group was found; otherwise r.zeilen stays empty.
    if (r.gefunden)
        r.zeilen = Katalog::ohneLeerzeilen(bleiben);
    return r;
}

std::optional<QString> klammerGekuerzt(QStringView text)
{
    qsizetype zu = text.indexOf(u']');
    const qsizetype erlaubt = text.contains(QLatin1StringView("\t]")) ? 13 : 12;
    if (zu < 0 || zu + 1 <= erlaubt)
        return std::nullopt;
    QString kurz = text.toString();
    while (zu + 1 > erlaubt) {
        // Takes the character just before "]" each time: "[12345678901]" has zu at 12, and 13
        // exceeds the 12 allowed, so one removal gives "[1234567890]". Inside the loop zu is at
        // least 12, which keeps zu - 1 a valid index.
        kurz.remove(zu - 1, 1);
        --zu;
    }
    return kurz;
}

} // namespace Bearbeitung
