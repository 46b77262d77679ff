/*
 * Builds the webhook request for each kind of robot and reads from the answer whether it was
 * accepted, leaving the sending to the caller. request() chooses the body's layout by kind and,
 * given a secret, signs DingTalk in the query and Feishu in the body. After sending, readAnswer()
 * turns the HTTP status and body into a RobotAnswer. addressProblem() checks a webhook beforehand
 * and quotes it through maskedAddress(). The functions share no state, but names and RobotKind
 * values are tied together by their position in robotKindNames().
 */
#include "RobotMessage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>

namespace queyu {

namespace {

struct Tr
{
    // Gives the free functions and RobotMessage, which is no QObject, a tr() with the context
    // RobotMessage.
    Q_DECLARE_TR_FUNCTIONS(RobotMessage)
};

// Characters of a token that a masked address keeps, at its end.
constexpr qsizetype kShownTokenEnd = 4;

// text as a JSON string, quotes included.
QByteArray jsonString(const QString &text)
{
    // The array is there because QJsonDocument writes only an array or an object at the top level;
    // it does the escaping.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // without the [ and ]
}

// A JSON object of the members in the order given, as the robots' documentation writes them:
// each value is JSON already.
QByteArray jsonObject(const QList<std::pair<const char *, QByteArray>> &members)
{
    QByteArray out = "{";
    for (const auto &[name, value] : members) {
        // A length above 1 means a member already follows the opening brace. Names are written
        // unescaped, so they must be plain literals.
        if (out.size() > 1)
            out += ',';
        out += '"';
        out += name;
        out += "\":";
        out += value;
    }
    return out + '}';
}

QString plainText(const AlertMessage &alert)
{
    // An empty title or text is left out together with the blank line between them.
    if (alert.title.isEmpty())
        return alert.text;
    if (alert.text.isEmpty())
        return alert.title;
    return alert.title + QStringLiteral("\n\n") + alert.text;
}

QString masked(const QString &token)
{
    // A token of four characters or fewer would otherwise appear whole. "abcdef" is shown as
    // "…cdef".
    if (token.size() <= kShownTokenEnd)
        return QStringLiteral("…");
    return u'…' + token.right(kShownTokenEnd);
}

bool isLoopback(const QUrl &url)
{
    // Judged by the text of the host alone, with no name lookup, so another name that resolves to
    // this machine does not count.
    const QString host = url.host().toLower();
    if (host == u"localhost" || host == u"::1")
        return true;
    // 127.0.0.0/8, written as four numbers.
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4 || parts.first() != u"127")
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (!ok || number < 0 || number > 255)
            return false;
    }
    return true;
}

} // namespace

QString robotKindName(RobotKind kind)
{
    // The enum value is the index into the list, so robotKindNames() must keep the order of
    // RobotKind.
    return robotKindNames().at(int(kind));
}

std::optional<RobotKind> robotKindFromName(QStringView name)
{
    // The match is exact and case-sensitive; a name outside the list gives nullopt.
    const qsizetype index = robotKindNames().indexOf(name.toString());
    return index < 0 ? std::nullopt : std::optional(RobotKind(index));
}

QStringList robotKindNames()
{
    return {QStringLiteral("dingtalk"), QStringLiteral("wecom"), QStringLiteral("feishu"),
        QStringLiteral("json")};
}

QByteArray RobotMessage::dingTalkSign(qint64 timestampMs, const QString &secret)
{
    const QByteArray key = secret.toUtf8();
    // The secret serves twice, as the HMAC key and as the second line of the signed text.
    const QByteArray toSign = QByteArray::number(timestampMs) + '\n' + key;
    return QMessageAuthenticationCode::hash(toSign, key, QCryptographicHash::Sha256).toBase64();
}

QByteArray RobotMessage::feishuSign(qint64 timestampSeconds, const QString &secret)
{
    // Here timestamp and secret together form the key and the message is empty, the reverse of
    // dingTalkSign(); the timestamp is in seconds, not milliseconds.
    const QByteArray key = QByteArray::number(timestampSeconds) + '\n' + secret.toUtf8();
    return QMessageAuthenticationCode::hash(QByteArray(), key, QCryptographicHash::Sha256)
        .toBase64();
}

RobotRequest RobotMessage::request(RobotKind kind, const QUrl &webhook, const AlertMessage &alert,
    const QString &secret, const QDateTime &now)
{
    RobotRequest request{webhook, {}};
    switch (kind) {
    case RobotKind::DingTalk: {
        // DingTalk's markdown has a title field of its own, so the text goes in alone; plain text
        // has none, so plainText() joins the two.
        request.body = alert.markdown
            ? jsonObject({{"msgtype", "\"markdown\""},
                {"markdown",
                    jsonObject(
                        {{"title", jsonString(alert.title)}, {"text", jsonString(alert.text)}})}})
            : jsonObject({{"msgtype", "\"text\""},
                {"text", jsonObject({{"content", jsonString(plainText(alert))}})}});
        if (!secret.isEmpty()) {
            // The same number must go into the signature and the query, so it is taken once.
            const qint64 timestamp = now.toMSecsSinceEpoch();
            // Base64's + / = percent-encoded, so that + is not read as a space.
            const QByteArray sign = dingTalkSign(timestamp, secret).toPercentEncoding();
            // The webhook's own query stays in front, since it carries the access token:
            // "access_token=T" becomes "access_token=T&timestamp=...&sign=...".
            QByteArray query = webhook.query(QUrl::FullyEncoded).toLatin1();
            if (!query.isEmpty())
                query += '&';
            query += "timestamp=" + QByteArray::number(timestamp) + "&sign=" + sign;
            // The string is encoded already, and StrictMode takes it that way, so the escapes in
            // sign are not encoded again.
            request.url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
        }
        break;
    }
    case RobotKind::WeCom:
        // WeCom's markdown has only a content field, so the title is put in front of the text in
        // both forms.
        request.body = alert.markdown
            ? jsonObject({{"msgtype", "\"markdown\""},
                {"markdown", jsonObject({{"content", jsonString(plainText(alert))}})}})
            : jsonObject({{"msgtype", "\"text\""},
                {"text", jsonObject({{"content", jsonString(plainText(alert))}})}});
        break;
    case RobotKind::Feishu: {
        QList<std::pair<const char *, QByteArray>> members;
        // Unsigned requests leave both members out instead of sending them empty.
        if (!secret.isEmpty()) {
            const qint64 timestamp = now.toSecsSinceEpoch();
            members.append(std::pair("timestamp", '"' + QByteArray::number(timestamp) + '"'));
            // Base64 holds no character that JSON has to escape, so plain quotes are enough.
            members.append(std::pair("sign", '"' + feishuSign(timestamp, secret) + '"'));
        }
        members.append(std::pair("msg_type", QByteArray("\"text\"")));
        members.append(std::pair("content", jsonObject({{"text", jsonString(plainText(alert))}})));
        request.body = jsonObject(members);
        break;
    }
    case RobotKind::Json:
        request.body
            = jsonObject({{"title", jsonString(alert.title)}, {"text", jsonString(alert.text)},
                {"markdown", alert.markdown ? QByteArray("true") : QByteArray("false")}});
        break;
    }
    return request;
}

RobotAnswer RobotMessage::readAnswer(RobotKind kind, int httpStatus, const QByteArray &body)
{
    RobotAnswer answer;
    // The status is judged before the body, so an error page is reported by its number and not as
    // a strange answer.
    if (httpStatus < 200 || httpStatus > 299) {
        answer.detail = Tr::tr("HTTP status %1").arg(httpStatus);
        return answer;
    }
    // A plain JSON address has no agreed answer format, so its body is not looked at.
    if (kind == RobotKind::Json) {
        answer.delivered = true;
        return answer;
    }
    // A body that does not parse gives an empty object, whose missing code ends below as an answer
    // that is not the robot's.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const char *codeName = kind == RobotKind::Feishu ? "code" : "errcode";
    const char *messageName = kind == RobotKind::Feishu ? "msg" : "errmsg";
    QJsonValue code = object.value(QLatin1String(codeName));
    // StatusCode is tried only when code is absent, so a code other than 0 is not overruled by it.
    if (kind == RobotKind::Feishu && code.isUndefined())
        code = object.value(QLatin1String("StatusCode"));
    // Only the number 0 counts as success; the string "0" does not.
    if (code.isDouble() && code.toDouble() == 0) {
        answer.delivered = true;
        return answer;
    }
    if (!code.isDouble()) {
        answer.detail = Tr::tr("an answer that is not the robot's");
        return answer;
    }
    // The robots' messages name what failed (a wrong sign, a keyword missing), not the secret.
    answer.detail = Tr::tr("the robot answered %1: %2")
                        .arg(QString::number(code.toDouble(), 'g', 12),
                            object.value(QLatin1String(messageName)).toString().left(200));
    return answer;
}

QString RobotMessage::maskedAddress(const QUrl &webhook)
{
    QUrl shown = webhook.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    QStringList segments = shown.path().split(u'/');
    // Starts at 1 because each segment is judged by the one before it: in /v2/hook/abcdef the last
    // segment becomes "…cdef".
    for (qsizetype i = 1; i < segments.size(); ++i) {
        if (segments[i - 1] == u"hook" && !segments[i].isEmpty())
            segments[i] = masked(segments[i]);
    }
    shown.setPath(segments.join(u'/'));
    QUrlQuery query(shown);
    QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // Names stay readable so that a wrong parameter can be spotted, while each value is cut,
    // whatever its name.
    for (auto &[name, value] : items)
        value = masked(value);
    query.setQueryItems(items);
    shown.setQuery(query);
    return shown.toDisplayString(QUrl::DecodeReserved);
}

QString RobotMessage::addressProblem(RobotKind kind, const QUrl &webhook)
{
    // Made first, so that each message below quotes the masked form and not webhook itself.
    const QString shown = maskedAddress(webhook);
    if (!webhook.isValid() || webhook.host().isEmpty())
        return Tr::tr("%1 is no web address").arg(shown);
    const QString scheme = webhook.scheme().toLower();
    if (scheme != u"https" && !(scheme == u"http" && isLoopback(webhook)))
        return Tr::tr("%1 is not an https address").arg(shown);
    const QUrlQuery query(webhook);
    // Feishu carries its token in the path and a JSON address need not have one, so neither gets a
    // query check.
    if (kind == RobotKind::DingTalk
        && query.queryItemValue(QStringLiteral("access_token")).isEmpty())
        return Tr::tr("%1 has no access_token: copy the robot's whole webhook address").arg(shown);
    if (kind == RobotKind::WeCom && query.queryItemValue(QStringLiteral("key")).isEmpty())
        return Tr::tr("%1 has no key: copy the robot's whole webhook address").arg(shown);
    return {};
}

} // namespace queyu
