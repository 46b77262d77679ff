#pragma once

#include "KeywordMiner.h"

#include <chrono>
#include <optional>

namespace queyu {

// How long the queries still planned will take at the pace of those done so far, given how long
// the run has gone on: elapsed × (planned − done) / done, rounded up to whole seconds. Nullopt
// while no query has ended yet; zero once every planned query has. Deeper levels may still add
// queries, so the estimate can grow as the run goes on.
std::optional<std::chrono::seconds> miningTimeLeft(
    const MiningProgress &progress, std::chrono::milliseconds elapsed);

} // namespace queyu
