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

// The length of a database's bytes before its first group line: the whole when it has none.
qsizetype datenbankKopfLaenge(QByteArrayView datei);

} // namespace Katalog
