/*
 * Checks which queries the miner plans, in what order, and which query gets credit for a keyword.
 * The first level is tested directly through `planFirstLevel`, while the other tests pass a
 * `FakeQuerySource` with prepared answers to `mine` and inspect the returned `Run`. They compare
 * three views of the same run: the rows reported, the queries the source saw started, and the
 * progress counters. Answers and failures must be put into the source before `mine` is called.
 * Several tests make answers arrive out of order, so that a result that follows arrival instead of
 * the plan fails.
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

// The keyword miner's plan: the first level's queries, the deeper ones from what each finds, each
// keyword found and reported once, in an order that does not depend on the order answers arrive.
class TestKeywordMinerPlanning : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a `_data` slot before the test of the same name and then runs that test once
    // for each row added.
    void planFirstLevel_data();
    void planFirstLevel();
    void singleQueryKeepsServiceOrder();
    void depthFindsEachKeywordOnce();
    void sameResultWhateverArrivalOrder_data();
    void sameResultWhateverArrivalOrder();
    void maxQueriesCutsThePlan();
    void failuresReportInPlanOrder();
    void blankKeywordsAreListedNotQueried();
    void noNamesFinishesAtOnce();
    void planningStopsAtMaxQueries();
};

// The column names and types here must match the `QFETCH` calls in the test, or the fetch fails at
// run time.
void TestKeywordMinerPlanning::planFirstLevel_data()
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
    // The second "x" adds neither itself nor a second "x1", as repeats are dropped after expansion
    // too.
    QTest::newRow("repeated name") << QStringList{"x", "x"} << QStringList{"1"} << QString() << 100
                                   << QStringList{"x", "x1"} << false;
    // "ab" is first reached as "a" plus "b", so it keeps that earlier place. When the name "ab"
    // comes up it is not planned again, yet its own expansions "abb" and "abc" still are.
    QTest::newRow("expansion that is another name")
        << QStringList{"a", "ab"} << QStringList{"b", "c"} << QString() << 100
        << QStringList{"a", "ab", "ac", "abb", "abc"} << false;
    // The full plan has six texts, so a limit of four keeps "x", "x1", "x2" and "y" and drops "y1"
    // and "y2". The cut falls in the middle of a name's expansions.
    QTest::newRow("cut by max queries")
        << QStringList{"x", "y"} << QStringList{"1", "2"} << QString() << 4
        << QStringList{"x", "x1", "x2", "y"} << true;
    // Filling the limit is not a cut in itself. "x" and "x1" use up both places, and the second
    // "x" yields only texts already planned, so nothing is lost and the flag stays false.
    QTest::newRow("exactly max queries") << QStringList{"x", "x"} << QStringList{"1"} << QString()
                                         << 2 << QStringList{"x", "x1"} << false;
    // Repeats must not use up the limit: after a million "n" entries only "n" and "n1" are
    // planned, which leaves the third place for "m". "m1" is new and no longer fits, so this plan
    // is cut.
    QTest::newRow("a million names")
        << QStringList(1'000'000, QStringLiteral("n")) + QStringList{"m"} << QStringList{"1"}
        << QString() << 3 << QStringList{"n", "n1", "m"} << true;
}

void TestKeywordMinerPlanning::planFirstLevel()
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
    // Starts as the opposite of the expected value, so the check passes only if `planFirstLevel`
    // writes the flag in both cases, not just when it cuts.
    bool wasCut = !cut;
    const QList<MinedQuery> plan = KeywordMiner::planFirstLevel(options, &wasCut);
    QCOMPARE(wasCut, cut);
    QStringList texts;
    // The index is the query's position in the whole plan, across names, and a first-level query
    // must begin with the seed it was made from.
    for (qsizetype i = 0; i < plan.size(); ++i) {
        texts.append(plan[i].query);
        QCOMPARE(plan[i].index, i);
        QCOMPARE(plan[i].level, 0);
        QVERIFY(plan[i].query.startsWith(plan[i].seed));
    }
    QCOMPARE(texts, expected);
}

void TestKeywordMinerPlanning::singleQueryKeepsServiceOrder()
{
    FakeQuerySource source;
    // The second values, "120", empty and "7", are carried through as text. They are neither
    // sorted on nor required, so the rows keep the order of the answer.
    source.answers.insert(
        QStringLiteral("枸杞"), {{"枸杞子", "120"}, {"枸杞 宁夏", ""}, {"枸杞茶", "7"}});
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("枸杞")};
    const Run run = mine(options, source);
    // Fields run seed, query, level, rank, keyword, then the text that came with the keyword.
    // Ranks count from 1.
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

// Rows read as seed|query|level|rank|keyword. Ranks are places in the answer, not in the list of
// new keywords: "abd" keeps rank 3 under "ab" although no row has rank 2. "abcd" is found at level
// 2, the deepest allowed, so it is listed but never queried.
void TestKeywordMinerPlanning::depthFindsEachKeywordOnce()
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

void TestKeywordMinerPlanning::sameResultWhateverArrivalOrder_data()
{
    QTest::addColumn<FakeQuerySource::Order>("order");
    QTest::addColumn<quint32>("seed");
    // This order ignores randomness, but the test fetches a seed for every row, so one is given
    // here as well.
    QTest::newRow("last started first") << FakeQuerySource::Order::Lifo << 1u;
    // Fixed seeds make a failing shuffle repeatable.
    for (quint32 seed = 1; seed <= 5; ++seed)
        QTest::addRow("shuffled %u", seed) << FakeQuerySource::Order::Shuffled << seed;
}

void TestKeywordMinerPlanning::sameResultWhateverArrivalOrder()
{
    QFETCH(FakeQuerySource::Order, order);
    QFETCH(quint32, seed);
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    // With these suffixes "ab" and "ac" are already first-level expansions of "a", and the answers
    // find them again as keywords, so duplicates are tested across both sources of queries.
    options.suffixes = {QStringLiteral("b"), QStringLiteral("c")};
    options.depth = 3;
    options.concurrency = 3;

    // The run with answers in order is the reference, so no expected rows need to be written out.
    // Each run has its own source because `started` records what that source was asked.
    FakeQuerySource inOrder;
    inOrder.answers = graph();
    const Run expected = mine(options, inOrder);
    FakeQuerySource shuffled;
    shuffled.answers = graph();
    const Run run = mine(options, shuffled, order, seed);
    // The text form is compared first as it is easier to read on a mismatch; the full rows then
    // also cover the field that `describe` leaves out. Even with three queries at once, they must
    // start in the same order.
    QCOMPARE(describe(run.rows), describe(expected.rows));
    QCOMPARE(run.rows, expected.rows);
    QCOMPARE(shuffled.started, inOrder.started);
}

void TestKeywordMinerPlanning::maxQueriesCutsThePlan()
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
    // "bab" is not counted: it could only be found by querying "ba", which was itself skipped.
    QCOMPARE(run.progress.skipped, 4); // ba, abc, abd, acd
}

void TestKeywordMinerPlanning::failuresReportInPlanOrder()
{
    FakeQuerySource source;
    source.answers = graph();
    QueryResult refused;
    refused.failure = QueryFailure::ConnectionRefused;
    source.failures.insert(QStringLiteral("ab"), {refused});
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("a"), QStringLiteral("b")};
    options.depth = 1;
    // Without retries the one refusal is final, so "ab" is reported as failed at its place in the
    // plan, ahead of "ac" and "ba", even though answers arrive last started first.
    options.retries = 0;
    const Run run = mine(options, source, FakeQuerySource::Order::Lifo);
    QCOMPARE(run.events, (QStringList{"rows a", "rows b", "failed ab", "rows ac", "rows ba"}));
    // A failed query finds nothing, so "abc" is not found and "ac" keeps its level-0 credit.
    QVERIFY(!describe(run.rows).contains(QStringLiteral("abc")));
}

void TestKeywordMinerPlanning::blankKeywordsAreListedNotQueried()
{
    FakeQuerySource source;
    source.answers.insert(QStringLiteral("x"), terms({"", " ", "xy"}));
    MiningOptions options = quickOptions();
    options.names = {QStringLiteral("x")};
    options.depth = 1;
    const Run run = mine(options, source);
    // The first row ends in an empty keyword and the second in a single space, followed by the
    // space that separates rows, hence the double space. Blank keywords still take ranks 1 and 2,
    // which leaves "xy" at 3.
    QCOMPARE(describe(run.rows), QStringLiteral("x|x|0|1| x|x|0|2|  x|x|0|3|xy"));
    QCOMPARE(source.started, (QStringList{"x", "xy"}));
}

void TestKeywordMinerPlanning::noNamesFinishesAtOnce()
{
    FakeQuerySource source;
    // `quickOptions` is used without adding names, so `mine` has to return although no query will
    // ever be answered.
    const Run run = mine(quickOptions(), source);
    QVERIFY(run.rows.isEmpty());
    QVERIFY(source.started.isEmpty());
    QCOMPARE(run.progress.planned, 0);
}

void TestKeywordMinerPlanning::planningStopsAtMaxQueries()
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
    // All ten planned queries must also finish, so the limit does not leave the run waiting for
    // the rest.
    QCOMPARE(run.progress.done, 10);
    // Only the sign is checked, as an exact count would require making the texts that the planner
    // is meant to avoid.
    QVERIFY(run.progress.skipped > 0);
    QCOMPARE(source.started.constLast(), QStringLiteral("0i")); // 0, 0a to 0i
}

// Runs the tests under a `QCoreApplication`, so no display is needed. The moc include after it is
// required because a class with `Q_OBJECT` is defined in this source file.
QTEST_GUILESS_MAIN(TestKeywordMinerPlanning)
#include "TestKeywordMinerPlanning.moc"
