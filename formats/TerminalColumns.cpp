/*
 * Measures text one UTF-16 unit at a time and pads it by that measure, not by its length: 名称
 * measures 4, so aligning it to 6 adds two spaces.
 */
#include "TerminalColumns.h"

#include <algorithm>

namespace queyu {

qsizetype terminalColumns(const QString &text)
{
    qsizetype columns = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A character beyond U+FFFF is two surrogates, neither in these ranges, so it counts 1 + 1
        // = 2.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF)
            || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
            || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
            || (u >= 0xFFE0 && u <= 0xFFE6);
        columns += wide ? 2 : 1;
    }
    return columns;
}

QString alignedLeft(const QString &text, qsizetype columns)
{
    return text + QString(std::max<qsizetype>(0, columns - terminalColumns(text)), u' ');
}

QString alignedRight(const QString &text, qsizetype columns)
{
    return QString(std::max<qsizetype>(0, columns - terminalColumns(text)), u' ') + text;
}

} // namespace queyu
