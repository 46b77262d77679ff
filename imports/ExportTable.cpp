/*
 * Builds a typed table from raw rows of cells. exportTableOf() finds the header, takes the period
 * from the rows above it and stores the values in one flat list, row after row, so that row r,
 * column c is at r * width + c. A second pass, which needs all rows, settles whether each column
 * holds texts or numbers and makes its cells agree.
 */
#include "ExportTable.h"

#include "NormalForm.h"

#include <QSet>
#include <algorithm>

namespace queyu {

int ExportTable::columnOf(QStringView name) const
{
    const QString key = headerKey(name);
    for (int c = 0; c < columns.size(); ++c) {
        if (headerKey(columns.at(c).name) == key)
            return c;
    }
    return -1;
}

int ExportTable::firstColumnOf(const QStringList &names) const
{
    for (const QString &name : names) {
        const int c = columnOf(name);
        // A column of texts is passed over even when its name fits, and the next name is tried.
        if (c >= 0 && !columns.at(c).text)
            return c;
    }
    return -1;
}

ExportReading exportTableOf(const QList<QStringList> &rows)
{
    ExportReading reading;
    const HeaderPlace header = findHeaderRow(rows);
    if (header.row < 0) {
        reading.problem = ExportProblem::NoKeywordColumn;
        return reading;
    }
    ExportTable &table = reading.table;
    // Row numbers kept in the table count from 1, indexes into rows from 0.
    table.headerRow = header.row + 1;
    table.period = periodOf(rows.mid(0, header.row));

    // The columns with a header, the keyword's aside, as places in the rows.
    const QStringList &headings = rows.at(header.row);
    QList<int> places;
    for (int c = 0; c < headings.size(); ++c) {
        const QString name = headings.at(c).trimmed();
        if (c == header.keywordColumn || name.isEmpty())
            continue;
        // Keeps the way back from a table column to its cell in a row: with headings 搜索词, an empty
        // one, 搜索人气 and 点击率, places is 2, 3 and table column 0 is cell 2.
        places.append(c);
        table.columns.append({name, headerRole(name), false});
    }

    // The rows of keywords, each keyword once.
    static const QSet<QString> totals{QStringLiteral("合计"), QStringLiteral("总计"),
        QStringLiteral("汇总"), QStringLiteral("总体")};
    QList<int> rowNumbers;
    QSet<QString> seen;
    for (int r = header.row + 1; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const QString keyword = row.value(header.keywordColumn).trimmed();
        if (keyword.isEmpty() || totals.contains(keyword))
            continue;
        // The same key as joinKey(), so spellings that differ only in spaces count as repeats; the
        // first row stays.
        QString key = normalForm(keyword);
        key.remove(u' ');
        if (seen.contains(key)) {
            ++table.repeatedKeywords;
            continue;
        }
        seen.insert(key);
        table.keywords.append(keyword);
        rowNumbers.append(r + 1);
        // value() gives an empty string beyond the end of a short row, so each keyword still adds
        // exactly one value per column, as the flat list requires.
        for (const int place : std::as_const(places))
            table.values.append(readExportValue(row.value(place)));
    }
    if (table.keywords.isEmpty()) {
        reading.problem = ExportProblem::NoRows;
        // Taken before the table is emptied on the next line, because table refers to
        // reading.table.
        reading.row = table.headerRow;
        reading.table = {};
        return reading;
    }

    // Text columns, and the text cells of the number columns.
    const qsizetype width = table.columns.size();
    for (qsizetype c = 0; c < width; ++c) {
        qsizetype numbers = 0;
        qsizetype texts = 0;
        for (qsizetype r = 0; r < table.keywords.size(); ++r) {
            const ExportValue &value = table.values.at(r * width + c);
            numbers += value.kind == ExportValue::Kind::Number;
            texts += value.kind == ExportValue::Kind::Text;
        }
        ExportColumn &column = table.columns[c];
        // Text needs more than half of the filled cells: 3 texts and 2 numbers give 6 > 5, while 2
        // and 2 give 4 > 4 and stay numbers, as does a column with neither.
        column.text = texts * 2 > numbers + texts;
        if (column.text) {
            // A number in a text column is shown as written.
            for (qsizetype r = 0; r < table.keywords.size(); ++r) {
                ExportValue &value = table.values[r * width + c];
                if (value.kind == ExportValue::Kind::Number) {
                    value.kind = ExportValue::Kind::Text;
                    // The original cell is looked up again in rows; its number counts from 1,
                    // hence the -1.
                    value.shown = rows.at(rowNumbers.at(r) - 1).value(places.at(c)).trimmed();
                }
            }
            continue;
        }
        for (qsizetype r = 0; r < table.keywords.size(); ++r) {
            ExportValue &value = table.values[r * width + c];
            if (value.kind != ExportValue::Kind::Text)
                continue;
            ++table.unreadableCount;
            // Recorded before the value is reset, which would lose the text shown.
            table.unreadable.append({rowNumbers.at(r), column.name, value.shown});
            value = ExportValue();
        }
    }
    // They were gathered column by column. The stable sort puts them in row order and keeps the
    // column order within a row; cutting the list afterwards keeps the topmost ones, while
    // unreadableCount still counts them all.
    std::stable_sort(table.unreadable.begin(), table.unreadable.end(),
        [](const UnreadableValue &a, const UnreadableValue &b) { return a.row < b.row; });
    if (table.unreadable.size() > kUnreadableShown)
        table.unreadable.resize(kUnreadableShown);
    return reading;
}

} // namespace queyu
