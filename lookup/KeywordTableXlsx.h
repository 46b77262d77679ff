#pragma once

#include "MinedKeyword.h"

#include <QString>

namespace queyu {

// Writes the rows as an Excel workbook (.xlsx) to path: one sheet, the columns of
// keywordTableHeader() under a bold header row that stays in view, counts that are whole numbers
// and levels as numbers, everything else as text (never as a formula). The file at path is
// replaced only when the whole workbook was written; on failure it is left as it was, false is
// returned and *error says why. Text longer than a cell holds (32 767 characters) is cut there;
// control characters that a workbook cannot hold become blanks. libxlsxwriter is loaded on the
// first call; when it cannot be, every call fails saying so.
bool writeKeywordTableXlsx(const QString &path, const MinedKeywordList &rows, QString *error);

} // namespace queyu
