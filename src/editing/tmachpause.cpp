#include "editing/tmachpause.h"

#include <QEventLoop>
#include <QTimer>

TMachPause::TMachPause(QObject *owner) : QObject(owner), m_timer(new QTimer(this))
{
    m_timer->setInterval(1000);
    // "Interval milliseconds at the earliest": a coarse timer may fire a little early.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &TMachPause::tick);
}

TMachPause::~TMachPause()
{
    delete m_timer;
    m_timer = nullptr;
}

int TMachPause::Interval() const
{
    return m_timer ? m_timer->interval() : 0;
}

void TMachPause::setInterval(int ms)
{
    if (m_timer)
        m_timer->setInterval(ms);
}

void TMachPause::tick()
{
    // One tick ends every wait that is running, also a wait started inside another one:
    // they share the flag, as the commands that nest them expect.
    m_abgelaufen = true;
    m_timer->stop();
    Q_EMIT abgelaufen();
}

void TMachPause::Pause()
{
    if (!m_timer || m_timer->interval() <= 0)
        return;
    m_abgelaufen = false;
    QEventLoop schleife;
    connect(this, &TMachPause::abgelaufen, &schleife, &QEventLoop::quit);
    m_timer->start();
    // The loop blocks in the event dispatcher until something happens, so the wait costs
    // no processor time of its own.
    while (!m_abgelaufen)
        schleife.exec();
    m_timer->stop();
}

void TMachPause::PauseFor(int ms)
{
    if (ms != Interval())
        setInterval(ms);
    Pause();
}
