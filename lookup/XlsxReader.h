#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// One member of a zip file (an .xlsx workbook is one), unpacked whole; nullopt when the file
// cannot be opened as a zip, the member is missing or damaged, or it unpacks to more than
// maxBytes. File names are Unicode on every system.
std::optional<QByteArray> zipMember(
    const QString &path, const char *member, qint64 maxBytes = 64 * 1024 * 1024);

struct XlsxSheet
{
    // The cells row by row, as text: a missing cell before the last one of its row is empty, a
    // missing row is left out (rows hold no numbers of their own here).
    QList<QStringList> rows;
    QString error; // empty when the sheet was read whole
};

// The cells of the first sheet of the workbook at path, as a spreadsheet program shows them:
// shared and inline strings with the format's "_xHHHH_" escapes decoded, numbers and every other
// value as written (no formats, dates or formulas are worked out). The first sheet is the first
// one the workbook lists (xl/workbook.xml and its relationships), else xl/worksheets/sheet1.xml.
// The parts read must be well-formed XML holding only characters XML allows: else error says
// where they are not (in English, naming the part), with the cells read up to there. A file
// that is no workbook gives an error and no rows. Reads with minizip and QXmlStreamReader.
XlsxSheet readXlsxFirstSheet(const QString &path);

} // namespace queyu
