#pragma once

#include "ExportJoin.h"
#include "ExportTable.h"

#include <QList>
#include <optional>

namespace queyu {

// A keyword of many searchers and few competing listings (蓝海词).
struct BlueKeyword
{
    qsizetype keyword = 0; // in JoinedKeywords::keywords
    double demand = 0;     // its searchers (搜索人气 or the export's demand column)
    double supply = 0;     // the listings competing for it (在线商品数...)
    double ratio = 0;      // 需求供给比: demand ÷ supply
};

struct BlueKeywords
{
    int demandColumn = -1; // the export's columns used
    int supplyColumn = -1;
    double minDemand = 0;        // the least demand listed
    QList<BlueKeyword> keywords; // best first
};

// The median of the export's numbers in column (the mean of the two middle ones for an even
// count); 0 when it has none.
double medianOf(const ExportTable &table, int column);

// The keywords of joined (the run's and the export's own) whose row has a demand of at least
// minDemand (default: the export's median demand, medianOf()) and a supply above 0, by 需求供给比,
// the highest first (ties: more demand first, then in joined's order). The demand column is the
// first of demandHeaders() the export has, the supply column the first of supplyHeaders();
// nullopt when it lacks either.
std::optional<BlueKeywords> blueKeywordsOf(const JoinedKeywords &joined, const ExportTable &table,
    std::optional<double> minDemand = std::nullopt);

} // namespace queyu
