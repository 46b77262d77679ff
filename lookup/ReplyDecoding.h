#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace queyu {

// A reply body turned into text at the least cost: when the body is UTF-8 by decodeReplyBody's
// rule and valid, it stays bytes (utf8, sharing the body's data, without a leading byte order
// mark, which decoding drops); otherwise it is decoded once (text).
struct ReplyText
{
    bool isUtf8 = false;
    QByteArray utf8; // when isUtf8: the text in UTF-8
    QString text;    // when !isUtf8: the decoded text

    // The text as a string; for isUtf8 this decodes the bytes.
    QString toString() const { return isUtf8 ? QString::fromUtf8(utf8) : text; }
};

// Turns a reply body into text. The charset comes from the Content-Type's charset parameter or,
// for an HTML reply without one, from a <meta> charset declaration in the body. A body whose
// charset is not declared, or is declared by a name that decodeWithCharset does not know, is read
// as UTF-8 when it is valid UTF-8 and as Latin-1 (each byte the character of the same code)
// otherwise. Invalid sequences in a declared charset become U+FFFD. Cannot fail.
QString decodeReplyBody(const QByteArray &body, const QByteArray &contentType);

// The same text as decodeReplyBody, left in UTF-8 without copying where the body is UTF-8.
ReplyText replyText(QByteArray body, const QByteArray &contentType);

// The body decoded in the charset of this name (any case, e.g. "utf-8", "GBK"); nullopt when the
// name is not one the program can decode. Invalid sequences become U+FFFD.
std::optional<QString> decodeWithCharset(const QByteArray &body, QByteArrayView charset);

} // namespace queyu
