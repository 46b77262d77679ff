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

// The keyword miner's pace: queries in flight, the interval between starts, retries, the back-off
// and the waits when the service refuses, and the run stopping itself when it keeps refusing.
class TestKeywordMinerPacing : public QObject
{
    Q_OBJECT
private slots:
    void keepsConcurrencyBusy_data();
    void keepsConcurrencyBusy();
    void retries_data();
    void retries();
    void scheduleOfStarts_data();
    void scheduleOfStarts();
    void backOff_data();
    void backOff();
    void retryDueDuringAPauseWaitsQuietly();
    void blockSignalsStopTheRun_data();
    void blockSignalsStopTheRun();
    void refusalTakesBackQueriesHandedAhead_data();
    void refusalTakesBackQueriesHandedAhead();
    void paceFollowsRefusals_data();
    void paceFollowsRefusals();
    void nameAlwaysRefusedHoldsUpNoOther();
    void pageForOneNameFailsOnlyThatQuery_data();
    void pageForOneNameFailsOnlyThatQuery();
    void serviceWaitLastsAsAsked();
    void blockedRunFailsTheQueriesWaitingToBeAskedAgain();
};

void TestKeywordMinerPacing::keepsConcurrencyBusy_data()
{
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<FakeQuerySource::Order>("order");
    QTest::addColumn<bool>("waits"); // the source holds to a running limit
    QTest::newRow("1") << 1 << FakeQuerySource::Order::Fifo << false;
    QTest::newRow("3, in order") << 3 << FakeQuerySource::Order::Fifo << false;
    QTest::newRow("3, reversed") << 3 << FakeQuerySource::Order::Lifo << false;
    QTest::newRow("8, shuffled") << 8 << FakeQuerySource::Order::Shuffled << false;
    QTest::newRow("1, handed ahead") << 1 << FakeQuerySource::Order::Fifo << true;
    QTest::newRow("8, shuffled, handed ahead") << 8 << FakeQuerySource::Order::Shuffled << true;
}

void TestKeywordMinerPacing::keepsConcurrencyBusy()
{
    QFETCH(int, concurrency);
    QFETCH(FakeQuerySource::Order, order);
    QFETCH(bool, waits);
    // Every query finds ten new keywords, so each level plans ten times as many queries.
    FakeQuerySource source;
    source.waits = waits;
    QStringList prefixes{QStringLiteral("s")};
    for (int i = 0; i < 10; ++i)
        prefixes.append(QStringLiteral("s") + QString::number(i));
    for (const QString &prefix : prefixes) {
        SuggestionList list;
        for (int i = 0; i < 10; ++i)
            list.append(Suggestion{prefix + QString::number(i), {}});
        source.answers.insert(prefix, list);
    }
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("s")};
    options.depth = 2;
    options.concurrency = concurrency;
    const Run run = mine(options, source, order, 7, true);
    QCOMPARE(run.progress.planned, 111);
    QCOMPARE(run.progress.done, 111);
    QCOMPARE(source.peakInFlight, waits ? 2 * concurrency : concurrency);
    QCOMPARE(source.runningLimit, concurrency);
}

void TestKeywordMinerPacing::retries_data()
{
    QTest::addColumn<QList<QueryResult>>("failures");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("answered");

    const auto fail = [](QueryFailure kind, int status = 0) {
        QueryResult result;
        result.failure = kind;
        result.httpStatus = status;
        result.message = QStringLiteral("failed");
        return result;
    };
    const QueryResult status503 = fail(QueryFailure::HttpStatus, 503);
    QTest::newRow("5xx, then answered") << QList{status503} << 1 << 2 << true;
    QTest::newRow("refused twice, two retries") << QList{fail(QueryFailure::ConnectionRefused),
        fail(QueryFailure::Timeout)} << 2 << 3 << true;
    QTest::newRow("out of retries") << QList{status503, status503} << 1 << 2 << false;
    QTest::newRow("no retries") << QList{fail(QueryFailure::ConnectionLost)} << 0 << 1 << false;
    QTest::newRow("4xx is not retried")
        << QList{fail(QueryFailure::HttpStatus, 404)} << 3 << 1 << false;
    QTest::newRow("redirect is not retried")
        << QList{fail(QueryFailure::Redirect, 302)} << 3 << 1 << false;
    QTest::newRow("too large is not retried")
        << QList{fail(QueryFailure::ReplyTooLarge, 200)} << 3 << 1 << false;
}

void TestKeywordMinerPacing::retries()
{
    QFETCH(QList<QueryResult>, failures);
    QFETCH(int, retries);
    QFETCH(int, attempts);
    QFETCH(bool, answered);
    FakeQuerySource source;
    source.answers = graph();
    source.failures.insert(QStringLiteral("b"), failures);
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    options.retries = retries;
    const Run run = mine(options, source);
    QCOMPARE(source.started.count(QStringLiteral("b")), attempts);
    QCOMPARE(run.progress.retried, attempts - 1);
    QCOMPARE(run.failed, answered ? QStringList{} : QStringList{"b"});
    QCOMPARE(run.progress.failed, answered ? 0 : 1);
    QCOMPARE(run.progress.answered, answered ? 2 : 1);
    QCOMPARE(describe(run.rows),
        answered ? QStringLiteral("a|a|0|1|ab a|a|0|2|ac a|a|0|3|a b|b|0|1|ba")
                 : QStringLiteral("a|a|0|1|ab a|a|0|2|ac a|a|0|3|a"));
}

void TestKeywordMinerPacing::scheduleOfStarts_data()
{
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("replyMs");
    QTest::addColumn<QStringList>("schedule");
    QTest::addColumn<bool>("waits"); // the source holds to a running limit

    // Starts wait for the interval even when a slot is free.
    QTest::newRow("4 at once, 100 ms apart")
        << 4 << 100 << 250 << QStringList{"0 a", "100 b", "200 c", "300 d", "400 e", "500 f"}
        << false;
    // A start waits for a free slot, and then for nothing more once the interval has passed.
    QTest::newRow("one at a time")
        << 1 << 100 << 250 << QStringList{"0 a", "250 b", "500 c", "750 d", "1000 e", "1250 f"}
        << false;
    QTest::newRow("2 at once, replies slower than the interval")
        << 2 << 10 << 30 << QStringList{"0 a", "10 b", "30 c", "40 d", "60 e", "70 f"} << false;
    QTest::newRow("no interval") << 2 << 0 << 30
                                 << QStringList{"0 a", "0 b", "30 c", "30 d", "60 e", "60 f"}
                                 << false;
    // With an interval the miner times every start itself, whatever the source could hold.
    QTest::newRow("100 ms apart, a source that waits")
        << 4 << 100 << 250 << QStringList{"0 a", "100 b", "200 c", "300 d", "400 e", "500 f"}
        << true;
    // Without one, as many again are handed over ahead, for the source to start as others end.
    QTest::newRow("no interval, a source that waits")
        << 2 << 0 << 30 << QStringList{"0 a", "0 b", "0 c", "0 d", "30 e", "30 f"} << true;
}

void TestKeywordMinerPacing::scheduleOfStarts()
{
    QFETCH(int, concurrency);
    QFETCH(int, intervalMs);
    QFETCH(int, replyMs);
    QFETCH(QStringList, schedule);
    QFETCH(bool, waits);
    FakeQuerySource source;
    source.waits = waits;
    MiningOptions options;
    options.names = {"a", "b", "c", "d", "e", "f"};
    options.concurrency = concurrency;
    options.interval = std::chrono::milliseconds(intervalMs);
    QCOMPARE(mineOnClock(options, source, std::chrono::milliseconds(replyMs)), schedule);
}

void TestKeywordMinerPacing::backOff_data()
{
    QTest::addColumn<QList<QueryResult>>("failures"); // of "a", one per attempt
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("retryDelayMs");
    QTest::addColumn<int>("maxRetryDelayMs");
    QTest::addColumn<double>("jitter");
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<QStringList>("schedule");

    const QueryResult refused = failure(QueryFailure::ConnectionRefused);
    const auto status = [](int code, std::optional<std::chrono::milliseconds> after = {}) {
        return failure(QueryFailure::HttpStatus, code, after);
    };
    // Each reply comes 10 ms after its start; while "a" waits for its retry, "b" and "c" go
    // ahead. Waits: half of 100, 200, 400 ms.
    QTest::newRow("full jitter below a doubling ceiling")
        << QList{refused, refused, refused} << 3 << 100 << 30'000 << 0.5 << 1
        << QStringList{"0 a", "10 b", "20 c", "60 a", "170 a", "380 a"};
    // Waits: half of 100, then of 150 twice.
    QTest::newRow("ceiling capped")
        << QList{refused, refused, refused} << 3 << 100 << 150 << 0.5 << 1
        << QStringList{"0 a", "10 b", "20 c", "60 a", "145 a", "230 a"};
    QTest::newRow("a draw of 0 retries at once") << QList{status(503)} << 1 << 100 << 30'000 << 0.0
                                                 << 1 << QStringList{"0 a", "10 a", "20 b", "30 c"};
    // A refusal is no failure to back off from: the query goes back first in line, and the pace
    // slows down (here from no interval to 100 ms, one at a time).
    QTest::newRow("429 goes back in line at a slower pace")
        << QList{status(429)} << 1 << 100 << 30'000 << 0.5 << 1
        << QStringList{"0 a", "100 a", "200 b", "300 c"};
    // The retry waits as asked, and no other query starts before it either.
    QTest::newRow("429 with Retry-After holds every start")
        << QList{status(429, 1000ms)} << 1 << 100 << 30'000 << 0.5 << 2
        << QStringList{"0 a", "0 b", "1010 a", "1110 c"};
    QTest::newRow("503 with Retry-After holds every start")
        << QList{status(503, 1000ms)} << 1 << 100 << 30'000 << 0.5 << 2
        << QStringList{"0 a", "0 b", "1010 a", "1110 c"};
    QTest::newRow("Retry-After on another status is that query's own")
        << QList{status(500, 1000ms)} << 1 << 100 << 30'000 << 0.5 << 2
        << QStringList{"0 a", "0 b", "10 c", "1010 a"};
    // Asked to wait a minute, the run waits as long as it accepts, then goes on at the slower
    // pace; the query itself is asked again once its minute has passed.
    QTest::newRow("Retry-After beyond the cap")
        << QList{status(429, 60'000ms)} << 1 << 100 << 30'000 << 0.5 << 1
        << QStringList{"0 a", "30010 b", "30110 c", "60010 a"};
    // Asked to come back in two hours, the query fails: the others are not held that long.
    QTest::newRow("Retry-After beyond an hour")
        << QList{status(429, 7'200'000ms)} << 1 << 100 << 30'000 << 0.5 << 1
        << QStringList{"0 a", "30010 b", "30110 c"};
}

void TestKeywordMinerPacing::backOff()
{
    QFETCH(QList<QueryResult>, failures);
    QFETCH(int, retries);
    QFETCH(int, retryDelayMs);
    QFETCH(int, maxRetryDelayMs);
    QFETCH(double, jitter);
    QFETCH(int, concurrency);
    QFETCH(QStringList, schedule);
    FakeQuerySource source;
    source.failures.insert(QStringLiteral("a"), failures);
    MiningOptions options;
    options.names = {"a", "b", "c"};
    options.concurrency = concurrency;
    options.interval = 0ms;
    options.retries = retries;
    options.retryDelay = std::chrono::milliseconds(retryDelayMs);
    options.maxRetryDelay = std::chrono::milliseconds(maxRetryDelayMs);
    QCOMPARE(mineOnClock(options, source, 10ms, jitter), schedule);
}

void TestKeywordMinerPacing::retryDueDuringAPauseWaitsQuietly()
{
    // "b"'s retry is due at 60 ms, but "a"'s Retry-After holds every start until 1010 ms; then
    // the pace that a's refusal slowed down to (100 ms apart, one at a time) spaces them.
    FakeQuerySource source;
    source.failures.insert(QStringLiteral("a"),
        {failure(QueryFailure::HttpStatus, 503, std::chrono::milliseconds(1000))});
    source.failures.insert(QStringLiteral("b"), {failure(QueryFailure::HttpStatus, 500)});
    MiningOptions options;
    options.names = {"a", "b", "c"};
    options.concurrency = 2;
    options.interval = 0ms;
    options.retryDelay = 100ms;
    QCOMPARE(mineOnClock(options, source, 10ms),
        (QStringList{"0 a", "0 b", "1010 a", "1110 b", "1210 c"}));

    // "a"'s retry is due at 10 ms, but the interval holds it until 1000 ms.
    FakeQuerySource spaced;
    spaced.failures.insert(QStringLiteral("a"), {failure(QueryFailure::Timeout)});
    options.interval = 1000ms;
    options.retryDelay = 0ms;
    QCOMPARE(
        mineOnClock(options, spaced, 10ms), (QStringList{"0 a", "1000 a", "2000 b", "3000 c"}));
}

void TestKeywordMinerPacing::blockSignalsStopTheRun_data()
{
    QTest::addColumn<QList<QueryResult>>("results"); // of the 1st, 2nd... request; None: answered
    QTest::addColumn<int>("retries");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<int>("refused");

    const QueryResult answered;
    const QueryResult tooMany = failure(QueryFailure::HttpStatus, 429);
    const QueryResult busy = failure(QueryFailure::HttpStatus, 503);
    const QueryResult busyFor0s = failure(QueryFailure::HttpStatus, 503, 0ms);
    const QueryResult notAList = failure(QueryFailure::UnexpectedReply, 200);
    const QueryResult elsewhere
        = failure(QueryFailure::Redirect, 302, {}, QStringLiteral("http://login.example/?r=1"));
    const QueryResult sameHost
        = failure(QueryFailure::Redirect, 301, {}, QStringLiteral("http://SUGGEST.example:81/sug"));
    const QueryResult relative = failure(QueryFailure::Redirect, 302, {}, QStringLiteral("/s"));
    const QueryResult notFound = failure(QueryFailure::HttpStatus, 404);
    const QStringList all{"a", "b", "c", "d", "e", "f"};

    // The pace is the slowest from the start (one at a time, no interval, and none longer), so
    // three refusals in a row stop the run. A refused query is asked again at once; refused
    // twice, it goes to the back of the line.
    QTest::newRow("429s") << QList{tooMany, tooMany, tooMany} << 0 << true
                          << QStringList{"a", "a", "b"} << 3;
    QTest::newRow("503s with Retry-After")
        << QList{busyFor0s, busyFor0s, busyFor0s} << 0 << true << QStringList{"a", "a", "b"} << 3;
    QTest::newRow("redirects to another host")
        << QList{elsewhere, elsewhere, elsewhere} << 0 << true << QStringList{"a", "a", "b"} << 3;
    QTest::newRow("a mix") << QList{elsewhere, tooMany, busyFor0s} << 0 << true
                           << QStringList{"a", "a", "b"} << 3;
    // A page instead of suggestions is that query's failure, after its retries...
    QTest::newRow("a reply that is not a list, retried")
        << QList{notAList, notAList} << 1 << false << QStringList{"a"} + all << 0;
    QTest::newRow("a reply that is not a list, no retries")
        << QList{notAList} << 0 << false << all << 0;
    // ... until most queries get one: "a" and "b" fail, the third page is a refusal.
    QTest::newRow("replies that are not lists")
        << QList{notAList, notAList, notAList, notAList, notAList} << 0 << true
        << QStringList{"a", "b", "c", "c", "d"} << 3;
    QTest::newRow("a refused query uses up no retries, and waits for the others once refused twice")
        << QList{tooMany, tooMany} << 0 << false
        << QStringList{"a", "a"} + all.mid(1) + QStringList{"a"} << 2;
    QTest::newRow("redirects on the service's own host")
        << QList{sameHost, relative, sameHost, relative, sameHost, relative} << 0 << false << all
        << 0;
    QTest::newRow("503 without Retry-After is a failure, not a refusal")
        << QList{busy, busy, busy, busy} << 1 << false
        << QStringList{"a", "a", "b", "b"} + all.mid(2) << 0;
    QTest::newRow("an answer starts the count anew")
        << QList{tooMany, tooMany, answered, tooMany, tooMany, answered} << 0 << false
        << QStringList{"a", "a", "b", "c", "c", "d", "e", "f", "a", "c"} << 4;
    QTest::newRow("other failures neither count nor reset")
        << QList{tooMany, notFound, tooMany, tooMany} << 0 << true
        << QStringList{"a", "a", "b", "b"} << 3;
}

void TestKeywordMinerPacing::blockSignalsStopTheRun()
{
    QFETCH(QList<QueryResult>, results);
    QFETCH(int, retries);
    QFETCH(bool, blocked);
    QFETCH(QStringList, started);
    QFETCH(int, refused);
    FakeQuerySource source;
    const QStringList names{"a", "b", "c", "d", "e", "f"};
    for (qsizetype i = 0; i < results.size(); ++i) {
        if (!results[i].ok())
            source.byRequest.insert(quint64(i + 1), results[i]);
    }
    for (const QString &name : names)
        source.answers.insert(name, terms({name + u'1'}));
    MiningOptions options = quickOptions();
    options.names = names;
    options.concurrency = 1;
    options.maxInterval = 0ms;
    options.retries = retries;
    options.blockSignalsToStop = 3;
    const Run run = mine(options, source);
    QCOMPARE(run.blocked, blocked);
    QCOMPARE(source.started, started);
    QCOMPARE(run.progress.refused, refused);
    // Every query sent reports, answered or failed; the rest are never sent.
    QStringList reported = run.failed;
    for (const MinedKeyword &row : run.rows)
        reported.append(row.query);
    reported.sort();
    QStringList sent = started;
    sent.removeDuplicates();
    QCOMPARE(reported, sent);
    QCOMPARE(run.progress.done, int(sent.size()));
}

void TestKeywordMinerPacing::refusalTakesBackQueriesHandedAhead_data()
{
    QTest::addColumn<QueryResult>("reply"); // to the first query, "a"
    QTest::addColumn<QStringList>("takenBack");
    QTest::addColumn<QStringList>("startedNext"); // handed over once the reply is read
    QTest::addColumn<QStringList>("schedule");    // every hand-over, "<ms> <text>"

    const QStringList both{"c", "d"};
    // Refused at 10 ms with "b" in flight: one at a time, 100 ms apart, so "a" goes again 100 ms
    // after the last hand-over, then "c"; with the third answer in a row the pace is the
    // configured one again and the rest are handed over at once.
    const QStringList slowed{
        "0 a", "0 b", "0 c", "0 d", "100 a", "200 c", "210 d", "210 e", "210 f"};
    QTest::newRow("429") << failure(QueryFailure::HttpStatus, 429) << both << QStringList{}
                         << slowed;
    QTest::newRow("redirect to another host")
        << failure(QueryFailure::Redirect, 302, {}, "http://login.example/") << both
        << QStringList{} << slowed;
    // Nothing is handed over before the wait has passed.
    QTest::newRow("503 with Retry-After")
        << failure(QueryFailure::HttpStatus, 503, 1000ms) << both << QStringList{}
        << QStringList{
               "0 a", "0 b", "0 c", "0 d", "1010 a", "1110 c", "1120 d", "1120 e", "1120 f"};
    // Other failures take nothing back: the next query is handed over at once.
    QTest::newRow("500, retried") << failure(QueryFailure::HttpStatus, 500) << QStringList{}
                                  << QStringList{"a"}
                                  << QStringList{
                                         "0 a", "0 b", "0 c", "0 d", "10 a", "20 e", "30 f"};
    QTest::newRow("login page, retried")
        << failure(QueryFailure::UnexpectedReply, 200) << QStringList{} << QStringList{"a"}
        << QStringList{"0 a", "0 b", "0 c", "0 d", "10 a", "20 e", "30 f"};
    QTest::newRow("redirect on the service's host")
        << failure(QueryFailure::Redirect, 302, {}, "/login") << QStringList{} << QStringList{"e"}
        << QStringList{"0 a", "0 b", "0 c", "0 d", "10 e", "20 f"};
}

// Queries handed ahead that the source has not sent when a refusal comes are taken back and
// handed over again at the pace, and after the pause, that the refusal brings.
void TestKeywordMinerPacing::refusalTakesBackQueriesHandedAhead()
{
    QFETCH(QueryResult, reply);
    QFETCH(QStringList, takenBack);
    QFETCH(QStringList, startedNext);
    QFETCH(QStringList, schedule);
    FakeQuerySource source;
    source.waits = true;
    source.byRequest.insert(1, reply);
    ManualMiningClock clock;
    source.clock = &clock;
    MiningOptions options = quickOptions();
    options.names = {"a", "b", "c", "d", "e", "f"};
    options.concurrency = 2;
    options.interval = 0ms;
    options.retries = 1;
    options.retryDelay = 0ms;
    KeywordMiner miner(options, &source);
    miner.setClock(&clock);
    Recorder recorder(miner);
    miner.start();
    QCoreApplication::processEvents();
    QCOMPARE(source.started, (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(source.runningLimit, 2);

    clock.advance(10ms);
    QVERIFY(source.answer(QStringLiteral("a")));
    QCOMPARE(source.takenBack, takenBack);
    QCOMPARE(source.started.mid(4), startedNext);

    // The rest, each reply 10 ms after the query is sent (the first two pending are).
    for (int guard = 0; recorder.finished == 0 && guard < 1000; ++guard) {
        QCoreApplication::processEvents();
        if (recorder.finished)
            break;
        clock.advance(10ms);
        if (!source.answerOne(FakeQuerySource::Order::Fifo, *QRandomGenerator::global()))
            clock.advance(clock.alarmTime().value_or(clock.now()) - clock.now());
    }
    QCOMPARE(recorder.finished, 1);
    QCOMPARE(source.schedule, schedule);
}

void TestKeywordMinerPacing::paceFollowsRefusals_data()
{
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("names");              // a, b, c...
    QTest::addColumn<QList<quint64>>("refused"); // the requests answered with a 429
    QTest::addColumn<QStringList>("schedule");
    QTest::addColumn<bool>("blocked");

    // Each reply comes 50 ms after its start, so one query at a time is in flight whatever the
    // concurrency, unless the interval is 0. Slowing down doubles the interval and halves the
    // concurrency; three answers in a row speed up by one start per 4 s (rounded up to a whole
    // millisecond of interval: 200 -> 191 -> 183 -> 175) and one more at once.
    QTest::newRow("one refusal") << 4 << 100 << 8 << QList<quint64>{3}
                                 << QStringList{"0 a", "100 b", "200 c", "400 c", "600 d", "800 e",
                                        "991 f", "1182 g", "1373 h"}
                                 << false;
    // Refused together, the four slow the pace once: 100 ms apart (the least), two at once.
    // Below 100 ms the pace is the configured one again: no interval, then four at once.
    QTest::newRow("four at once") << 4 << 0 << 8 << QList<quint64>{1, 2, 3, 4}
                                  << QStringList{"0 a", "0 b", "0 c", "0 d", "100 a", "200 b",
                                         "300 c", "350 d", "350 e", "350 f", "400 g", "400 h"}
                                  << false;
    QTest::newRow("a refusal every tenth request")
        << 4 << 100 << 20 << QList<quint64>{10, 20}
        << QStringList{"0 a", "100 b", "200 c", "300 d", "400 e", "500 f", "600 g", "700 h",
               "800 i", "900 j", "1100 j", "1300 k", "1500 l", "1691 m", "1882 n", "2073 o",
               "2256 p", "2439 q", "2622 r", "2797 s", "3147 s", "3497 t"}
        << false;
    // A second apart: 2 s, 4 s, 8 s after three refusals in a row, then back by 2.667 s,
    // 1.601 s, 1.144 s to the configured second. Refused twice, "b" waits for the others.
    QTest::newRow("a burst, then silence")
        << 2 << 1000 << 15 << QList<quint64>{2, 3, 4}
        << QStringList{"0 a", "1000 b", "3000 b", "7000 c", "15000 c", "23000 d", "31000 e",
               "33667 f", "36334 g", "39001 h", "40602 i", "42203 j", "43804 k", "44948 l",
               "46092 m", "47236 n", "48236 o", "49236 b"}
        << false;
    // 2 s, 4 s, 8 s, then the slowest pace, 10 s; five refusals there stop the run.
    QList<quint64> all(20);
    std::iota(all.begin(), all.end(), 1);
    QTest::newRow("refusals until the slowest pace")
        << 2 << 1000 << 2 << all
        << QStringList{"0 a", "2000 a", "6000 b", "14000 b", "24000 a", "34000 b", "44000 a",
               "54000 b", "64000 a"}
        << true;
    // Four refusals at the slowest pace, an answer, and five more.
    QList<quint64> allBut9 = all;
    allBut9.removeOne(9);
    QTest::newRow("an answer at the slowest pace starts the count anew")
        << 2 << 1000 << 3 << allBut9
        << QStringList{"0 a", "2000 a", "6000 b", "14000 b", "24000 c", "34000 c", "44000 a",
               "54000 b", "64000 c", "74000 a", "84000 b", "94000 a", "104000 b", "114000 a"}
        << true;
}

void TestKeywordMinerPacing::paceFollowsRefusals()
{
    QFETCH(int, concurrency);
    QFETCH(int, intervalMs);
    QFETCH(int, names);
    QFETCH(QList<quint64>, refused);
    QFETCH(QStringList, schedule);
    QFETCH(bool, blocked);
    FakeQuerySource source;
    for (const quint64 request : std::as_const(refused))
        source.byRequest.insert(request, failure(QueryFailure::HttpStatus, 429));
    MiningOptions options;
    for (int i = 0; i < names; ++i)
        options.names.append(QString(QChar(u'a' + i)));
    options.concurrency = concurrency;
    options.interval = std::chrono::milliseconds(intervalMs);
    options.retries = 0; // refusals use up none
    bool wasBlocked = !blocked;
    QCOMPARE(mineOnClock(options, source, 50ms, 0.5, {}, &wasBlocked), schedule);
    QCOMPARE(wasBlocked, blocked);
}

// A name the service always refuses goes to the back of the line once refused twice: the
// other thirty are all asked meanwhile, and the run stops only once that name alone is left.
void TestKeywordMinerPacing::nameAlwaysRefusedHoldsUpNoOther()
{
    FakeQuerySource source;
    source.failures.insert(
        QStringLiteral("n0"), QList<QueryResult>(100, failure(QueryFailure::HttpStatus, 429)));
    MiningOptions options;
    for (int i = 0; i <= 30; ++i)
        options.names.append(QStringLiteral("n%1").arg(i));
    options.concurrency = 4;
    options.interval = 100ms;
    options.maxInterval = 1000ms;
    bool blocked = false;
    const QStringList schedule = mineOnClock(options, source, 50ms, 0.5, {}, &blocked);
    QVERIFY(blocked);
    for (const QString &name : std::as_const(options.names))
        QVERIFY2(source.started.contains(name), qPrintable(name));
    // Five refusals in a row at the slowest pace, 1 s apart, end it, after the others.
    QCOMPARE(schedule.mid(schedule.size() - 5).join(u' ').count(u"n0"_s), 5);
    QCOMPARE(source.started.count(u"n30"_s), 1);
}

void TestKeywordMinerPacing::pageForOneNameFailsOnlyThatQuery_data()
{
    QTest::addColumn<int>("brokenAt"); // the place of the name whose replies are pages
    QTest::addColumn<int>("retries");
    QTest::newRow("first") << 0 << 1;
    QTest::newRow("last") << 2 << 1;
    QTest::newRow("first, no retries") << 0 << 0;
    QTest::newRow("last, three retries") << 2 << 3;
}

// A name whose every reply is a page fails after its retries; the other names, and the
// keywords they find, are asked as if it were not there, without slowing down.
void TestKeywordMinerPacing::pageForOneNameFailsOnlyThatQuery()
{
    QFETCH(int, brokenAt);
    QFETCH(int, retries);
    FakeQuerySource source;
    source.answers = graph();
    source.failures.insert(
        u"x"_s, QList<QueryResult>(10, failure(QueryFailure::UnexpectedReply, 200)));
    MiningOptions options = quickOptions();
    options.names = {u"a"_s, u"b"_s};
    options.names.insert(brokenAt, u"x"_s);
    options.depth = 1;
    options.retries = retries;
    const Run run = mine(options, source);
    QCOMPARE(source.started.count(u"x"_s), retries + 1);
    QCOMPARE(run.progress.refused, 0); // nor slowed down, then
    QVERIFY(!run.blocked);
    QCOMPARE(run.failed, QStringList{u"x"_s});
    // Every keyword of the graph found from a and b, the deeper ones too.
    QCOMPARE(run.rows.size(), 8);
    for (const QString &deeper : {u"ab"_s, u"ac"_s, u"ba"_s})
        QVERIFY2(source.started.contains(deeper), qPrintable(deeper));
}

// A Retry-After beyond the longest pause holds every start as long as the run accepts, and the
// refused query until the whole wait has passed; serviceWait() tells of it meanwhile.
void TestKeywordMinerPacing::serviceWaitLastsAsAsked()
{
    FakeQuerySource source;
    source.failures.insert(u"a"_s, {failure(QueryFailure::HttpStatus, 429, 60'000ms)});
    ManualMiningClock clock;
    source.clock = &clock;
    MiningOptions options = quickOptions();
    options.names = {u"a"_s, u"b"_s};
    options.concurrency = 1;
    KeywordMiner miner(options, &source);
    miner.setClock(&clock);
    Recorder recorder(miner);
    const auto wait = [&]() -> QString {
        const auto told = miner.serviceWait();
        return told ? u"%1/%2"_s.arg(told->asked.count()).arg(told->left.count()) : u"none"_s;
    };
    miner.start();
    QCoreApplication::processEvents();
    QCOMPARE(wait(), u"none"_s);
    clock.advance(10ms);
    QVERIFY(source.answer(u"a"_s));
    QCOMPARE(wait(), u"60000/60000"_s);
    clock.advance(29'999ms);
    QCOMPARE(source.started, QStringList{u"a"_s});
    clock.advance(1ms); // the longest pause is over: b goes, a waits on
    QCOMPARE(source.started, (QStringList{u"a"_s, u"b"_s}));
    QCOMPARE(wait(), u"60000/30000"_s);
    QVERIFY(source.answer(u"b"_s));
    clock.advance(clock.alarmTime().value() - clock.now());
    QCOMPARE(clock.now(), std::chrono::nanoseconds(60'010ms));
    QCOMPARE(source.started, (QStringList{u"a"_s, u"b"_s, u"a"_s}));
    QCOMPARE(wait(), u"none"_s);
    QVERIFY(source.answer(u"a"_s));
    QCOMPARE(recorder.finished, 1);
    QCOMPARE(recorder.events, (QStringList{u"finished"_s}));
}

// When the service blocks the run, a refused query waiting to be asked again (here for a long
// Retry-After) fails with it: every query sent reports.
void TestKeywordMinerPacing::blockedRunFailsTheQueriesWaitingToBeAskedAgain()
{
    FakeQuerySource source;
    source.byRequest.insert(1, failure(QueryFailure::HttpStatus, 429, 60'000ms));
    for (const quint64 request : {2, 3})
        source.byRequest.insert(request, failure(QueryFailure::HttpStatus, 429));
    ManualMiningClock clock;
    source.clock = &clock;
    MiningOptions options = quickOptions();
    options.names = {u"a"_s, u"b"_s, u"c"_s};
    options.concurrency = 1;
    options.maxInterval = 0ms; // the slowest pace from the start
    options.blockSignalsToStop = 3;
    KeywordMiner miner(options, &source);
    miner.setClock(&clock);
    Recorder recorder(miner);
    miner.start();
    QCoreApplication::processEvents();
    QVERIFY(source.answer(u"a"_s)); // asked to wait a minute
    clock.advance(30'000ms);
    // "b" goes once the longest pause is over; refused, it is asked again at once, and its
    // refusal, the third in a row, stops the run while "a" waits for its minute.
    for (int attempt = 0; attempt < 2; ++attempt)
        QVERIFY(source.answer(u"b"_s));
    QCoreApplication::processEvents();
    QVERIFY(miner.isBlocked());
    QCOMPARE(source.started, (QStringList{u"a"_s, u"b"_s, u"b"_s}));
    QCOMPARE(recorder.events, (QStringList{u"failed a"_s, u"failed b"_s, u"finished"_s}));
}

QTEST_GUILESS_MAIN(TestKeywordMinerPacing)
#include "TestKeywordMinerPacing.moc"
