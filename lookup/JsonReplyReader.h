#pragma once

#include "Suggestion.h"

#include <QString>
#include <optional>

namespace queyu {

// Reads a reply of the form {"result": [[term, count], ...], ...}. Returns nullopt when the text
// is not a JSON object. Otherwise each entry of "result" that is an array whose first element is
// a string gives that string verbatim as the keyword and its second element (string or number),
// when present, as the count; other entries are skipped; no "result" array gives no keywords.
std::optional<SuggestionList> readJsonReply(const QString &replyText);

} // namespace queyu
