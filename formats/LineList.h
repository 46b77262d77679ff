#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace queyu {

// Why the bytes of a list were refused.
enum class LineListProblem {
    None,
    NotUtf8,        // a line is not valid UTF-8
    Nul,            // a line holds a NUL character
    MixedEncodings, // a file read as GBK holds a line of Chinese in UTF-8 (files joined together)
};

struct LineList
{
    QStringList lines;                               // the entries, cleaned, blank ones left out
    LineListProblem problem = LineListProblem::None; // when set, lines is empty
    int problemLine = 0;                             // the refused line, from 1
};

// The entries of a UTF-8 text (names or suffixes, one a line). Lines end at LF, CRLF or a lone
// CR; each line is cleaned as cleanListEntry() says and blank lines are left out. The first line
// that is not valid UTF-8 or holds a NUL refuses the whole text. Lines are counted from 1 as an
// editor counts them, so the number can be shown to the user. Cannot fail otherwise.
//
// With maxDistinct at 0 or above, only the first maxDistinct distinct entries are kept, each once,
// in the order they first appear, so a long list costs memory for those alone; every line is
// still checked.
LineList readLineList(QByteArrayView utf8, qsizetype maxDistinct = -1);

// A name or suffix as it is used: byte-order marks at its start (left where files were joined
// together) and white space around it removed. Blank text gives empty text.
QString cleanListEntry(QStringView entry);

// The entries of a text file as Chinese Windows tools also write it: read as readLineList()
// reads UTF-8 when the bytes are valid UTF-8, otherwise decoded as GB18030 (which holds GBK,
// code page 936) first. When they are neither, the problem is NotUtf8 at the first line that is
// not UTF-8. The whole text has one encoding, never guessed line by line (a short GBK line can
// be valid UTF-8): bytes that are not UTF-8 but hold a line of Chinese characters in valid UTF-8
// are two files of different encodings joined together, refused as MixedEncodings at that line.
LineList readLineListUtf8OrGbk(QByteArrayView bytes, qsizetype maxDistinct = -1);

// The text of bytes by the same rule: UTF-8 when they are valid UTF-8, else GB18030; nullopt
// when they are neither. A byte-order mark is kept as U+FEFF.
std::optional<QString> decodeUtf8OrGbk(QByteArrayView bytes);

} // namespace queyu
