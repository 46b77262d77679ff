#pragma once

#include "PendingSuggestions.h"
#include "Suggestion.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace queyu {

// The keywords of a decoded reply: read as JSON when the text is a JSON object
// (readJsonReply), flattened as plain text otherwise (readFlattenedReply). Cannot fail.
SuggestionList readReply(const QString &replyText, const QString &itemName);

// readReply of the body as decodeReplyBody turns it into text; a UTF-8 body is read from its
// bytes, any other decoded once. Cannot fail. Given pending, a large UTF-8 body's keywords may be
// left in it, checked but not decoded, as takeJsonReplyUtf8 describes.
SuggestionList readReplyBody(QByteArray body, const QByteArray &contentType,
    const QString &itemName, std::shared_ptr<const PendingSuggestions> *pending = nullptr);

// readJsonResult of the body as decodeReplyBody turns it into text, read the same way.
std::optional<SuggestionList> readJsonResultBody(QByteArray body, const QByteArray &contentType,
    std::shared_ptr<const PendingSuggestions> *pending = nullptr);

} // namespace queyu
