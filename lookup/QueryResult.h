#pragma once

#include "PendingSuggestions.h"
#include "Suggestion.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace queyu {

// Why a query produced no reply to read.
enum class QueryFailure {
    None,              // the service answered with a 2xx status
    NameLookup,        // the host name could not be resolved
    ConnectionRefused, // no connection could be made
    ConnectionLost,    // the connection broke before the reply was complete
    Timeout,           // no progress, or the whole exchange took too long
    HttpStatus,        // a status other than 2xx and 3xx (see httpStatus)
    Redirect,          // a 3xx status, 304 included; redirects are never followed
    ReplyTooLarge,     // the body passed the size limit; the transfer was stopped
    BadReply,          // the reply was not valid HTTP (status line, headers, chunking, encoding)
    UnexpectedReply,   // a 2xx reply that is not a suggestion list where one was required
    NameTooLong,       // the request address for the name is too long to send
    Other,             // anything else
};

// The outcome of one query: the suggestions on success, or the failure and a short message.
struct QueryResult
{
    QueryFailure failure = QueryFailure::None;
    int httpStatus = 0; // status of the reply, 0 when none arrived
    QString message;    // short English description of the failure; empty on success
    // The wait a 429, 503 or 3xx reply asked for in its Retry-After header (seconds, or an HTTP
    // date taken against the reply's Date header or else its arrival), counted from the reply's
    // arrival, at most a year; empty when the reply had none or one that is neither.
    std::optional<std::chrono::milliseconds> retryAfter;
    QString redirectLocation; // the Location header of a 3xx reply, as it came
    SuggestionList suggestions;
    // With QueryOptions::keepLargeRepliesPending, a large reply's suggestions, checked but not
    // made yet; suggestions is empty then. Null otherwise.
    std::shared_ptr<const PendingSuggestions> pending;

    bool ok() const { return failure == QueryFailure::None; }
};

// A stable lower-case name for a failure kind, e.g. "connection-refused", for logs and tables.
QString failureName(QueryFailure failure);
// The kind as the user reads it in messages: the name above, or its translation when one is
// installed.
QString failureText(QueryFailure failure);

} // namespace queyu
