#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

// Everything a handler needs from the desktop that a headless test must be able to
// script: message boxes, standard dialogs, modal execution of our own dialogs, the
// desktop's file opener and the clock. The application installs QtPlattform; tests
// install FakePlattform (tests/support).
class Plattform
{
public:
    virtual ~Plattform() = default;

    // "Warnung": a file that cannot be found, opened or created.
    virtual void warnung(QWidget *parent, const QString &text) = 0;
    // "Information": wrong or missing input, notices.
    virtual void information(QWidget *parent, const QString &text) = 0;
    // Which answer Enter gives. Nein where Ja would change something the user did not make
    // with this program, so that only a deliberate Ja does it.
    enum class Vorgabe { Ja, Nein };
    // "Bestätigung" with "&Ja" and "&Nein"; true for Ja.
    virtual bool frage(QWidget *parent, const QString &text, Vorgabe vorgabe = Vorgabe::Ja) = 0;
    // "Bestätigung" with "&Ja", "&Nein" and "Abbrechen"; nothing for Abbrechen.
    virtual std::optional<bool> frageMitAbbrechen(QWidget *parent, const QString &text) = 0;
    // A plain message with one OK button and the program's caption (errors such as
    // "Bad BCD format").
    virtual void meldung(QWidget *parent, const QString &text) = 0;

    // Returns the chosen path, or nothing when the user cancelled. filter uses Qt's form
    // ("Textdateien (*.TXT);;Alle Dateien (*)").
    virtual std::optional<QString> dateiOeffnen(QWidget *parent, const QString &titel, const QString &verzeichnis,
                                                const QString &filter) = 0;
    virtual std::optional<QString> dateiSpeichern(QWidget *parent, const QString &titel, const QString &vorschlag,
                                                  const QString &filter) = 0;
    // Font and colour, as the font dialog returns them; nothing when cancelled.
    struct Schrift
    {
        QFont font;
        QColor farbe;
    };
    virtual std::optional<Schrift> schriftWaehlen(QWidget *parent, const Schrift &anfang) = 0;

    // Runs one of the program's own modal dialogs; the fake fills and answers it instead.
    virtual int ausfuehren(QDialog *dialog) = 0;
    // Shows one of the program's windows that stays open beside the others, above all of
    // them, and gives it the keyboard.
    virtual void zeigen(QWidget *fenster) = 0;

    // Opens a file with the desktop's program for it; false when that failed.
    virtual bool mitDesktopOeffnen(const QString &pfad) = 0;

    virtual QDate heute() const = 0;
    virtual QDateTime jetzt() const = 0;
};

// The one instance the windows use. app/ installs the real one before any window exists;
// tests install a fake. Never null once installed.
Plattform &plattform();
void setzePlattform(Plattform *p);
