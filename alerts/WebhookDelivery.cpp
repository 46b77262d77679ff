/*
 * Adapts sendWebhook() to the callback the outbox delivers through. The robot's kind is
 * translated, the request's URL is passed on fully encoded, and the result is reduced to a success
 * flag and a message.
 */
#include "WebhookDelivery.h"

#include "WebhookSettings.h"

#include <QSettings>

namespace queyu {

namespace {

WebhookKind webhookKind(RobotKind kind)
{
    switch (kind) {
    case RobotKind::DingTalk:
        return WebhookKind::DingTalk;
    case RobotKind::WeCom:
        return WebhookKind::WeCom;
    case RobotKind::Feishu:
        return WebhookKind::Feishu;
    case RobotKind::Json:
        break;
    }
    return WebhookKind::Json;
}

} // namespace

AlertDelivery webhookDelivery(const WebhookOptions &options)
{
    // Options are captured by value because the callback outlives this call; settings changed
    // later do not reach it.
    return [options](RobotKind kind, const RobotRequest &request) {
        const WebhookResult result = sendWebhook(
            request.url.toString(QUrl::FullyEncoded), request.body, webhookKind(kind), options);
        return RobotAnswer{result.delivered(), result.message};
    };
}

AlertDelivery webhookDeliveryFromSettings()
{
    // The window's settings file, as the window opens it.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
        QStringLiteral("queyuxingpan"), QStringLiteral("queyuxingpan"));
    return webhookDelivery(readWebhookOptions(settings));
}

} // namespace queyu
