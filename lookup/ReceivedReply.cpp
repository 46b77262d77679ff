#include "ReceivedReply.h"

#include "JsonReading.h"
#include "ReplyDecoding.h"
#include "SuggestionFlattening.h"

#include <QCoreApplication>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(ReceivedReply)
};
} // namespace

namespace queyu {

namespace {

// Texts from this size on are given up as they are read; smaller ones are read in place, which
// is quicker.
constexpr qsizetype kReleaseFrom = 64 * 1024;

// The scan declines only text that is not JSON, and so no object.
JsonReading orNone(std::optional<JsonReading> scanned)
{
    return scanned ? *std::move(scanned) : JsonReading{};
}

// The reading of a UTF-8 text the caller gives up: json may be left empty when it was read as a
// JSON object; otherwise it is left as it was, for the flattening.
JsonReading takeJson(QByteArray &json, bool keepPending)
{
    if (json.size() < kReleaseFrom)
        return orNone(scanJsonReading(json));
    return orNone(keepPending ? scanJsonReadingPending(json) : scanJsonReadingReleasing(json));
}

} // namespace

QueryResult readReply(
    ReceivedReply reply, const QString &itemName, ReplyForm form, bool keepPending)
{
    QueryResult result;
    result.httpStatus = reply.httpStatus;
    ReplyText text = replyText(std::move(reply.body), reply.contentType);
    // A decoded text in UTF-8 is a temporary too, but one QString::toUtf8 makes with room for
    // three bytes a character: cutting it down would hand that room back to the system page by
    // page, only for the next reply's to be faulted in again. It is read in place.
    JsonReading reading = text.isUtf8 ? takeJson(text.utf8, keepPending)
                                      : orNone(scanJsonReading(text.text.toUtf8()));
    const bool accepted
        = form == ReplyForm::ResultArray ? reading.hasResultArray : reading.isObject;
    if (accepted) {
        result.suggestions = std::move(reading.suggestions);
        result.pending = std::move(reading.pending);
        return result;
    }
    if (form == ReplyForm::ObjectOrFlattened) {
        result.suggestions = readFlattenedReply(text.toString(), itemName);
        return result;
    }
    const QString contentType = reply.contentType.isNull() ? Tr::tr("no Content-Type")
                                                           : QString::fromLatin1(reply.contentType);
    result.failure = QueryFailure::UnexpectedReply;
    result.message = form == ReplyForm::ResultArray
        ? Tr::tr("unexpected reply (%1, not a JSON object with a \"result\" array)")
              .arg(contentType)
        : Tr::tr("unexpected reply (%1, not a JSON object)").arg(contentType);
    return result;
}

} // namespace queyu
