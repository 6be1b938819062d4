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
// ("Marktbogen.ini" -> "Marktbogen-Ausschnitt.txt"); the program that runs as the n-th at
// the same time keeps its own in "Marktbogen-Ausschnitt-n.txt".
QString ausschnittPfad(const QString &einstellungsPfad, int platz = 1);

// The file in which this running program keeps its cut article. While it runs it holds a
// lock beside that file (a hidden ".sperre"), which the system lets go however the program
// ends: a second program running at the same time takes the next file and does not
// overwrite the first one's article, and an article in a file whose lock is free was left by
// a program that ended without pasting it.
class AusschnittPlatz
{
public:
    explicit AusschnittPlatz(const QString &einstellungsPfad);
    ~AusschnittPlatz();
    AusschnittPlatz(const AusschnittPlatz &) = delete;
    AusschnittPlatz &operator=(const AusschnittPlatz &) = delete;

    const QString &datei() const { return m_datei; }
    // An article left by a program that ended: the one in this program's own file, else the
    // first in the file of another that no longer runs, which moves into this one's file.
    std::optional<Ausschnitt> wartender();

private:
    QString m_einstellungsPfad;
    QString m_datei;
    int m_sperre = -1;
};

// Writes the article through the safe write (UTF-8; the file is the program's own).
Katalog::SchreibErgebnis ausschnittSpeichern(const QString &datei, const Ausschnitt &ausschnitt);

// The waiting article, or nothing when there is none or the file is not one this program
// wrote whole (cut, foreign, too large, not UTF-8). Temporary files a killed write left
// beside it are removed first.
std::optional<Ausschnitt> ausschnittLaden(const QString &datei);

// Removes the file once the article is pasted or given up; true when none is left.
bool ausschnittEntfernen(const QString &datei);

} // namespace Bearbeitung
