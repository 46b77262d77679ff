#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

namespace queyu {

inline constexpr int kDefaultMiningDepth = 0;
inline constexpr int kDefaultMiningConcurrency = 4;
inline constexpr int kMaxMiningConcurrency = 32;
inline constexpr std::chrono::milliseconds kDefaultMiningInterval{100};
inline constexpr int kDefaultMaxQueries = 1000;
inline constexpr int kDefaultMiningRetries = 1;
inline constexpr std::chrono::milliseconds kDefaultRetryDelay{500};
inline constexpr std::chrono::milliseconds kDefaultMaxRetryDelay{30'000};
inline constexpr int kDefaultBlockSignalsToStop = 5;
inline constexpr std::chrono::milliseconds kDefaultMaxMiningInterval{10'000};

// What a keyword mining run queries and how politely it does so.
struct MiningOptions
{
    QStringList names;               // the seed names, in order; a repeated name is queried once
    QStringList suffixes;            // each name is also queried followed by each suffix, in order
    QString separator;               // goes between a name and a suffix
    int depth = kDefaultMiningDepth; // levels of keywords queried again after the names
    int concurrency = kDefaultMiningConcurrency;                 // queries in flight at most
    std::chrono::milliseconds interval = kDefaultMiningInterval; // least time between two starts
    int maxQueries = kDefaultMaxQueries; // queries planned beyond this many are never sent
    // Further attempts after a transport failure, a 5xx status or a reply that is not a
    // suggestion list; 0: each query is sent once. A refusal (see blockSignalsToStop) uses up
    // none: its query goes back in line while the pace slows.
    int retries = kDefaultMiningRetries;
    // The back-off: the n-th retry of a query waits a random time between 0 and retryDelay
    // * 2^(n-1), but at most maxRetryDelay ("full jitter"); when the reply asked for a wait in
    // Retry-After, the retry waits that long instead.
    std::chrono::milliseconds retryDelay = kDefaultRetryDelay;
    // The longest wait the miner accepts for a retry: a query whose 5xx reply asks for longer in
    // Retry-After fails without a retry. No pause of the whole run lasts longer; a refused query
    // asked to wait longer is asked again once its wait has passed (see KeywordMiner).
    std::chrono::milliseconds maxRetryDelay = kDefaultMaxRetryDelay;
    // The slowest pace a run slows down to when the service refuses queries: one query at a
    // time, this long apart (or interval apart, when that is longer). See MiningPace.
    std::chrono::milliseconds maxInterval = kDefaultMaxMiningInterval;
    // Refusals are the signs that the service is turning the run away: a 429 status, a 503 with
    // Retry-After, a redirect to another host, a reply that is not a suggestion list while most
    // queries get one. The run stops itself after this many in a row at the slowest pace; an
    // answered query starts the count anew. 0: never.
    int blockSignalsToStop = kDefaultBlockSignalsToStop;
};

} // namespace queyu
