/*
 * Carries out the watch command's actions on the store of watches and turns each outcome into an
 * exit status. Help and the schedule actions are handled before the store is opened; the rest
 * share one open store, passed to a method for each action or to the runner. Adding and editing
 * first save the watch and then its alert settings, which live in a separate store, while the
 * robot's address and signing secret go to the secret store. An unknown name gives UsageError, a
 * store that cannot be read or written NotRun.
 */
#include "WatchCommand.h"

#include "HistoryFile.h"
#include "Messages.h"
#include "SecretStore.h"
#include "WatchAlertSettings.h"
#include "WatchRunner.h"
#include "WatchScheduleCommand.h"
#include "WatchTexts.h"

#include <QTimeZone>

namespace queyu {

WatchCommand::WatchCommand(const WatchSettings &settings)
    : m_settings(settings)
{ }

// An empty databasePath means the default history. The reason for a failure is printed here, so
// the caller only has to return a status.
std::unique_ptr<WatchStore> WatchCommand::openStore()
{
    const QString path
        = m_settings.databasePath.isEmpty() ? HistoryFile::defaultPath() : m_settings.databasePath;
    QString error;
    std::unique_ptr<WatchStore> store = WatchStore::open(path, &error);
    if (!store)
        reportLine(error);
    return store;
}

QList<QCommandLineOption> WatchCommand::options()
{
    return watchOptions();
}

int WatchCommand::execute()
{
    using Action = WatchSettings::Action;
    // Answered first, so that help can be read even when the history cannot be opened.
    if (m_settings.action == Action::Help) {
        const int written = writeWholeOutput(QString(), watchHelpText(programName()).toUtf8());
        return written == 0 ? Done : written;
    }
    if (m_settings.action == Action::Schedule)
        return WatchScheduleCommand(m_settings).schedule();
    if (m_settings.action == Action::Unschedule)
        return WatchScheduleCommand(m_settings).unschedule();
    if (m_settings.action == Action::ShowSchedule)
        return WatchScheduleCommand(m_settings).show();
    const std::unique_ptr<WatchStore> store = openStore();
    if (!store)
        return NotRun;
    switch (m_settings.action) {
    case Action::Add:
        return add(*store);
    case Action::Edit:
        return edit(*store);
    case Action::List:
        return list(*store);
    case Action::Show:
        return show(*store);
    case Action::Pause:
        return setPaused(*store, true);
    case Action::Resume:
        return setPaused(*store, false);
    case Action::Remove: {
        // Looked up before the removal because the keys of its secrets are made from its id, which
        // cannot be found by name afterwards.
        const std::optional<Watch> removed = store->find(m_settings.name);
        // After a failed removal the name is looked up again: a watch still there means the store
        // failed (NotRun), one not there means the name was wrong (UsageError).
        if (!store->remove(m_settings.name)) {
            reportLine(store->lastError());
            return store->find(m_settings.name) ? NotRun : UsageError;
        }
        // Its robot's address and secret go with it; its alerts stay in the history.
        if (removed) {
            SecretStore secrets;
            secrets.remove(WatchAlertSettings::addressKey(removed->id));
            secrets.remove(WatchAlertSettings::secretKey(removed->id));
        }
        return Done;
    }
    case Action::Run:
        // find() comes back empty both for an unknown name and for a failed read; an empty
        // lastError() marks the first. The same test is used in edit(), setPaused() and show().
        if (!store->find(m_settings.name)) {
            reportLine(store->lastError().isEmpty()
                    ? tr("there is no watch called \"%1\"").arg(m_settings.name)
                    : store->lastError());
            return store->lastError().isEmpty() ? UsageError : NotRun;
        }
        return WatchRunner(*store).runNow(m_settings.name);
    case Action::RunDue:
        return WatchRunner(*store).runDue();
    // These have returned above and are listed so that the switch names every action; a compiler
    // that warns of unhandled values can then point out a new one.
    case Action::Schedule:
    case Action::Unschedule:
    case Action::ShowSchedule:
    case Action::Help:
        break;
    }
    return UsageError;
}

// Lays the given options over the schedule passed in. Daily times win over an interval in hours;
// with neither, the present kind and its times or hours are kept and only the weekdays change. A
// watch run daily at 09:00 and edited with new weekdays alone still runs at 09:00. The schedule is
// overwritten even when the result is invalid, so a caller must not save it after false.
bool WatchCommand::applySchedule(WatchSchedule &schedule)
{
    const int weekdays = m_settings.weekdays.value_or(schedule.weekdays());
    if (m_settings.dailyTimes)
        schedule = WatchSchedule::daily(*m_settings.dailyTimes, weekdays);
    else if (m_settings.everyHours)
        schedule = WatchSchedule::every(*m_settings.everyHours, weekdays);
    else if (schedule.kind() == WatchSchedule::Kind::Daily)
        schedule = WatchSchedule::daily(schedule.times(), weekdays);
    else
        schedule = WatchSchedule::every(schedule.hours(), weekdays);
    return schedule.isValid();
}

// Options not given become empty lists, unlike in edit(), where they leave the watch as it was.
int WatchCommand::add(WatchStore &store)
{
    Watch watch;
    watch.name = m_settings.name;
    watch.names = m_settings.names.value_or(QStringList());
    watch.options = m_settings.miningOptions.value_or(QStringList());
    if (!applySchedule(watch.schedule)) {
        usageError(tr("the schedule has no time"), QStringLiteral("watch"));
        return UsageError;
    }
    if (!store.add(watch)) {
        reportLine(store.lastError());
        // A name found after the failed add is already taken, which is the user's to change;
        // otherwise the store itself failed.
        return store.find(watch.name) ? UsageError : NotRun;
    }
    // The watch is saved by now. When its alerts cannot be set it stays, but their status is
    // returned and the line announcing the watch is left out.
    if (const int alerts = applyAlerts(watch, store.path()); alerts != Done)
        return alerts;
    reportLine(tr("watch \"%1\" made; it runs next at %2")
                   .arg(watch.name, watchTimeText(watch.nextRun(QTimeZone::systemTimeZone()))));
    return Done;
}

// Reads the watch, replaces only what was given and writes it back whole. The schedule is checked
// before the update, so a refused one leaves the saved watch untouched.
int WatchCommand::edit(WatchStore &store)
{
    std::optional<Watch> watch = store.find(m_settings.name);
    if (!watch) {
        reportLine(store.lastError().isEmpty()
                ? tr("there is no watch called \"%1\"").arg(m_settings.name)
                : store.lastError());
        return store.lastError().isEmpty() ? UsageError : NotRun;
    }
    if (m_settings.names)
        watch->names = *m_settings.names;
    if (m_settings.miningOptions)
        watch->options = *m_settings.miningOptions;
    if (!applySchedule(watch->schedule)) {
        usageError(tr("the schedule has no time"), QStringLiteral("watch"));
        return UsageError;
    }
    if (!store.update(*watch)) {
        reportLine(store.lastError());
        return NotRun;
    }
    return applyAlerts(*watch, store.path());
}

// Merges the alert options into the watch's saved settings. With none of them given it returns
// before opening anything, so a plain add or edit does not depend on the alert store.
int WatchCommand::applyAlerts(const Watch &watch, const QString &path)
{
    if (!m_settings.alertRules && !m_settings.notifyKind && !m_settings.notifySecret)
        return Done;
    QString error;
    const std::unique_ptr<WatchAlertSettingsStore> alerts
        = WatchAlertSettingsStore::open(path, &error);
    std::optional<WatchAlertSettings> settings = alerts ? alerts->read(watch.id) : std::nullopt;
    if (!settings) {
        reportLine(alerts ? alerts->lastError() : error);
        return NotRun;
    }
    if (m_settings.alertRules)
        settings->rules = *m_settings.alertRules;
    // A secret alone is accepted only for a watch that already has a target. The test stands
    // before the secret store is touched, and it also makes sure that settings->target is set
    // where the secret's key is put into it below.
    if (m_settings.notifySecret && !m_settings.notifyKind && !settings->target) {
        usageError(tr("--notify-secret-file needs --notify KIND=URL"), QStringLiteral("watch"));
        return UsageError;
    }
    SecretStore secrets;
    if (m_settings.notifyKind) {
        const QString addressKey = WatchAlertSettings::addressKey(watch.id);
        if (!secrets.store(addressKey, m_settings.notifyAddress.toUtf8())) {
            reportLine(secrets.error());
            return NotRun;
        }
        // A new address drops the old signing secret unless one is given with it.
        if (!m_settings.notifySecret)
            secrets.remove(WatchAlertSettings::secretKey(watch.id));
        // The target holds the key under which the address is stored, not the address. An empty
        // secretKey means unsigned messages, and alertsText() reads it that way.
        settings->target = AlertTarget{*m_settings.notifyKind, addressKey, QString()};
        reportLine(
            tr("watch \"%1\": alerts go to %2")
                .arg(watch.name, RobotMessage::maskedAddress(QUrl(m_settings.notifyAddress))));
    }
    // Given without --notify, this keeps the present address and replaces only its signing secret.
    if (m_settings.notifySecret) {
        const QString secretKey = WatchAlertSettings::secretKey(watch.id);
        if (!secrets.store(secretKey, *m_settings.notifySecret)) {
            reportLine(secrets.error());
            return NotRun;
        }
        settings->target->secretKey = secretKey;
    }
    // Written last, so a target is saved only after the address and secret given with it have been
    // stored.
    if (!alerts->write(watch.id, *settings)) {
        reportLine(alerts->lastError());
        return NotRun;
    }
    return Done;
}

// Returns an empty text when the settings cannot be read, so show() still prints the rest of the
// watch.
QString WatchCommand::alertsText(const Watch &watch, const QString &path)
{
    const std::unique_ptr<WatchAlertSettingsStore> alerts = WatchAlertSettingsStore::open(path);
    const std::optional<WatchAlertSettings> settings
        = alerts ? alerts->read(watch.id) : std::nullopt;
    if (!settings)
        return {};
    QStringList rules;
    if (settings->rules.anyNew)
        rules.append(tr("any new keyword"));
    if (!settings->rules.words.isEmpty())
        rules.append(
            tr("a new keyword holding %1").arg(settings->rules.words.join(QLatin1String(", "))));
    if (settings->rules.newRoot)
        rules.append(tr("a new root word among the %1 hottest").arg(AlertRules::kHotRoots));
    // A place above 0 is a limit: with 10 the keyword is reported when gone or below place 10.
    // Otherwise only its disappearance counts.
    for (const AlertDrop &drop : settings->rules.drops)
        rules.append(drop.place > 0
                ? tr("%1 gone or below place %2").arg(drop.keyword).arg(drop.place)
                : tr("%1 gone").arg(drop.keyword));
    QString text
        = tr("alerts:    %1").arg(rules.isEmpty() ? tr("none") : rules.join(QLatin1String("; ")))
        + u'\n';
    if (settings->target) {
        SecretStore secrets;
        // The address is shown masked. When its key finds nothing the line says so, since the
        // target can be in the history while the address is missing from the secret store.
        const std::optional<QByteArray> address = secrets.lookup(settings->target->addressKey);
        text += tr("notify:    %1 %2%3")
                    .arg(robotKindName(settings->target->kind),
                        address ? RobotMessage::maskedAddress(QUrl(QString::fromUtf8(*address)))
                                : tr("(the address is not in the secret store)"),
                        settings->target->secretKey.isEmpty() ? QString() : tr(", signed"))
            + u'\n';
    }
    return text;
}

// Sets the flag to the value asked for and does not toggle it, so pausing a paused watch succeeds
// and changes nothing.
int WatchCommand::setPaused(WatchStore &store, bool paused)
{
    std::optional<Watch> watch = store.find(m_settings.name);
    if (!watch) {
        reportLine(store.lastError().isEmpty()
                ? tr("there is no watch called \"%1\"").arg(m_settings.name)
                : store.lastError());
        return store.lastError().isEmpty() ? UsageError : NotRun;
    }
    watch->paused = paused;
    if (!store.update(*watch)) {
        reportLine(store.lastError());
        return NotRun;
    }
    return Done;
}

int WatchCommand::list(WatchStore &store)
{
    const QList<Watch> watches = store.list();
    // An empty list can mean no watches or a failed read, and only lastError() tells them apart.
    // No watches is a success with empty output.
    if (!store.lastError().isEmpty()) {
        reportLine(store.lastError());
        return NotRun;
    }
    QString text;
    for (const Watch &watch : watches)
        text += watchListLine(watch, QTimeZone::systemTimeZone()) + u'\n';
    // Zero means that all was written; any other value is passed on as the exit status.
    const int written = writeWholeOutput(QString(), text.toUtf8());
    return written == 0 ? Done : written;
}

// Joins three parts into one text before writing: the watch with its times in the system's zone,
// its alerts, and where secrets are kept.
int WatchCommand::show(WatchStore &store)
{
    const std::optional<Watch> watch = store.find(m_settings.name);
    if (!watch) {
        reportLine(store.lastError().isEmpty()
                ? tr("there is no watch called \"%1\"").arg(m_settings.name)
                : store.lastError());
        return store.lastError().isEmpty() ? UsageError : NotRun;
    }
    // A watch's secrets (its alerts' tokens) never go into the history; this says where they do.
    const QString text = watchShowText(*watch, QTimeZone::systemTimeZone())
        + alertsText(*watch, store.path())
        + tr("secrets:   never in the history; kept %1").arg(SecretStore().description()) + u'\n';
    const int written = writeWholeOutput(QString(), text.toUtf8());
    return written == 0 ? Done : written;
}

} // namespace queyu
