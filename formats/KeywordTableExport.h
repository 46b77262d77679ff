#pragma once

#include "MinedKeyword.h"
#include "XlsxTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// The columns of the window's keyword table, in order, and of everything exported from it.
enum class KeywordTableColumn { Keyword, Count, Level, Query };
inline constexpr int kKeywordTableColumns = 4;

// The column titles: 关键词, 次数, 层级, 来源 (the query that found the keyword).
QStringList keywordTableHeader();

// The 新 column, after those: its title, and the text of a keyword marked as new, are both "新".
// An export given marks (one a row: whether the previous answer to the row's query lacked its
// keyword) holds it; one given none does not.
QString keywordTableNewMark();

// The text of one cell.
QString keywordTableText(const MinedKeyword &row, KeywordTableColumn column);

// The service's count as a whole number when it is one that a spreadsheet holds exactly
// (|n| <= 2^53, written without sign, padding or leading zeros); nullopt otherwise.
std::optional<qint64> keywordCountNumber(const QString &count);

// The rows as a CSV file that Excel and WPS open with the Chinese intact: UTF-8 with a byte-order
// mark, the header line, fields quoted as RFC 4180 says, every line ended by CRLF. A text field
// that a spreadsheet would take for a formula (it starts with = + - @, a tab or a CR) gets a
// leading apostrophe, so that opening the file never runs what a keyword says.
// With marks, one a row, the 新 column comes last.
QByteArray keywordTableCsv(const MinedKeywordList &rows, const QList<bool> &marks = {});

// Another table of the window (one made for a workbook) as CSV the same way: UTF-8 with a
// byte-order mark, the titles, then the cells; a number cell is written as its number, a text
// cell guarded against formulas.
QByteArray spreadsheetCsv(const XlsxTable &table);

// The rows as tab-separated text for the clipboard, one line each, no header; tabs and line
// breaks inside a value become blanks, so that every row pastes into one spreadsheet row.
QString keywordTableTsv(const MinedKeywordList &rows);

} // namespace queyu
