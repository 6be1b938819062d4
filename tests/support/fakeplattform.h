#pragma once

#include "platform/plattform.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

// A scripted stand-in for the desktop. It records every message and answers questions
// and dialogs from queues that a test fills beforehand; an unscripted question fails the
// test instead of blocking it.
class FakePlattform final : public Plattform
{
public:
    enum class Art { Warnung, Information, Frage, Meldung };
    struct Nachricht
    {
        Art art;
        QString text;
        Vorgabe vorgabe = Vorgabe::Ja;   // the button Enter would press in a question
        const QWidget *eltern = nullptr; // the window the box stands over
    };

    FakePlattform();           // installs itself
    ~FakePlattform() override; // uninstalls itself

    // Scripts.
    QQueue<bool> antworten;                          // for frage()
    QQueue<std::optional<bool>> dreiAntworten;       // for frageMitAbbrechen(); nothing is Abbrechen
    QQueue<std::optional<QString>> dateiAntworten;   // for dateiOeffnen() and dateiSpeichern()
    QQueue<std::optional<Schrift>> schriftAntworten; // for schriftWaehlen()
    // Called with the dialog instead of exec(); fills its fields and returns the result.
    QQueue<std::function<int(QDialog *)>> dialogAntworten;
    bool desktopOeffnenGelingt = true;
    // Runs while a message is "on screen": a real message box runs the event loop, so the
    // program's windows repaint and its timers fire before the user answers.
    std::function<void()> waehrendNachricht;
    QDate heuteWert{2026, 12, 15};
    QDateTime jetztWert{QDate(2026, 12, 15), QTime(10, 30)};

    // Records.
    QList<Nachricht> nachrichten;
    QStringList geoeffneteDateien; // paths handed to mitDesktopOeffnen()
    QStringList dateiDialogTitel;
    QList<const QWidget *> schriftEltern; // the window each font dialog stood over

    QStringList texte(Art art) const;
    void leeren() { nachrichten.clear(); }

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
    QDate heute() const override { return heuteWert; }
    QDateTime jetzt() const override { return jetztWert; }

private:
    void zeige(Art art, const QString &text, const QWidget *eltern);
};
