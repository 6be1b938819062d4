#pragma once

#include "catalogue/datenbanken.h"
#include "platform/einstellungen.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

// The program-wide state that several windows share: the chosen database and the flags of
// start-up and of the shopping list. Settings, the switches among them, live only in the store.
// The shopping list itself is the list window's: this state sits below every window and knows
// none of their models.
// One instance lives in main() for the whole run and each window gets a reference.
// Windows call only downwards (main window -> list window -> preview -> page printer),
// each given the window below by main() once it exists; upward calls are signals that main()
// connects, so the libraries never depend on each other in a circle.
struct Sitzung
{
    explicit Sitzung(Einstellungsspeicher &speicher) : einstellungen(speicher) {}

    Einstellungsspeicher &einstellungen;

    // The chosen database (all paths with "/"; Startverzeichnis ends in "/"). Only its file is
    // kept: name and folder follow from it. It stays chosen when it could not be opened, so the
    // window can try again and say why; the open one is the document's path.
    QString Startverzeichnis;
    QString Datenbankdatei; // Startverzeichnis + name + ".DAT"; empty when none is chosen
    // The text of the database selector.
    QString Datenbankname() const
    {
        return Datenbankdatei.isEmpty() ? QString() : Katalog::datenbankName(QFileInfo(Datenbankdatei).fileName());
    }
    // Startverzeichnis + name + "/", where the shop's info files lie.
    QString Datenbankordner() const
    {
        return Datenbankdatei.isEmpty() ? QString() : Startverzeichnis + Datenbankname() + u'/';
    }
    QString Waehrung = QStringLiteral("EUR");

    // Flags.
    bool WaehrungEUR = false;
    bool ErsterAufbau = true;
    bool ErsteGruppenwahl = true;
    bool FirstAdd = true;
    bool ListChanged = false;
    bool ListWindowClosed = false;
};
