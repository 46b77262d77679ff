#include "SignalWatcher.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#endif

namespace queyu {

#ifdef Q_OS_UNIX
namespace {

// The self-pipe: the handler writes the signal's number into its write end, the notifier reads
// it on the event loop. A handler can reach nothing but globals, so these two are.
int g_pipe[2] = {-1, -1};

struct sigaction g_formerInt;
struct sigaction g_formerTerm;

// The exit status of a signal while no watcher lives (exitOnSignal()).
volatile sig_atomic_t g_exitStatus = 0;

extern "C" void onSignalUnwatched(int)
{
    ::_exit(g_exitStatus);
}

extern "C" void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The pipe does not block; when it is full, the signals already in it suffice.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace
#endif

void SignalWatcher::exitOnSignal([[maybe_unused]] int exitStatus)
{
#ifdef Q_OS_UNIX
    g_exitStatus = exitStatus;
    struct sigaction action = {};
    action.sa_handler = onSignalUnwatched;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        // A signal the program was started to ignore (SIGINT of a background job) stays ignored.
        struct sigaction current = {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            ::sigaction(signalNumber, &action, nullptr);
    }
#endif
}

SignalWatcher::SignalWatcher(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (g_pipe[0] >= 0)
        return; // another watcher has the signals
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &g_formerInt);
    ::sigaction(SIGTERM, &action, &g_formerTerm);
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalWatcher::readSignals);
#endif
}

SignalWatcher::~SignalWatcher()
{
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    m_notifier.reset();
    ::sigaction(SIGINT, &g_formerInt, nullptr);
    ::sigaction(SIGTERM, &g_formerTerm, nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
#endif
}

void SignalWatcher::readSignals()
{
#ifdef Q_OS_UNIX
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit interrupted(bytes[i]);
    }
#endif
}

} // namespace queyu
