/*
 * Overwrites the heat of joined keywords with numbers from one export column.
 */
#include "DemandWeights.h"

namespace queyu {

void weighByColumn(JoinedKeywords &joined, const ExportTable &table, int column)
{
    for (qsizetype k = 0; k < joined.keywords.size(); ++k) {
        KeywordHeat &keyword = joined.keywords[k];
        const qsizetype row = joined.exportRows.at(k);
        // The row is tested first, as -1 is no row to read; negative numbers weigh 0.
        const double weight = row >= 0 && table.value(row, column).isNumber()
            ? qMax(0.0, table.value(row, column).number)
            : 0.0;
        keyword.heat = weight;
        keyword.rootHeat = weight;
        keyword.suffixHeat.clear();
    }
}

} // namespace queyu
