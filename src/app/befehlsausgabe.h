#pragma once

#include "app/befehlszeile.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// The calls for scripts: the shopping list as phone text or QR codes, written without any
// window, so they run on a server or in a build without a display.
namespace Befehlszeile {

struct AusgabeErgebnis
{
    int exitCode = 0;
    QByteArray standardAusgabe; // UTF-8: the text, or the names of the files written
    QString meldung;            // German, for standard error: the failure, or a warning beside success
};

struct AusgabeUmgebung
{
    QString einstellungsPfad; // the settings file that remembers the shop
    QString aktuell;          // the current directory
    QString home;             // the home folder, whose "Marktbogen" folder the program opens
    QDate heute;
};

// Finds the shop (--laden, else the database the settings remember, in the folder of the
// call, else the current directory when it holds a database, else ~/Marktbogen), reads the
// list and writes the text or the codes. Every file is written through the safe write; a
// failure leaves no file changed and gives exit code 1 and the message.
AusgabeErgebnis ausgeben(const Aufruf &aufruf, const AusgabeUmgebung &umgebung);

// The shop of a call: its database file, or the message why there is none.
struct LadenWahl
{
    QString datei; // absolute path of the database file; empty when not found
    QString name;  // the shop's name: the file name without ".DAT"
    QString meldung;
};

// --laden, else the database the settings remember, in the folder of the call, else the
// current directory when it holds a database, else ~/Marktbogen.
LadenWahl findeLaden(const Aufruf &aufruf, const AusgabeUmgebung &umgebung);

// The file of the k-th code (from 1): "liste.png", "liste-2.png", "liste-3.png" ...
QString qrDateiName(const QString &erste, int k);

} // namespace Befehlszeile
