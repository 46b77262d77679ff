#include "FakeQuerySource.h"
#include "JsonReading.h"
#include "KeywordMiner.h"
#include "LoopbackServer.h"
#include "ManualMiningClock.h"
#include "QuerySource.h"
#include "RunnerQuerySource.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

using namespace queyu;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using queyu::test::FakeQuerySource;
using queyu::test::ManualMiningClock;

namespace {

using Answers = QHash<QString, QueryResult>;

struct Run
{
    MinedKeywordList rows;
    QStringList failed;
    QStringList events; // "rows <query>" and "failed <query>", in the order they were reported
    MiningProgress progress;
    bool blocked = false;
};

// Runs a miner over the source to its end, answering in the given order. When checkBusy is set,
// checks before each answer that the miner keeps concurrency queries in flight while queries
// planned are waiting to start.
Run mine(const MiningOptions &options, FakeQuerySource &source,
    FakeQuerySource::Order order = FakeQuerySource::Order::Fifo, quint32 seed = 1,
    bool checkBusy = false, const Answers &prior = {})
{
    Run run;
    KeywordMiner miner(options, &source);
    miner.setPriorAnswers(prior);
    bool finished = false;
    QObject::connect(&miner, &KeywordMiner::keywordsFound, [&](const MinedKeywordList &rows) {
        run.rows += rows;
        run.events.append(QStringLiteral("rows ") + rows.constFirst().query);
    });
    QObject::connect(
        &miner, &KeywordMiner::queryFailed, [&](const MinedQuery &query, const QueryResult &) {
            run.failed.append(query.query);
            run.events.append(QStringLiteral("failed ") + query.query);
        });
    QObject::connect(&miner, &KeywordMiner::finished, [&] { finished = true; });
    QRandomGenerator random(seed);
    miner.start();
    for (int guard = 0; !finished && guard < 100'000; ++guard) {
        QCoreApplication::processEvents();
        if (checkBusy && source.inFlight() > 0
            && miner.progress().planned - miner.progress().done > source.inFlight()) {
            // Only queries waiting for a retry may keep a slot empty.
            // A source that holds to the running limit is handed as many queries again ahead.
            const int handed = options.concurrency * (source.waits ? 2 : 1);
            if (miner.progress().retried == 0 && source.inFlight() != handed) {
                qWarning("only %d of %d queries in flight", source.inFlight(), handed);
                return {};
            }
        }
        source.answerOne(order, random);
    }
    run.progress = miner.progress();
    run.blocked = miner.isBlocked();
    return run;
}

// Records what a miner reports, as mine() does, for tests that drive the miner step by step.
struct Recorder
{
    QStringList events; // "rows <query>", "failed <query>", "finished"
    MinedKeywordList rows;
    int finished = 0;

    explicit Recorder(KeywordMiner &miner)
    {
        QObject::connect(&miner, &KeywordMiner::keywordsFound, [this](const MinedKeywordList &r) {
            rows += r;
            events.append(QStringLiteral("rows ") + r.constFirst().query);
        });
        QObject::connect(&miner, &KeywordMiner::queryFailed,
            [this](const MinedQuery &query, const QueryResult &) {
                events.append(QStringLiteral("failed ") + query.query);
            });
        QObject::connect(&miner, &KeywordMiner::finished, [this] {
            ++finished;
            events.append(QStringLiteral("finished"));
        });
    }
};

// Runs a miner to its end on a clock that the run steps: each query is answered replyTime after
// it started, and time jumps to the next answer or alarm whenever nothing is left to do at once.
// Returns the schedule of starts, "<ms> <text>" each; blocked, when given, tells whether the run
// stopped itself because the service kept refusing.
QStringList mineOnClock(const MiningOptions &options, FakeQuerySource &source,
    std::chrono::milliseconds replyTime, double jitter = 0.5, const Answers &prior = {},
    bool *blocked = nullptr)
{
    ManualMiningClock clock;
    source.clock = &clock;
    KeywordMiner miner(options, &source);
    miner.setPriorAnswers(prior);
    miner.setClock(&clock);
    miner.setRandom([jitter] { return jitter; });
    bool finished = false;
    QObject::connect(&miner, &KeywordMiner::finished, [&] { finished = true; });
    miner.start();
    for (int guard = 0; !finished && guard < 10'000; ++guard) {
        QCoreApplication::processEvents();
        if (const quint64 id = source.startedBy(clock.now() - replyTime)) {
            source.answerId(id);
            continue;
        }
        std::optional<std::chrono::nanoseconds> next = clock.alarmTime();
        if (const auto started = source.earliestStart())
            next = std::min(next.value_or(*started + replyTime), *started + replyTime);
        if (!next) {
            QCoreApplication::processEvents();
            continue;
        }
        clock.advance(*next - clock.now());
    }
    source.clock = nullptr;
    if (blocked)
        *blocked = miner.isBlocked();
    // The miner wakes for a reason: a start, a retry or an answer due then, never to spin.
    if (clock.rings() > source.started.size() + 2)
        return {QStringLiteral("the alarm rang %1 times").arg(clock.rings())};
    return finished ? source.schedule : QStringList{QStringLiteral("did not finish")};
}

QueryResult failure(QueryFailure kind, int status = 0,
    std::optional<std::chrono::milliseconds> retryAfter = {}, const QString &location = {})
{
    QueryResult result;
    result.failure = kind;
    result.httpStatus = status;
    result.message = QStringLiteral("failed");
    result.retryAfter = retryAfter;
    result.redirectLocation = location;
    return result;
}

SuggestionList terms(const QStringList &keywords)
{
    SuggestionList list;
    for (const QString &keyword : keywords)
        list.append(Suggestion{keyword, QString::number(keyword.size())});
    return list;
}

MiningOptions quickOptions()
{
    MiningOptions options;
    options.interval = std::chrono::milliseconds(0);
    options.retryDelay = std::chrono::milliseconds(0);
    return options;
}

// A small suggestion graph with duplicates within and across levels:
//   a -> ab, ac, a          ab -> abc, ac, abd       ac -> acd, ab
//   b -> ba, ab             ba -> bab, a             abc -> abcd      others -> nothing
QHash<QString, SuggestionList> graph()
{
    return {
        {QStringLiteral("a"), terms({"ab", "ac", "a"})},
        {QStringLiteral("b"), terms({"ba", "ab"})},
        {QStringLiteral("ab"), terms({"abc", "ac", "abd"})},
        {QStringLiteral("ac"), terms({"acd", "ab"})},
        {QStringLiteral("ba"), terms({"bab", "a"})},
        {QStringLiteral("abc"), terms({"abcd"})},
    };
}

QString describe(const MinedKeywordList &rows)
{
    QStringList lines;
    for (const MinedKeyword &row : rows)
        lines.append(QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(row.seed, row.query)
                         .arg(row.level)
                         .arg(row.position)
                         .arg(row.keyword));
    return lines.join(u' ');
}

} // namespace

class TestKeywordMiner : public QObject
{
    Q_OBJECT
private slots:
    void planFirstLevel_data();
    void planFirstLevel();
    void singleQueryKeepsServiceOrder();
    void depthFindsEachKeywordOnce();
    void largeReplyComesInSlices();
    void pendingReplyReportsAsAMadeOne_data();
    void pendingReplyReportsAsAMadeOne();
    void sameResultWhateverArrivalOrder_data();
    void sameResultWhateverArrivalOrder();
    void keepsConcurrencyBusy_data();
    void keepsConcurrencyBusy();
    void maxQueriesCutsThePlan();
    void retries_data();
    void retries();
    void failuresReportInPlanOrder();
    void blankKeywordsAreListedNotQueried();
    void noNamesFinishesAtOnce();
    void planningStopsAtMaxQueries();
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
    void stopCancelsWhatIsInFlight();
    void stopFromAReceiver();
    void stopWhenNotRunningDoesNothing();
    void stopClosesTheConnectionsOfARun();
    void destroyWhileRunning();
    void queryArrivedCarriesTheWholeReply();
    void resumingGivesTheUninterruptedRows_data();
    void resumingGivesTheUninterruptedRows();
    void priorAnswersTakeNoSlotOrInterval_data();
    void priorAnswersTakeNoSlotOrInterval();
};

void TestKeywordMiner::planFirstLevel_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("suffixes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("maxQueries");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("cut");

    QTest::newRow("names only") << QStringList{"枸杞", "红枣"} << QStringList{} << QString() << 100
                                << QStringList{"枸杞", "红枣"} << false;
    QTest::newRow("each name, then its expansions")
        << QStringList{"x", "y"} << QStringList{"1", "2"} << QString() << 100
        << QStringList{"x", "x1", "x2", "y", "y1", "y2"} << false;
    QTest::newRow("separator") << QStringList{"枸杞"} << QStringList{"a", "b"}
                               << QStringLiteral(" ") << 100
                               << QStringList{"枸杞", "枸杞 a", "枸杞 b"} << false;
    QTest::newRow("repeated name") << QStringList{"x", "x"} << QStringList{"1"} << QString() << 100
                                   << QStringList{"x", "x1"} << false;
    QTest::newRow("expansion that is another name")
        << QStringList{"a", "ab"} << QStringList{"b", "c"} << QString() << 100
        << QStringList{"a", "ab", "ac", "abb", "abc"} << false;
    QTest::newRow("cut by max queries")
        << QStringList{"x", "y"} << QStringList{"1", "2"} << QString() << 4
        << QStringList{"x", "x1", "x2", "y"} << true;
    QTest::newRow("exactly max queries") << QStringList{"x", "x"} << QStringList{"1"} << QString()
                                         << 2 << QStringList{"x", "x1"} << false;
    QTest::newRow("a million names")
        << QStringList(1'000'000, QStringLiteral("n")) + QStringList{"m"} << QStringList{"1"}
        << QString() << 3 << QStringList{"n", "n1", "m"} << true;
}

void TestKeywordMiner::planFirstLevel()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, suffixes);
    QFETCH(QString, separator);
    QFETCH(int, maxQueries);
    QFETCH(QStringList, expected);
    QFETCH(bool, cut);
    MiningOptions options;
    options.names = names;
    options.suffixes = suffixes;
    options.separator = separator;
    options.maxQueries = maxQueries;
    bool wasCut = !cut;
    const QList<MinedQuery> plan = KeywordMiner::planFirstLevel(options, &wasCut);
    QCOMPARE(wasCut, cut);
    QStringList texts;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        texts.append(plan[i].query);
        QCOMPARE(plan[i].index, i);
        QCOMPARE(plan[i].level, 0);
        QVERIFY(plan[i].query.startsWith(plan[i].seed));
    }
    QCOMPARE(texts, expected);
}

void TestKeywordMiner::singleQueryKeepsServiceOrder()
{
    FakeQuerySource source;
    source.answers.insert(
        QStringLiteral("枸杞"), {{"枸杞子", "120"}, {"枸杞 宁夏", ""}, {"枸杞茶", "7"}});
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("枸杞")};
    const Run run = mine(options, source);
    const MinedKeywordList expected = {
        {"枸杞", "枸杞", 0, 1, "枸杞子", "120"},
        {"枸杞", "枸杞", 0, 2, "枸杞 宁夏", ""},
        {"枸杞", "枸杞", 0, 3, "枸杞茶", "7"},
    };
    QCOMPARE(run.rows, expected);
    QCOMPARE(source.started, QStringList{"枸杞"});
    QCOMPARE(run.progress.answered, 1);
    QCOMPARE(run.progress.keywords, 3);
}

void TestKeywordMiner::depthFindsEachKeywordOnce()
{
    FakeQuerySource source;
    source.answers = graph();
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    options.depth = 2;
    const Run run = mine(options, source);
    // The seed "a" found again is listed once, but not queried again; "ab" is credited to the
    // query "a", which comes first in the plan, not to "b".
    QCOMPARE(describe(run.rows),
        QStringLiteral("a|a|0|1|ab a|a|0|2|ac a|a|0|3|a b|b|0|1|ba "
                       "a|ab|1|1|abc a|ab|1|3|abd a|ac|1|1|acd b|ba|1|1|bab "
                       "a|abc|2|1|abcd"));
    QCOMPARE(source.started, (QStringList{"a", "b", "ab", "ac", "ba", "abc", "abd", "acd", "bab"}));
    QCOMPARE(run.progress.planned, 9);
    QCOMPARE(run.progress.keywords, 9);
}

// A reply of many new keywords is reported in slices of at most 1 024 rows, in order, with
// every row once and its place in the reply kept; repeats of the reply are skipped as before.
void TestKeywordMiner::largeReplyComesInSlices()
{
    FakeQuerySource source;
    SuggestionList reply;
    for (int i = 0; i < 10'000; ++i)
        reply.append({QStringLiteral("k%1").arg(i % 9'000), QString::number(i)});
    source.answers.insert(QStringLiteral("q"), reply);
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("q")};
    KeywordMiner miner(options, &source);
    QList<qsizetype> sizes;
    MinedKeywordList rows;
    connect(&miner, &KeywordMiner::keywordsFound, this, [&](const MinedKeywordList &slice) {
        sizes.append(slice.size());
        rows += slice;
    });
    bool finished = false;
    connect(&miner, &KeywordMiner::finished, this, [&] { finished = true; });
    miner.start();
    QRandomGenerator random(1);
    while (!finished) {
        QCoreApplication::processEvents();
        source.answerOne(FakeQuerySource::Order::Fifo, random);
    }
    QCOMPARE(sizes, (QList<qsizetype>{1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 808}));
    QCOMPARE(rows.size(), 9'000);
    QCOMPARE(rows.constLast(), (MinedKeyword{"q", "q", 0, 9'000, "k8999", "8999"}));
    QCOMPARE(rows[1024].position, 1025);
    QCOMPARE(miner.progress().keywords, 9'000);
}

void TestKeywordMiner::pendingReplyReportsAsAMadeOne_data()
{
    QTest::addColumn<bool>("secondReceiver");
    QTest::newRow("one receiver of answers") << false;
    QTest::newRow("a second receiver, making them whole") << true;
}

// A reply whose suggestions are left in its bytes reports the rows, slices and deeper queries of
// the same reply made whole; the receivers of answers get it pending, however many there are.
void TestKeywordMiner::pendingReplyReportsAsAMadeOne()
{
    QFETCH(bool, secondReceiver);
    QByteArray json = R"({"result":[["甲\u00e9","1.50"],[7,"x"],["乙",2],["\ud800"])";
    for (int i = 0; i < 2'500; ++i)
        json += QByteArray(R"(,["k)") + QByteArray::number(i % 2'000) + R"(","3"])";
    json += "]}";
    const std::optional<JsonReading> made = scanJsonReading(json);
    QVERIFY(made && made->suggestions.size() == 2'503);
    QByteArray given(json.constData(), json.size());
    const std::optional<JsonReading> reading = scanJsonReadingPending(given);
    QVERIFY(reading && reading->pending && reading->suggestions.isEmpty());

    struct Outcome
    {
        QList<qsizetype> sizes;
        MinedKeywordList rows;
        QStringList started;
        QList<SuggestionList> whole;   // what the second receiver made of queryArrived()
        QList<SuggestionList> arrived; // what queryArrived() carried, made here
        int arrivedPending = 0;
    };
    const auto run = [&](const QueryResult &answer) {
        FakeQuerySource source;
        source.byRequest.insert(1, answer);
        MiningOptions options = quickOptions();
        options.names = {QStringLiteral("q")};
        options.depth = 1;
        options.maxQueries = 3;
        KeywordMiner miner(options, &source);
        Outcome outcome;
        connect(&miner, &KeywordMiner::keywordsFound, this, [&](const MinedKeywordList &slice) {
            outcome.sizes.append(slice.size());
            outcome.rows += slice;
        });
        // A receiver of answers gets the pending one pending, whatever other receivers do.
        connect(&miner, &KeywordMiner::queryArrived, this,
            [&](const MinedQuery &, const QueryResult &result) {
                outcome.arrived.append(result.pending ? result.pending->all() : result.suggestions);
                outcome.arrivedPending += result.pending ? 1 : 0;
            });
        if (secondReceiver) {
            connect(&miner, &KeywordMiner::queryArrived, this,
                [&](const MinedQuery &, const QueryResult &result) {
                    outcome.whole.append(
                        result.pending ? result.pending->all() : result.suggestions);
                });
        }
        bool finished = false;
        connect(&miner, &KeywordMiner::finished, this, [&] { finished = true; });
        miner.start();
        QRandomGenerator random(1);
        while (!finished) {
            QCoreApplication::processEvents();
            source.answerOne(FakeQuerySource::Order::Fifo, random);
        }
        outcome.started = source.started;
        return outcome;
    };
    QueryResult asMade;
    asMade.suggestions = made->suggestions;
    QueryResult pending;
    pending.pending = reading->pending;
    const Outcome expected = run(asMade);
    const Outcome outcome = run(pending);
    QCOMPARE(outcome.sizes, (QList<qsizetype>{1024, 979}));
    QCOMPARE(outcome.sizes, expected.sizes);
    QCOMPARE(outcome.rows, expected.rows);
    QCOMPARE(outcome.rows[2].keyword, QString(QChar(0xD800)));
    QCOMPARE(outcome.started, expected.started);
    QCOMPARE(outcome.whole, expected.whole);
    QCOMPARE(outcome.whole.isEmpty(), !secondReceiver);
    QCOMPARE(outcome.arrived, expected.arrived);
    QCOMPARE(outcome.arrivedPending, 1);
    QCOMPARE(expected.arrivedPending, 0);
}

void TestKeywordMiner::sameResultWhateverArrivalOrder_data()
{
    QTest::addColumn<FakeQuerySource::Order>("order");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("last started first") << FakeQuerySource::Order::Lifo << 1u;
    for (quint32 seed = 1; seed <= 5; ++seed)
        QTest::addRow("shuffled %u", seed) << FakeQuerySource::Order::Shuffled << seed;
}

void TestKeywordMiner::sameResultWhateverArrivalOrder()
{
    QFETCH(FakeQuerySource::Order, order);
    QFETCH(quint32, seed);
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    options.suffixes = {QStringLiteral("b"), QStringLiteral("c")};
    options.depth = 3;
    options.concurrency = 3;

    FakeQuerySource inOrder;
    inOrder.answers = graph();
    const Run expected = mine(options, inOrder);
    FakeQuerySource shuffled;
    shuffled.answers = graph();
    const Run run = mine(options, shuffled, order, seed);
    QCOMPARE(describe(run.rows), describe(expected.rows));
    QCOMPARE(run.rows, expected.rows);
    QCOMPARE(shuffled.started, inOrder.started);
}

void TestKeywordMiner::keepsConcurrencyBusy_data()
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

void TestKeywordMiner::keepsConcurrencyBusy()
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

void TestKeywordMiner::maxQueriesCutsThePlan()
{
    FakeQuerySource source;
    source.answers = graph();
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    options.depth = 2;
    options.maxQueries = 4;
    const Run run = mine(options, source, FakeQuerySource::Order::Lifo);
    // The first four in plan order run; the keywords they find are all listed.
    QCOMPARE(source.started, (QStringList{"a", "b", "ab", "ac"}));
    QCOMPARE(describe(run.rows),
        QStringLiteral("a|a|0|1|ab a|a|0|2|ac a|a|0|3|a b|b|0|1|ba "
                       "a|ab|1|1|abc a|ab|1|3|abd a|ac|1|1|acd"));
    QCOMPARE(run.progress.planned, 4);
    QCOMPARE(run.progress.skipped, 4); // ba, abc, abd, acd
}

void TestKeywordMiner::retries_data()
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

void TestKeywordMiner::retries()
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

void TestKeywordMiner::failuresReportInPlanOrder()
{
    FakeQuerySource source;
    source.answers = graph();
    QueryResult refused;
    refused.failure = QueryFailure::ConnectionRefused;
    source.failures.insert(QStringLiteral("ab"), {refused});
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    options.depth = 1;
    options.retries = 0;
    const Run run = mine(options, source, FakeQuerySource::Order::Lifo);
    QCOMPARE(run.events, (QStringList{"rows a", "rows b", "failed ab", "rows ac", "rows ba"}));
    // A failed query finds nothing, so "abc" is not found and "ac" keeps its level-0 credit.
    QVERIFY(!describe(run.rows).contains(QStringLiteral("abc")));
}

void TestKeywordMiner::blankKeywordsAreListedNotQueried()
{
    FakeQuerySource source;
    source.answers.insert(QStringLiteral("x"), terms({"", " ", "xy"}));
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("x")};
    options.depth = 1;
    const Run run = mine(options, source);
    QCOMPARE(describe(run.rows), QStringLiteral("x|x|0|1| x|x|0|2|  x|x|0|3|xy"));
    QCOMPARE(source.started, (QStringList{"x", "xy"}));
}

void TestKeywordMiner::noNamesFinishesAtOnce()
{
    FakeQuerySource source;
    const Run run = mine(quickOptions(), source);
    QVERIFY(run.rows.isEmpty());
    QVERIFY(source.started.isEmpty());
    QCOMPARE(run.progress.planned, 0);
}

void TestKeywordMiner::scheduleOfStarts_data()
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

void TestKeywordMiner::scheduleOfStarts()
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

void TestKeywordMiner::backOff_data()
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

void TestKeywordMiner::backOff()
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

void TestKeywordMiner::retryDueDuringAPauseWaitsQuietly()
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

void TestKeywordMiner::blockSignalsStopTheRun_data()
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

void TestKeywordMiner::blockSignalsStopTheRun()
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

void TestKeywordMiner::planningStopsAtMaxQueries()
{
    // A million names with 36 suffixes would make 37 million texts; only the ten planned are made.
    FakeQuerySource source;
    MiningOptions options = quickOptions();
    options.names.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        options.names.append(QString::number(i));
    for (char c = 'a'; c <= 'z'; ++c)
        options.suffixes.append(QString(QLatin1Char(c)));
    for (char c = '0'; c <= '9'; ++c)
        options.suffixes.append(QString(QLatin1Char(c)));
    options.maxQueries = 10;
    const Run run = mine(options, source);
    QCOMPARE(run.progress.planned, 10);
    QCOMPARE(run.progress.done, 10);
    QVERIFY(run.progress.skipped > 0);
    QCOMPARE(source.started.constLast(), QStringLiteral("0i")); // 0, 0a to 0i
}

void TestKeywordMiner::refusalTakesBackQueriesHandedAhead_data()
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
void TestKeywordMiner::refusalTakesBackQueriesHandedAhead()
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

void TestKeywordMiner::paceFollowsRefusals_data()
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

void TestKeywordMiner::paceFollowsRefusals()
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
void TestKeywordMiner::nameAlwaysRefusedHoldsUpNoOther()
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

void TestKeywordMiner::pageForOneNameFailsOnlyThatQuery_data()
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
void TestKeywordMiner::pageForOneNameFailsOnlyThatQuery()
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
void TestKeywordMiner::serviceWaitLastsAsAsked()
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
void TestKeywordMiner::blockedRunFailsTheQueriesWaitingToBeAskedAgain()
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

void TestKeywordMiner::stopCancelsWhatIsInFlight()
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
    QCOMPARE(source.started, (QStringList{"a", "b", "ab", "ba", "abc"}));

    miner.stop();
    source.cancelled.sort();
    QCOMPARE(source.cancelled, (QStringList{"abc", "b", "ba"}));
    QCOMPARE(recorder.finished, 0); // not from inside stop()
    miner.stop();
    QVERIFY(QTest::qWaitFor([&] { return recorder.finished > 0; }, 1000));
    QCoreApplication::processEvents();
    // "ab" was answered, so it still reports; nothing deeper is planned or started from it.
    QCOMPARE(recorder.events, (QStringList{"rows a", "rows ab", "finished"}));
    QCOMPARE(source.started.size(), 5);
    QCOMPARE(source.inFlight(), 0);
    QVERIFY(!miner.isRunning());
    QCOMPARE(miner.progress().done, 2);
    QCOMPARE(miner.progress().answered, 2);
}

void TestKeywordMiner::stopFromAReceiver()
{
    FakeQuerySource source;
    source.answers = graph();
    MiningOptions options = quickOptions();
    options.names = {"a", "b", "ab"};
    options.concurrency = 2;
    KeywordMiner miner(options, &source);
    const Recorder recorder(miner);
    bool insideReceiver = false;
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

void TestKeywordMiner::stopWhenNotRunningDoesNothing()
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
    QCoreApplication::processEvents();
    QCOMPARE(recorder.finished, 1);
    QVERIFY(source.cancelled.isEmpty());
}

void TestKeywordMiner::stopClosesTheConnectionsOfARun()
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
    QTest::qWait(50);
    QCOMPARE(recorder.events, (QStringList{"rows a", "finished"}));
    QCOMPARE(server.requestCount(), 4);
}

void TestKeywordMiner::destroyWhileRunning()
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
    source.cancelled.sort();
    QCOMPARE(source.cancelled, (QStringList{"a", "a", "b", "b"}));
    QCOMPARE(source.inFlight(), 0);
}

void TestKeywordMiner::queryArrivedCarriesTheWholeReply()
{
    FakeQuerySource source;
    source.answers = graph();
    source.failures.insert(QStringLiteral("b"), {failure(QueryFailure::HttpStatus, 404)});
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    options.depth = 1;
    options.concurrency = 3;
    KeywordMiner miner(options, &source);
    const Recorder recorder(miner);
    QMap<int, QString> answered; // by plan index
    QStringList received;        // as the answers arrive
    QStringList events;
    connect(&miner, &KeywordMiner::queryArrived, this,
        [&](const MinedQuery &query, const QueryResult &result) {
            QStringList keywords;
            for (const Suggestion &suggestion : result.suggestions)
                keywords.append(suggestion.keyword);
            answered.insert(query.index,
                QStringLiteral("%1#%2:%3")
                    .arg(query.query)
                    .arg(query.index)
                    .arg(keywords.join(u',')));
            received.append(
                QStringLiteral("%1:%2").arg(query.query).arg(result.suggestions.size()));
            events.append(QStringLiteral("arrived ") + query.query);
        });
    connect(&miner, &KeywordMiner::keywordsFound, this, [&](const MinedKeywordList &rows) {
        events.append(QStringLiteral("rows ") + rows.first().query);
    });
    miner.start();
    QRandomGenerator random(3);
    while (recorder.finished == 0) {
        QCoreApplication::processEvents();
        source.answerOne(FakeQuerySource::Order::Lifo, random);
    }
    // Whole replies, keywords found earlier included ("a" in a's own reply, "ab" in ac's).
    QCOMPARE(answered.values(), (QStringList{"a#0:ab,ac,a", "ab#2:abc,ac,abd", "ac#3:acd,ab"}));
    // Each as it arrived, before its rows; the rows in plan order.
    QCOMPARE(events,
        (QStringList{"arrived a", "rows a", "arrived ac", "arrived ab", "rows ab", "rows ac"}));
    // Answered last started first: ac before ab, each once, the failure not at all.
    QCOMPARE(received, (QStringList{"a:3", "ac:2", "ab:3"}));
}

void TestKeywordMiner::resumingGivesTheUninterruptedRows_data()
{
    QTest::addColumn<int>("answeredBefore"); // answers before the interruption
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<FakeQuerySource::Order>("order");
    QTest::addColumn<bool>("killed"); // destroyed without stop(): nothing more reports
    QTest::newRow("none answered") << 0 << 1 << FakeQuerySource::Order::Fifo << false;
    QTest::newRow("first answered") << 1 << 1 << FakeQuerySource::Order::Fifo << false;
    QTest::newRow("a level and more") << 4 << 1 << FakeQuerySource::Order::Fifo << false;
    QTest::newRow("shuffled, some waiting") << 3 << 3 << FakeQuerySource::Order::Shuffled << false;
    QTest::newRow("reversed, deeper") << 6 << 3 << FakeQuerySource::Order::Lifo << false;
    QTest::newRow("all answered") << 100 << 2 << FakeQuerySource::Order::Fifo << false;
    QTest::newRow("killed, answers waiting") << 5 << 3 << FakeQuerySource::Order::Lifo << true;
}

void TestKeywordMiner::resumingGivesTheUninterruptedRows()
{
    QFETCH(int, answeredBefore);
    QFETCH(int, concurrency);
    QFETCH(FakeQuerySource::Order, order);
    QFETCH(bool, killed);
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    options.suffixes = {QStringLiteral("b"), QStringLiteral("c")};
    options.depth = 3;
    options.concurrency = concurrency;
    options.maxQueries = 11; // cuts the last level: the resumed plan must be cut at the same place

    FakeQuerySource whole;
    whole.answers = graph();
    const Run expected = mine(options, whole);
    QVERIFY(expected.progress.skipped > 0);

    // The interrupted run: stopped (or killed) once answeredBefore queries have come back; what
    // it keeps is what queryArrived carried, as each answer arrived.
    FakeQuerySource first;
    first.answers = graph();
    Answers prior;
    MinedKeywordList interruptedRows;
    {
        KeywordMiner miner(options, &first);
        const Recorder recorder(miner);
        connect(&miner, &KeywordMiner::queryArrived, this,
            [&](const MinedQuery &query, const QueryResult &result) {
                prior.insert(query.query, result);
            });
        miner.start();
        QRandomGenerator random(5);
        while (recorder.finished == 0) {
            QCoreApplication::processEvents();
            if (miner.progress().answered >= answeredBefore) {
                if (killed)
                    break;
                miner.stop();
            } else {
                first.answerOne(order, random);
            }
        }
        interruptedRows = recorder.rows;
    }
    // Killed, some answers had not reported yet: they are kept all the same. Such an answer's
    // query has rows in the uninterrupted run (credited the same way, in the same order) and none
    // here.
    if (killed) {
        qsizetype waiting = 0;
        for (const QString &text : prior.keys()) {
            const auto listedBy = [&](const MinedKeywordList &rows) {
                return std::any_of(rows.begin(), rows.end(),
                    [&](const MinedKeyword &row) { return row.query == text; });
            };
            if (listedBy(expected.rows) && !listedBy(interruptedRows))
                ++waiting;
        }
        QVERIFY2(waiting > 0, qPrintable(QString::number(prior.size())));
    }
    QVERIFY(prior.size() >= std::min(answeredBefore, expected.progress.answered));

    FakeQuerySource second;
    second.answers = graph();
    const Run resumed = mine(options, second, order, 9, false, prior);
    QCOMPARE(describe(resumed.rows), describe(expected.rows));
    QCOMPARE(resumed.rows, expected.rows);
    QCOMPARE(resumed.progress.planned, expected.progress.planned);
    QCOMPARE(resumed.progress.answered, expected.progress.answered);
    QCOMPARE(resumed.progress.skipped, expected.progress.skipped);
    // Only what was not answered before is asked, in the uninterrupted run's order.
    QStringList rest;
    for (const QString &text : std::as_const(whole.started)) {
        if (!prior.contains(text))
            rest.append(text);
    }
    QCOMPARE(second.started, rest);
}

void TestKeywordMiner::priorAnswersTakeNoSlotOrInterval_data()
{
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<QStringList>("schedule");
    // b, c and e are answered already: the others start as if they were the whole plan.
    QTest::newRow("100 ms apart") << 4 << QStringList{"0 a", "100 d", "200 f"};
    QTest::newRow("one at a time") << 1 << QStringList{"0 a", "250 d", "500 f"};
}

void TestKeywordMiner::priorAnswersTakeNoSlotOrInterval()
{
    QFETCH(int, concurrency);
    QFETCH(QStringList, schedule);
    FakeQuerySource source;
    MiningOptions options;
    options.names = {"a", "b", "c", "d", "e", "f"};
    options.concurrency = concurrency;
    options.interval = std::chrono::milliseconds(100);
    QueryResult answer;
    answer.suggestions = terms({"x"});
    const Answers prior{{"b", answer}, {"c", answer}, {"e", answer}};
    QCOMPARE(mineOnClock(options, source, std::chrono::milliseconds(250), 0.5, prior), schedule);
}

QTEST_GUILESS_MAIN(TestKeywordMiner)
#include "TestKeywordMiner.moc"
