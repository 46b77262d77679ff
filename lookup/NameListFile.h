#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace queyu {

// Why a file of names could not be read.
enum class NameListProblem {
    None,
    Unreadable,  // the file cannot be opened or read: detail says why
    TooLarge,    // larger than kMaxNameListFileBytes: no list a person keeps
    NotText,     // neither UTF-8 nor GBK text (a csv or text file): line is the first such line
    HoldsNul,    // holds a NUL character, so it is no text: line is its line
    NotWorkbook, // an .xlsx that is no readable workbook: detail says why, in English
};

inline constexpr qint64 kMaxNameListFileBytes = 16 * 1024 * 1024;

struct NameListReading
{
    QStringList names; // cleaned (cleanListEntry()), blank ones left out, in order
    NameListProblem problem = NameListProblem::None; // when set, names is empty
    int line = 0;                                    // NotText, HoldsNul: the line, from 1
    QString detail;
};

// The names (or suffixes) kept in the file at path, as sellers keep them, each once:
// - an .xlsx workbook: the first column of its first sheet (readXlsxFirstSheet());
// - a .csv file: the first cell of each record (RFC 4180), in UTF-8 or GBK;
// - any other file: one a line, in UTF-8 or GBK (readLineListUtf8OrGbk()).
// The kind goes by the file name's suffix, in any case. A first cell that reads 关键词, the
// title of the keyword table's exports, is a header and left out, so an exported table reads
// back as its keywords. A file larger than kMaxNameListFileBytes is TooLarge.
NameListReading readNameListFile(const QString &path);

// The names of the file at path read one a line whatever the file is called (a .csv line stays
// whole), in UTF-8 or GBK, however large the file is; maxDistinct as readLineList() takes it
// (below 0, every name is kept, repeats too). Problems: Unreadable, NotText, HoldsNul.
NameListReading readNameLinesFile(const QString &path, qsizetype maxDistinct = -1);

// The names of bytes read one a line, as readNameLinesFile() reads a file's bytes (standard
// input, say). Problems: NotText, HoldsNul.
NameListReading readNameLines(QByteArrayView bytes, qsizetype maxDistinct = -1);

} // namespace queyu
