/*
 * Keeps a watch's alert rules and delivery target in the history database and loads them back. A
 * store comes from open(), which hands one out only after the database has opened for writing.
 * Reading and writing both clear the last error first, so the error text belongs to the latest
 * call. When the target is absent or cannot be understood, the rules still load without it.
 */
#include "WatchAlertSettings.h"

#include "HistoryFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(WatchAlertSettings)
};
} // namespace

namespace queyu {

// For watch 7 this gives watch-7-webhook, and secretKey() gives watch-7-sign, so the two entries
// do not collide.
QString WatchAlertSettings::addressKey(qint64 watchId)
{
    return QStringLiteral("watch-%1-webhook").arg(watchId);
}

QString WatchAlertSettings::secretKey(qint64 watchId)
{
    return QStringLiteral("watch-%1-sign").arg(watchId);
}

std::unique_ptr<WatchAlertSettingsStore> WatchAlertSettingsStore::open(
    const QString &path, QString *error)
{
    std::unique_ptr<WatchAlertSettingsStore> store(new WatchAlertSettingsStore);
    store->m_path = path;
    HistoryFileRefusal refusal;
    if (!HistoryFile::open(path, HistoryAccess::Write, &store->m_db, &refusal)) {
        if (error)
            *error = refusal.message;
        return nullptr;
    }
    return store;
}

// The result is false in every case, so write() can return it directly; read() ignores it and
// returns nullopt.
bool WatchAlertSettingsStore::fail(const QString &what, const SqliteStatus &status)
{
    m_error
        = Tr::tr("history %1: %2: %3").arg(QDir::toNativeSeparators(m_path), what, status.message);
    return false;
}

std::optional<WatchAlertSettings> WatchAlertSettingsStore::read(qint64 watchId)
{
    m_error.clear();
    SqliteStatement select = m_db.prepare(
        QStringLiteral("SELECT rules, notify_kind, address_key, secret_key FROM watch_alerts"
                       " WHERE watch_id = ?"));
    select.bind(1, watchId);
    bool found = false;
    if (const SqliteStatus status = select.fetch(&found); !status.ok()) {
        fail(Tr::tr("cannot read the watch's alerts"), status);
        return std::nullopt;
    }
    WatchAlertSettings settings;
    if (!found)
        return settings;
    // Rules this program cannot read raise no alert.
    settings.rules = AlertRules::fromJson(select.columnText(0)).value_or(AlertRules());
    // A null kind, a null address key or an unknown kind name leaves the target empty, while the
    // signing key may be null.
    if (!select.columnIsNull(1) && !select.columnIsNull(2)) {
        if (const std::optional<RobotKind> kind = robotKindFromName(select.columnText(1)))
            settings.target = AlertTarget{*kind, select.columnText(2),
                select.columnIsNull(3) ? QString() : select.columnText(3)};
    }
    return settings;
}

bool WatchAlertSettingsStore::write(qint64 watchId, const WatchAlertSettings &settings)
{
    m_error.clear();
    // A replacing insert drops the old row whole, so each column is bound, with nulls clearing a
    // former target.
    SqliteStatement upsert = m_db.prepare(
        QStringLiteral("INSERT OR REPLACE INTO watch_alerts (watch_id, rules, notify_kind,"
                       " address_key, secret_key) VALUES (?, ?, ?, ?, ?)"));
    upsert.bind(1, watchId);
    upsert.bind(2, settings.rules.toJson());
    if (settings.target) {
        upsert.bind(3, robotKindName(settings.target->kind));
        upsert.bind(4, settings.target->addressKey);
        // An empty key is stored as null, which read() turns back into an empty string.
        if (settings.target->secretKey.isEmpty())
            upsert.bindNull(5);
        else
            upsert.bind(5, settings.target->secretKey);
    } else {
        upsert.bindNull(3);
        upsert.bindNull(4);
        upsert.bindNull(5);
    }
    if (const SqliteStatus status = upsert.run(); !status.ok())
        return fail(Tr::tr("cannot keep the watch's alerts"), status);
    return true;
}

} // namespace queyu
