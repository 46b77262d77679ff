/*
 * Turns the failure kind of a query result into one status text, adding the HTTP status number in
 * the two cases that report one.
 */
#include "QueryFailureReason.h"

namespace queyu {

QString queryFailureReason(const QueryResult &result)
{
    // Puts the shared prefix before each reason, so Timeout gives "查询失败：超时".
    const auto failed = [](const QString &why) { return QStringLiteral("查询失败：") + why; };
    switch (result.failure) {
    case QueryFailure::None:
        // Success returns before the prefix is added, which leaves the window's status panel
        // blank.
        return {};
    case QueryFailure::NameLookup:
        return failed(QStringLiteral("找不到服务器"));
    case QueryFailure::ConnectionRefused:
        return failed(QStringLiteral("无法连接服务器"));
    case QueryFailure::ConnectionLost:
        return failed(QStringLiteral("连接中断"));
    case QueryFailure::Timeout:
        return failed(QStringLiteral("超时"));
    case QueryFailure::HttpStatus:
        return failed(QStringLiteral("服务器返回 %1").arg(result.httpStatus));
    case QueryFailure::Redirect:
        return failed(QStringLiteral("服务器返回 %1（转向）").arg(result.httpStatus));
    case QueryFailure::ReplyTooLarge:
        return failed(QStringLiteral("回复过大"));
    case QueryFailure::BadReply:
        return failed(QStringLiteral("回复无法识别"));
    case QueryFailure::UnexpectedReply:
        return failed(QStringLiteral("回复不是推荐词列表"));
    case QueryFailure::NameTooLong:
        return failed(QStringLiteral("名称过长"));
    // With no default label, a compiler can warn about an unhandled kind; such a value would also
    // reach the 未知错误 text below.
    case QueryFailure::Other:
        break;
    }
    return failed(QStringLiteral("未知错误"));
}

} // namespace queyu
