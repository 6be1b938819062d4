#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "editing/gruppe.h"

#include <deque>

namespace Bearbeitung {

// The rules of the article commands and dialogs, text in and text out. The handlers of the
// windows gather the input, call these and show what comes back.

// What the user may type.
inline constexpr qsizetype MaxKlammerText = 10; // characters between "[" and "]"
inline constexpr qsizetype MaxArtikelText = 50; // the whole article text

// Messages shown by the article dialogs and commands (the bracket message is KlammerZuLang
// of gruppe.h, shared with the group dialog, and so is KeineGruppe).
inline const QString TextZuLang = QStringLiteral("Die Gesamtlänge des Textes darf 50 Zeichen nicht überschreiten!");
inline const QString KeinArtikel = QStringLiteral("Sie haben keinen Artikel eingegeben!");
inline const QString KeinPreisEingegeben = QStringLiteral("Sie haben keinen Preis eingegeben!");
inline const QString KeinPreisAngegeben = QStringLiteral("Sie haben keinen Preis angegeben!");
inline const QString ZweiteKlammer =
    QStringLiteral("Der Artikel darf nur eine Platzangabe in eckigen Klammern haben. Schreiben Sie Hinweise zum "
                   "Regal in die erste Klammer, zum Beispiel „[05 G3 re] Äpfel“.");
inline const QString KeinArtikelZumBearbeiten = QStringLiteral("Wählen Sie zuerst einen Artikel zum Bearbeiten aus!");
inline const QString KeinArtikelZumAusschneiden =
    QStringLiteral("Wählen Sie zuerst einen Artikel zum Ausschneiden aus!");
inline const QString NichtsAusgeschnitten =
    QStringLiteral("Sie haben noch keinen Artikel zum Einfügen ausgeschnitten!");
inline const QString ZeileZuLang =
    QStringLiteral("Der Artikel ist zu lang: seine Zeile in der Datenbank hätte mehr als 255 Zeichen und würde "
                   "abgeschnitten. Kürzen Sie den Text.");
inline const QString EinfuegenZuLang =
    QStringLiteral("Der Artikel lässt sich nicht in diese Warengruppe einfügen: seine Zeile in der Datenbank hätte "
                   "mehr als 255 Zeichen und würde abgeschnitten. Er bleibt zum Einfügen ausgeschnitten.");
inline const QString NurGruppenNummer =
    QStringLiteral("In den eckigen Klammern steht nun nur die Nummer der Warengruppe. \r\n"
                   "Fügen Sie durch \"Artikel | Bearbeiten\" die Hinweise für Nr. des Gangs und Links bzw. Rechts "
                   "hinzu. ");

// ---- Text forms ------------------------------------------------------------------------

// The article text as it is written: the blanks after every "]" removed, then exactly four
// blanks after the first "]" (at the start when there is none). At most 255 characters.
QString artikelTextNormalisieren(QStringView text);

// The text up to its first run of ten blanks (all of it when there is none). Cuts the
// article text out of an article entry, and the group text out of a group entry.
QString bisZehnBlanks(QStringView text);

// The article head of an article entry: everything from its first "#pr" on removed, trimmed.
QString artikelKopf(QStringView artikelEintrag);

// Blanks and control characters removed from both ends.
QString getrimmt(QStringView text);

// A typed price completed to two decimals: "5" and "5," give "5,00", "5,5" gives "5,50",
// "12,345" stays.
QString preisVervollstaendigen(QStringView preis);
// The completed price with the blanks in front that line prices up in the file.
QString preisFeld(QStringView preis);

// The article line as the commands write it: text, "  #pr EUR ", price field, " #Datum:", date.
QString artikelZeile(QStringView artikelText, QStringView preisFeld, const QDate &datum);

// ---- Finding lines ------------------------------------------------------------------------

// Whether a file line is one of the article whose text (or head) is given. The name must end
// where the text ends: "[05]    Äpfel" does not take "[05]    Äpfelsaft".
bool istArtikelZeile(QStringView zeile, QStringView artikelText);
// A group's line is found by istGruppenzeile of gruppe.h with the group text of the entry.

// ---- Changing lines ----------------------------------------------------------------------

// One line of the article after the change: the new text in place of the old, the new price
// field in place of the old price (in the price part only, never in the name), today's date.
QString geaenderteZeile(QStringView zeile, QStringView alterText, QStringView neuerText, QStringView alterPreis,
                        QStringView neuesPreisFeld, const QDate &datum);

// The number a pasted article gets from the group it goes into: the digits that begin the
// group's bracket ("05" from "[05 G3⇥]"). hinweis is set when the bracket holds more than
// the number and the user should be told that the hints are gone.
struct GruppenNummer
{
    QString nummer;
    bool hinweis = false;
};
GruppenNummer gruppenNummer(QStringView gruppenEintrag);

// What a cut keeps of an article line: its article entry (147 blanks before "#pr "), made
// from the whole line, so that a long line keeps its price and date.
QString ausschnitt(QStringView zeile);

// The line a paste writes: "[" + number + "]" + the cut entry after its first "]", with two
// blanks before its price marker as every command writes them (a bare entry loses its runs
// of ten blanks instead). The cut entry must contain "]".
QString eingefuegteZeile(QStringView nummer, QStringView puffer);

// ---- Input rules of the dialogs ------------------------------------------------------------

// The article text of the new-article dialog after the group entry was chosen or the dialog
// drawn: the group's bracket in front. A bracket of the chosen group stays as typed, hints
// and all ("[05 G3 re] Äpfel" in group 05); another group's bracket and its blank are
// replaced; a bracket still open ("[05 G") is left to the user.
QString mitGruppenKlammer(QStringView gruppenEintrag, QStringView text);
// Whether the part up to the first "]" holds more than ten characters between the brackets.
bool klammerZuLang(QStringView text);
// The text with the character before its first "]" removed (one step of the bracket rule).
QString klammerKuerzen(QStringView text);

// The reason an article text cannot be written, or empty when it can. A text that does not
// begin with a bracket, or holds a marker of the line's fields, would leave the line in the
// file but no longer show it as an article.
QString artikelTextFehler(QStringView text);
// All checks of a typed article text and price, in the order the user is told about them:
// no name, no price, then the text, then the price. neu: the new-article command, whose
// text is taken as typed; otherwise the change command, whose text is trimmed first.
QString eingabeFehler(QStringView artikelText, QStringView preis, bool neu);
// The reason a price cannot be written, or empty: a price is an optional "-" and digits with
// at most one decimal comma.
QString preisFehler(QStringView preis);

// ---- Commands on the lines of a database ----------------------------------------------------

// What a command did. ok with an empty message: done. Otherwise the message to show: a
// warning (the file no longer holds the group or the line, or a new line holds a character
// Windows-1252 cannot), naming the file, or an information (input that cannot be written);
// the lines are then unchanged.
struct ArtikelErgebnis
{
    bool ok = false;
    bool warnung = false;
    QString meldung;
    QString ersteZeile; // the first line removed, as the file held it
    QString zeile;      // the line the command wrote (new, changed or pasted), to select it again
    explicit operator bool() const { return ok; }
};

// The commands on the lines of a file held in memory (Windows-1252 bytes): lines in,
// lines out, nothing touches the disk. An article is named by its line, never by its text
// alone: two groups may hold articles of the same text ("[05]    Äpfel" under "Obst" and
// under "Obstsalat"), and only the chosen one is meant. pfad names the file in messages.

// The lines of a file as views into its bytes, and the lines a command made.
struct Zeilen
{
    explicit Zeilen(QByteArrayView bytes);
    QList<QByteArrayView> zeilen;
    std::deque<QByteArray> neu;
    // The lines with CR LF after every one, the form in which the program writes files.
    QByteArray bytes() const;
};

// Inserts the article line directly after the line of the group.
ArtikelErgebnis neuerArtikel(Zeilen &datei, const QString &pfad, QStringView gruppenEintrag, QStringView artikelText,
                             QStringView preis, const QDate &datum);
// Changes the article of line zeile: that line, its copies directly beside it and the lines
// of its group that hold its text without a price. A line with a price gets text, price and
// date; a bare line only the text.
ArtikelErgebnis artikelAendern(Zeilen &datei, const QString &pfad, qsizetype zeile, QStringView neuerText,
                               QStringView neuerPreis, const QDate &datum);
// Removes the article of line zeile: the same lines as a change. ersteZeile is that line.
ArtikelErgebnis artikelLoeschen(Zeilen &datei, const QString &pfad, qsizetype zeile);
// Writes the cut article into the group of the entry, directly after its line; refused with
// EinfuegenZuLang when its line there would have more than 255 characters.
ArtikelErgebnis artikelEinfuegen(Zeilen &datei, const QString &pfad, QStringView gruppenEintrag, QStringView puffer);

} // namespace Bearbeitung
