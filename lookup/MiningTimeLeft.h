#pragma once

#include "KeywordMiner.h"

#include <QList>
#include <chrono>
#include <optional>

namespace queyu {

class MiningPace;

// How long the queries still planned will take at the pace of those done so far, given how long
// the run has gone on: elapsed × (planned − done) / done, rounded up to whole seconds. Nullopt
// while no query has ended yet; zero once every planned query has. Deeper levels may still add
// queries, so the estimate can grow as the run goes on.
std::optional<std::chrono::seconds> miningTimeLeft(
    const MiningProgress &progress, std::chrono::milliseconds elapsed);

// The time left of one run as it goes on, at the pace of its latest queries rather than of the
// whole run: the queries still planned now (planned − done) times the time a query took over the
// last kRecentQueries that ended (counted up to the moment asked, so a run standing still grows
// its estimate), and never less than the interval between two starts that the run keeps now (a
// pace slowed down by the service counts at once). Rounded up to whole seconds; nullopt while no
// query has ended, zero once every planned query has.
class MiningTimeLeft
{
public:
    static constexpr int kRecentQueries = 20;

    // Notes progress at elapsed (the run's time, which never goes back) and returns the estimate
    // with pace as the run keeps it now. Call it whenever the estimate is shown.
    std::optional<std::chrono::seconds> update(
        const MiningProgress &progress, std::chrono::milliseconds elapsed, const MiningPace &pace);

private:
    struct Sample
    {
        std::chrono::milliseconds at;
        int done;
    };
    // When done grew, oldest first; the latest one with kRecentQueries or more queries after it
    // is the first kept.
    QList<Sample> m_samples;
};

} // namespace queyu
