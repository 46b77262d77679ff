#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <optional>

namespace queyu {

// The lines of a UTF-8 text (names or suffixes, one a line): a leading byte-order mark is
// skipped, lines end at LF or CRLF, each line is trimmed of white space and blank lines are
// left out. Returns nullopt when the bytes are not valid UTF-8.
std::optional<QStringList> readLineList(QByteArrayView utf8);

} // namespace queyu
