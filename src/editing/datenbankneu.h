#pragma once

#include <QString>
#include <QStringList>

// A new, empty database: its file name, the checks of its name and its first lines.
namespace Bearbeitung {

// The five lines of a new database: the settings section with its two placement numbers.
QStringList neueDatenbankZeilen(int eingang, int kasse);

// The file name under which a database of that name is written. On a file system that tells
// letter cases apart, the program names every database file with ".DAT", so that the selector,
// the open database and the later commands all mean the same file.
QString datenbankDateiname(const QString &name);

// Why a database cannot be made under that name, for an information box; empty when it can.
// eintraege are the names of the entries of the start-up directory, startverzeichnis ends in
// "/" and names the existing file in the message.
QString datenbankNameFehler(const QString &name, const QStringList &eintraege, const QString &startverzeichnis);

} // namespace Bearbeitung
