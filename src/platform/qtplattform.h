#pragma once

#include "platform/plattform.h"

#include <functional>

// The real desktop: QMessageBox with German captions and buttons, Qt's standard
// dialogs (translated by qtbase_de), QDesktopServices, the system clock.
class QtPlattform final : public Plattform
{
public:
    void warnung(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
    bool frage(QWidget *parent, const QString &text, Vorgabe vorgabe = Vorgabe::Ja) override;
    std::optional<bool> frageMitAbbrechen(QWidget *parent, const QString &text) override;
    void meldung(QWidget *parent, const QString &text) override;
    std::optional<QString> dateiOeffnen(QWidget *parent, const QString &titel, const QString &verzeichnis,
                                        const QString &filter) override;
    std::optional<QString> dateiSpeichern(QWidget *parent, const QString &titel, const QString &vorschlag,
                                          const QString &filter) override;
    std::optional<Schrift> schriftWaehlen(QWidget *parent, const Schrift &anfang) override;
    int ausfuehren(QDialog *dialog) override;
    void zeigen(QWidget *fenster) override;
    bool mitDesktopOeffnen(const QString &pfad) override;
    QDate heute() const override;
    QDateTime jetzt() const override;

    // The font dialog and then the colour dialog, each run by `ausfuehren`. The font dialog
    // starts from the font as the desktop shows it, and a choice that leaves it as it
    // started gives back `anfang` itself.
    static std::optional<Schrift> schriftDialog(QWidget *parent, const Schrift &anfang,
                                                const std::function<int(QDialog *)> &ausfuehren);

    // Readies a dialog or message box that is about to be shown modally: it stands above
    // every window of the program (the list window stays on top of the others, and a dialog
    // behind it would make the program look frozen) and opens centred on the window it
    // belongs to: its parent's window, else the window the user works in.
    static void nachVorne(QWidget *dialog, QWidget *parent);
    // The text of a message with every file path bound into one unbreakable piece. Line
    // breaking counts each "/" as a place to break, and a path wrapped there reads like two
    // names; a box too narrow for the path grows instead. A path begins with "/" after a
    // blank, „, ( or the start, and ends at the next blank.
    static QString mitGanzenPfaden(const QString &text);
    // Whether a window of the program that stays on top is on the screen (other than ausser).
    static bool fensterObenSichtbar(const QWidget *ausser);
};
