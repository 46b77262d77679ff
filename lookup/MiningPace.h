#pragma once

#include "MiningOptions.h"

#include <QString>
#include <chrono>
#include <optional>

namespace queyu {

// The pace of a mining run: the least time between two starts and the most queries in flight.
// It begins at the configured pace, slows down when the service refuses queries and speeds up
// again, never beyond the configured pace, while the service answers.
//
// Slowing down: the interval doubles (to at least kShortestSlowedInterval) and the concurrency
// halves, down to the slowest pace: one query at a time, maxInterval apart (or the configured
// interval, when that is longer). A refusal slows the pace at most once per current interval,
// and not at all when its query was sent before the last slow-down (it tells nothing of the pace
// that followed), so that queries refused together slow it once.
//
// Speeding up: after kAnswersToSpeedUp answers in a row without a refusal, the rate of starts
// grows by one start per kRateStep (a quarter of a query a second: from one every 2 s to one
// every 1.6 s, from 2.5 a second to 2.75), rounded to a whole millisecond of interval upwards,
// and one query more may be in flight; an interval that would come below kShortestSlowedInterval
// becomes the configured one at once. The count of answers begins anew after each change.
//
// Pure arithmetic on the times it is given; no clock, no signals.
class MiningPace
{
public:
    static constexpr int kSlowDownFactor = 2;
    static constexpr std::chrono::milliseconds kShortestSlowedInterval{100};
    static constexpr int kAnswersToSpeedUp = 3;
    static constexpr std::chrono::milliseconds kRateStep{4000};

    // The configured pace: interval (at least 0), concurrency (at least 1 is used), and the
    // longest interval slowing down may reach.
    MiningPace(std::chrono::milliseconds interval, int concurrency,
        std::chrono::milliseconds maxInterval = kDefaultMaxMiningInterval);
    explicit MiningPace(const MiningOptions &options);

    std::chrono::milliseconds interval() const { return m_interval; }
    int concurrency() const { return m_concurrency; }

    // Whether the pace is below the configured one.
    bool isSlowed() const;
    // Whether the pace is the slowest there is: one at a time, the longest interval apart.
    bool isSlowest() const;
    // The refusals in a row that came while the pace was the slowest; an answer, or a speed-up,
    // starts the count anew.
    int refusalsAtSlowest() const { return m_refusalsAtSlowest; }

    // The pace in a front end's words while it is slowed, empty otherwise: every worded with the
    // interval in seconds for %1 ("2", "0.4"; left out when the interval is 0), atOnce with the
    // concurrency for %1 (left out at one at a time), joined by separator.
    QString describe(const QString &every, const QString &atOnce, const QString &separator) const;

    // The service refused a query sent at sentAt; now is when the refusal came, on the same
    // clock. Returns whether the pace changed.
    bool onRefusal(std::chrono::nanoseconds now, std::chrono::nanoseconds sentAt);
    // The service answered a query. Returns whether the pace changed.
    bool onAnswer();

private:
    std::chrono::milliseconds slowestInterval() const;

    std::chrono::milliseconds m_configuredInterval;
    int m_configuredConcurrency;
    std::chrono::milliseconds m_maxInterval;
    std::chrono::milliseconds m_interval;
    int m_concurrency;
    std::optional<std::chrono::nanoseconds> m_lastSlowDown;
    int m_answersInARow = 0;
    int m_refusalsAtSlowest = 0;
};

} // namespace queyu
