#include "ReplyDecoding.h"

#include "CodePageDecoding.h"

#include <QByteArrayView>
#include <QRegularExpression>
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

// A charset that the document declares in a <meta> tag (<meta charset=...> or the http-equiv
// form); empty when there is none.
QByteArray metaCharset(const QByteArray &body)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(<meta\b[^>]*?\bcharset\s*=\s*["']?\s*([A-Za-z0-9._:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(body));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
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
