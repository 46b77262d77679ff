#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace queyu {

// One cell of a workbook table: a number, or text (empty text leaves the cell empty).
struct XlsxCell
{
    QString text;
    std::optional<double> number;
};

// One column of a workbook table: its title and width (in characters, as Excel counts them).
struct XlsxColumn
{
    QString title;
    double width = 10;
};

// A table for one worksheet: the columns, then rowCount rows whose cells cell(row, column)
// gives, row by row in order.
struct XlsxTable
{
    QString sheetName; // at most 31 characters, none of []:*?/ or a backslash
    QList<XlsxColumn> columns;
    qsizetype rowCount = 0;
    std::function<XlsxCell(qsizetype row, int column)> cell;
};

// The table as an Excel workbook (.xlsx) of one sheet: the titles in a bold header row that
// stays in view, numbers as numbers, text as text (never as a formula). Text longer than a cell
// holds (32 767 characters) is cut there; control characters that a workbook cannot hold become
// blanks, and text that reads like the format's escapes is shown as written. nullopt when the
// workbook cannot be made, with *error saying why. libxlsxwriter is loaded on the first call;
// when it cannot be, every call fails saying so.
std::optional<QByteArray> xlsxWorkbook(const XlsxTable &table, QString *error);

// Writes xlsxWorkbook(table) to path. The file at path is replaced only when the whole workbook
// was written; on failure it is left as it was, false is returned and *error says why.
bool writeXlsxFile(const QString &path, const XlsxTable &table, QString *error);

} // namespace queyu
