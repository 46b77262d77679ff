#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// While it lives, SIGINT and SIGTERM no longer end the process: each one is passed to the event
// loop as interrupted(), so the run can stop and clean up. The former dispositions come back when
// it is destroyed. One at a time per process.
class SignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    // False when the signals could not be caught (they then keep their default effect).
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    // From the event loop, once per signal caught; signalNumber is SIGINT or SIGTERM.
    void interrupted(int signalNumber);

private:
    void readSignals();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
