/*
 * Picks the keywords whose demand is high against their supply. blueKeywordsOf() finds the two
 * columns, settles the least demand, follows exportRows from each joined keyword to its row in the
 * table and sorts what passes. The index kept in a result points into the join's keywords, not
 * into the export's rows.
 */
#include "BlueKeywords.h"

#include <algorithm>

namespace queyu {

double medianOf(const ExportTable &table, int column)
{
    QList<double> numbers;
    numbers.reserve(table.keywords.size());
    for (qsizetype r = 0; r < table.keywords.size(); ++r) {
        if (table.value(r, column).isNumber())
            numbers.append(table.value(r, column).number);
    }
    if (numbers.isEmpty())
        return 0;
    const qsizetype middle = numbers.size() / 2;
    // nth_element() leaves nothing larger before the middle, so for an even count the lower middle
    // is the largest of the first half: 4, 1, 3, 2 has middle 2, upper 3, lower 2 and median 2.5.
    std::nth_element(numbers.begin(), numbers.begin() + middle, numbers.end());
    const double upper = numbers.at(middle);
    if (numbers.size() % 2)
        return upper;
    const double lower = *std::max_element(numbers.begin(), numbers.begin() + middle);
    return (lower + upper) / 2;
}

std::optional<BlueKeywords> blueKeywordsOf(
    const JoinedKeywords &joined, const ExportTable &table, std::optional<double> minDemand)
{
    BlueKeywords blue;
    blue.demandColumn = table.firstColumnOf(demandHeaders());
    blue.supplyColumn = table.firstColumnOf(supplyHeaders());
    if (blue.demandColumn < 0 || blue.supplyColumn < 0)
        return std::nullopt;
    blue.minDemand = minDemand.value_or(medianOf(table, blue.demandColumn));
    for (qsizetype k = 0; k < joined.keywords.size(); ++k) {
        const qsizetype r = joined.exportRows.at(k);
        if (r < 0)
            continue;
        const ExportValue &demand = table.value(r, blue.demandColumn);
        const ExportValue &supply = table.value(r, blue.supplyColumn);
        // The supply test keeps the division below from dividing by zero. A demand equal to
        // minDemand passes.
        if (!demand.isNumber() || !supply.isNumber() || supply.number <= 0
            || demand.number < blue.minDemand)
            continue;
        blue.keywords.append({k, demand.number, supply.number, demand.number / supply.number});
    }
    std::stable_sort(
        blue.keywords.begin(), blue.keywords.end(), [](const BlueKeyword &a, const BlueKeyword &b) {
            if (a.ratio != b.ratio)
                return a.ratio > b.ratio;
            return a.demand > b.demand;
        });
    return blue;
}

} // namespace queyu
