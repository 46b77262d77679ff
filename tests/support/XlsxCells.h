#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace queyu::test {

// One member of a zip file (an .xlsx workbook is one); empty when the file or member is missing.
QByteArray zipMember(const QString &path, const char *member);

// The cells of the workbook's first sheet, row by row, as text: inline and shared strings as
// their text with the format's "_xHHHH_" escapes decoded, as a spreadsheet program shows them;
// numbers as written. A missing cell before the last one of its row is empty. The sheet and the
// shared strings must be well-formed XML holding only characters XML allows: else error (when
// given) says where it is not, and the cells read so far are returned.
QList<QStringList> xlsxCells(const QString &path, QString *error = nullptr);

} // namespace queyu::test
