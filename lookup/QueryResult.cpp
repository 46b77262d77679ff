/*
 * Gives each failure kind two spellings: a fixed one for logs and a translated one for the user.
 * The fixed name doubles as the key for the translation lookup, so the second function calls the
 * first and the two cannot drift apart in what they look up.
 */
#include "QueryResult.h"

#include <QCoreApplication>

namespace queyu {

QString failureName(QueryFailure failure)
{
    // There is no default label: Other leaves the switch and shares the final return with a value
    // outside the enumerators.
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

QString failureText(QueryFailure failure)
{
    // The names themselves, marked for translation; lupdate reads them from here.
    struct MarkedText
    {
        const char *source;
        const char *comment;
    };
    // Each source string must match what failureName() returns, and the comment must match the one
    // passed to translate(). With a differing entry the lookup finds no translation and the user
    // sees the untranslated name.
    static constexpr MarkedText kTexts[] = {
        QT_TRANSLATE_NOOP3("QueryResult", "none", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "name-lookup", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "connection-refused", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "connection-lost", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "timeout", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "http-status", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "redirect", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "reply-too-large", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "bad-reply", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "unexpected-reply", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "name-too-long", "failure kind"),
        QT_TRANSLATE_NOOP3("QueryResult", "other", "failure kind"),
    };
    Q_UNUSED(kTexts);
    // The temporary from toUtf8() lives until the whole call expression ends, so the pointer stays
    // valid during the lookup.
    return QCoreApplication::translate(
        "QueryResult", failureName(failure).toUtf8().constData(), "failure kind");
}

} // namespace queyu
