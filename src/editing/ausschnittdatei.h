#pragma once

#include "catalogue/sicheresschreiben.h"

#include <QString>

#include <optional>

namespace Bearbeitung {

// A cut article waiting to be pasted: its whole file line, the database it was cut from and
// the group it stood under. Kept in a small file, so that a kill, a power cut or a logout
// between cut and paste does not lose the article.
struct Ausschnitt
{
    QString zeile;
    QString datenbankPfad;
    QString gruppe;

    friend bool operator==(const Ausschnitt &, const Ausschnitt &) = default;
};

// Where the waiting article is kept: beside the settings file, named after it
// ("Marktbogen.ini" -> "Marktbogen-Ausschnitt.txt").
QString ausschnittPfad(const QString &einstellungsPfad);

// Writes the article through the safe write (UTF-8; the file is the program's own).
Katalog::SchreibErgebnis ausschnittSpeichern(const QString &datei, const Ausschnitt &ausschnitt);

// The waiting article, or nothing when there is none or the file is not one this program
// wrote whole (cut, foreign, too large, not UTF-8). Temporary files a killed write left
// beside it are removed first.
std::optional<Ausschnitt> ausschnittLaden(const QString &datei);

// Removes the file once the article is pasted or given up; true when none is left.
bool ausschnittEntfernen(const QString &datei);

} // namespace Bearbeitung
