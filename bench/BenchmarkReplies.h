#pragma once

#include <QByteArray>
#include <QString>

// Inputs for the benchmarks, shaped like what the suggestion service sends.
namespace queyu::bench {

inline constexpr qsizetype kOneKiB = 1024;
inline constexpr qsizetype kOneMiB = 1024 * 1024;

// The item name the benchmarks ask for.
QString benchItemName();

// A reply of the service's shape, {"result": [["term", "count"], ...]}, in UTF-8, with a blank
// after each comma as the service writes it. suggestions > 0 gives that many entries; otherwise
// entries are added until the reply is exactly totalBytes long.
QByteArray suggestionReply(int suggestions);
QByteArray suggestionReplyOfSize(qsizetype totalBytes);

// UTF-8 text of exactly totalBytes bytes mixing Chinese, letters, blanks and signs, the way
// item names look; used to feed the form-encoding.
QByteArray itemNameBytesOfSize(qsizetype totalBytes);

} // namespace queyu::bench
