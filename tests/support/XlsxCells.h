#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace queyu::test {

// One member of a zip file (an .xlsx workbook is one); empty when the file or member is missing.
QByteArray zipMember(const QString &path, const char *member);

// The cells of the workbook's first sheet, row by row, as text: inline and shared strings as
// their text, numbers as written. A missing cell before the last one of its row is empty.
QList<QStringList> xlsxCells(const QString &path);

} // namespace queyu::test
