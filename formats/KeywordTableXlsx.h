#pragma once

#include "MinedKeyword.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace queyu {

// The rows as the window's Excel workbook (.xlsx), see xlsxWorkbook(): one sheet, the columns of
// keywordTableHeader(), counts that are whole numbers and levels as numbers, everything else as
// text; with marks, one a row, the 新 column (keywordTableNewMark()) comes last. nullopt when it
// cannot be made, with *error saying why.
std::optional<QByteArray> keywordTableXlsx(
    const MinedKeywordList &rows, QString *error, const QList<bool> &marks = {});

// Writes keywordTableXlsx(rows, marks) to path. The file at path is replaced only when the whole
// workbook was written; on failure it is left as it was, false is returned and *error says why.
bool writeKeywordTableXlsx(const QString &path, const MinedKeywordList &rows, QString *error,
    const QList<bool> &marks = {});

} // namespace queyu
