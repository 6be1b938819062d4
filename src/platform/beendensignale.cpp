/*
 * Turns two signals into a Qt signal by way of a pipe. The constructor opens the pipe, installs
 * the handler and watches the reading end; the handler writes one byte, and lesen, called from the
 * event loop, reads it and emits beendenVerlangt. The pipe is shared by the whole process, so a
 * second instance finds it open and stays not ready.
 */
#include "platform/beendensignale.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written by the handler, read by the event loop; -1 while no instance lives.
int g_pipe[2] = {-1, -1};

struct sigaction g_alt[2];
constexpr int Signale[2] = {SIGTERM, SIGHUP};

extern "C" void signalNachPipe(int signal)
{
    // Only async-signal-safe calls here: one write of one byte, errno left as it was.
    const int gesichert = errno;
    const unsigned char nummer = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &nummer, 1);
    errno = gesichert;
}

} // namespace

Beendensignale::Beendensignale(QObject *parent) : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    struct sigaction neu = {};
    neu.sa_handler = signalNachPipe;
    sigemptyset(&neu.sa_mask);
    neu.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        ::sigaction(Signale[i], &neu, &g_alt[i]);
    m_melder = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, &Beendensignale::lesen);
    m_bereit = true;
}

Beendensignale::~Beendensignale()
{
    if (!m_bereit)
        return;
    // The handlers go first, so no signal can write into a closed pipe.
    for (int i = 0; i < 2; ++i)
        ::sigaction(Signale[i], &g_alt[i], nullptr);
    delete m_melder;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void Beendensignale::lesen()
{
    unsigned char nummern[16];
    for (;;) {
        const ssize_t n = ::read(g_pipe[0], nummern, sizeof nummern);
        if (n < 0 && errno == EINTR)
            continue;
        // An empty pipe gives -1 here, as it does not block, and ends the loop.
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            Q_EMIT beendenVerlangt(nummern[i]);
    }
}
