#pragma once

#include "ExportJoin.h"
#include "ExportTable.h"
#include "RootWords.h"

#include <QList>
#include <QString>
#include <optional>

namespace queyu {

// A column the root words gain from an export.
struct RootNumberColumn
{
    enum class Kind {
        Sum,   // the sum of a Count column: 搜索人气合计
        Mean,  // the searcher-weighted mean of a Share or Price column: 点击率均值
        Ratio, // 需求供给比: the demand's sum over the supply's
    };
    Kind kind = Kind::Sum;
    QString name;    // as the tables head it
    int source = -1; // the export's column (Sum, Mean)
};

// The export's numbers per root word, beside a RootWordTable made from JoinedKeywords.
struct RootNumbers
{
    QList<RootNumberColumn> columns;
    QString weight; // the column the means are weighted by; empty: every row counts alike
    // Per root word of the table, in its order: one value per column, nullopt when none of its
    // keywords has a number there (never 0 for missing).
    QList<QList<std::optional<double>>> values;
};

// The columns, in the export's order: for each Count column its sum (name + 合计), for each
// Share and Price column its mean (name + 均值) weighted by the demand column (the first of
// demandHeaders() the export has; without one every row weighs alike), then 需求供给比 when the
// export has a demand and a supply column (supplyHeaders()). Text columns are left out.
QList<RootNumberColumn> rootNumberColumns(const ExportTable &table);

// The numbers of every root word of roots: over the keywords that hold it (the whole words of
// their cut, as the roots are counted), the sum of each Count column's numbers, the weighted
// mean of each Share and Price column (over the rows with both numbers), and the demand's sum
// over the supply's (none when the supply sums to 0). roots must be made from joined.keywords,
// in that order.
RootNumbers rootNumbersOf(
    const RootWordTable &roots, const JoinedKeywords &joined, const ExportTable &table);

// The table's root words with their best places counted over the run's keywords alone: a
// keyword only the export has was never listed (its place is 0), so a root word of such
// keywords alone has 0.
void placeRootsByRunKeywords(RootWordTable &roots, const JoinedKeywords &joined);

// Orders the root words (and their numbers alike) by the numbers of column, the largest first;
// root words without a number there go last, each group keeping the order it had.
void sortRootsByColumn(RootWordTable &roots, RootNumbers &numbers, int column);

} // namespace queyu
