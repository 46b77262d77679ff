#pragma once

#include "AlertOutbox.h"
#include "AlertRules.h"
#include "SqliteDatabase.h"

#include <QString>
#include <memory>
#include <optional>

namespace queyu {

// What a watch alerts on and where its alerts go, as kept in the history: the rules, and the
// robot's kind with the secret store's keys of its address and signing secret, never the
// secrets themselves.
struct WatchAlertSettings
{
    AlertRules rules;
    std::optional<AlertTarget> target;

    // The secret store's keys of a watch's webhook address and signing secret.
    static QString addressKey(qint64 watchId);
    static QString secretKey(qint64 watchId);
};

// Reads and keeps the alert settings of watches in the history file. Failures set lastError().
class WatchAlertSettingsStore
{
public:
    static std::unique_ptr<WatchAlertSettingsStore> open(
        const QString &path, QString *error = nullptr);

    QString lastError() const { return m_error; }

    // The watch's settings: none (empty rules, no target) when it has none; nullopt on failure.
    std::optional<WatchAlertSettings> read(qint64 watchId);
    bool write(qint64 watchId, const WatchAlertSettings &settings);

private:
    WatchAlertSettingsStore() = default;
    bool fail(const QString &what, const SqliteStatus &status);

    SqliteDatabase m_db;
    QString m_path;
    QString m_error;
};

} // namespace queyu
