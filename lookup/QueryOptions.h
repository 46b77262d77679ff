#pragma once

#include "BuildSettings.h"

#include <QString>
#include <QtGlobal>
#include <chrono>

namespace queyu {

inline constexpr std::chrono::milliseconds kDefaultStallTimeout{10'000};
inline constexpr std::chrono::milliseconds kDefaultTotalTimeout{20'000};
inline constexpr qint64 kDefaultMaxReplyBytes = 8 * 1024 * 1024;

// How queries reach the service.
struct QueryOptions
{
    QString host = QString::fromLatin1(kSuggestHost); // host or host:port of the service
    // Longest wait without any progress (connecting included; a reply header line or body bytes
    // count as progress); then the query times out. Sub-second values work.
    std::chrono::milliseconds stallTimeout = kDefaultStallTimeout;
    // Longest time for the whole exchange.
    std::chrono::milliseconds totalTimeout = kDefaultTotalTimeout;
    // A body longer than this fails the query with ReplyTooLarge; the transfer stops there. The
    // body of a failure status is not counted (it is read and dropped).
    qint64 maxReplyBytes = kDefaultMaxReplyBytes;
    // When set, a 2xx reply that is not a JSON object with a "result" array fails the query with
    // UnexpectedReply instead of being read as text. Mining sets it; the window's query does not.
    bool requireJsonResult = false;
    // When set, a JSON reply from 64 KiB on is checked on the reading threads but its suggestions
    // are left in its bytes (QueryResult::pending), to be made by the receiver as it needs them:
    // for one that takes a large answer a slice at a time and keeps none of it (KeywordMiner,
    // when nothing receives whole answers, and the history's recorder). Other replies come as
    // before.
    bool keepLargeRepliesPending = false;
};

} // namespace queyu
