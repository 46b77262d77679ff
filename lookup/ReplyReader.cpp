#include "ReplyReader.h"

#include "JsonReplyReader.h"
#include "SuggestionFlattening.h"

namespace queyu {

SuggestionList readReply(const QString &replyText, const QString &itemName)
{
    if (auto fromJson = readJsonReply(replyText))
        return *std::move(fromJson);
    return readFlattenedReply(replyText, itemName);
}

} // namespace queyu
