/*
 * Checks the run times WatchSchedule computes and the text it reads and writes. Instants are given
 * in UTC beside a time zone, so a shift between local clock and UTC shows up in the expected
 * value. The later tests go from text to a schedule and back: first the separate parsers for
 * times, hours and weekdays, then whole schedule texts. No test depends on the current time.
 */
#include "WatchSchedule.h"

#include <QTest>

using namespace queyu;

namespace {

QDateTime utc(const char *text)
{
    // The texts end in Z, so they are parsed as UTC. A malformed text would give an invalid
    // QDateTime instead of an error.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

} // namespace

class TestWatchSchedule : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows for a slot by name, as the slot's name plus _data, so both must be
    // renamed together.
    void nextAfter_data();
    void nextAfter();
    void missedTimesRunOnce();
    void parts_data();
    void parts();
    void textRoundTrip_data();
    void textRoundTrip();
};

// Times in UTC; Berlin is UTC+1 in winter, UTC+2 in summer (2027: from 28 March 02:00 to 31
// October 03:00). 4 January 2027 is a Monday.
void TestWatchSchedule::nextAfter_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QDateTime>("after");
    QTest::addColumn<QDateTime>("next");

    const QString berlin = QStringLiteral("Europe/Berlin");
    QTest::newRow("daily: the next time today")
        << berlin << "daily 09:00,18:30" << utc("2027-01-04T07:59:00Z")
        << utc("2027-01-04T08:00:00Z");
    // The search is strictly after the given instant: 08:00Z is 09:00 in Berlin, so the answer is
    // 18:30 local, 17:30Z.
    QTest::newRow("daily: a time that has come is passed")
        << berlin << "daily 09:00,18:30" << utc("2027-01-04T08:00:00Z")
        << utc("2027-01-04T17:30:00Z");
    QTest::newRow("daily: after the last time, the first tomorrow")
        << berlin << "daily 09:00,18:30" << utc("2027-01-04T18:00:00Z")
        << utc("2027-01-05T08:00:00Z");
    // 22:00Z is already 23:00 in Berlin, so the next 00:30 belongs to 5 January there, while in
    // UTC it is still 4 January, 23:30Z.
    QTest::newRow("daily: the local day, not the UTC one")
        << berlin << "daily 00:30" << utc("2027-01-04T22:00:00Z") << utc("2027-01-04T23:30:00Z");
    QTest::newRow("weekdays: Friday evening to Monday")
        << berlin << "daily 09:00 weekdays 1-5" << utc("2027-01-08T18:00:00Z")
        << utc("2027-01-11T08:00:00Z");
    // 6 January is a Wednesday, day 3. Its 09:00 has just come, so the search must go a full week
    // ahead.
    QTest::newRow("weekdays: one day a week")
        << berlin << "daily 09:00 weekdays 3" << utc("2027-01-06T08:00:00Z")
        << utc("2027-01-13T08:00:00Z");
    // The interval counts from the given instant and is not aligned to the clock: 00:10 plus six
    // hours is 06:10, not 06:00.
    QTest::newRow("every 6h") << berlin << "every 6h" << utc("2027-01-04T00:10:00Z")
                              << utc("2027-01-04T06:10:00Z");
    // Friday 20:00Z plus six hours is Saturday 03:00 in Berlin, a day left out. The result is
    // Monday 00:00 local, which is Sunday 23:00Z, and not Monday at 03:00.
    QTest::newRow("every 6h: Saturday moves to Monday's start")
        << berlin << "every 6h weekdays 1-5" << utc("2027-01-08T20:00:00Z")
        << utc("2027-01-10T23:00:00Z");
    // 09:00 local is 08:00Z on the 27th and 07:00Z on the 28th, so only 23 hours pass. Adding 24
    // hours would miss it.
    QTest::newRow("summer time: a daily time keeps the clock's")
        << berlin << "daily 09:00" << utc("2027-03-27T08:00:00Z") << utc("2027-03-28T07:00:00Z");
    // On 28 March the clock jumps from 02:00 to 03:00, so 02:30 does not exist. The run is
    // expected at 01:30Z, which the local clock shows as 03:30.
    QTest::newRow("summer time: a skipped time runs an hour later")
        << berlin << "daily 02:30" << utc("2027-03-28T00:00:00Z") << utc("2027-03-28T01:30:00Z");
    QTest::newRow("summer time: every 6h is elapsed time")
        << berlin << "every 6h" << utc("2027-03-28T00:00:00Z") << utc("2027-03-28T06:00:00Z");
    // On 31 October 02:30 comes twice, at 00:30Z in summer time and at 01:30Z in winter time. The
    // earlier one is wanted.
    QTest::newRow("winter time: a repeated time, its first occurrence")
        << berlin << "daily 02:30" << utc("2027-10-30T23:00:00Z") << utc("2027-10-31T00:30:00Z");
    // Starting from the first 02:30, the second one an hour later must be passed over, or the
    // watch would run twice that night.
    QTest::newRow("winter time: a repeated time runs once")
        << berlin << "daily 02:30" << utc("2027-10-31T00:30:00Z") << utc("2027-11-01T01:30:00Z");
    QTest::newRow("winter time: the day after keeps the clock's")
        << berlin << "daily 09:00" << utc("2027-10-30T07:00:00Z") << utc("2027-10-31T08:00:00Z");
    QTest::newRow("another zone") << "Asia/Shanghai"
                                  << "daily 09:00" << utc("2027-01-04T00:00:00Z")
                                  << utc("2027-01-04T01:00:00Z");
}

void TestWatchSchedule::nextAfter()
{
    QFETCH(QString, zone);
    QFETCH(QString, schedule);
    QFETCH(QDateTime, after);
    QFETCH(QDateTime, next);
    const QTimeZone timeZone(zone.toLatin1());
    // Zones come from the system's database, so a machine without one skips the row instead of
    // failing it.
    if (!timeZone.isValid())
        QSKIP("this system does not know the time zone");
    const std::optional<WatchSchedule> parsed = WatchSchedule::parse(schedule);
    // QVERIFY returns from the function on failure, so the lines below never dereference an empty
    // optional.
    QVERIFY(parsed);
    QCOMPARE(parsed->nextAfter(after, timeZone), next);
    // The due moment is inclusive: due at the computed instant itself, not yet one second before.
    QVERIFY(parsed->isDue(after, next, timeZone));
    QVERIFY(!parsed->isDue(after, next.addSecs(-1), timeZone));
}

// A computer asleep from Monday evening to Thursday noon runs a twice-daily watch once on
// waking, then waits for its next time.
void TestWatchSchedule::missedTimesRunOnce()
{
    const QTimeZone zone = QTimeZone::utc();
    const WatchSchedule schedule = WatchSchedule::daily({QTime(9, 0), QTime(18, 30)});
    // Five seconds past 09:00, so Monday's first time counts as done and 18:30 is the first one
    // missed.
    const QDateTime lastRun = utc("2027-01-04T09:00:05Z");
    const QDateTime waking = utc("2027-01-07T12:00:00Z");
    QVERIFY(schedule.isDue(lastRun, waking, zone));
    // The new run becomes the reference for the next check. The first time after Thursday 12:00:40
    // is 18:30, so a check 15 minutes later finds nothing due, however many times were missed
    // before.
    const QDateTime ranAt = waking.addSecs(40);
    QVERIFY(!schedule.isDue(ranAt, ranAt.addSecs(15 * 60), zone));
    QCOMPARE(schedule.nextAfter(ranAt, zone), utc("2027-01-07T18:30:00Z"));
}

void TestWatchSchedule::parts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("parsed");

    // Covers the normal form: hours are padded, times sorted, spaces accepted and the duplicate
    // 09:00 dropped.
    QTest::newRow("times") << "times"
                           << "9:00, 18:30,09:00" << true << "daily 09:00,18:30";
    QTest::newRow("midnight") << "times"
                              << "0:00" << true << "daily 00:00";
    QTest::newRow("24:00") << "times"
                           << "24:00" << false << "";
    QTest::newRow("12:60") << "times"
                           << "12:60" << false << "";
    QTest::newRow("hour alone") << "times"
                                << "9" << false << "";
    // A trailing comma leaves an empty entry, which makes the whole list invalid instead of being
    // ignored.
    QTest::newRow("empty time") << "times"
                                << "09:00," << false << "";
    QTest::newRow("hours") << "hours"
                           << "6h" << true << "every 6h";
    QTest::newRow("hours without h") << "hours"
                                     << "12" << true << "every 12h";
    QTest::newRow("0h") << "hours"
                        << "0h" << false << "";
    // Four weeks are 4 * 7 * 24 = 672 hours, so 673 is the first value too large.
    QTest::newRow("beyond four weeks") << "hours"
                                       << "673h" << false << "";
    QTest::newRow("minutes") << "hours"
                             << "30m" << false << "";
    QTest::newRow("workdays") << "weekdays"
                              << "1-5" << true << "daily 09:00 weekdays 1-5";
    QTest::newRow("some days") << "weekdays"
                               << "1,3,6-7" << true << "daily 09:00 weekdays 1,3,6-7";
    // All seven days mean no restriction, so the text leaves the weekdays part out.
    QTest::newRow("every day") << "weekdays"
                               << "1-7" << true << "daily 09:00";
    // A range may not wrap around the week's end.
    QTest::newRow("backwards") << "weekdays"
                               << "5-1" << false << "";
    QTest::newRow("day 8") << "weekdays"
                           << "8" << false << "";
    QTest::newRow("day 0") << "weekdays"
                           << "0" << false << "";
}

void TestWatchSchedule::parts()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, parsed);
    // Stays empty when a parser refuses the text, which is what the comparison with valid looks
    // at. The parsed column is not read for such rows.
    std::optional<WatchSchedule> schedule;
    if (kind == u"times") {
        if (const auto times = WatchSchedule::parseTimes(text))
            schedule = WatchSchedule::daily(*times);
    } else if (kind == u"hours") {
        if (const auto hours = WatchSchedule::parseHours(text))
            schedule = WatchSchedule::every(*hours);
    } else if (const auto days = WatchSchedule::parseWeekdays(text)) {
        // Weekdays alone make no schedule, so 09:00 is added here and appears in the expected
        // texts.
        schedule = WatchSchedule::daily({QTime(9, 0)}, *days);
    }
    QCOMPARE(bool(schedule), valid);
    if (schedule)
        QCOMPARE(schedule->toText(), parsed);
}

void TestWatchSchedule::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Valid rows must already be in normal form, since the output is compared with the input:
    // "9:00" would come back as "09:00".
    QTest::newRow("daily") << "daily 09:00,18:30" << true;
    QTest::newRow("daily on weekdays") << "daily 07:05 weekdays 1-5" << true;
    QTest::newRow("every") << "every 6h weekdays 6-7" << true;
    // A keyword followed by an empty list is refused, here for times and in the next row for
    // weekdays.
    QTest::newRow("no times") << "daily " << false;
    QTest::newRow("no weekday") << "every 6h weekdays " << false;
    QTest::newRow("unknown kind") << "hourly 6" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWatchSchedule::textRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<WatchSchedule> schedule = WatchSchedule::parse(text);
    QCOMPARE(bool(schedule), valid);
    if (schedule) {
        QCOMPARE(schedule->toText(), text);
        // Equal text alone could hide a lost field, so the reparsed schedule is compared as a
        // value too.
        QCOMPARE(WatchSchedule::parse(schedule->toText()), schedule);
    }
}

// Needs no display, as it runs under a QCoreApplication. The moc include must follow because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestWatchSchedule)
#include "TestWatchSchedule.moc"
