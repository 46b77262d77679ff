/*
 * Checks that a mining run cut short cancels the queries still in flight and ends once, later,
 * from the event loop and not from inside stop(). A FakeQuerySource answers a query when the test
 * calls answer() for it, which fixes what is in flight at the moment of the cut; the connection
 * test uses a RunnerQuerySource against a loopback server instead. A Recorder notes the miner's
 * signals in order. The event loop has to turn after start() before the first queries are looked
 * at, and after stop() before the end arrives.
 */
#include "JsonReading.h"
#include "KeywordMiner.h"
#include "KeywordMinerFixtures.h"
#include "LoopbackServer.h"
#include "QuerySource.h"
#include "RunnerQuerySource.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Ending a keyword miner's run early: stop() and destroying a running miner.
class TestKeywordMinerStopping : public QObject
{
    Q_OBJECT
private slots:
    void stopCancelsWhatIsInFlight();
    void stopFromAReceiver();
    void stopWhenNotRunningDoesNothing();
    void stopClosesTheConnectionsOfARun();
    void destroyWhileRunning();
};

void TestKeywordMinerStopping::stopCancelsWhatIsInFlight()
{
    FakeQuerySource source;
    source.answers = graph();
    MiningOptions options = quickOptions();
    options.names = {"a", "b", "ab", "ba", "abc"};
    options.concurrency = 3;
    options.depth = 1;
    KeywordMiner miner(options, &source);
    const Recorder recorder(miner);
    miner.start();
    QCoreApplication::processEvents();
    QCOMPARE(source.started, (QStringList{"a", "b", "ab"}));
    // "ab" is answered but waits for "b"; "a" reports at once.
    QVERIFY(source.answer(QStringLiteral("ab")));
    QVERIFY(source.answer(QStringLiteral("a")));
    QCOMPARE(recorder.events, QStringList{"rows a"});
    // Each answer freed one of the three slots, even that of "ab", whose rows are still held back:
    // "ba" followed "ab" and "abc" followed "a". That leaves "b", "ba" and "abc" in flight.
    QCOMPARE(source.started, (QStringList{"a", "b", "ab", "ba", "abc"}));

    miner.stop();
    // The order of cancelling is left open, so the names are sorted before they are compared.
    source.cancelled.sort();
    QCOMPARE(source.cancelled, (QStringList{"abc", "b", "ba"}));
    QCOMPARE(recorder.finished, 0); // not from inside stop()
    // A second stop() before the end has arrived must not bring a second "finished"; the extra
    // turn of the event loop below would let it show in the events.
    miner.stop();
    QVERIFY(QTest::qWaitFor([&] { return recorder.finished > 0; }, 1000));
    QCoreApplication::processEvents();
    // "ab" was answered, so it still reports; nothing deeper is planned or started from it.
    QCOMPARE(recorder.events, (QStringList{"rows a", "rows ab", "finished"}));
    QCOMPARE(source.started.size(), 5);
    QCOMPARE(source.inFlight(), 0);
    QVERIFY(!miner.isRunning());
    // Only "a" and "ab" count as done; the three cancelled queries are in neither figure.
    QCOMPARE(miner.progress().done, 2);
    QCOMPARE(miner.progress().answered, 2);
}

// Stops the run from inside the miner's own signal, while the answer to "a" is being handled. The
// slot "a" has left must not go to "ab", and "b" is cancelled.
void TestKeywordMinerStopping::stopFromAReceiver()
{
    FakeQuerySource source;
    source.answers = graph();
    MiningOptions options = quickOptions();
    options.names = {"a", "b", "ab"};
    options.concurrency = 2;
    KeywordMiner miner(options, &source);
    const Recorder recorder(miner);
    bool insideReceiver = false;
    // The flag is up only while stop() runs, so an end sent from inside stop() would meet the
    // check below with the flag set.
    connect(&miner, &KeywordMiner::keywordsFound, this, [&] {
        insideReceiver = true;
        miner.stop();
        insideReceiver = false;
    });
    connect(&miner, &KeywordMiner::finished, this, [&] { QVERIFY(!insideReceiver); });
    miner.start();
    QCoreApplication::processEvents();
    QVERIFY(source.answer(QStringLiteral("a")));
    QVERIFY(QTest::qWaitFor([&] { return recorder.finished > 0; }, 1000));
    QCOMPARE(recorder.events, (QStringList{"rows a", "finished"}));
    QCOMPARE(source.started, (QStringList{"a", "b"}));
    QCOMPARE(source.cancelled, QStringList{"b"});
}

void TestKeywordMinerStopping::stopWhenNotRunningDoesNothing()
{
    FakeQuerySource source;
    source.answers = graph();
    MiningOptions options = quickOptions();
    options.names = {"a"};
    KeywordMiner miner(options, &source);
    const Recorder recorder(miner);
    miner.stop(); // before start: the run is still to come
    miner.start();
    QCoreApplication::processEvents();
    QVERIFY(source.answer(QStringLiteral("a")));
    QCOMPARE(recorder.events, (QStringList{"rows a", "finished"}));
    miner.stop(); // after the end
    // Gives a second end, if one was queued, the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(recorder.finished, 1);
    QVERIFY(source.cancelled.isEmpty());
}

void TestKeywordMinerStopping::stopClosesTheConnectionsOfARun()
{
    // "a" is answered; "b" and "c" never are, until the run is stopped.
    using namespace queyu::test;
    LoopbackServer server([](const ReceivedRequest &request) {
        return request.target.endsWith("q=a") ? ScriptedReply::suggestions({{"a1", "1"}})
                                              : ScriptedReply::silence();
    });
    QueryOptions queryOptions;
    queryOptions.host = server.host();
    RunnerQuerySource source(queryOptions);
    MiningOptions options = quickOptions();
    options.names = {"a", "b", "c", "d"};
    options.concurrency = 3;
    KeywordMiner miner(options, &source);
    const Recorder recorder(miner);
    miner.start();
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(), 4, 10'000); // "d" took the place of "a"
    QCOMPARE(recorder.events, QStringList{"rows a"});
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 3, 5000); // "d" reused "a"'s
    miner.stop();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finished, 1, 10'000);
    // The three queries held are cancelled, and their connections closed.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
    // Leaves time for late rows, a second end or a further request to show up before the last
    // checks.
    QTest::qWait(50);
    QCOMPARE(recorder.events, (QStringList{"rows a", "finished"}));
    QCOMPARE(server.requestCount(), 4);
}

// Destroys one miner just after stop() and another in mid-run without it. The source stands
// outside the inner blocks because it must outlive both, and its list of cancelled queries grows
// over both.
void TestKeywordMinerStopping::destroyWhileRunning()
{
    FakeQuerySource source;
    source.answers = graph();
    MiningOptions options = quickOptions();
    options.names = {"a", "b", "ab"};
    options.concurrency = 2;
    {
        KeywordMiner miner(options, &source);
        miner.start();
        QCoreApplication::processEvents();
        QCOMPARE(source.inFlight(), 2);
        miner.stop(); // the queued end must not reach a destroyed miner
    }
    source.cancelled.sort();
    QCOMPARE(source.cancelled, (QStringList{"a", "b"}));
    QCoreApplication::processEvents();
    {
        KeywordMiner miner(options, &source);
        miner.start();
        QCoreApplication::processEvents();
    }
    // The second miner was never stopped, so its destruction has to cancel "a" and "b": each name
    // now stands twice, once for each miner.
    source.cancelled.sort();
    QCOMPARE(source.cancelled, (QStringList{"a", "a", "b", "b"}));
    QCOMPARE(source.inFlight(), 0);
}

QTEST_GUILESS_MAIN(TestKeywordMinerStopping)
#include "TestKeywordMinerStopping.moc"
