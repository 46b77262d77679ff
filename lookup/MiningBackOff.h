#pragma once

#include "MiningOptions.h"
#include "QueryResult.h"

#include <chrono>

namespace queyu {

// Whether a failed attempt may pass when the query is asked again: transport failures, 5xx
// statuses, and replies that are not a suggestion list (a page the service sends for one name
// may not come for the next attempt). Anything else would only fail again. The miner asks this
// only of results that are no refusal.
bool isTransientFailure(const QueryResult &result);

// The wait before the retry that follows a query's failures-th transport failure (from 1): a
// random time between 0 and options.retryDelay * 2^(failures-1), at most options.maxRetryDelay
// ("full jitter"), drawn with draw (from 0 up to 1).
std::chrono::nanoseconds backOffWait(const MiningOptions &options, int failures, double draw);

} // namespace queyu
