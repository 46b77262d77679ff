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

// What the keyword miner hands over: large replies in slices, answers as they arrive (for the
// history to keep) and a run continued from the answers of one that did not end.
class TestKeywordMinerHandOver : public QObject
{
    Q_OBJECT
private slots:
    void largeReplyComesInSlices();
    void pendingReplyReportsAsAMadeOne_data();
    void pendingReplyReportsAsAMadeOne();
    void queryArrivedCarriesTheWholeReply();
    void resumingGivesTheUninterruptedRows_data();
    void resumingGivesTheUninterruptedRows();
    void priorAnswersTakeNoSlotOrInterval_data();
    void priorAnswersTakeNoSlotOrInterval();
};

// A reply of many new keywords is reported in slices of at most 1 024 rows, in order, with
// every row once and its place in the reply kept; repeats of the reply are skipped as before.
void TestKeywordMinerHandOver::largeReplyComesInSlices()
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

void TestKeywordMinerHandOver::pendingReplyReportsAsAMadeOne_data()
{
    QTest::addColumn<bool>("secondReceiver");
    QTest::newRow("one receiver of answers") << false;
    QTest::newRow("a second receiver, making them whole") << true;
}

// A reply whose suggestions are left in its bytes reports the rows, slices and deeper queries of
// the same reply made whole; the receivers of answers get it pending, however many there are.
void TestKeywordMinerHandOver::pendingReplyReportsAsAMadeOne()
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

void TestKeywordMinerHandOver::queryArrivedCarriesTheWholeReply()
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

void TestKeywordMinerHandOver::resumingGivesTheUninterruptedRows_data()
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

void TestKeywordMinerHandOver::resumingGivesTheUninterruptedRows()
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

void TestKeywordMinerHandOver::priorAnswersTakeNoSlotOrInterval_data()
{
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<QStringList>("schedule");
    // b, c and e are answered already: the others start as if they were the whole plan.
    QTest::newRow("100 ms apart") << 4 << QStringList{"0 a", "100 d", "200 f"};
    QTest::newRow("one at a time") << 1 << QStringList{"0 a", "250 d", "500 f"};
}

void TestKeywordMinerHandOver::priorAnswersTakeNoSlotOrInterval()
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

QTEST_GUILESS_MAIN(TestKeywordMinerHandOver)
#include "TestKeywordMinerHandOver.moc"
