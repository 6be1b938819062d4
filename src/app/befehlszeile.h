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
};

// Exit code of a call the program does not understand (unknown option, a second folder).
inline constexpr int exitFalscherAufruf = 2;

struct Aufruf
{
    Art art = Art::Starten;
    QString text;           // what to print for Auskunft and Fehler, ending in a line break
    QString ordner;         // the folder given on the command line; empty when none
    QString bildschirmfoto; // "--bildschirmfoto DATEI"; empty when not given
};

// argumente as main() gets them, the program's name first. version: the program's version.
Aufruf lies(const QStringList &argumente, const QString &version);

} // namespace Befehlszeile
