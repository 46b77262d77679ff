#pragma once

#include "ExportJoin.h"
#include "ExportTable.h"

namespace queyu {

// Weighs the keywords of joined by the export's column (a column of numbers: 搜索人气, or
// another demand the seller names) instead of the suggestions' heat: each keyword's heat and
// root heat become its number there, 0 when it has none (a keyword the export lacks, a missing
// value), so that the root words counted from them, and a title built on those, choose words
// and count coverage by that column.
void weighByColumn(JoinedKeywords &joined, const ExportTable &table, int column);

} // namespace queyu
