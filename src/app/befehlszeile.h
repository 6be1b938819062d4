#pragma once

#include <QString>
#include <QStringList>

// The program's command line, read before any window or display is needed, so that
// "--help" and "--version" work on a console without a graphical session.
namespace Befehlszeile {

enum class Art {
    Starten,  // open the windows
    Auskunft, // print text to standard output, end with 0
    Fehler,   // print text to standard error, end with exitFalscherAufruf
    Ausgeben, // write the list as text or codes without any window, see Ausgabe
};

// What a call for scripts writes, without a window and without a display.
enum class Ausgabe {
    Keine,
    Text,    // "--text LISTE": the phone text to standard output
    Qr,      // "--qr LISTE --png DATEI": the phone text's QR codes as PNG files
    Drucken, // "--drucken LISTE --pdf DATEI | --drucker NAME": the printout of the preview
};

// Exit code of a call for scripts that failed with a message (a missing list or shop).
inline constexpr int exitFehlgeschlagen = 1;

// Exit code of a call the program does not understand (unknown option, a second folder).
inline constexpr int exitFalscherAufruf = 2;

struct Aufruf
{
    Art art = Art::Starten;
    QString text;           // what to print for Auskunft and Fehler, ending in a line break
    QString ordner;         // the folder given on the command line; empty when none
    QString bildschirmfoto; // "--bildschirmfoto DATEI"; empty when not given
    Ausgabe ausgabe = Ausgabe::Keine;
    QString liste;         // the list file of --text, --qr or --drucken
    QString png;           // "--png DATEI": the first code's file
    QString laden;         // "--laden NAME": the shop; empty: the one the settings remember
    bool markdown = false; // "--markdown": --text writes the Markdown checklist
    QString pdf;           // "--pdf DATEI": --drucken writes this PDF file
    QString drucker;       // "--drucker NAME": --drucken sends the pages to this printer queue
    QString format;        // "--format A6|A5|A4" in capitals; empty: the layout the preview last used
};

// Whether the words hold an option that Qt's application object takes for itself
// ("-platform", "-style" ...): only then can a call that lies() refuses still be right.
bool hatQtOption(const QStringList &argumente);

// argumente as main() gets them, the program's name first. version: the program's version.
Aufruf lies(const QStringList &argumente, const QString &version);

} // namespace Befehlszeile
