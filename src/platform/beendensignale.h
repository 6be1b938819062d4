#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (a logout without a session manager, `kill`, a closed terminal) as a
// close request: the handler only writes the signal's number into a pipe, and the event loop
// reads it and emits beendenVerlangt, so the program ends as it does when the user closes its
// window: nothing waiting is lost. One instance per program; it restores the previous
// handlers when it goes.
class Beendensignale final : public QObject
{
    Q_OBJECT
public:
    explicit Beendensignale(QObject *parent = nullptr);
    ~Beendensignale() override;
    Beendensignale(const Beendensignale &) = delete;
    Beendensignale &operator=(const Beendensignale &) = delete;

    // False when the pipe or the handlers could not be set up (the signals then end the
    // program at once, as they did before).
    bool bereit() const { return m_bereit; }

Q_SIGNALS:
    void beendenVerlangt(int signal);

private:
    void lesen();

    QSocketNotifier *m_melder = nullptr;
    bool m_bereit = false;
};
