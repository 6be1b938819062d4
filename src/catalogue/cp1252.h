#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Katalog {

// Database and list files are Windows-1252. Every one of the 256 byte values decodes
// to a character (0x80-0x9F are not Latin-1; the five unassigned ones map to the
// C1 control of the same value, so nothing is ever lost on a round trip).
QString decodeCp1252(QByteArrayView bytes);

// Returns nothing when a character cannot be held in Windows-1252; the caller then
// tells the user and writes nothing. Never substitutes "?".
std::optional<QByteArray> encodeCp1252(QStringView text);

// Appends the encoded text to ziel; false (ziel then holds a partial result) when a
// character cannot be held. Saves a temporary array per line when whole files are built.
bool haengeCp1252An(QByteArray &ziel, QStringView text);

// The first character of text that Windows-1252 cannot hold, for the message.
std::optional<QChar> firstUnencodable(QStringView text);

// A file that a text editor saved as UTF-8: it begins with the UTF-8 byte order mark, or it
// is valid UTF-8 and holds at least one multi-byte sequence. A Windows-1252 text with
// umlauts or a euro sign is practically never valid UTF-8, so this does not misread one.
bool istUtf8Text(QByteArrayView bytes);

// A file's text: decoded as UTF-8 (without the byte order mark) when istUtf8Text, else as
// Windows-1252. The program itself writes Windows-1252 again.
QString dekodiereDatei(QByteArrayView bytes);

} // namespace Katalog
