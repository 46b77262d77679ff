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

// The most rows of data a worksheet holds below its header row (Excel's 1 048 576 rows, less one).
inline constexpr qsizetype kXlsxRowsPerSheet = 1'048'575;

// A table for a workbook: the columns, then rowCount rows whose cells cell(row, column) gives,
// row by row in order.
struct XlsxTable
{
    QString sheetName; // at most 31 characters, none of []:*?/ or a backslash
    QList<XlsxColumn> columns;
    qsizetype rowCount = 0;
    std::function<XlsxCell(qsizetype row, int column)> cell;
    // Rows of data a sheet takes before the next sheet begins; smaller only in tests.
    qsizetype rowsPerSheet = kXlsxRowsPerSheet;
};

// The table as an Excel workbook (.xlsx): the titles in a bold header row that stays in view,
// numbers as numbers, text as text (never as a formula). Rows beyond the first rowsPerSheet go
// on further sheets, each with the header row again, named sheetName, "sheetName (2)",
// "sheetName (3)"...; a table of no rows is one sheet of titles. Text longer than a cell holds
// (32 767 characters) is cut there; every character a workbook cannot hold (NUL and the other
// control characters, U+FFFE, U+FFFF) is written as the format's "_xHHHH_" escape, and text that
// reads like such an escape is shown as written. nullopt when the workbook cannot be made, with
// *error saying why. libxlsxwriter is loaded on the first call; when it cannot be, every call
// fails saying so.
std::optional<QByteArray> xlsxWorkbook(const XlsxTable &table, QString *error);

// Writes xlsxWorkbook(table) to path. The file at path is replaced only when the whole workbook
// was written; on failure it is left as it was, false is returned and *error says why.
bool writeXlsxFile(const QString &path, const XlsxTable &table, QString *error);

} // namespace queyu
