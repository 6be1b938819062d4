#pragma once

#include <QString>

class QWidget;
struct Sitzung;

// Started with "--bildschirmfoto DATEI", the program saves a picture of its main window as
// soon as the window is shown, writes what it opened to standard output and ends. A message
// box that comes up first is reported ("Warnung: ..."), closed, and the start goes on.
// Used for the pictures of the README and by the test of the installed program.
void bildschirmfotoVormerken(const QString &datei, const Sitzung &sitzung, QWidget *const &hauptfenster);
