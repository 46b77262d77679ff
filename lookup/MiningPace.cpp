/*
 * Turns refusals and answers into an interval and a concurrency that move between the configured
 * pace and the slowest one. A refusal resets the run of answers and may slow both values; an
 * answer resets the refusals counted at the slowest pace and, after enough in a row, speeds both
 * up. The caller supplies the times, which must share one scale.
 */
#include "MiningPace.h"

#include <QStringList>
#include <algorithm>

namespace queyu {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

MiningPace::MiningPace(milliseconds interval, int concurrency, milliseconds maxInterval)
    : m_configuredInterval(std::max(interval, milliseconds::zero()))
    , m_configuredConcurrency(std::max(1, concurrency))
    , m_maxInterval(std::max(maxInterval, milliseconds::zero()))
    , m_interval(m_configuredInterval)
    , m_concurrency(m_configuredConcurrency)
{ }

MiningPace::MiningPace(const MiningOptions &options)
    : MiningPace(options.interval, options.concurrency, options.maxInterval)
{ }

milliseconds MiningPace::slowestInterval() const
{
    return std::max(m_maxInterval, m_configuredInterval);
}

bool MiningPace::isSlowed() const
{
    return m_interval > m_configuredInterval || m_concurrency < m_configuredConcurrency;
}

bool MiningPace::isSlowest() const
{
    // A run configured with one query at a time and an interval of at least maxInterval starts out
    // here, so its first refusal already counts.
    return m_concurrency == 1 && m_interval >= slowestInterval();
}

QString MiningPace::describe(
    const QString &every, const QString &atOnce, const QString &separator) const
{
    if (!isSlowed())
        return {};
    QStringList parts;
    if (m_interval.count() > 0)
        parts.append(every.arg(double(m_interval.count()) / 1000.0, 0, 'g', 2));
    if (m_concurrency > 1)
        parts.append(atOnce.arg(m_concurrency));
    return parts.join(separator);
}

bool MiningPace::onRefusal(nanoseconds now, nanoseconds sentAt)
{
    m_answersInARow = 0;
    if (isSlowest()) {
        ++m_refusalsAtSlowest;
        return false;
    }
    if (m_lastSlowDown && (sentAt < *m_lastSlowDown || now - *m_lastSlowDown < m_interval))
        return false;
    // From 100 ms and 4 at once, refusals lead to 200 ms and 2, then 400 ms and 1. The lower bound
    // lets an interval of 0 grow, as doubling alone would leave it at 0.
    m_interval = std::min(
        slowestInterval(), std::max(m_interval * kSlowDownFactor, kShortestSlowedInterval));
    m_concurrency = std::max(1, m_concurrency / 2);
    m_lastSlowDown = now;
    return true;
}

bool MiningPace::onAnswer()
{
    m_refusalsAtSlowest = 0;
    // Answers are counted only while the pace is slowed.
    if (!isSlowed() || ++m_answersInARow < kAnswersToSpeedUp)
        return false;
    m_answersInARow = 0;
    // One start per kRateStep more: 1/i' = 1/i + 1/step, rounded up to a whole millisecond.
    const milliseconds::rep i = m_interval.count();
    const milliseconds::rep step = kRateStep.count();
    // With i = 400, 1604399 / 4400 gives 364 ms; with i = 100, the result is 98, below the
    // shortest slowed interval, so the configured one returns.
    const milliseconds faster{(i * step + i + step - 1) / (i + step)};
    m_interval = faster < kShortestSlowedInterval ? m_configuredInterval
                                                  : std::max(faster, m_configuredInterval);
    m_concurrency = std::min(m_configuredConcurrency, m_concurrency + 1);
    return true;
}

} // namespace queyu
