#include "MiningPace.h"

#include <QTest>

using namespace queyu;
using namespace std::chrono_literals;

namespace {

// "200/2", with a "*" when the pace is the slowest.
QString paceOf(const MiningPace &pace)
{
    return QStringLiteral("%1/%2%3")
        .arg(pace.interval().count())
        .arg(pace.concurrency())
        .arg(pace.isSlowest() ? QStringLiteral("*") : QString());
}

// Refuses a query sent at the refusal's moment, one current interval after the one before, so
// that each refusal may slow the pace; returns the paces it went through, the first one as well.
QStringList slowDown(MiningPace &pace, int refusals)
{
    QStringList paces{paceOf(pace)};
    std::chrono::nanoseconds now = 1s;
    for (int i = 0; i < refusals; ++i) {
        pace.onRefusal(now, now);
        paces.append(paceOf(pace));
        now += std::max<std::chrono::nanoseconds>(pace.interval(), 1ms);
    }
    return paces;
}

} // namespace

class TestMiningPace : public QObject
{
    Q_OBJECT
private slots:
    void slowingDown_data();
    void slowingDown();
    void refusalsTogetherSlowOnce();
    void speedingUp_data();
    void speedingUp();
    void refusalsAtTheSlowestPace();
    void wording_data();
    void wording();
};

void TestMiningPace::slowingDown_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<int>("maxIntervalMs");
    QTest::addColumn<QStringList>("paces");
    QTest::newRow("the default pace") << 100 << 4 << 10'000
                                      << QStringList{"100/4", "200/2", "400/1", "800/1", "1600/1",
                                             "3200/1", "6400/1", "10000/1*", "10000/1*"};
    QTest::newRow("no interval: 100 ms at least")
        << 0 << 8 << 10'000 << QStringList{"0/8", "100/4", "200/2", "400/1", "800/1"};
    QTest::newRow("an interval beyond the slowest")
        << 20'000 << 2 << 10'000 << QStringList{"20000/2", "20000/1*"};
    QTest::newRow("already the slowest")
        << 10'000 << 1 << 10'000 << QStringList{"10000/1*", "10000/1*"};
    QTest::newRow("no slowest interval")
        << 0 << 4 << 0 << QStringList{"0/4", "0/2", "0/1*", "0/1*"};
}

void TestMiningPace::slowingDown()
{
    QFETCH(int, intervalMs);
    QFETCH(int, concurrency);
    QFETCH(int, maxIntervalMs);
    QFETCH(QStringList, paces);
    MiningPace pace(std::chrono::milliseconds(intervalMs), concurrency,
        std::chrono::milliseconds(maxIntervalMs));
    QVERIFY(!pace.isSlowed());
    QCOMPARE(slowDown(pace, int(paces.size()) - 1), paces);
    QVERIFY(pace.isSlowed() || pace.isSlowest());
}

void TestMiningPace::refusalsTogetherSlowOnce()
{
    MiningPace pace(100ms, 4);
    QVERIFY(pace.onRefusal(1000ms, 900ms));
    QCOMPARE(paceOf(pace), QStringLiteral("200/2"));
    // Sent before the slow-down: it tells nothing of the pace since, however late it comes.
    QVERIFY(!pace.onRefusal(1500ms, 950ms));
    // Sent since, but within the current interval of the slow-down.
    QVERIFY(!pace.onRefusal(1199ms, 1000ms));
    QCOMPARE(paceOf(pace), QStringLiteral("200/2"));
    // Sent at the slow-down and refused an interval later: the slower pace is still too fast.
    QVERIFY(pace.onRefusal(1200ms, 1000ms));
    QCOMPARE(paceOf(pace), QStringLiteral("400/1"));
}

void TestMiningPace::speedingUp_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<int>("refusals");
    QTest::addColumn<QStringList>("paces"); // after each third answer
    // One start per 4 s more each time: 1/i' = 1/i + 1/4 s, rounded up to a whole millisecond.
    QTest::newRow("from 8 s back to a second")
        << 1000 << 2 << 3 << QStringList{"8000/1", "2667/2", "1601/2", "1144/2", "1000/2"};
    QTest::newRow("the default pace, two refusals")
        << 100 << 4 << 2
        << QStringList{"400/1", "364/2", "334/3", "309/4", "287/4", "268/4", "252/4", "238/4",
               "225/4", "214/4", "204/4", "195/4", "186/4", "178/4", "171/4", "164/4", "158/4",
               "152/4", "147/4", "142/4", "138/4", "134/4", "130/4", "126/4", "123/4", "120/4",
               "117/4", "114/4", "111/4", "109/4", "107/4", "105/4", "103/4", "101/4", "100/4"};
    // Below 100 ms there is no slowed pace: the configured one comes back at once.
    QTest::newRow("no interval") << 0 << 8 << 1 << QStringList{"100/4", "0/5", "0/6", "0/7", "0/8"};
}

void TestMiningPace::speedingUp()
{
    QFETCH(int, intervalMs);
    QFETCH(int, concurrency);
    QFETCH(int, refusals);
    QFETCH(QStringList, paces);
    MiningPace pace(std::chrono::milliseconds(intervalMs), concurrency);
    slowDown(pace, refusals);
    QStringList seen{paceOf(pace)};
    for (int answers = 1; pace.isSlowed() && answers < 1000; ++answers) {
        // Only every third answer in a row speeds up.
        QCOMPARE(pace.onAnswer(), answers % MiningPace::kAnswersToSpeedUp == 0);
        if (answers % MiningPace::kAnswersToSpeedUp == 0)
            seen.append(paceOf(pace));
    }
    QCOMPARE(seen, paces);
    QVERIFY(!pace.onAnswer()); // never beyond the configured pace
    QCOMPARE(paceOf(pace), paces.constLast());

    // A refusal between answers starts their count anew.
    MiningPace again(std::chrono::milliseconds(intervalMs), concurrency);
    slowDown(again, refusals);
    QVERIFY(!again.onAnswer());
    QVERIFY(!again.onAnswer());
    QVERIFY(!again.onRefusal(0ms, 0ms)); // sent before the last slow-down: no slower
    QVERIFY(!again.onAnswer());
    QVERIFY(!again.onAnswer());
    QVERIFY(again.onAnswer());
}

void TestMiningPace::refusalsAtTheSlowestPace()
{
    MiningPace pace(1000ms, 2, 4000ms);
    QCOMPARE(slowDown(pace, 3), (QStringList{"1000/2", "2000/1", "4000/1*", "4000/1*"}));
    // The refusal that made it the slowest does not count; the one after it does.
    QCOMPARE(pace.refusalsAtSlowest(), 1);
    pace.onRefusal(100s, 100s);
    QCOMPARE(pace.refusalsAtSlowest(), 2);
    pace.onAnswer();
    QCOMPARE(pace.refusalsAtSlowest(), 0);
    QVERIFY(pace.isSlowest());
    for (int i = 1; i <= 5; ++i) {
        pace.onRefusal(200s + i * 1s, 200s + i * 1s);
        QCOMPARE(pace.refusalsAtSlowest(), i);
    }
}

void TestMiningPace::wording_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<int>("refusals");
    QTest::addColumn<QString>("text");
    QTest::newRow("the configured pace") << 100 << 4 << 0 << QString();
    QTest::newRow("two at once") << 100 << 4 << 1 << QStringLiteral("every 0.2 s; 2 at once");
    QTest::newRow("one at a time") << 1000 << 1 << 1 << QStringLiteral("every 2 s");
    QTest::newRow("the slowest") << 1000 << 1 << 9 << QStringLiteral("every 10 s");
    QTest::newRow("no interval") << 0 << 8 << 1 << QStringLiteral("every 0.1 s; 4 at once");
    QTest::newRow("no interval at all") << 0 << 8 << -1 << QStringLiteral("5 at once");
    QTest::newRow("a fraction") << 100 << 4 << -2 << QStringLiteral("every 0.36 s; 2 at once");
}

void TestMiningPace::wording()
{
    QFETCH(int, intervalMs);
    QFETCH(int, concurrency);
    QFETCH(int, refusals);
    QFETCH(QString, text);
    MiningPace pace(std::chrono::milliseconds(intervalMs), concurrency);
    // A negative count: that many refusals, then three answers.
    slowDown(pace, std::abs(refusals));
    if (refusals < 0) {
        for (int i = 0; i < MiningPace::kAnswersToSpeedUp; ++i)
            pace.onAnswer();
    }
    QCOMPARE(pace.describe(
                 QStringLiteral("every %1 s"), QStringLiteral("%1 at once"), QStringLiteral("; ")),
        text);
}

QTEST_GUILESS_MAIN(TestMiningPace)
#include "TestMiningPace.moc"
