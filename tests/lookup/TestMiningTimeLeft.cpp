#include "MiningPace.h"
#include "MiningTimeLeft.h"

#include <QTest>

using namespace queyu;
using namespace std::chrono_literals;

namespace {

// A run's queries ending one after another: count of them, each after perQuery.
struct Stretch
{
    int count;
    int perQueryMs;
};

} // namespace

Q_DECLARE_METATYPE(QList<Stretch>)

class TestMiningTimeLeft : public QObject
{
    Q_OBJECT
private slots:
    void followsThePaceNow_data();
    void followsThePaceNow();
    void beforeAndAfter();
    void timeLeft_data();
    void timeLeft();
};

void TestMiningTimeLeft::followsThePaceNow_data()
{
    QTest::addColumn<QList<Stretch>>("stretches"); // the estimate is asked after every query
    QTest::addColumn<int>("stillMs");              // then nothing ends for this long
    QTest::addColumn<int>("planned");              // the plan when asked last
    QTest::addColumn<int>("intervalMs");           // the pace's interval then
    QTest::addColumn<int>("seconds");

    QTest::newRow("steady") << QList<Stretch>{{40, 250}} << 0 << 60 << 100 << 5;
    // 100 queries in 10 s, then the service refuses and the pace slows to one every 2 s: the 20
    // left take 40 s, not the 2 s the run's average says.
    QTest::newRow("pace slowed") << QList<Stretch>{{100, 100}} << 0 << 120 << 2000 << 40;
    // The answers came slower: the last 20 took a second each.
    QTest::newRow("answers slower")
        << QList<Stretch>{{80, 100}, {20, 1000}} << 0 << 120 << 100 << 20;
    // Nothing ended for 10 s: the last 20 queries took 12 s up to now.
    QTest::newRow("standing still") << QList<Stretch>{{50, 100}} << 10'000 << 70 << 100 << 12;
    // Deeper levels planned 100 more queries.
    QTest::newRow("plan grew") << QList<Stretch>{{30, 100}} << 0 << 130 << 100 << 10;
    QTest::newRow("rounds up") << QList<Stretch>{{3, 333}} << 0 << 4 << 0 << 1;
    QTest::newRow("all done") << QList<Stretch>{{10, 500}} << 0 << 10 << 2000 << 0;
}

void TestMiningTimeLeft::followsThePaceNow()
{
    QFETCH(QList<Stretch>, stretches);
    QFETCH(int, stillMs);
    QFETCH(int, planned);
    QFETCH(int, intervalMs);
    QFETCH(int, seconds);

    const MiningPace configured(100ms, 4);
    MiningTimeLeft timeLeft;
    MiningProgress progress;
    progress.planned = planned;
    std::chrono::milliseconds elapsed{0};
    for (const Stretch &stretch : stretches) {
        for (int i = 0; i < stretch.count; ++i) {
            elapsed += std::chrono::milliseconds(stretch.perQueryMs);
            ++progress.done;
            timeLeft.update(progress, elapsed, configured);
        }
    }
    elapsed += std::chrono::milliseconds(stillMs);
    const MiningPace now(std::chrono::milliseconds(intervalMs), 1);
    QCOMPARE(timeLeft.update(progress, elapsed, now), std::optional(std::chrono::seconds(seconds)));
}

void TestMiningTimeLeft::beforeAndAfter()
{
    const MiningPace pace(100ms, 4);
    MiningTimeLeft timeLeft;
    MiningProgress progress;
    progress.planned = 10;
    QVERIFY(!timeLeft.update(progress, 5s, pace));
    progress.done = 10;
    QCOMPARE(timeLeft.update(progress, 6s, pace), std::optional(0s));
}

void TestMiningTimeLeft::timeLeft_data()
{
    QTest::addColumn<int>("planned");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<int>("seconds"); // -1: no estimate
    QTest::newRow("nothing done") << 10 << 0 << 5000 << -1;
    QTest::newRow("half way") << 10 << 5 << 5000 << 5;
    QTest::newRow("rounds up") << 3 << 2 << 1001 << 1;
    QTest::newRow("all done") << 10 << 10 << 5000 << 0;
    QTest::newRow("many left") << 1000 << 1 << 100 << 100;
}

void TestMiningTimeLeft::timeLeft()
{
    QFETCH(int, planned);
    QFETCH(int, done);
    QFETCH(int, elapsedMs);
    QFETCH(int, seconds);
    MiningProgress progress;
    progress.planned = planned;
    progress.done = done;
    const auto left = miningTimeLeft(progress, std::chrono::milliseconds(elapsedMs));
    if (seconds < 0)
        QVERIFY(!left);
    else
        QCOMPARE(left, std::optional(std::chrono::seconds(seconds)));
}

QTEST_GUILESS_MAIN(TestMiningTimeLeft)
#include "TestMiningTimeLeft.moc"
