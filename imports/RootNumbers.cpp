/*
 * Sums up an export's numbers per root word. rootNumberColumns() decides which figures there are,
 * and rootNumbersOf() fills one row per root, following the root's keyword indexes to their export
 * rows. A position in columns is also the position in every row of values, and a row's position is
 * that of its root, so roots and values must be reordered together, as sortRootsByColumn() does.
 */
#include "RootNumbers.h"

#include <algorithm>
#include <numeric>

namespace queyu {

QList<RootNumberColumn> rootNumberColumns(const ExportTable &table)
{
    QList<RootNumberColumn> columns;
    for (int c = 0; c < table.columns.size(); ++c) {
        const ExportColumn &column = table.columns.at(c);
        if (column.text)
            continue;
        if (column.role == ExportColumnRole::Count)
            columns.append({RootNumberColumn::Kind::Sum, column.name + QStringLiteral("合计"), c});
        else
            columns.append({RootNumberColumn::Kind::Mean, column.name + QStringLiteral("均值"), c});
    }
    // Offered only when both columns exist as numbers. Its source is -1 because it draws on two
    // columns, not one.
    if (table.firstColumnOf(demandHeaders()) >= 0 && table.firstColumnOf(supplyHeaders()) >= 0)
        columns.append({RootNumberColumn::Kind::Ratio, QStringLiteral("需求供给比"), -1});
    return columns;
}

RootNumbers rootNumbersOf(
    const RootWordTable &roots, const JoinedKeywords &joined, const ExportTable &table)
{
    RootNumbers numbers;
    numbers.columns = rootNumberColumns(table);
    const int demand = table.firstColumnOf(demandHeaders());
    const int supply = table.firstColumnOf(supplyHeaders());
    if (demand >= 0)
        numbers.weight = table.columns.at(demand).name;
    numbers.values.reserve(roots.roots.size());
    for (const RootWord &root : roots.roots) {
        QList<std::optional<double>> row;
        row.reserve(numbers.columns.size());
        for (const RootNumberColumn &column : std::as_const(numbers.columns)) {
            // Stays empty until a first number is met, so a root without figures differs from one
            // whose figures add up to 0.
            const auto sumOf = [&](int source) -> std::optional<double> {
                std::optional<double> sum;
                for (const qsizetype k : root.keywordIndexes) {
                    const qsizetype r = joined.exportRows.at(k);
                    if (r < 0)
                        continue;
                    const ExportValue &value = table.value(r, source);
                    if (value.isNumber())
                        sum = sum.value_or(0) + value.number;
                }
                return sum;
            };
            switch (column.kind) {
            case RootNumberColumn::Kind::Sum:
                row.append(sumOf(column.source));
                break;
            case RootNumberColumn::Kind::Mean: {
                double weighted = 0;
                double weights = 0;
                for (const qsizetype k : root.keywordIndexes) {
                    const qsizetype r = joined.exportRows.at(k);
                    if (r < 0)
                        continue;
                    const ExportValue &value = table.value(r, column.source);
                    // Without a demand column each keyword weighs 1, a plain mean. With one, a
                    // keyword whose demand is missing gets -1 and is skipped. Rates 0.10 and 0.20
                    // with demands 100 and 300 give (10 + 60) / 400 = 0.175.
                    const double weight = demand < 0        ? 1.0
                        : table.value(r, demand).isNumber() ? table.value(r, demand).number
                                                            : -1.0;
                    if (!value.isNumber() || weight < 0)
                        continue;
                    weighted += value.number * weight;
                    weights += weight;
                }
                // Weights that are all 0 leave the mean empty and avoid a division by 0.
                row.append(weights > 0 ? std::optional<double>(weighted / weights) : std::nullopt);
                break;
            }
            case RootNumberColumn::Kind::Ratio: {
                // The ratio of the sums, not the mean of the keywords' ratios: demands 100 and 300
                // with supplies 50 and 350 give 400 / 400 = 1. Both indexes are valid here, as the
                // column exists only when both were found.
                const std::optional<double> wanted = sumOf(demand);
                const std::optional<double> offered = sumOf(supply);
                row.append(wanted && offered && *offered > 0
                        ? std::optional<double>(*wanted / *offered)
                        : std::nullopt);
                break;
            }
            }
        }
        numbers.values.append(std::move(row));
    }
    return numbers;
}

// Replaces each root's best position by the lowest one among its keywords from the run. A place of
// 0 means none and must not win as the lowest: 0, 7 and 3 give 3. Without any place the root gets
// 0.
void placeRootsByRunKeywords(RootWordTable &roots, const JoinedKeywords &joined)
{
    for (RootWord &root : roots.roots) {
        int best = 0;
        for (const qsizetype k : root.keywordIndexes) {
            const int place = joined.keywords.at(k).bestPosition;
            if (!joined.isImported(k) && place > 0 && (best == 0 || place < best))
                best = place;
        }
        root.bestPosition = best;
    }
}

void sortRootsByColumn(RootWordTable &roots, RootNumbers &numbers, int column)
{
    // Indexes are sorted instead of the roots, so that one order can be applied to both lists.
    // There must be a row of values for each root.
    QList<qsizetype> order(roots.roots.size());
    std::iota(order.begin(), order.end(), 0);
    // Largest first, empty values last, ties in their former order: 3, none, 5, 3 gives the
    // indexes 2, 0, 3, 1.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const std::optional<double> &x = numbers.values.at(a).at(column);
        const std::optional<double> &y = numbers.values.at(b).at(column);
        if (x && y)
            return *x > *y;
        return x.has_value() && !y.has_value();
    });
    QList<RootWord> sortedRoots;
    QList<QList<std::optional<double>>> sortedValues;
    sortedRoots.reserve(order.size());
    sortedValues.reserve(order.size());
    for (const qsizetype i : std::as_const(order)) {
        // Moving out is possible because each index occurs once in order, so no entry is taken
        // twice.
        sortedRoots.append(std::move(roots.roots[i]));
        sortedValues.append(std::move(numbers.values[i]));
    }
    roots.roots = std::move(sortedRoots);
    numbers.values = std::move(sortedValues);
}

} // namespace queyu
