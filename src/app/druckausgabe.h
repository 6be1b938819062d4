#pragma once

#include "app/befehlsausgabe.h"

// "--drucken LISTE": the printout of a shopping list as the print preview prints it, into
// a PDF file or to a printer queue, with the preview's own layout and no window shown. Needs
// a QApplication (the offscreen platform is enough).
namespace Befehlszeile {

// Reads the shop and the list, builds the print text as the list window does, lets a
// hidden print preview lay it out in the chosen format (--format, else the one the
// preview last used) and prints it. The PDF is written through the safe write; the
// user's settings are read, never changed. A failure gives exit code 1 and the message.
AusgabeErgebnis drucken(const Aufruf &aufruf, const AusgabeUmgebung &umgebung);

} // namespace Befehlszeile
