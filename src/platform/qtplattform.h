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
    bool frage(QWidget *parent, const QString &text) override;
    std::optional<bool> frageMitAbbrechen(QWidget *parent, const QString &text) override;
    void meldung(QWidget *parent, const QString &text) override;
    std::optional<QString> dateiOeffnen(QWidget *parent, const QString &titel, const QString &verzeichnis,
                                        const QString &filter) override;
    std::optional<QString> dateiSpeichern(QWidget *parent, const QString &titel, const QString &vorschlag,
                                          const QString &filter) override;
    std::optional<Schrift> schriftWaehlen(QWidget *parent, const Schrift &anfang) override;
    int ausfuehren(QDialog *dialog) override;
    bool mitDesktopOeffnen(const QString &pfad) override;
    QDate heute() const override;
    QDateTime jetzt() const override;

    // The font dialog and then the colour dialog, each run by `ausfuehren`. The font dialog
    // starts from the font as the desktop shows it, and a choice that leaves it as it
    // started gives back `anfang` itself.
    static std::optional<Schrift> schriftDialog(QWidget *parent, const Schrift &anfang,
                                                const std::function<int(QDialog *)> &ausfuehren);
};
