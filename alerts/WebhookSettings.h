#pragma once

#include "WebhookSender.h"

class QSettings;

namespace queyu {

// How webhooks are sent, from the settings' webhooks group: caFile, a file of PEM certificates
// trusted besides the system's roots (a company's own CA, for a robot behind its proxy), and
// timeoutSeconds, the time one delivery may take (1 to 120; 15 when unset or out of range).
WebhookOptions readWebhookOptions(const QSettings &settings);

} // namespace queyu
