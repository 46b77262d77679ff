#pragma once

#include "QueryResult.h"

#include <QList>

namespace queyu {

// Tells whether the service sends most of a run's queries something other than suggestions (a
// login page, say, or an empty body), which turns the run away as a 429 does. One name that
// gets such a page is that query's failure; most queries getting one is a refusal of the run.
//
// "Most": among the latest kQueriesWatched queries that got a 2xx reply, each counted once by
// its latest reply, at least kLeastUnexpected got a reply that is not a suggestion list, and
// they are more than half.
class UnexpectedReplyWatch
{
public:
    static constexpr int kQueriesWatched = 10;
    static constexpr int kLeastUnexpected = 3;

    // Notes the reply to the query of plan index: a suggestion list, or a 2xx reply that is not
    // one (QueryFailure::UnexpectedReply). Other results tell nothing and are not noted.
    void note(int index, const QueryResult &result);
    // Whether most of the queries watched got a reply that is not a suggestion list.
    bool isMost() const;

private:
    struct Reply
    {
        int index;
        bool unexpected;
    };
    QList<Reply> m_latest; // oldest first, each query once
};

} // namespace queyu
