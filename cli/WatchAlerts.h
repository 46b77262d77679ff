#pragma once

#include "AlertOutbox.h"
#include "AlertRules.h"
#include "Watch.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// After a watch's run: what of its radar meets the watch's rules, the alert raised of it, and
// the round of deliveries of every alert waiting in the outbox. Lines for watch run's output.
class WatchAlerts
{
    Q_DECLARE_TR_FUNCTIONS(WatchAlerts)

public:
    // path: the history; delivery: how a robot is sent a request.
    WatchAlerts(const QString &path, queyu::AlertDelivery delivery);

    // Raises the alert run runId of watch meets, when its rules are met; then delivers what is
    // due. Returns the lines to print; failures are lines too (nothing is lost: an alert not
    // delivered waits in the outbox).
    QStringList afterRun(const queyu::Watch &watch, qint64 runId);
    // Raises the alert only (the window's runs: the robots are sent to by the scheduled checks,
    // which have the sender); deliverToo as afterRun().
    QStringList raise(const queyu::Watch &watch, qint64 runId, bool deliverToo = false);
    // Delivers what waits in the outbox and is due, when no watch ran.
    QStringList deliverWaiting();

    // What the radar of names over the watch's runs meets of rules; nullopt with *error when
    // the history cannot be read. No hits when there are fewer than two runs.
    static std::optional<QList<queyu::AlertHit>> evaluate(const QString &path,
        const QStringList &names, const queyu::AlertRules &rules, QString *error);
    // The alert's message: its title and a line for each hit.
    static queyu::AlertMessage message(
        const QString &watchName, const QList<queyu::AlertHit> &hits);

    // A delivery for a build with no sender: the alert waits in the outbox.
    static queyu::RobotAnswer noSender(queyu::RobotKind kind, const queyu::RobotRequest &request);

private:
    void deliver(queyu::AlertOutbox &outbox, const QDateTime &now, QStringList *lines);

    QString m_path;
    queyu::AlertDelivery m_delivery;
};

} // namespace queyu
