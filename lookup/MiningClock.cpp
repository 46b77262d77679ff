/*
 * Pairs a monotonic stopwatch with a single-shot timer, so that an alarm set for a moment on the
 * stopwatch's scale becomes a wait from now.
 */
#include "MiningClock.h"

#include <algorithm>

namespace queyu {

SteadyMiningClock::SteadyMiningClock(QObject *parent)
    : MiningClock(parent)
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MiningClock::alarm);
}

std::chrono::nanoseconds SteadyMiningClock::now() const
{
    return std::chrono::nanoseconds{m_elapsed.nsecsElapsed()};
}

void SteadyMiningClock::setAlarm(std::chrono::nanoseconds at)
{
    // A wait of 2.3 ms becomes 3; a past moment's negative wait becomes 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - now());
    m_timer.start(std::max(wait, std::chrono::milliseconds::zero()));
}

void SteadyMiningClock::clearAlarm()
{
    m_timer.stop();
}

} // namespace queyu
