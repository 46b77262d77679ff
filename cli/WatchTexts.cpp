#include "WatchTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace queyu {

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(WatchTexts)
};

QString weekdayName(int day)
{
    switch (day) {
    case 1:
        return Tr::tr("Monday");
    case 2:
        return Tr::tr("Tuesday");
    case 3:
        return Tr::tr("Wednesday");
    case 4:
        return Tr::tr("Thursday");
    case 5:
        return Tr::tr("Friday");
    case 6:
        return Tr::tr("Saturday");
    default:
        return Tr::tr("Sunday");
    }
}

// "Monday to Friday", "Monday, Wednesday, Saturday to Sunday".
QString weekdaysText(int weekdays)
{
    QStringList parts;
    for (const QString &range : WatchSchedule::weekdaysText(weekdays).split(u',')) {
        const QStringList ends = range.split(u'-');
        parts.append(ends.size() == 1
                ? weekdayName(ends[0].toInt())
                : Tr::tr("%1 to %2")
                      .arg(weekdayName(ends[0].toInt()), weekdayName(ends[1].toInt())));
    }
    return parts.join(Tr::tr(", "));
}

} // namespace

QString watchScheduleText(const WatchSchedule &schedule)
{
    QString text;
    if (schedule.kind() == WatchSchedule::Kind::Daily) {
        QStringList times;
        for (const QTime time : schedule.times())
            times.append(time.toString(QStringLiteral("HH:mm")));
        text = Tr::tr("every day at %1").arg(times.join(Tr::tr(", ")));
    } else {
        text = Tr::tr("every %n hours", nullptr, schedule.hours());
    }
    if (schedule.weekdays() != WatchSchedule::kAllWeekdays)
        text = Tr::tr("%1, %2").arg(text, weekdaysText(schedule.weekdays()));
    return text;
}

QString watchOutcomeText(WatchOutcome outcome)
{
    switch (outcome) {
    case WatchOutcome::Running:
        return Tr::tr("running (or its process was stopped)");
    case WatchOutcome::Answered:
        return Tr::tr("every query answered");
    case WatchOutcome::SomeFailed:
        return Tr::tr("some queries failed");
    case WatchOutcome::Failed:
        return Tr::tr("every query failed");
    case WatchOutcome::Refused:
        return Tr::tr("the service refused the queries");
    case WatchOutcome::NotStarted:
        return Tr::tr("could not start");
    case WatchOutcome::Interrupted:
        return Tr::tr("interrupted");
    }
    return {};
}

QString watchTimeText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                            : QStringLiteral("-");
}

namespace {

QString nextRunText(const Watch &watch, const QTimeZone &zone)
{
    if (watch.paused)
        return Tr::tr("paused");
    return watchTimeText(watch.nextRun(zone));
}

QString lastRunText(const Watch &watch)
{
    if (!watch.lastStarted.isValid())
        return Tr::tr("never run");
    const QString outcome = watch.lastOutcome ? watchOutcomeText(*watch.lastOutcome) : QString();
    return watch.lastRunId != 0 ? Tr::tr("%1, run %2: %3")
                                      .arg(watchTimeText(watch.lastStarted))
                                      .arg(watch.lastRunId)
                                      .arg(outcome)
                                : Tr::tr("%1: %2").arg(watchTimeText(watch.lastStarted), outcome);
}

} // namespace

QString watchListLine(const Watch &watch, const QTimeZone &zone)
{
    return Tr::tr("%1\t%2\tnext: %3\tlast: %4")
        .arg(watch.name, watchScheduleText(watch.schedule), nextRunText(watch, zone),
            lastRunText(watch));
}

QString watchShowText(const Watch &watch, const QTimeZone &zone)
{
    QStringList lines;
    lines.append(Tr::tr("watch:     %1").arg(watch.name));
    lines.append(Tr::tr("names:     %1").arg(watch.names.join(Tr::tr(", "))));
    lines.append(Tr::tr("options:   %1")
                     .arg(watch.options.isEmpty() ? Tr::tr("(those of a mining run)")
                                                  : watch.options.join(u' ')));
    lines.append(Tr::tr("schedule:  %1").arg(watchScheduleText(watch.schedule)));
    lines.append(Tr::tr("made:      %1").arg(watchTimeText(watch.created)));
    lines.append(Tr::tr("next run:  %1").arg(nextRunText(watch, zone)));
    lines.append(Tr::tr("last run:  %1").arg(lastRunText(watch)));
    return lines.join(u'\n') + u'\n';
}

} // namespace queyu
