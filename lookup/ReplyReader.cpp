#include "ReplyReader.h"

#include "JsonReplyReader.h"
#include "ReplyDecoding.h"
#include "SuggestionFlattening.h"

namespace queyu {

SuggestionList readReply(const QString &replyText, const QString &itemName)
{
    if (auto fromJson = readJsonReply(replyText))
        return *std::move(fromJson);
    return readFlattenedReply(replyText, itemName);
}

SuggestionList readReplyBody(
    const QByteArray &body, const QByteArray &contentType, const QString &itemName)
{
    const ReplyText text = replyText(body, contentType);
    if (!text.isUtf8)
        return readReply(text.text, itemName);
    if (auto fromJson = readJsonReplyUtf8(text.utf8))
        return *std::move(fromJson);
    return readFlattenedReply(text.toString(), itemName);
}

std::optional<SuggestionList> readJsonResultBody(
    const QByteArray &body, const QByteArray &contentType)
{
    const ReplyText text = replyText(body, contentType);
    return text.isUtf8 ? readJsonResultUtf8(text.utf8) : readJsonResult(text.text);
}

} // namespace queyu
