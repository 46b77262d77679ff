#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace queyu {

// Turns a reply body into text. The charset comes from the Content-Type's charset parameter or,
// for an HTML reply without one, from a <meta> charset declaration in the body. A body whose
// charset is not declared, or is declared by a name that decodeWithCharset does not know, is read
// as UTF-8 when it is valid UTF-8 and as Latin-1 (each byte the character of the same code)
// otherwise. Invalid sequences in a declared charset become U+FFFD. Cannot fail.
QString decodeReplyBody(const QByteArray &body, const QByteArray &contentType);

// The body decoded in the charset of this name (any case, e.g. "utf-8", "GBK"); nullopt when the
// name is not one the program can decode. Invalid sequences become U+FFFD.
std::optional<QString> decodeWithCharset(const QByteArray &body, QByteArrayView charset);

} // namespace queyu
