#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Start {

// The folder beside the program that an installation fills: the example shop
// ("Beispielladen") and the help document. programmVerzeichnis is the folder of the
// executable; the result has no trailing "/".
QString datenVerzeichnis(const QString &programmVerzeichnis);

// The help document "Hilfe_Marktbogen.pdf": the copy in the start-up directory (which the
// user may have replaced), else the installed one; empty when there is none.
QString hilfeDokument(const QString &startverzeichnis, const QString &datenVerzeichnis);

// True when the folder holds a database file (".DAT" in any case).
bool hatDatenbank(const QString &verzeichnis);

struct Startort
{
    QString verzeichnis;   // absolute, with a trailing "/"; empty = stay in the current directory
    bool angelegt = false; // the shop folder was made from the example shop just now
    QString meldung;       // a German warning for the user; empty when all went well
};

// The folder the program works in:
// 1. a folder given on the command line;
// 2. else the current directory when it holds a database;
// 3. else the shop folder in the home directory ("~/Marktbogen"): made from the example shop
//    when it does not exist yet, and never touched again once it does.
// When the given folder is missing the message says so and the other rules decide. When the
// shop folder cannot be made, nothing of it is left behind and the current directory stays.
Startort waehleStartort(const QString &argument, const QString &aktuell, const QString &home,
                        const QString &beispielladen);

// Copies a folder with all its files and subfolders to ziel, which must not exist yet. The
// copy is made under a hidden name beside ziel and renamed only when complete, so ziel is
// either the whole copy or not there at all. Returns the German cause of a failure, else empty.
QString ordnerKopieren(const QString &quelle, const QString &ziel);

// The database the start opens.
struct Datenbankwahl
{
    int auswahl = -1;    // the item of the database selector to select, or -1
    QString name;        // the database to open (it may not exist: then nothing is opened)
    bool warnen = false; // tell the user that the remembered database is missing
};

// namen: the database selector's items in their order; gemerkt: the stored name;
// ersterStart: the settings were new at this start; standardName: the name the settings
// hold until the user has worked with a database; vorhanden: whether the database file of
// a name exists. The remembered database, found in any case, is opened when its file
// exists. A name that reaches outside the start-up directory names no database. When it
// is missing the user is warned and each existing database is selected in turn, so the
// last of the list is opened. A missing database that nobody chose (the first start, or
// the default name still stored from it) is no reason for a warning: the first database of
// the list is opened.
Datenbankwahl waehleDatenbank(const QStringList &namen, const QString &gemerkt, bool ersterStart,
                              const QString &standardName, const std::function<bool(const QString &)> &vorhanden);

} // namespace Start
