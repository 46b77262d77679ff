#include "ReceivedReply.h"

#include "ReplyReader.h"

#include <QCoreApplication>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(ReceivedReply)
};
} // namespace

namespace queyu {

QueryResult readReceivedReply(
    ReceivedReply reply, const QString &itemName, bool requireJsonResult, bool keepPending)
{
    QueryResult result;
    result.httpStatus = reply.httpStatus;
    std::shared_ptr<const PendingSuggestions> *const pending
        = keepPending ? &result.pending : nullptr;
    if (!requireJsonResult) {
        result.suggestions
            = readReplyBody(std::move(reply.body), reply.contentType, itemName, pending);
        return result;
    }
    std::optional<SuggestionList> suggestions
        = readJsonResultBody(std::move(reply.body), reply.contentType, pending);
    if (!suggestions) {
        result.failure = QueryFailure::UnexpectedReply;
        result.message
            = Tr::tr("unexpected reply (%1, not a JSON object with a \"result\" array)")
                  .arg(reply.contentType.isNull() ? Tr::tr("no Content-Type")
                                                  : QString::fromLatin1(reply.contentType));
        return result;
    }
    result.suggestions = *std::move(suggestions);
    return result;
}

} // namespace queyu
