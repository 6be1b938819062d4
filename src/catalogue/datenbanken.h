#pragma once

#include <QList>
#include <QString>

// Which files of a folder are databases, and under which names: one rule for the selector, the
// check of a new name and the price comparison, so that all three see the same shops.
namespace Katalog {

// The database name a file name stands for: the file name without ".DAT" (any letter case) at its
// end. Empty when the file name does not end so, when nothing is left before it, or when it begins
// with a dot (hidden files and the safe write's temporary files).
QString datenbankName(const QString &dateiname);

struct Datenbank
{
    QString name; // as the selector shows it
    QString pfad; // the file's absolute path
};

// The database files of a folder (entries of any kind: a folder named so is listed, and
// refused when it is opened), in the collation order of their names. Where two files differ only in the letter case of
// ".DAT", the one spelt ".DAT" is the database of that name.
QList<Datenbank> datenbanken(const QString &ordner);

// The names of datenbanken(ordner), in the same order.
QStringList datenbankNamen(const QString &ordner);

} // namespace Katalog
