#pragma once

#include "MiningClock.h"

#include <optional>

namespace queyu::test {

// A clock whose time moves only when the test says so; it starts at 0. The alarm rings from
// inside advance(), at the moment it was set for, so a test sees the exact schedule.
class ManualMiningClock : public MiningClock
{
    Q_OBJECT
public:
    using MiningClock::MiningClock;

    std::chrono::nanoseconds now() const override { return m_now; }
    void setAlarm(std::chrono::nanoseconds at) override { m_alarm = std::max(at, m_now); }
    void clearAlarm() override { m_alarm.reset(); }

    // The moment the alarm is set for; empty when none is set.
    std::optional<std::chrono::nanoseconds> alarmTime() const { return m_alarm; }

    // Moves the time on by step, ringing the alarm at its moment on the way (again if a receiver
    // sets it anew within the step, but at most kMaxRingsPerStep times, so that a receiver that
    // keeps setting it for the present cannot hang the test).
    void advance(std::chrono::nanoseconds step)
    {
        const std::chrono::nanoseconds end = m_now + step;
        for (int rung = 0; m_alarm && *m_alarm <= end && rung < kMaxRingsPerStep; ++rung) {
            m_now = *m_alarm;
            m_alarm.reset();
            ++m_rings;
            emit alarm();
        }
        m_now = end;
    }

    // How often the alarm has rung.
    int rings() const { return m_rings; }

    // Moves the time to the alarm's moment and rings it; false when no alarm is set.
    bool advanceToAlarm()
    {
        if (!m_alarm)
            return false;
        advance(*m_alarm - m_now);
        return true;
    }

    static constexpr int kMaxRingsPerStep = 10'000;

private:
    int m_rings = 0;
    std::chrono::nanoseconds m_now{0};
    std::optional<std::chrono::nanoseconds> m_alarm;
};

} // namespace queyu::test
