#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace queyu {

// While it lives, SIGINT and SIGTERM no longer end the process: each one is passed to the event
// loop as interrupted(), so the run can stop and clean up. The former dispositions come back when
// it is destroyed. One at a time per process.
class SignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    // From now on, whenever no watcher lives, SIGINT and SIGTERM end the process at once with
    // exitStatus instead of their default effect, so that a signal in the program's first
    // moments ends it as a signal during a run does; a signal the program was started to
    // ignore stays ignored. For main() to call first, before anything that takes time; nothing
    // is cleaned up, so until a watcher lives nothing may need it.
    // Does nothing where there are no such signals (Windows).
    static void exitOnSignal(int exitStatus);

    // False when the signals could not be caught (they then keep their default effect).
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    // From the event loop, once per signal caught; signalNumber is SIGINT or SIGTERM.
    void interrupted(int signalNumber);

private:
    void readSignals();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace queyu
