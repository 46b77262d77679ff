#pragma once

#include "PendingSuggestions.h"
#include "Suggestion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <optional>

// The scan behind readReply (ReceivedReply.h), which makes the suggestions straight from a JSON
// reply's bytes. Not for callers of their own: it is declared here for readReply and for the
// checks that hold it to the reading through QJsonDocument.
namespace queyu {

// What a reply's text holds, read as readReply describes.
struct JsonReading
{
    bool isObject = false;       // the text is one JSON object, as QJsonDocument accepts it
    bool hasResultArray = false; // its (last) "result" member is an array
    SuggestionList suggestions;  // empty unless hasResultArray
    // scanJsonReadingPending's "result" entries, instead of suggestions; null otherwise.
    std::shared_ptr<const PendingSuggestions> pending;

    bool operator==(const JsonReading &) const = default;
};

// Reads the UTF-8 text in one pass, without building a document: each keyword and count becomes
// one QString, and the list is reserved up front. Accepts exactly the JSON QJsonDocument accepts
// (a byte order mark at the start; strings in valid UTF-8, raw control characters allowed, any
// character after a backslash taken as itself; numbers as QJsonDocument scans and converts them;
// nesting up to 1024 deep; a later duplicate member replacing an earlier one) and gives the same
// strings (a byte order mark at the start of a string without escapes dropped). Returns a reading
// that is not an object for a text whose first character after the mark and blanks is not '{';
// nullopt when the text is malformed, and so no object QJsonDocument would take.
std::optional<JsonReading> scanJsonReading(QByteArrayView json);

// scanJsonReading of a text the caller gives up, for large replies: the keywords are decoded after
// the scan, from the last one back, while the text behind them is cut off every releaseStep bytes,
// so that the text and its keywords are never held whole at once. When the text is an object,
// json is left empty; otherwise it is left as it was. A text shared with another QByteArray is
// read by scanJsonReading, since cutting it down would copy it.
std::optional<JsonReading> scanJsonReadingReleasing(
    QByteArray &json, qsizetype releaseStep = 256 * 1024);

// scanJsonReading of a text the caller gives up, the entries of "result" checked but not decoded:
// when the text is an object with a "result" array, they go to the reading's pending, which takes
// the text, and its suggestions stay empty. When the text is an object, json is left empty;
// otherwise it is left as it was.
std::optional<JsonReading> scanJsonReadingPending(QByteArray &json);

} // namespace queyu
