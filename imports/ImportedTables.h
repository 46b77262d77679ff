#pragma once

#include "BlueKeywords.h"
#include "DataTable.h"
#include "ExportJoin.h"
#include "ExportTable.h"
#include "RootNumbers.h"
#include "RootWords.h"

namespace queyu {

// The tables of what the miner found beside the seller's own numbers, to write as DataTable.

// The first top root words (all when top is 0): the columns of the root word tables (word,
// keywords, heat, count, best_position, banned, kinds: 词根, 关键词数...), then the numbers'
// columns under their names (搜索人气合计, 点击率均值, 需求供给比...).
DataTable rootNumbersTable(const RootWordTable &roots, const RootNumbers &numbers, qsizetype top);

// The first top keywords of root (all when top is 0), in its order: keyword, heat, count,
// best_position, appearances, source (导入 for a keyword of the export alone), then every column
// of the export under its own name, numbers as numbers (a range as written), missing ones empty.
DataTable rootKeywordsTable(const RootWordTable &roots, const RootWord &root,
    const JoinedKeywords &joined, const ExportTable &table, qsizetype top);

// The first top 蓝海词 (all when top is 0): keyword, the demand and supply columns under their
// names, 需求供给比, source (导入 for a keyword of the export alone).
DataTable blueKeywordsTable(const BlueKeywords &blue, const JoinedKeywords &joined,
    const ExportTable &table, qsizetype top);

} // namespace queyu
