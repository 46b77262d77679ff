#pragma once

#include "QueryResult.h"

#include <QByteArray>
#include <QString>

namespace queyu {

// A 2xx reply as a transfer received it: bytes only, not yet decoded or read.
struct ReceivedReply
{
    int httpStatus = 0;
    QByteArray contentType; // the Content-Type value as sent; null when the reply had none
    QByteArray body;
};

// The outcome of a received reply for itemName: its keywords (readReplyBody); with
// requireJsonResult, those of a JSON object with a "result" array (readJsonResultBody), and an
// UnexpectedReply for any other text. Takes time in proportion to the body; safe to call on any
// thread. A reply moved in is given up as it is read, so that a large body and its keywords are
// not held whole at once. With keepPending, a large reply's keywords may stay in its bytes
// (QueryResult::pending) instead of being made here.
QueryResult readReceivedReply(
    ReceivedReply reply, const QString &itemName, bool requireJsonResult, bool keepPending = false);

} // namespace queyu
