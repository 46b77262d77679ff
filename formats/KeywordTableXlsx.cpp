/*
 * Describes the keyword rows as an XlsxTable, whose cells are computed on request by a callback,
 * and hands it to the workbook writer. Both public functions build the same table; one returns the
 * bytes, the other writes a file.
 */
#include "KeywordTableXlsx.h"

#include "KeywordTableExport.h"
#include "XlsxTable.h"

namespace queyu {

namespace {

XlsxTable keywordTable(const MinedKeywordList &rows, const QList<bool> &marks)
{
    XlsxTable table;
    table.sheetName = QStringLiteral("关键词");
    const QStringList header = keywordTableHeader();
    const double widths[kKeywordTableColumns] = {36, 10, 6, 28};
    for (int c = 0; c < kKeywordTableColumns; ++c)
        table.columns.append({header[c], widths[c]});
    // Same condition as in keywordTableCsv(). The extra column exists only when it holds, so the
    // callback reads marks[r] only for matching marks.
    const bool marked = !marks.isEmpty() && marks.size() == rows.size();
    if (marked)
        table.columns.append({keywordTableNewMark(), 5});
    table.rowCount = rows.size();
    // Holds references to rows and marks, so the table must not outlive them; both callers use it
    // up within one statement.
    table.cell = [&rows, &marks](qsizetype r, int c) {
        const MinedKeyword &row = rows[r];
        if (c == kKeywordTableColumns)
            return XlsxCell{marks[r] ? keywordTableNewMark() : QString(), std::nullopt};
        const auto column = KeywordTableColumn(c);
        if (column == KeywordTableColumn::Count) {
            // A count that isn't such a number falls through to the text cell below.
            if (const std::optional<qint64> count = keywordCountNumber(row.count))
                return XlsxCell{{}, double(*count)};
        } else if (column == KeywordTableColumn::Level) {
            return XlsxCell{{}, double(row.level)};
        }
        return XlsxCell{keywordTableText(row, column), std::nullopt};
    };
    return table;
}

} // namespace

std::optional<QByteArray> keywordTableXlsx(
    const MinedKeywordList &rows, QString *error, const QList<bool> &marks)
{
    return xlsxWorkbook(keywordTable(rows, marks), error);
}

bool writeKeywordTableXlsx(
    const QString &path, const MinedKeywordList &rows, QString *error, const QList<bool> &marks)
{
    return writeXlsxFile(path, keywordTable(rows, marks), error);
}

} // namespace queyu
