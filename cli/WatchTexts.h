#pragma once

#include "Watch.h"

#include <QDateTime>
#include <QString>

namespace queyu {

// How the watch command words a watch's parts for the person reading them.

// "every day at 09:00, 18:30, Monday to Friday", "every 6 hours".
QString watchScheduleText(const queyu::WatchSchedule &schedule);
// "every query answered", "every query failed", ...
QString watchOutcomeText(queyu::WatchOutcome outcome);
// A moment in the computer's time zone, to the minute; "-" when invalid.
QString watchTimeText(const QDateTime &moment);
// One line of `watch list`: name, schedule, next run, last run and how it ended.
QString watchListLine(const queyu::Watch &watch, const QTimeZone &zone);
// Every line of `watch show`.
QString watchShowText(const queyu::Watch &watch, const QTimeZone &zone);

} // namespace queyu
