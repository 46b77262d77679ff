#pragma once

#include "BoundedReading.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace queyu {

// Why a file of names could not be read.
enum class NameListProblem {
    None,
    Unreadable,     // the file cannot be opened or read: detail says why
    TooLarge,       // larger than kMaxNameListFileBytes: no list a person keeps
    NotText,        // neither UTF-8 nor GBK text (a csv or text file): line is the first such line
    HoldsNul,       // holds a NUL character, so it is no text: line is its line
    NotWorkbook,    // an .xlsx that is no readable workbook: detail says why, in English
    LineTooLong,    // a line longer than its limit (kMaxListLineBytes): line is that line
    MixedEncodings, // read as GBK, yet line is Chinese in UTF-8: two files joined together
};

// The largest file of names the window imports, and its longest line.
inline constexpr qint64 kMaxNameListFileBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxListLineBytes = 64 * 1024;
// What a list read one entry a line (the command line's names and suffixes) may hold.
inline constexpr ReadLimits kNameLinesLimits{64 * 1024 * 1024, kMaxListLineBytes, true};

struct NameListReading
{
    QStringList names; // cleaned (cleanListEntry()), blank ones left out, in order
    NameListProblem problem = NameListProblem::None; // when set, names is empty
    int line = 0; // NotText, HoldsNul, LineTooLong, MixedEncodings: the line, from 1
    QString detail;
    // The first row, left out because its first cell is a column's title (isColumnTitle()): the
    // header of a table saved as a list. Empty when there was none.
    QString header;
};

// Whether cell is a column title that a table of names or keywords has (宝贝名称, 商品名称,
// 标题, 关键词, 搜索词..., the headers of this program's own exports too), in any case, white
// space, byte-order marks and a CSV cell's double quotes around it aside.
bool isColumnTitle(QStringView cell);

// The names (or suffixes) kept in the file at path, as sellers keep them, each once:
// - an .xlsx workbook: the first column of its first sheet (readXlsxFirstSheet());
// - a .csv file: the first cell of each record (RFC 4180), in UTF-8 or GBK;
// - any other file: one a line, in UTF-8 or GBK (readLineListUtf8OrGbk()).
// The kind goes by the file name's suffix, in any case. A first row whose first cell is a column
// title (isColumnTitle()) is a header and left out, so a table saved with its header, an
// exported one too, reads back as its names. A file larger than kMaxNameListFileBytes is
// TooLarge, a line longer than kMaxListLineBytes LineTooLong.
NameListReading readNameListFile(const QString &path);

// The names of the file at path read one a line whatever the file is called (a .csv line stays
// whole), in UTF-8 or GBK; maxDistinct as readLineList() takes it (below 0, every name is kept,
// repeats too). A first line whose first cell (up to a comma or tab) is a column title is a
// header and left out. Problems: Unreadable, TooLarge and LineTooLong (past limits, read as
// readBounded() reads), NotText, HoldsNul, MixedEncodings.
NameListReading readNameLinesFile(
    const QString &path, qsizetype maxDistinct = -1, const ReadLimits &limits = kNameLinesLimits);

// The names of device (standard input, say) read as readNameLinesFile() reads a file.
NameListReading readNameLines(
    QIODevice &device, qsizetype maxDistinct = -1, const ReadLimits &limits = kNameLinesLimits);

// The names of bytes read one a line, as readNameLinesFile() reads a file's bytes. Problems:
// NotText, HoldsNul, MixedEncodings.
NameListReading readNameLines(QByteArrayView bytes, qsizetype maxDistinct = -1);

} // namespace queyu
