#pragma once

#include "platform/einstellungen.h"

#include <QString>
#include <QStringList>

// The program-wide state that several windows share: the open database, the three
// switches and the flags of start-up and of the shopping list. The shopping list itself is
// the list window's: this state sits below every window and knows none of their models.
// One instance lives in main() for the whole run and each window gets a reference.
// Windows call only downwards (main window -> list window -> preview -> page printer),
// each given the window below by main() once it exists; upward calls are signals that main()
// connects, so the libraries never depend on each other in a circle.
struct Sitzung
{
    explicit Sitzung(Einstellungsspeicher &speicher) : einstellungen(speicher) {}

    Einstellungsspeicher &einstellungen;

    // The open database (all paths with "/"; Startverzeichnis ends in "/").
    QString Startverzeichnis;
    QString Datenbankdatei;  // Startverzeichnis + name + ".DAT"; empty when none is open
    QString Datenbankordner; // Startverzeichnis + name + "/"
    QString Datenbankname;   // the text of the database selector
    QString Waehrung = QStringLiteral("EUR");

    // Switches, set from the store at the main window's first paint.
    bool AlsGrafikSpeichern = true;
    bool AlphabetischSortieren = true;
    bool PositionWeglassen = false;

    // Flags.
    bool WaehrungEUR = false;
    bool ErsterAufbau = true;
    bool ErsteGruppenwahl = true;
    bool FirstAdd = true;
    bool ListChanged = false;
    bool ListWindowClosed = false;
};
