/*
 * Works out run times from a schedule of either fixed times of day or a number of elapsed hours,
 * each limited by a weekday mask. The factories tidy their input but do not reject it, so
 * isValid() decides whether a schedule can be used; nextAfter() gives an invalid moment for one
 * that fails, and isDue() then says no. Days are read in the caller's zone and resolve() turns
 * wall times into moments, which are what gets compared. parse() splits stored text, leaves its
 * parts to the narrower parsers and builds through the same factories.
 */
#include "WatchSchedule.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace queyu {

namespace {

constexpr qint64 kHalfDay = 12 * 3600;

// The moment date and time name on the clocks of zone: the first of two when the change back to
// winter time repeats them, and the time of the clock before the change when a change to summer
// time skips them.
QDateTime resolve(QDate date, QTime time, const QTimeZone &zone)
{
    // The wall time is held as if it were UTC, so subtracting a zone offset gives the real moment.
    // Sampling the offset half a day to either side catches a clock change in between.
    const QDateTime wall(date, time, QTimeZone::utc());
    const int before = zone.offsetFromUtc(wall.addSecs(-kHalfDay));
    const int after = zone.offsetFromUtc(wall.addSecs(kHalfDay));
    std::optional<QDateTime> found;
    // An offset counts only if its moment reads back as the same wall time. When +2 falls back to
    // +1 at 03:00, 02:30 gives 00:30 and 01:30 UTC; both read back, and the earlier is kept.
    for (const int offset : {before, after}) {
        const QDateTime moment = wall.addSecs(-offset);
        const QDateTime local = moment.toTimeZone(zone);
        if (local.date() == date && local.time() == time && (!found || moment < *found))
            found = moment;
    }
    // In a skipped hour neither offset reads back. When +1 becomes +2 at 02:00, 02:30 less the
    // earlier +1 is 01:30 UTC, which the clocks show as 03:30.
    return found ? *found : wall.addSecs(-before);
}

QTime toMinute(QTime time)
{
    return QTime(time.hour(), time.minute());
}

} // namespace

WatchSchedule WatchSchedule::daily(QList<QTime> times, int weekdays)
{
    WatchSchedule schedule;
    schedule.m_kind = Kind::Daily;
    // Seconds go before sorting, so that 09:00:10 and 09:00:40 become one entry. An invalid time
    // stays invalid through the cut and is then removed.
    for (QTime &time : times)
        time = toMinute(time);
    times.removeIf([](QTime time) { return !time.isValid(); });
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    schedule.m_times = std::move(times);
    schedule.m_weekdays = weekdays & kAllWeekdays;
    return schedule;
}

WatchSchedule WatchSchedule::every(int hours, int weekdays)
{
    WatchSchedule schedule;
    schedule.m_kind = Kind::Every;
    schedule.m_hours = hours;
    schedule.m_weekdays = weekdays & kAllWeekdays;
    return schedule;
}

bool WatchSchedule::isValid() const
{
    if (m_weekdays == 0)
        return false;
    return m_kind == Kind::Daily ? !m_times.isEmpty() : m_hours >= 1 && m_hours <= kMaxHours;
}

QDateTime WatchSchedule::nextAfter(const QDateTime &after, const QTimeZone &zone) const
{
    if (!isValid() || !after.isValid())
        return {};
    const QDate today = after.toTimeZone(zone).date();
    // The search has to reach the same weekday a week on: with Mondays only and this Monday's time
    // already past, the answer lies at today + 7.
    if (m_kind == Kind::Daily) {
        // From the day before: the first hours of a local day may come before the moment after
        // when the day is read in another offset.
        for (QDate date = today.addDays(-1); date <= today.addDays(8); date = date.addDays(1)) {
            if (!allows(date))
                continue;
            for (const QTime time : m_times) {
                const QDateTime moment = resolve(date, time, zone);
                if (moment > after)
                    return moment;
            }
        }
        return {};
    }
    QDateTime moment = after.addSecs(qint64(m_hours) * 3600);
    // With 6 hours on weekdays 1-5, a run on Friday at 20:00 leads to Saturday 02:00, then Sunday
    // 00:00, then Monday 00:00, which is returned. Eight tries are enough to meet any weekday in
    // the mask.
    for (int days = 0; days < 8; ++days) {
        const QDate date = moment.toTimeZone(zone).date();
        if (allows(date))
            return moment;
        moment = resolve(date.addDays(1), QTime(0, 0), zone);
    }
    return {};
}

bool WatchSchedule::isDue(
    const QDateTime &reference, const QDateTime &now, const QTimeZone &zone) const
{
    const QDateTime next = nextAfter(reference, zone);
    return next.isValid() && next <= now;
}

std::optional<QList<QTime>> WatchSchedule::parseTimes(const QString &text)
{
    static const QRegularExpression kTime(QStringLiteral("^([01]?[0-9]|2[0-3]):([0-5][0-9])$"));
    QList<QTime> times;
    // Empty parts are kept by the split and fail the match, so a trailing comma refuses the whole
    // text. Order and duplicates are left for daily() to settle.
    for (const QString &part : text.split(u',')) {
        const QRegularExpressionMatch match = kTime.match(part.trimmed());
        if (!match.hasMatch())
            return std::nullopt;
        times.append(QTime(match.captured(1).toInt(), match.captured(2).toInt()));
    }
    return times;
}

std::optional<int> WatchSchedule::parseHours(const QString &text)
{
    // At most four digits keep toInt() from overflowing; the range check then accepts 672 and
    // refuses 673.
    static const QRegularExpression kHours(QStringLiteral("^([0-9]{1,4})h?$"));
    const QRegularExpressionMatch match = kHours.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    if (hours < 1 || hours > kMaxHours)
        return std::nullopt;
    return hours;
}

std::optional<int> WatchSchedule::parseWeekdays(const QString &text)
{
    static const QRegularExpression kRange(QStringLiteral("^([1-7])(?:-([1-7]))?$"));
    int weekdays = 0;
    for (const QString &part : text.split(u',')) {
        const QRegularExpressionMatch match = kRange.match(part.trimmed());
        if (!match.hasMatch())
            return std::nullopt;
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        if (last < first)
            return std::nullopt;
        // The text 1-3,5 sets bits 0, 1, 2 and 4, which makes 0x17.
        for (int day = first; day <= last; ++day)
            weekdays |= 1 << (day - 1);
    }
    return weekdays;
}

QString WatchSchedule::weekdaysText(int weekdays)
{
    QStringList parts;
    for (int day = 1; day <= 7; ++day) {
        if (!(weekdays & (1 << (day - 1))))
            continue;
        int last = day;
        // Bit last belongs to day last + 1, so this looks one day ahead. For 0x17 it stretches day
        // 1 to 3, and the text becomes 1-3,5.
        while (last < 7 && (weekdays & (1 << last)))
            ++last;
        parts.append(
            last == day ? QString::number(day) : QStringLiteral("%1-%2").arg(day).arg(last));
        day = last;
    }
    return parts.join(u',');
}

QString WatchSchedule::toText() const
{
    QString text;
    if (m_kind == Kind::Daily) {
        QStringList times;
        for (const QTime time : m_times)
            times.append(time.toString(QStringLiteral("HH:mm")));
        text = QStringLiteral("daily ") + times.join(u',');
    } else {
        text = QStringLiteral("every %1h").arg(m_hours);
    }
    if (m_weekdays != kAllWeekdays)
        text += QStringLiteral(" weekdays ") + weekdaysText(m_weekdays);
    return text;
}

std::optional<WatchSchedule> WatchSchedule::parse(const QString &text)
{
    // A doubled space yields an empty word, so text spaced that way is refused and not tidied.
    const QStringList words = text.split(u' ');
    if (words.size() != 2 && words.size() != 4)
        return std::nullopt;
    int weekdays = kAllWeekdays;
    if (words.size() == 4) {
        const std::optional<int> days
            = words[2] == u"weekdays" ? parseWeekdays(words[3]) : std::nullopt;
        if (!days)
            return std::nullopt;
        weekdays = *days;
    }
    std::optional<WatchSchedule> schedule;
    if (words[0] == u"daily") {
        if (const std::optional<QList<QTime>> times = parseTimes(words[1]))
            schedule = daily(*times, weekdays);
    } else if (words[0] == u"every" && words[1].endsWith(u'h')) {
        // parseHours() also takes a bare number, which is why the h is demanded beforehand: stored
        // text has a single spelling.
        if (const std::optional<int> hours = parseHours(words[1]))
            schedule = every(*hours, weekdays);
    }
    if (schedule && !schedule->isValid())
        return std::nullopt;
    return schedule;
}

} // namespace queyu
