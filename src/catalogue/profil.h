#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace Katalog {

// Reads a key of a section the way the Windows private-profile reader does: section and
// key compare case-insensitively, the value is trimmed, missing gives an empty text. A line
// that begins with "[" and contains "]" starts a new section.
QString profilWert(const QStringList &zeilen, QStringView sektion, QStringView schluessel);

// The same for the settings section of a database file: only its lines before the first
// group line (a line holding "#[") are read. An unreadable file gives an empty text.
QString profilWertAusDatei(const QString &pfad, QStringView sektion, QStringView schluessel);

// Eingang and Kasse of a database's settings section, checked: both must be whole numbers.
struct Platzierungsbereich
{
    QString eingang; // the texts as they stand in the file, for the labels
    QString kasse;
    int von = 0; // the lower and the higher of the two numbers
    int bis = 0;
    QString meldung; // why the numbers cannot be used; empty when they can
};
// eingang and kasse are the values read from the section; datei names the database in the
// message.
Platzierungsbereich platzierungsbereich(const QString &eingang, const QString &kasse, const QString &datei);

// The length of a database's bytes before its first group line: the whole when it has none.
qsizetype datenbankKopfLaenge(QByteArrayView datei);

} // namespace Katalog
