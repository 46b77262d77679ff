#pragma once

#include "XlsxReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace queyu::test {

// One member of a zip file (an .xlsx workbook is one); empty when the file or member is missing.
inline QByteArray zipMember(const QString &path, const char *member)
{
    return queyu::zipMember(path, member).value_or(QByteArray());
}

// The cells of the workbook's first sheet, as the program reads them (readXlsxFirstSheet()):
// error (when given) says where the workbook is not well-formed.
inline QList<QStringList> xlsxCells(const QString &path, QString *error = nullptr)
{
    XlsxSheet sheet = readXlsxFirstSheet(path);
    if (error)
        *error = sheet.error;
    return std::move(sheet.rows);
}

} // namespace queyu::test
