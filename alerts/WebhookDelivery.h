#pragma once

#include "AlertOutbox.h"
#include "WebhookSender.h"

namespace queyu {

// The outbox's delivery through sendWebhook(): the robot's request posted to its address with
// options (certificates always checked), its answer judged as the robot's kind answers. What a
// failed delivery says is sendWebhook()'s message, with the address masked: never a secret.
AlertDelivery webhookDelivery(const WebhookOptions &options);

// webhookDelivery() with the options of the program's settings file (group webhooks).
AlertDelivery webhookDeliveryFromSettings();

} // namespace queyu
