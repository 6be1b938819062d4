#pragma once

#include <QObject>

class QTimer;

// Lets a command wait while the window stays alive: the wait runs a nested event loop, so
// painting, input and other timers go on, and the core sleeps in the loop instead of
// spinning.
class TMachPause final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)

public:
    explicit TMachPause(QObject *owner = nullptr);
    ~TMachPause() override;

    int Interval() const;
    void setInterval(int ms);

    // Waits for one tick of the timer. With an interval of 0 the timer would never tick
    // in the sense of a pause; the wait then returns at once.
    void Pause();
    // Sets the interval to ms (it stays so afterwards) and waits for one tick.
    void PauseFor(int ms);

Q_SIGNALS:
    void abgelaufen();

private:
    void tick();

    QTimer *m_timer = nullptr;
    bool m_abgelaufen = false;
};
