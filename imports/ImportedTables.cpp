/*
 * Lays out three results as DataTables. Each function lists its columns first and then appends a
 * row's cells by position, so a column added or moved must change in both places. A keyword is
 * passed around as an index that holds for the root table's keywords, the joined keywords and
 * their export rows alike. A figure that does not exist becomes an empty cell, so that it cannot
 * be taken for a 0.
 */
#include "ImportedTables.h"

#include "KeywordTableExport.h"

namespace queyu {

namespace {

XlsxCell number(double value)
{
    return {{}, value};
}

XlsxCell text(const QString &value)
{
    return {value, std::nullopt};
}

XlsxCell maybe(const std::optional<double> &value)
{
    return value ? number(*value) : XlsxCell();
}

// With 5 rows, a top of 3 gives 3, a top of 9 gives 5, and 0 or less gives all 5.
qsizetype shown(qsizetype rows, qsizetype top)
{
    return top > 0 ? qMin(top, rows) : rows;
}

QString sourceOf(const JoinedKeywords &joined, qsizetype keyword)
{
    return joined.isImported(keyword) ? QStringLiteral("导入") : QString();
}

} // namespace

DataTable rootNumbersTable(const RootWordTable &roots, const RootNumbers &numbers, qsizetype top)
{
    DataTable table;
    table.sheetName = QStringLiteral("词根");
    table.columns = {{QStringLiteral("word"), QStringLiteral("词根"), 16},
        {QStringLiteral("keywords"), QStringLiteral("关键词数")},
        {QStringLiteral("heat"), QStringLiteral("热度")},
        {QStringLiteral("count"), QStringLiteral("次数"), 12},
        {QStringLiteral("best_position"), QStringLiteral("最佳位置")},
        {QStringLiteral("banned"), QStringLiteral("违禁词")},
        {QStringLiteral("kinds"), QStringLiteral("类型"), 12}};
    for (const RootNumberColumn &column : numbers.columns)
        table.columns.append({column.name, column.name, 14});
    const qsizetype rows = shown(roots.roots.size(), top);
    table.rows.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i) {
        const RootWord &root = roots.roots.at(i);
        // The heat is the number in heatText()'s text, so the cell holds the figure as formatted
        // there and not the raw value. A best position of 0 means none and leaves the cell empty.
        QList<XlsxCell> row{text(root.word), number(root.keywords),
            number(heatText(root.heat).toDouble()), number(double(root.count)),
            root.bestPosition > 0 ? number(root.bestPosition) : XlsxCell(), text(root.bannedWord),
            text(rootWordKindNames(root).join(u','))};
        // Values are matched to roots by index alone, so the two lists must be in the same order;
        // sortRootsByColumn() moves them together.
        for (const std::optional<double> &value : numbers.values.at(i))
            row.append(maybe(value));
        table.rows.append(std::move(row));
    }
    return table;
}

DataTable rootKeywordsTable(const RootWordTable &roots, const RootWord &root,
    const JoinedKeywords &joined, const ExportTable &exported, qsizetype top)
{
    DataTable table;
    table.sheetName = QStringLiteral("关键词");
    table.columns = {{QStringLiteral("keyword"), QStringLiteral("关键词"), 36},
        {QStringLiteral("heat"), QStringLiteral("热度")},
        {QStringLiteral("count"), QStringLiteral("次数"), 12},
        {QStringLiteral("best_position"), QStringLiteral("最佳位置")},
        {QStringLiteral("appearances"), QStringLiteral("出现次数")},
        {QStringLiteral("source"), QStringLiteral("来源")}};
    for (const ExportColumn &column : exported.columns)
        table.columns.append({column.name, column.name, 12});
    const qsizetype rows = shown(root.keywordIndexes.size(), top);
    for (qsizetype i = 0; i < rows; ++i) {
        const qsizetype k = root.keywordIndexes.at(i);
        const KeywordHeat &keyword = roots.keywords.at(k).keyword;
        const bool imported = joined.isImported(k);
        // A keyword of the export alone has no heat, position or appearances from a run, so these
        // cells stay empty. A count becomes a number where keywordCountNumber() can read it, else
        // it stays text as written.
        QList<XlsxCell> row{text(keyword.keyword),
            imported ? XlsxCell() : number(heatText(keyword.heat).toDouble()),
            keywordCountNumber(keyword.count) ? number(double(*keywordCountNumber(keyword.count)))
                                              : text(keyword.count),
            imported ? XlsxCell() : number(keyword.bestPosition),
            imported ? XlsxCell() : number(keyword.appearances), text(sourceOf(joined, k))};
        const qsizetype r = joined.exportRows.at(k);
        for (qsizetype c = 0; c < exported.columns.size(); ++c) {
            // A keyword without an export row still gets one empty cell per export column, so that
            // each row stays as wide as the header.
            if (r < 0) {
                row.append(XlsxCell());
                continue;
            }
            // shown goes before the number, so a range appears as "1,000-2,000" and not as its
            // middle 1500.
            const ExportValue &value = exported.value(r, c);
            row.append(!value.shown.isEmpty() ? text(value.shown)
                    : value.isNumber()        ? number(value.number)
                                              : XlsxCell());
        }
        table.rows.append(std::move(row));
    }
    return table;
}

DataTable blueKeywordsTable(const BlueKeywords &blue, const JoinedKeywords &joined,
    const ExportTable &exported, qsizetype top)
{
    DataTable table;
    table.sheetName = QStringLiteral("蓝海词");
    // Both indexes must be real columns of this same export, as at() does not accept -1; the
    // headers then carry the seller's own names.
    const QString demand = exported.columns.at(blue.demandColumn).name;
    const QString supply = exported.columns.at(blue.supplyColumn).name;
    table.columns
        = {{QStringLiteral("keyword"), QStringLiteral("关键词"), 36}, {demand, demand, 12},
            {supply, supply, 12}, {QStringLiteral("需求供给比"), QStringLiteral("需求供给比"), 12},
            {QStringLiteral("source"), QStringLiteral("来源")}};
    const qsizetype rows = shown(blue.keywords.size(), top);
    for (qsizetype i = 0; i < rows; ++i) {
        // keyword.keyword is an index into the joined keywords, not a text. The ratio is taken
        // over as it was computed, not worked out again here.
        const BlueKeyword &keyword = blue.keywords.at(i);
        table.rows.append({text(joined.keywords.at(keyword.keyword).keyword),
            number(keyword.demand), number(keyword.supply), number(keyword.ratio),
            text(sourceOf(joined, keyword.keyword))});
    }
    return table;
}

} // namespace queyu
