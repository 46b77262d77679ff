/*
 * Overwrites the defaults of WebhookOptions with what the settings hold; a timeout that toInt()
 * rejects, or that is out of range, leaves the default standing.
 */
#include "WebhookSettings.h"

#include <QSettings>

namespace queyu {

WebhookOptions readWebhookOptions(const QSettings &settings)
{
    WebhookOptions options;
    options.caFile = settings.value(QStringLiteral("webhooks/caFile")).toString().trimmed();
    bool isNumber = false;
    const int seconds = settings.value(QStringLiteral("webhooks/timeoutSeconds")).toInt(&isNumber);
    if (isNumber && seconds >= 1 && seconds <= 120)
        options.timeout = std::chrono::seconds(seconds);
    return options;
}

} // namespace queyu
