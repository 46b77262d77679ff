#include "QueryResult.h"

namespace queyu {

QString failureName(QueryFailure failure)
{
    switch (failure) {
    case QueryFailure::None:
        return QStringLiteral("none");
    case QueryFailure::NameLookup:
        return QStringLiteral("name-lookup");
    case QueryFailure::ConnectionRefused:
        return QStringLiteral("connection-refused");
    case QueryFailure::ConnectionLost:
        return QStringLiteral("connection-lost");
    case QueryFailure::Timeout:
        return QStringLiteral("timeout");
    case QueryFailure::HttpStatus:
        return QStringLiteral("http-status");
    case QueryFailure::Redirect:
        return QStringLiteral("redirect");
    case QueryFailure::ReplyTooLarge:
        return QStringLiteral("reply-too-large");
    case QueryFailure::BadReply:
        return QStringLiteral("bad-reply");
    case QueryFailure::UnexpectedReply:
        return QStringLiteral("unexpected-reply");
    case QueryFailure::NameTooLong:
        return QStringLiteral("name-too-long");
    case QueryFailure::Other:
        break;
    }
    return QStringLiteral("other");
}

} // namespace queyu
