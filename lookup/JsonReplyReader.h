#pragma once

#include "PendingSuggestions.h"
#include "Suggestion.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace queyu {

// Reads a reply of the form {"result": [[term, count], ...], ...}. Returns nullopt when the text
// is not a JSON object. Otherwise each entry of "result" that is an array whose first element is
// a string gives that string verbatim as the keyword and its second element, when present, as the
// count: a string as it is, a number as the reply wrote it (digits, sign, fraction and exponent
// unchanged, however large); other entries are skipped; no "result" array gives no keywords.
std::optional<SuggestionList> readJsonReply(const QString &replyText);

// Like readJsonReply, but nullopt also for a JSON object without a "result" array: the reply is
// a suggestion list or it is not.
std::optional<SuggestionList> readJsonResult(const QString &replyText);

// readJsonReply and readJsonResult of a text given in UTF-8, read from its bytes as they are.
std::optional<SuggestionList> readJsonReplyUtf8(const QByteArray &json);
std::optional<SuggestionList> readJsonResultUtf8(const QByteArray &json);

// The same for a text the caller gives up: a large one is cut down while it is read
// (scanJsonReadingReleasing), so that it and its keywords are not held whole at once. json may be
// left empty when it was read as a JSON object; otherwise it is left as it was, for another
// reading. Given pending, a large text's "result" entries are checked but not decoded
// (scanJsonReadingPending): they go to *pending, and the list returned is empty; *pending is set
// to null for any other reading.
std::optional<SuggestionList> takeJsonReplyUtf8(
    QByteArray &json, std::shared_ptr<const PendingSuggestions> *pending = nullptr);
std::optional<SuggestionList> takeJsonResultUtf8(
    QByteArray &json, std::shared_ptr<const PendingSuggestions> *pending = nullptr);

} // namespace queyu
