#pragma once

#include <QList>
#include <QString>

namespace queyu {

// One query of a mining run, as planned.
struct MinedQuery
{
    QString seed;  // the name this query descends from
    QString query; // the text sent to the service
    int level = 0; // 0 for the names and their expansions, n for keywords found at level n - 1
    int index = 0; // place in the run's plan, from 0; queries run and report in this order
};

// One keyword that a mining run found, the first time it was found.
struct MinedKeyword
{
    QString seed;     // the name the finding query descends from
    QString query;    // the query whose reply listed the keyword
    int level = 0;    // that query's level
    int position = 0; // the keyword's place in that reply, from 1
    QString keyword;
    QString count; // the service's count as text; empty when it gave none

    bool operator==(const MinedKeyword &) const = default;
};

using MinedKeywordList = QList<MinedKeyword>;

} // namespace queyu
