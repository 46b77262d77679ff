#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <optional>

namespace queyu {

// When a watch runs: every day at given times of day, or every so many hours, on every weekday
// or only on some. Pure arithmetic on the times it is given; no clock.
//
// A watch is due when the first time of its schedule after its last run (or, before its first
// run, after it was made) has come. Running it moves that reference to the moment it ran, so a
// computer that was off or asleep through many of its times runs it once when next asked, not
// once for each time it missed.
class WatchSchedule
{
public:
    static constexpr int kMaxHours = 24 * 7 * 4; // --every at most four weeks
    static constexpr int kAllWeekdays = 0x7f;    // bit d - 1 for Qt's day d (1 Monday .. 7 Sunday)

    enum class Kind { Daily, Every };

    // Every day (of weekdays) at each of times; times are kept sorted, each once, to the minute.
    static WatchSchedule daily(QList<QTime> times, int weekdays = kAllWeekdays);
    // Every hours hours of elapsed time (a daylight-saving change makes no difference), on
    // weekdays only: a time that falls on another day moves to the start of the next day of them.
    static WatchSchedule every(int hours, int weekdays = kAllWeekdays);

    Kind kind() const { return m_kind; }
    const QList<QTime> &times() const { return m_times; }
    int hours() const { return m_hours; }
    int weekdays() const { return m_weekdays; }
    // Whether the schedule has a time at all: a daily one has at least one time of day, an
    // hourly one 1 to kMaxHours hours, and both at least one weekday.
    bool isValid() const;

    // The first time of the schedule strictly after after, the days and times of day counted in
    // zone. A time of day that a change to summer time skips is taken as the same time of the
    // clock before the change (02:30 across a change at 02:00 to 03:00 is 03:30); a time of day
    // the change back to winter time repeats comes once, at its first occurrence. Invalid when
    // the schedule is not valid.
    QDateTime nextAfter(const QDateTime &after, const QTimeZone &zone) const;
    // Whether a watch last run (or made) at reference is due at now.
    bool isDue(const QDateTime &reference, const QDateTime &now, const QTimeZone &zone) const;

    // The schedule as it is kept and read back: "daily 09:00,18:30", "every 6h", each with
    // " weekdays 1-5" (or "1,3,5") unless every weekday. parse() is empty on any other text.
    QString toText() const;
    static std::optional<WatchSchedule> parse(const QString &text);

    // The parts the command line gives: "09:00,18:30"; "6h" (or "6"); "1-5", "1,3,6-7".
    static std::optional<QList<QTime>> parseTimes(const QString &text);
    static std::optional<int> parseHours(const QString &text);
    static std::optional<int> parseWeekdays(const QString &text);
    static QString weekdaysText(int weekdays);

    friend bool operator==(const WatchSchedule &, const WatchSchedule &) = default;

private:
    bool allows(QDate date) const { return m_weekdays & (1 << (date.dayOfWeek() - 1)); }

    Kind m_kind = Kind::Daily;
    QList<QTime> m_times;
    int m_hours = 0;
    int m_weekdays = kAllWeekdays;
};

} // namespace queyu
