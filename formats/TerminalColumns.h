#pragma once

#include <QString>

// Text laid out in the columns of a terminal, where a wide (East Asian) character such as a Han
// character takes two columns and every other character one, so that tables written for people
// stay aligned in Chinese as in English.
namespace queyu {

// The columns text takes on a terminal.
qsizetype terminalColumns(const QString &text);

// text padded with spaces to at least columns terminal columns: on the right (left-aligned) or on
// the left (right-aligned). Text already as wide is returned as it is.
QString alignedLeft(const QString &text, qsizetype columns);
QString alignedRight(const QString &text, qsizetype columns);

} // namespace queyu
