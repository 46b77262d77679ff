#include "ReplyDecoding.h"

#include "CodePageDecoding.h"

#include <QByteArrayView>
#include <QList>
#include <QStringDecoder>

namespace queyu {

namespace {

// Decoding drops it from the start of a UTF-8 text.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

QByteArray unquoted(QByteArray value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2).trimmed();
    return value;
}

// The charset parameter of a Content-Type value; empty when there is none.
QByteArray charsetParameter(QByteArrayView contentType)
{
    const QList<QByteArray> parts = contentType.toByteArray().split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals > 0 && part.left(equals).trimmed().toLower() == "charset")
            return unquoted(part.mid(equals + 1));
    }
    return {};
}

QByteArray mediaType(QByteArrayView contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    return contentType.first(semicolon < 0 ? contentType.size() : semicolon)
        .toByteArray()
        .trimmed()
        .toLower();
}

bool isHtml(const QByteArray &type)
{
    return type == "text/html" || type == "application/xhtml+xml";
}

bool isAsciiWord(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isCharsetNameByte(char c)
{
    return isAsciiWord(c) || c == '.' || c == ':' || c == '-';
}

// Whether body holds lowerWord at index at, in any case of its ASCII letters.
bool holdsWordAt(QByteArrayView body, qsizetype at, QByteArrayView lowerWord)
{
    if (at < 0 || body.size() - at < lowerWord.size())
        return false;
    for (qsizetype i = 0; i < lowerWord.size(); ++i) {
        const char c = body[at + i];
        if ((c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c) != lowerWord[i])
            return false;
    }
    return true;
}

// The charset name of a "charset = name" that starts at index at (the name may stand in quotes,
// as <meta charset="gbk"> and content="text/html; charset=gbk" write it); empty when there is
// none there.
QByteArray charsetAssignedAt(QByteArrayView body, qsizetype at)
{
    if (!holdsWordAt(body, at, "charset") || (at > 0 && isAsciiWord(body[at - 1])))
        return {};
    qsizetype p = at + 7;
    const auto skipSpaces = [&] {
        while (p < body.size() && isAsciiSpace(body[p]))
            ++p;
    };
    skipSpaces();
    if (p >= body.size() || body[p] != '=')
        return {};
    ++p;
    skipSpaces();
    if (p < body.size() && (body[p] == '"' || body[p] == '\''))
        ++p;
    skipSpaces();
    const qsizetype begin = p;
    while (p < body.size() && isCharsetNameByte(body[p]))
        ++p;
    return body.sliced(begin, p - begin).toByteArray();
}

// A charset that the document declares in a <meta> tag (<meta charset=...> or the http-equiv
// form): the first "charset=" inside the first <meta ...> tag that has one; empty when there is
// none. Scanned by hand, in one pass, rather than by a regular expression: replies are read on
// the transfers' own thread too, which is no Qt thread.
QByteArray metaCharset(QByteArrayView body)
{
    for (qsizetype tag = 0; tag < body.size(); ++tag) {
        if (body[tag] != '<' || !holdsWordAt(body, tag + 1, "meta"))
            continue;
        qsizetype at = tag + 5;
        if (at < body.size() && isAsciiWord(body[at]))
            continue; // <metadata>, not <meta>
        for (; at < body.size() && body[at] != '>'; ++at) {
            if (QByteArray name = charsetAssignedAt(body, at); !name.isEmpty())
                return name;
        }
        // A <meta that starts before this tag's end sees no other text up to it: go on after.
        tag = at;
    }
    return {};
}

} // namespace

std::optional<QString> decodeWithCharset(const QByteArray &body, QByteArrayView charset)
{
    if (charset.isEmpty())
        return std::nullopt;
    QStringDecoder decoder(charset.toByteArray().constData());
    if (!decoder.isValid()) // Qt built without ICU knows only the Unicode charsets and Latin-1
        return decodeWithCodePage(charset, body);
    return decoder.decode(body);
}

ReplyText replyText(QByteArray body, const QByteArray &contentType)
{
    QByteArray charset = charsetParameter(contentType);
    if (charset.isEmpty() && isHtml(mediaType(contentType)))
        charset = metaCharset(body);

    // A declared UTF-8 and an unknown or missing name alike take a valid UTF-8 body as it is.
    bool maybeUtf8 = true;
    if (!charset.isEmpty()) {
        const auto encoding = QStringConverter::encodingForName(charset.constData());
        maybeUtf8 = encoding ? *encoding == QStringConverter::Utf8
                             : !QStringDecoder(charset.constData()).isValid();
    }
    ReplyText reply;
    if (maybeUtf8 && QByteArrayView(body).isValidUtf8()) {
        reply.isUtf8 = true;
        reply.utf8 = body.startsWith(kUtf8ByteOrderMark) ? body.sliced(3) : std::move(body);
        return reply;
    }
    if (std::optional<QString> text = decodeWithCharset(body, charset))
        reply.text = *std::move(text);
    else
        reply.text = QString::fromLatin1(body); // not valid UTF-8, and no charset says otherwise
    return reply;
}

QString decodeReplyBody(const QByteArray &body, const QByteArray &contentType)
{
    return replyText(body, contentType).toString();
}

} // namespace queyu
