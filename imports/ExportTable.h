#pragma once

#include "ExportHeader.h"
#include "ExportValue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace queyu {

// One column of an export beside its keyword column.
struct ExportColumn
{
    QString name; // the header as written, trimmed
    ExportColumnRole role = ExportColumnRole::Count;
    bool text = false; // more than half of its non-empty cells are no numbers: kept as text
};

// A value that could not be read as a number in a column of numbers: it counts as missing.
struct UnreadableValue
{
    int row = 0; // the row in the file or sheet, from 1
    QString column;
    QString cell;
};

// The rows of an analytics export: per keyword one value per column.
struct ExportTable
{
    QList<ExportColumn> columns; // the keyword column left out, in the file's order
    QStringList keywords;        // as written, each once (a repeated keyword keeps its first row)
    QList<ExportValue> values;   // row by row: keywords.size() × columns.size()
    ExportPeriod period;
    int headerRow = 0;                 // from 1
    QList<UnreadableValue> unreadable; // the first few, in the file's order
    int unreadableCount = 0;           // all of them
    int repeatedKeywords = 0;          // rows left out as their keyword came before

    const ExportValue &value(qsizetype row, qsizetype column) const
    {
        return values.at(row * columns.size() + column);
    }
    // The column of a name (headerKey() alike), or -1.
    int columnOf(QStringView name) const;
    // The first of names that is a column of numbers, or -1.
    int firstColumnOf(const QStringList &names) const;
};

// Why an export was refused.
enum class ExportProblem {
    None,
    Unreadable, // the file cannot be opened or read: detail says why
    TooLarge,   // beyond what is read: detail says which limit
    NotText,    // a csv or tsv file that is neither UTF-8 nor GBK text
    NotTable, // no workbook (detail says why, in English) or a quoted cell that does not end (row)
    UnknownFormat,   // a file kind that is not read (.xls: detail is the suffix)
    NoKeywordColumn, // no row holds a keyword column (detail: the names looked for)
    NoRows,          // a keyword column with no keyword below it (row: the header's row)
};

struct ExportReading
{
    ExportTable table;
    ExportProblem problem = ExportProblem::None; // when set, table is empty
    int row = 0;                                 // where it helps, from 1
    QString detail;

    bool ok() const { return problem == ExportProblem::None; }
};

// How many unreadable values an ExportTable keeps to show.
inline constexpr int kUnreadableShown = 20;

// The table of rows as read from a file (rows[i] is row i + 1): the header is the first row
// holding a keyword column (findHeaderRow()); the rows above it are title lines, whose period is
// kept. Below it every row with a keyword is a row of the table; blank keywords and rows of
// totals (合计, 总计) are left out. Columns without a header are left out. Values are read by
// readExportValue(); a column whose non-empty cells are more than half text is a text column,
// else each text cell is counted and kept among the unreadable values (missing, never 0).
ExportReading exportTableOf(const QList<QStringList> &rows);

} // namespace queyu
