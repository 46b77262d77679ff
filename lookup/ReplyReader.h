#pragma once

#include "Suggestion.h"

#include <QString>

namespace queyu {

// The keywords of a decoded reply: read as JSON when the text is a JSON object
// (readJsonReply), flattened as plain text otherwise (readFlattenedReply). Cannot fail.
SuggestionList readReply(const QString &replyText, const QString &itemName);

} // namespace queyu
