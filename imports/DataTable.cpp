/*
 * Writes a table of mixed cells as text, tsv, csv or jsonl, or offers it to the workbook writer.
 * The text forms share cellText() and through it dataNumberText(), so a number reads the same in
 * each; jsonl rounds through the same function. Titles head the text and workbook forms, keys the
 * others. Rows must hold one cell per column, since cells are looked up by column number without a
 * check.
 */
#include "DataTable.h"

#include "TerminalColumns.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace queyu {

namespace {

QString cellText(const XlsxCell &cell)
{
    return cell.number ? dataNumberText(*cell.number) : cell.text;
}

} // namespace

QString dataNumberText(double number)
{
    // Below 1e15 a double holds whole numbers exactly and the cast fits qint64; larger ones take
    // the path with decimals.
    if (std::fabs(number) < 1e15 && number == std::round(number))
        return QString::number(qint64(number));
    // With four decimals there is a point for the zeros to stop at, so the whole part keeps its
    // own: 2.5 goes from "2.5000" to "2.5", and 100.00001 from "100.0000" over "100." to "100".
    QString text = QString::number(number, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A small negative such as -0.00001 rounds to "-0.0000" and is cut to "-0".
    return text == u"-0" ? QStringLiteral("0") : text;
}

QByteArray writeDataTable(
    const DataTable &table, RootWordFormat format, const MinedKeywordWriterOptions &options)
{
    QByteArray out;
    QStringList keys;
    for (const DataColumn &column : table.columns)
        keys.append(column.key);
    switch (format) {
    case RootWordFormat::Text: {
        // Each column as wide as its widest cell; numbers to the right, texts to the left.
        QList<qsizetype> widths;
        QList<bool> numeric;
        for (int c = 0; c < table.columns.size(); ++c) {
            qsizetype width = terminalColumns(table.columns.at(c).title);
            bool numbers = true;
            for (const QList<XlsxCell> &row : table.rows) {
                const XlsxCell &cell = row.at(c);
                // Measured on the same escaped, one-line text that is printed below; measuring the
                // raw cell would put the columns out of line.
                width = qMax(
                    width, terminalColumns(oneLineText(cellText(cell), options.escapeControls)));
                // Empty cells do not make a column one of texts, so a column with nothing but
                // empty cells is aligned right.
                numbers = numbers && (cell.number || cell.text.isEmpty());
            }
            widths.append(width);
            numeric.append(numbers);
        }
        const auto line = [&](const QStringList &cells) {
            QStringList laid;
            for (int c = 0; c < cells.size(); ++c) {
                const bool last = c + 1 == cells.size();
                // A text in the last column gets no padding, as nothing follows it to line up.
                laid.append(numeric.at(c) ? alignedRight(cells.at(c), widths.at(c))
                        : last            ? cells.at(c)
                                          : alignedLeft(cells.at(c), widths.at(c)));
            }
            return (laid.join(QStringLiteral("  ")) + u'\n').toUtf8();
        };
        QStringList titles;
        for (const DataColumn &column : table.columns)
            titles.append(column.title);
        out += line(titles);
        for (const QList<XlsxCell> &row : table.rows) {
            QStringList cells;
            for (const XlsxCell &cell : row)
                cells.append(oneLineText(cellText(cell), options.escapeControls));
            out += line(cells);
        }
        return out;
    }
    case RootWordFormat::Tsv:
    case RootWordFormat::Csv: {
        const bool tsv = format == RootWordFormat::Tsv;
        out += tsv ? tsvRow(keys, options) : csvRow(keys, options);
        for (const QList<XlsxCell> &row : table.rows) {
            QStringList cells;
            for (const XlsxCell &cell : row)
                cells.append(cellText(cell));
            out += tsv ? tsvRow(cells, options) : csvRow(cells, options);
        }
        return out;
    }
    case RootWordFormat::Jsonl:
        for (const QList<XlsxCell> &row : table.rows) {
            QJsonObject object;
            for (int c = 0; c < row.size(); ++c) {
                const XlsxCell &cell = row.at(c);
                // Going through the text and back gives jsonl the rounding of the other formats:
                // 0.123456 becomes 0.1235. Keys must differ between columns, because insert()
                // replaces an earlier value under the same key.
                object.insert(keys.at(c),
                    cell.number               ? QJsonValue(dataNumberText(*cell.number).toDouble())
                        : cell.text.isEmpty() ? QJsonValue(QJsonValue::Null)
                                              : QJsonValue(wellFormedText(cell.text)));
            }
            out += jsonlRow(QJsonDocument(object).toJson(QJsonDocument::Compact), options);
        }
        return out;
    }
    return out;
}

XlsxTable dataXlsxTable(const DataTable &table)
{
    XlsxTable sheet;
    sheet.sheetName = table.sheetName;
    for (const DataColumn &column : table.columns)
        sheet.columns.append({column.title, column.width});
    sheet.rowCount = table.rows.size();
    // Cells are fetched from the table when asked for, not copied here.
    sheet.cell = [&table](qsizetype row, int column) { return table.rows.at(row).at(column); };
    return sheet;
}

} // namespace queyu
