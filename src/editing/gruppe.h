#pragma once

#include "catalogue/profil.h"

#include <QString>
#include <QStringList>

#include <optional>

// The edits of a database file that add, change and delete product groups. Every function
// works on the lines of the whole file and returns the lines to write back; none touches the
// disk, so a command can refuse before anything is written.
namespace Bearbeitung {

// The placement number as a group line carries it: one character gets a leading "0".
QString nummernText(const QString &zahl);

// The group text of a group selector entry: the entry up to its first run of ten blanks
// (the picture marker lies beyond it), without the TAB before "]".
QString gruppenText(QStringView eintrag);

// Whether a file line is the head of the group with that group text. The match is exact:
// "#[05]  Obstsalat" is not the group "[05]  Obst"; blanks and a picture marker after the
// name do not count.
bool istGruppenzeile(QStringView zeile, QStringView gruppenText);

// Whether some group already carries the number: a line begins with "#[" + n or "#[0" + n
// and the next character is no digit ("#[5 G3]" takes 5, "#[50]" does not).
bool nummerVergeben(const QStringList &zeilen, const QString &n);

// The caption above the number field for that number: the taken-number note or the plain
// request.
QString nummernHinweis(const QStringList &zeilen, const QString &n);

// The two ends of the way through the shop, read from the settings section.
using Katalog::Platzierungsbereich;
// datei names the database in the message.
Platzierungsbereich platzierungsbereich(const QStringList &zeilen, const QString &datei);

// What a command makes of the file: the lines to write, or the message that refuses it.
struct Ergebnis
{
    QStringList zeilen;
    QString meldung;      // for an information box; nothing is written then
    QString eintrag;      // the group selector entry to select after the reload (new or changed group)
    bool gefunden = true; // false: the group is no longer in the file
};

// A new group "#[" + number text + "]  " + name, appended at the end of the file.
Ergebnis gruppeNeu(const QStringList &zeilen, const QString &nummer, const QString &name);

// The group of the selector entry changed to the edited text "[number]  name": its line is
// rewritten with 20 blanks and its old picture marker after the name, and when the number
// changes, every article line of the group gets the new number as its whole bracket text.
Ergebnis gruppeAendern(const QStringList &zeilen, const QString &eintrag, const QString &bearbeitet,
                       const QString &eingang, const QString &kasse);

// The group of the selector entry and its article lines removed, and with them every empty
// line of the file. bestaetigt is the text of the confirmation field.
Ergebnis gruppeLoeschen(const QStringList &zeilen, const QString &eintrag, const QString &bestaetigt);

// The text of the change dialog's field with at most 10 characters between the brackets:
// characters before the first "]" are removed until the part fits. Nothing when it fits.
std::optional<QString> klammerGekuerzt(QStringView text);

inline const QString KlammerZuLang =
    QStringLiteral("Die Länge des Textes innerhalb der rechteckigen Klammern darf 10 Zeichen nicht überschreiten!");
inline const QString NichtsEingegeben = QStringLiteral("Sie haben nichts eingegeben!");
// Menu paths are named as the user reads them in the menu bar, without their shortcut marks.
inline const QString KeineGruppe = QStringLiteral("Geben Sie zuerst eine Warengruppe ein!  Menü: „Gruppe > Neu“");
inline const QString KeineDatenbank =
    QStringLiteral("Es ist keine Datenbank geöffnet. Legen Sie zuerst eine an:  Menü: „Datenbank > Neu“");

} // namespace Bearbeitung
