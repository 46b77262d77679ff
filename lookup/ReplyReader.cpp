/*
 * Reads a reply's keywords by trying JSON first and flattening the text only when the JSON reader
 * gives nothing. A UTF-8 body stays as bytes for the JSON attempt, so it becomes a string only if
 * flattening needs one.
 */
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

SuggestionList readReplyBody(QByteArray body, const QByteArray &contentType,
    const QString &itemName, std::shared_ptr<const PendingSuggestions> *pending)
{
    ReplyText text = replyText(std::move(body), contentType);
    if (!text.isUtf8)
        return readReply(text.text, itemName);
    if (auto fromJson = takeJsonReplyUtf8(text.utf8, pending))
        return *std::move(fromJson);
    return readFlattenedReply(text.toString(), itemName);
}

// Unlike readReplyBody, this has no plain-text fallback: an empty result from the JSON reader goes
// straight to the caller.
std::optional<SuggestionList> readJsonResultBody(QByteArray body, const QByteArray &contentType,
    std::shared_ptr<const PendingSuggestions> *pending)
{
    ReplyText text = replyText(std::move(body), contentType);
    return text.isUtf8 ? takeJsonResultUtf8(text.utf8, pending) : readJsonResult(text.text);
}

} // namespace queyu
