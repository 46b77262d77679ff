#pragma once

#include "QueryResult.h"

#include <QString>

namespace queyu {

// Whether result is the service turning the client away rather than answering it or failing:
// a 429, a 503 with Retry-After, or a redirect to a host other than serviceHost ("host" or
// "host:port"; a relative location, or one on another port of the same host, stays on the
// service). The miner slows down on it.
bool isRefusal(const QueryResult &result, const QString &serviceHost);

// Whether the miner may take result for a refusal: isRefusal(), or a reply that is not a
// suggestion list (QueryFailure::UnexpectedReply, a login page say), which the miner takes for
// one when most of its queries get such replies. The runner sends nothing it holds back after
// such a result until its owner has read it.
bool mayBeRefusal(const QueryResult &result, const QString &serviceHost);

} // namespace queyu
