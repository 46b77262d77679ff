#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <optional>

namespace queyu {

// Where an alert goes: a group robot by its documented webhook format, or any address that takes
// the alert as JSON.
enum class RobotKind {
    DingTalk, // 钉钉 custom robot: msgtype text or markdown; signed in the address's query
    WeCom,    // 企业微信 group robot: msgtype text or markdown; the key in the address signs it
    Feishu,   // 飞书 custom bot: msg_type text; signed in the body
    Json,     // {"title": ..., "text": ...}
};

// The names --notify takes: "dingtalk", "wecom", "feishu", "json".
QString robotKindName(RobotKind kind);
std::optional<RobotKind> robotKindFromName(QStringView name);
QStringList robotKindNames();

// What an alert says: a title, and its text, plain or in Markdown.
struct AlertMessage
{
    QString title;
    QString text;
    bool markdown = false; // text is Markdown, for the robots that show it (DingTalk, WeCom)
};

// One POST to make: the address and the UTF-8 JSON body (Content-Type application/json).
struct RobotRequest
{
    QUrl url;
    QByteArray body;
};

// What the robot's answer says of a delivery.
struct RobotAnswer
{
    bool delivered = false;
    QString detail; // the robot's own error code and message when not delivered; never a secret
};

// The messages of the group robots, as their documentation gives them, with no network code:
// the caller sends the request and hands the answer back. The signing secret and the address's
// token are never written into a message, an answer or an error: maskedAddress() is the one way
// an address is shown.
class RobotMessage
{
public:
    // The request that delivers alert to the robot at webhook, signed with secret when it is not
    // empty, at the moment now:
    //  - DingTalk: {"msgtype":"text","text":{"content":...}} or, for Markdown,
    //    {"msgtype":"markdown","markdown":{"title":...,"text":...}}; with a secret, the query
    //    gets timestamp (milliseconds since 1970) and sign (dingTalkSign(), URL-encoded);
    //  - WeCom: {"msgtype":"text","text":{"content":...}} or
    //    {"msgtype":"markdown","markdown":{"content":...}}; secret is not used;
    //  - Feishu: {"msg_type":"text","content":{"text":...}}; with a secret the body starts with
    //    "timestamp" (seconds, as text) and "sign" (feishuSign());
    //  - Json: {"title":...,"text":...,"markdown":true|false}.
    // Plain text is the title, an empty line and the text. Cannot fail.
    static RobotRequest request(RobotKind kind, const QUrl &webhook, const AlertMessage &alert,
        const QString &secret = {}, const QDateTime &now = QDateTime::currentDateTimeUtc());

    // DingTalk's signature: Base64 of HMAC-SHA256 with key secret over timestamp + "\n" + secret
    // (UTF-8), before URL encoding.
    static QByteArray dingTalkSign(qint64 timestampMs, const QString &secret);
    // Feishu's signature: Base64 of HMAC-SHA256 with key timestamp + "\n" + secret over an
    // empty message.
    static QByteArray feishuSign(qint64 timestampSeconds, const QString &secret);

    // Whether the robot took the message: DingTalk and WeCom answer {"errcode":0,...}, Feishu
    // {"code":0,...} (older bots {"StatusCode":0,...}); a JSON address any 2xx status. A status
    // other than 2xx is never delivered.
    static RobotAnswer readAnswer(RobotKind kind, int httpStatus, const QByteArray &body);

    // The address as it may be shown or logged: every query value and a Feishu hook's token cut
    // to "…" and its last 4 characters (access_token=…f3a9), a user name or password left out.
    static QString maskedAddress(const QUrl &webhook);

    // Why webhook cannot take kind's messages: not https (http only to this machine, 127.0.0.1,
    // ::1 or localhost), no host, or no access_token (DingTalk) or key (WeCom) in the query.
    // Empty when it can; the message shows the address masked.
    static QString addressProblem(RobotKind kind, const QUrl &webhook);
};

} // namespace queyu
