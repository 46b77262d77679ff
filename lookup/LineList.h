#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <optional>

namespace queyu {

// The lines of a UTF-8 text (names or suffixes, one a line): a leading byte-order mark is
// skipped, lines end at LF or CRLF, each line is trimmed of white space and blank lines are
// left out. Returns nullopt when the bytes are not valid UTF-8.
std::optional<QStringList> readLineList(QByteArrayView utf8);

// The lines of a text file as Chinese Windows tools also write it: UTF-8 when the bytes are valid
// UTF-8, otherwise GB18030 (which holds GBK, code page 936), read as readLineList() reads UTF-8.
// Returns nullopt when the bytes are neither.
std::optional<QStringList> readLineListUtf8OrGbk(QByteArrayView bytes);

} // namespace queyu
