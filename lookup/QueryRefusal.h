#pragma once

#include "QueryResult.h"

#include <QString>

namespace queyu {

// Whether result is the service turning the client away rather than answering it or failing:
// a 429, a 503 with Retry-After, a reply that is not a suggestion list (QueryFailure::
// UnexpectedReply, a login page say), or a redirect to a host other than serviceHost ("host" or
// "host:port"; a relative location, or one on another port of the same host, stays on the
// service). The miner slows down on it, and the runner sends nothing it holds back after one
// until its owner has read it, so both ask this one function.
bool isRefusal(const QueryResult &result, const QString &serviceHost);

} // namespace queyu
