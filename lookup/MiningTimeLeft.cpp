#include "MiningTimeLeft.h"

#include "MiningPace.h"

#include <algorithm>

namespace queyu {

namespace {

std::chrono::seconds wholeSeconds(qint64 ms)
{
    return std::chrono::seconds((std::max<qint64>(0, ms) + 999) / 1000);
}

} // namespace

std::optional<std::chrono::seconds> miningTimeLeft(
    const MiningProgress &progress, std::chrono::milliseconds elapsed)
{
    if (progress.done <= 0)
        return std::nullopt;
    const qint64 left = std::max(0, progress.planned - progress.done);
    const qint64 ms = std::max<qint64>(0, elapsed.count());
    // At most a few thousand queries times hours of milliseconds: far from overflowing.
    const qint64 leftMs = (ms * left + progress.done - 1) / progress.done;
    return wholeSeconds(leftMs);
}

std::optional<std::chrono::seconds> MiningTimeLeft::update(
    const MiningProgress &progress, std::chrono::milliseconds elapsed, const MiningPace &pace)
{
    if (progress.done <= 0)
        return std::nullopt;
    if (m_samples.isEmpty() || progress.done > m_samples.last().done)
        m_samples.append(Sample{elapsed, progress.done});
    // The latest sample kRecentQueries or more queries back is where the recent pace is measured
    // from; older ones are of no more use. Before that many ended, from the run's start.
    qsizetype from = -1;
    for (qsizetype i = m_samples.size() - 1; i >= 0; --i) {
        if (progress.done - m_samples[i].done >= kRecentQueries) {
            from = i;
            break;
        }
    }
    if (from > 0)
        m_samples.remove(0, from);
    const Sample start = from >= 0 ? m_samples.first() : Sample{std::chrono::milliseconds(0), 0};

    const qint64 left = std::max(0, progress.planned - progress.done);
    if (left == 0)
        return std::chrono::seconds(0);
    const qint64 span = std::max<qint64>(0, (elapsed - start.at).count());
    const qint64 queries = progress.done - start.done;
    // At most a few thousand queries times hours of milliseconds: far from overflowing.
    const qint64 recentMs = (span * left + queries - 1) / queries;
    const qint64 paceMs = qint64(pace.interval().count()) * left;
    return wholeSeconds(std::max(recentMs, paceMs));
}

} // namespace queyu
