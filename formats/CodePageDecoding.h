#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace queyu {

// Decoding through the system's code pages, for the charsets Qt has no decoder of its own for
// when it is built without ICU (as on Windows).

// The Windows code page of a charset name (any case; "-", "_", "." and blanks do not matter):
// 936 for GBK and GB2312, 54936 for GB18030, 950 for Big5, 932 for Shift_JIS, 949 for EUC-KR,
// 1250-1258 for windows-125x, 28591... for ISO-8859-x, 20866 for KOI8-R and a few more. 0 for a
// name it does not know.
unsigned codePageOfCharset(QByteArrayView charset);

// The bytes decoded from the charset's code page by the system (MultiByteToWideChar). No value
// when the charset has no code page here, the system lacks it, or on systems other than Windows;
// with refuseInvalid also when the bytes hold a sequence the code page cannot decode (otherwise
// the system puts its replacement character there).
std::optional<QString> decodeWithCodePage(
    QByteArrayView charset, const QByteArray &bytes, bool refuseInvalid = false);

} // namespace queyu
