/*
 * Judges a sliding window of the latest replies, one per query, by both count and share.
 */
#include "UnexpectedReplyWatch.h"

#include <algorithm>

namespace queyu {

void UnexpectedReplyWatch::note(int index, const QueryResult &result)
{
    const bool unexpected = result.failure == QueryFailure::UnexpectedReply;
    if (!result.ok() && !unexpected)
        return;
    // Dropping the query's older entry before appending moves it to the newest end, so
    // removeFirst() discards the stalest query.
    m_latest.removeIf([index](const Reply &reply) { return reply.index == index; });
    m_latest.append(Reply{index, unexpected});
    if (m_latest.size() > kQueriesWatched)
        m_latest.removeFirst();
}

bool UnexpectedReplyWatch::isMost() const
{
    const auto unexpected = std::count_if(
        m_latest.cbegin(), m_latest.cend(), [](const Reply &reply) { return reply.unexpected; });
    // 3 of 5 passes (6 > 5), 3 of 6 does not.
    return unexpected >= kLeastUnexpected && 2 * unexpected > m_latest.size();
}

} // namespace queyu
