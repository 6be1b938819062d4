#pragma once

#include <QString>
#include <QStringList>

// Saved shopping lists: Windows-1252 text, CR LF after every line, one chosen line per
// unit in the order of choosing. Nothing else is in the file (no total, no date), so a
// list opens again in any later version of the catalogue.
namespace Einkauf {

inline const QString FensterTitel = QStringLiteral("Mein Marktbogen");
inline const QString ListenVorschlag = QStringLiteral("Mein Marktbogen");
inline const QString SpeichernFilter = QStringLiteral("Textdateien (*.TXT)|*.TXT");
inline const QString OeffnenFilter = QStringLiteral("Textdateien (*.TXT)|*.TXT|Alle Dateien (*.*)|*.*");

// The name proposed by both file dialogs.
QString vorgeschlagenerListenpfad(const QString &Startverzeichnis);

// A save under a name typed without extension gets ".TXT"; any other extension is kept.
QString speicherPfad(const QString &gewaehlt);
// An open whose extension (in lower case) lacks ".txt" looks for the name with ".TXT", as a
// save writes it, and then with ".txt"; the first that exists, else the one with ".TXT".
QString oeffnenPfad(const QString &gewaehlt);

// The file name without folder and extension (what the picture export names its files
// after), at most 255 characters.
QString listenName(const QString &pfad);
// "Mein Marktbogen : " and the file name in upper case.
QString fensterTitel(const QString &pfad);

// The line as it is written: no blanks or control characters at the ends, no blank
// directly before a tab.
QString zeileFuerDatei(QStringView zeile);

// The lines of a list file for these chosen lines, so that the file opens to the same
// articles and the same total. A line is written as zeileFuerDatei gives it when it reads
// back as the same article with the same amount in the total; otherwise in the first form
// that does: with its ends trimmed only, behind a new bracket start, or with name and
// price written anew. When the total then still moves (lines that were one article became
// two, or two became one, or lines of one article that were shown apart became one), every
// line is written so that it is counted and shown as before.
// ok is false, and nothing may be written, when no form keeps the list: fehlerZeile names
// the line that no form could keep, or is empty when only the total could not be kept.
struct DateiZeilen
{
    bool ok = false;
    QStringList zeilen;
    QString fehlerZeile;
};
DateiZeilen dateiZeilen(const QStringList &gewaehlt);

struct SpeicherErgebnis
{
    bool ok = false;
    QString meldung;       // when !ok: the warning naming the file and the cause; nothing written
    QString pfad;          // the file written (".TXT" appended where needed)
    QStringList WorkLines; // the lines as written, to put back into WorkLines
    QString listName;      // the new list name
    QString titel;         // the new window caption
};

// Writes WorkLines atomically to the chosen name. A character that Windows-1252 cannot
// hold, a full disk or a missing folder gives a message and leaves any old file as it
// was; the caller then keeps ListChanged, list name and caption unchanged. A list whose
// Windows-1252 bytes would open as UTF-8 ("Ã¤" in a name) is written in UTF-8 with a byte
// order mark, so that it opens with the same letters.
SpeicherErgebnis MarktbogenSpeichern(const QString &gewaehlterName, const QStringList &WorkLines);

// The reading rules applied to the lines of a list file: each line cut to 255
// characters; a line with "DM " stops the reading (the lines before it are kept); only
// lines with "]" and three blanks count, all others (notes, garbage) are skipped.
struct ListenInhalt
{
    QStringList ChosenLines;
    bool dmGefunden = false;
    int ohneArtikel = 0; // non-blank lines skipped because they hold no list line
};
ListenInhalt MarktbogenEinlesen(const QStringList &dateiZeilen);

struct OeffnenErgebnis
{
    bool ok = false;
    QString meldung; // when !ok: the warning naming the file; the current list stays
    QString warnung; // when ok: the DM warning to show, or empty
    QString pfad;    // the file read (".txt" appended where needed)
    QStringList ChosenLines;
    QString listName;
    QString titel;
};

// Reads a list file for the open command. Unreadable or missing files change nothing;
// binary garbage and endless lines open as what little they hold, never crash.
OeffnenErgebnis MarktbogenOeffnen(const QString &gewaehlterName);

// The texts of the messages, for the windows and their tests.
QString dmWarnung(const QString &pfad);
QString nichtGeoeffnetWarnung(const QString &pfad);
// The notice after opening a file some of whose lines were not taken; empty when none.
QString uebergangenMeldung(const QString &pfad, int ohneArtikel, int ohnePreis);

} // namespace Einkauf
