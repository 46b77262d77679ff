#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace queyu {

// The time a KeywordMiner schedules by, and its one alarm. A clock serves one miner at a time.
class MiningClock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The time since a fixed moment of the clock's choosing; it never goes back.
    virtual std::chrono::nanoseconds now() const = 0;

    // Sets the alarm for the moment at (on now()'s scale), replacing any alarm set before:
    // alarm() follows once, no earlier than at, from the event loop (or, on a clock that a test
    // steps, from the call that moves its time). A moment already past rings as soon as it can.
    virtual void setAlarm(std::chrono::nanoseconds at) = 0;

    // Takes back the alarm set before, if any.
    virtual void clearAlarm() = 0;

signals:
    void alarm();
};

// Real time: QElapsedTimer's monotonic clock, and a precise QTimer for the alarm, rounded up to
// whole milliseconds so that it never rings early.
class SteadyMiningClock : public MiningClock
{
    Q_OBJECT
public:
    explicit SteadyMiningClock(QObject *parent = nullptr);

    std::chrono::nanoseconds now() const override;
    void setAlarm(std::chrono::nanoseconds at) override;
    void clearAlarm() override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
};

} // namespace queyu
