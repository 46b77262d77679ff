#pragma once

#include "Suggestion.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace queyu {

// The keywords of a decoded reply: read as JSON when the text is a JSON object
// (readJsonReply), flattened as plain text otherwise (readFlattenedReply). Cannot fail.
SuggestionList readReply(const QString &replyText, const QString &itemName);

// readReply of the body as decodeReplyBody turns it into text; a UTF-8 body is read from its
// bytes, any other decoded once. Cannot fail.
SuggestionList readReplyBody(
    QByteArray body, const QByteArray &contentType, const QString &itemName);

// readJsonResult of the body as decodeReplyBody turns it into text, read the same way.
std::optional<SuggestionList> readJsonResultBody(QByteArray body, const QByteArray &contentType);

} // namespace queyu
