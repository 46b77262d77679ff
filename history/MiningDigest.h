#pragma once

#include "MiningOptions.h"
#include "QueryOptions.h"

#include <QString>
#include <optional>

namespace queyu {

// The identity of a mining run's result, for finding an interrupted run to resume: SHA-256, as
// 64 lower-case hex digits, of what decides which queries are sent and what they read — the
// names, suffixes and separator in order, depth, maxQueries, requireJsonResult, the service host
// and the form of the request address. Options that only change how politely or how fast the
// run goes (interval, concurrency, retries, time-outs, ...) do not take part, so a run resumed
// with other ones continues the same run. Cannot fail.
QString miningDigest(const MiningOptions &mining, const QueryOptions &query);

// Every option of a mining run as compact JSON text, for the history's record of the run.
QString miningOptionsJson(const MiningOptions &mining, const QueryOptions &query);

// The options of a mining run read back from what miningOptionsJson() wrote, for continuing the
// run; an option the text lacks keeps its default. nullopt when the text is no JSON object with
// a list of names (a lookup run's options, or a damaged record).
struct RecordedMiningOptions
{
    MiningOptions mining;
    QueryOptions query;
};
std::optional<RecordedMiningOptions> miningOptionsFromJson(const QString &json);

} // namespace queyu
