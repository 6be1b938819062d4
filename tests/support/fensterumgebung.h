#pragma once

#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/testverzeichnis.h"

#include <QDir>

// What every window test starts from, as one program run has it: a shop directory of its
// own that is also the current directory, a scripted desktop, a settings file of its own
// and the program-wide state. A test derives from it and adds its windows, which are gone
// before the directory is left.
struct FensterUmgebung
{
    Testverzeichnis dir;
    FakePlattform fake;
    Einstellungsspeicher speicher{dir.einstellungsdatei()};
    Sitzung sitzung{speicher};

    FensterUmgebung() { QDir::setCurrent(dir.pfad()); }
    ~FensterUmgebung() { QDir::setCurrent(QDir::tempPath()); }
    FensterUmgebung(const FensterUmgebung &) = delete;
    FensterUmgebung &operator=(const FensterUmgebung &) = delete;
};
