#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// One member of a zip file (an .xlsx workbook is one), unpacked whole; nullopt when the file
// cannot be opened as a zip, the member is missing or damaged, or it unpacks to more than
// maxBytes (then *tooLarge, when given, is set). File names are Unicode on every system.
std::optional<QByteArray> zipMember(const QString &path, const char *member,
    qint64 maxBytes = 64 * 1024 * 1024, bool *tooLarge = nullptr);

struct XlsxSheet
{
    // The cells row by row, as text: a missing cell before the last one of its row is empty, a
    // missing row is left out (rows hold no numbers of their own here). With columns asked for,
    // each row holds those columns' cells alone, in the order asked.
    QList<QStringList> rows;
    QString error; // empty when the sheet was read whole
};

// What readXlsxFirstSheet() reads at most: beyond any sheet a seller keeps, and little enough for
// the memory, however the workbook is made (a cell in the last column, XFD, of every row...).
struct XlsxSheetLimits
{
    qint64 maxPartBytes = 64 * 1024 * 1024; // the sheet or its strings, unpacked
    qsizetype maxRows = 1'048'576;          // as many as a sheet holds
    qsizetype maxCells = 16 * 1024 * 1024;  // kept, the empty ones before a row's last included
};

// The cells of the first sheet of the workbook at path, as a spreadsheet program shows them:
// shared and inline strings with the format's "_xHHHH_" escapes decoded, numbers and every other
// value as written (no formats, dates or formulas are worked out). The first sheet is the first
// one the workbook lists (xl/workbook.xml and its relationships), else xl/worksheets/sheet1.xml.
// The parts read must be well-formed XML holding only characters XML allows: else error says
// where they are not (in English, naming the part), with the cells read up to there. A file
// that is no workbook gives an error and no rows. Reads with minizip and QXmlStreamReader.
//
// columns, when not empty, are the columns wanted (from 0: A is 0), and only their cells are
// kept: the memory taken goes by the cells wanted, not by how wide the sheet is. A sheet that
// passes limits gives an error saying which, with the rows read up to there.
XlsxSheet readXlsxFirstSheet(
    const QString &path, const QList<int> &columns = {}, const XlsxSheetLimits &limits = {});

// Which sheet readXlsxSheet() reads, and how.
struct XlsxSheetChoice
{
    QString name;               // the sheet's name as the workbook lists it; empty: the first
    bool numberFormats = false; // numbers as their formats show them (XlsxNumberFormats::shown)
};

// The cells of the sheet choice names, as readXlsxFirstSheet() reads the first: a name the
// workbook does not list gives the error "no sheet named NAME" and no rows. With
// choice.numberFormats, a number cell formatted as a percent reads "12.34%" and one formatted as
// a date "2026-12-01"; other numbers stay as written (thousands separators are only shown).
XlsxSheet readXlsxSheet(const QString &path, const XlsxSheetChoice &choice,
    const QList<int> &columns = {}, const XlsxSheetLimits &limits = {});

} // namespace queyu
