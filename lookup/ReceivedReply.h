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

// What a reply must hold to give keywords.
enum class ReplyForm {
    // A JSON object: the keywords of its "result" array, none without one.
    AnyObject,
    // A JSON object with a "result" array: the reply is a suggestion list or it is not.
    ResultArray,
    // A JSON object, read as AnyObject; any other text flattened line by line
    // (readFlattenedReply). Never fails.
    ObjectOrFlattened,
};

// The outcome of a received reply for itemName, read in the given form; a reply of another form
// is an UnexpectedReply. The body is turned into text as decodeReplyBody does; a UTF-8 body is
// read from its bytes, any other decoded once.
//
// The JSON is read in one pass: each entry of "result" that is an array whose first element is a
// string gives that string verbatim as the keyword and its second element, when present, as the
// count: a string as it is, a number as the reply wrote it (digits, sign, fraction and exponent
// unchanged, however large); other entries are skipped. Exactly the text QJsonDocument takes as
// an object is taken as one.
//
// Takes time in proportion to the body; safe to call on any thread. The reply is given up as it is
// read, so that a large body and its keywords are not held whole at once. With keepPending, a
// large UTF-8 reply's keywords may stay in its bytes, checked but not decoded
// (QueryResult::pending, and no suggestions), instead of being made here.
QueryResult readReply(
    ReceivedReply reply, const QString &itemName, ReplyForm form, bool keepPending = false);

} // namespace queyu
