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
    int retries = kDefaultMiningRetries; // further attempts after a transport failure or 5xx
    // Wait before the first retry of a query; it doubles with each further retry.
    std::chrono::milliseconds retryDelay = kDefaultRetryDelay;
};

} // namespace queyu
