#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The shopping list as plain text logic: the windows gather their controls' texts, call
// these functions and put the results back, so every rule here is testable without a
// display.
namespace Einkauf {

// Measures a text in the list font, in pixels; the window passes its font metrics.
using Textbreite = std::function<int(const QString &)>;

// Blanks and control characters (everything up to U+0020) off both ends: list lines
// come from hand-edited files and may carry stray tabs or CRs. The catalogue's trimming.
QString ohneRand(QStringView text);

// ---- Adding an article -------------------------------------------------------------

// The line that a double click on an article entry appends to ChosenLines: bracket text,
// tab, "]" and name, tab, price text. The date of entry is dropped (any letter case of
// "#DATUM:"), a leading "-" of the price text is dropped, the result is at most 255
// characters. An entry without "#pr " is kept as it is apart from tab and date.
QString einkaufsZeile(QStringView artikelEintrag);

// What one chosen line says: the article's place, name and unit price. The line itself
// stays as it was chosen, since the list file keeps it so.
struct Posten
{
    QString zeile;       // the shopping-list line as chosen
    QString klammerText; // the bracket text without "]" and the tab before it ("[05", "[01 G2 re")
    QString name;        // the article's name, without blanks at its ends
    QString preis;       // the amount after "EUR " ("0,89", "-0,25"); empty when there is none
};
Posten postenAus(const QString &zeile);

// How the total treats one chosen line: chosen lines with the same key are counted as one
// article, and einzelBetrag is the amount the total reads from the line's display line
// when the article stands in the list once (nullopt when no amount can be read there).
// It can differ from Posten::preis: a price written "EUR", tab and the amount is no price
// of the article, yet the total reads the amount from the end of the shown line.
QString zaehlSchluessel(const QString &zeile);
std::optional<QString> einzelBetrag(const QString &zeile);

// An article that the shop a list was moved to does not sell stays on the list, so nothing
// the user wanted is lost: a line without a price, "(nicht in <Laden>)" where the price
// stands, listed after the shop's articles and not counted in the total.
QString fehlendZeile(const QString &name, const QString &laden);
// The same for an article that shop holds only without an amount: "(ohne Preis in <Laden>)".
QString ohnePreisZeile(const QString &name, const QString &laden);
// Whether a chosen line, display line or window line is one of these two.
bool istFehlend(QStringView zeile);

// ---- Total ---------------------------------------------------------------------------

// Why the total could not be computed: the message the user sees and the chosen line
// (or display line, for a fault in the total itself) that caused it.
struct SummenFehler
{
    QString meldung; // "Bad BCD format" or "BCD larger than 10**64"
    QString zeile;   // the offending line, so the user can find the article
    // meldung and the line on separate lines, for a message box.
    QString anzeigeText() const;
};

// One line of the aggregated list and the chosen lines behind it, so that deleting a
// line of the window never has to read the article back out of the shown text.
struct Listenzeile
{
    QString anzeige;     // the display line, still with its currency words
    QString fenster;     // the line as the window shows it, before the re-layout
    qsizetype menge = 0; // the quantity the line shows
    QStringList quellen; // the distinct chosen lines whose display line this is
};

// What GesamtSumme puts into the window. The whole result is computed before anything
// is shown: a bad amount leaves list and total as they were instead of half a list.
struct SummenErgebnis
{
    QStringList WorkLines;              // a copy of ChosenLines; all lists stay empty on an error
    QStringList DisplayLines;           // sorted in the catalogue collation, duplicates ignored,
                                        // still with their currency words
    QStringList fensterZeilen;          // the lines of RichEdit1 (currency words removed), before
                                        // the re-layout of zeileNeuAusrichten
    QString gesamt;                     // the text for Edit1: "0", "5,97", "0,90", "4"
    QList<Listenzeile> zeilen;          // the same lines with their quantities and sources
    std::optional<SummenFehler> fehler; // set: show it, change nothing

    bool ok() const { return !fehler.has_value(); }
};

// One display line per distinct article with quantity " x ", unit price and line total,
// ordered by bracket text, then quantity text, then name; and the total. Equal lines are
// counted by hashing, not by comparing every pair, so long lists stay quick.
SummenErgebnis GesamtSumme(const QStringList &ChosenLines);

// Whether a line may join the list: the total of ChosenLines plus this line can be
// computed. The window checks a new article (or the lines of an opened file) before it
// keeps it, so a price typed as "1.99" or "abc" never gets into a list that could then
// no longer be summed or reopened.
std::optional<SummenFehler> pruefeNeueZeile(const QStringList &ChosenLines, const QString &zeile);

// The warning when an article cannot join the list: names the article and its price, with
// the arithmetic's own text as the cause.
QString preisFehlerText(const Posten &posten, const SummenFehler &fehler);

// ---- Re-layout of the window's lines ---------------------------------------------------

// One line of RichEdit1 after the re-layout: a dash rule is widened by leading "-" until
// it reaches rechterRand - 60 pixels (at most 255 characters, so a font that measures
// nothing cannot hang the window); a single-unit line gets a tab, a tab and three blanks
// after its second tab (and the three characters after it), which moves its price into
// the column where longer lines show their line total. A single-unit line is one whose
// quantity, the number before the first " x " after the "]", is exactly 1: "11 x" and a
// name such as "Cola 1 x 6" on a line of 2 units do not count.
QString zeileNeuAusrichten(QString zeile, int rechterRand, const Textbreite &breite);
QStringList neuAusrichten(const QStringList &zeilen, int rechterRand, const Textbreite &breite);

// ---- Deleting a line -------------------------------------------------------------------

// The question before a deletion ("Diese Zeile löschen? ", CR, the selected text without
// its first tab), or an empty text when the selection holds nothing but blanks.
QString loeschFrage(QStringView markierterText);

// ---- Print text ------------------------------------------------------------------------

struct DruckEingaben
{
    QStringList listenZeilen;       // the lines of RichEdit1
    bool PositionWeglassen = false; // print "[", tab, "]" instead of the placement number
    QString datenbankName;          // the text of the database selector
    QString eingang;                // "Eingang" of the database's settings section
    QString kasse;                  // "Kasse" of the database's settings section
    QString gesamt;                 // the text of Edit1
    QString fussnote;               // a line under the total ("* Preis älter als ..."); empty: none
    QList<bool> altePreise;         // per list line: its price is older than the months set ("*")
    Textbreite breite;              // width in the list font, for the rule
};

// Eingang and Kasse of a database's settings section, both empty when either is missing or no
// whole number (the check of the group commands). The section's lines are those before the
// first group line; datei names the database in the check.
struct EingangKasse
{
    QString eingang;
    QString kasse;
};
EingangKasse eingangUndKasse(const QStringList &kopfZeilen, const QString &datei);

// The closing line under every printout.
inline const QString DruckSchlusszeile = QStringLiteral("Erstellt mit Marktbogen");

// The lines of RichEdit2: title (one line with PositionWeglassen, else database name,
// empty line and "[1] = Eingang  -  [20] = Kasse "), rule, list, rule, total line, two
// single-blank lines, closing line.
QStringList druckText(const DruckEingaben &eingaben);

} // namespace Einkauf
