#pragma once

#include "WatchSchedule.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace queyu {

// How a watch's last run ended.
enum class WatchOutcome {
    Running,     // it is running, or the process running it was killed
    Answered,    // every query was answered
    SomeFailed,  // some queries failed, the others' keywords were kept
    Failed,      // every query failed (the service down, the network gone)
    Refused,     // the service kept refusing queries; the run stopped
    NotStarted,  // the run could not start (the history, its options)
    Interrupted, // stopped by a signal or by the person at the window
};

// The outcome as kept in the history ("some-failed"), and back; empty for an unknown name.
QString watchOutcomeName(WatchOutcome outcome);
std::optional<WatchOutcome> watchOutcomeFromName(const QString &name);
// Whether a run with this outcome ran: it asked the service and kept what it found.
bool watchOutcomeRan(WatchOutcome outcome);

// A watch: a named set of item names mined with the options a mining run takes, on a schedule.
struct Watch
{
    static constexpr int kMaxNameLength = 64;

    qint64 id = 0; // 0 until kept
    QString name;
    QStringList names;   // the item names, in order, never empty
    QStringList options; // the mining command's options as the command line takes them
    WatchSchedule schedule;
    bool paused = false;
    QDateTime created;
    QDateTime lastStarted; // invalid before the first run
    qint64 lastRunId = 0;  // 0 when no run was recorded
    std::optional<WatchOutcome> lastOutcome;

    // The moment the schedule counts from: the last run's start, or the watch's making.
    QDateTime reference() const { return lastStarted.isValid() ? lastStarted : created; }
    // When the watch runs next (it may be past, when it is due); invalid while paused.
    QDateTime nextRun(const QTimeZone &zone) const;
    bool isDue(const QDateTime &now, const QTimeZone &zone) const;

    // Why name cannot name a watch (empty, too long, a control character, a leading '-' that
    // the command line would take for an option); empty when it can.
    static QString nameProblem(const QString &name);
};

} // namespace queyu
