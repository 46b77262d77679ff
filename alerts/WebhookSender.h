#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

namespace queyu {

// What a webhook address is: the group robot whose answer tells whether it took the message, or
// any address that takes JSON and answers with an HTTP status alone.
enum class WebhookKind {
    DingTalk, // answers {"errcode":0,...}
    WeCom,    // answers {"errcode":0,...}
    Feishu,   // answers {"code":0,...}
    Json,     // any 2xx status
};

// Why a message was not delivered.
enum class WebhookFailure {
    None,
    BadAddress,       // not an https address with a host
    BadCaFile,        // the CA file set could not be read
    NoLibrary,        // libcurl missing or refusing an option
    Unreachable,      // name not resolved, connection refused or lost
    Certificate,      // the robot's certificate could not be checked against a trusted CA
    TimedOut,         // no whole answer within the time allowed
    HttpStatus,       // an answer whose status is not 2xx
    RobotRefused,     // a 2xx answer in which the robot reports an error
    UnreadableAnswer, // a 2xx answer from a group robot that is not its JSON
};

struct WebhookOptions
{
    std::chrono::milliseconds timeout{15000}; // the whole exchange, connection included
    // A file of PEM certificates trusted besides the system's own roots (a company's own CA);
    // empty for the system's roots alone.
    QString caFile;
};

struct WebhookResult
{
    WebhookFailure failure = WebhookFailure::None;
    long status = 0;   // the answer's HTTP status; 0 when none came
    QByteArray answer; // the answer's body (at most kMaxWebhookAnswer bytes)
    QString message;   // what went wrong, in Chinese, with the address masked; empty on success

    bool delivered() const { return failure == WebhookFailure::None; }
};

inline constexpr qsizetype kMaxWebhookAnswer = 64 * 1024;

// The address as it may be shown: the value of each query item that carries a token or a
// signature (access_token, key, token, sign, secret) and the token in a hook's path (Feishu's
// /hook/TOKEN) cut down to an ellipsis and their last four characters: access_token=…f3a9.
QString maskedWebhookAddress(const QString &address);

// POSTs body (JSON) to an https address and reads the answer, waiting at most options.timeout.
// The certificate is always checked, against the system's roots (on Windows, its own root
// store) and the CA file of the options. The address is never logged; the result's message
// shows it masked. Blocks the calling thread; any thread may call it.
WebhookResult sendWebhook(const QString &address, const QByteArray &body, WebhookKind kind,
    const WebhookOptions &options = {});

} // namespace queyu
