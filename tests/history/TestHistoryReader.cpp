/*
 * Records small runs through a store's writer and checks what its reader and a RunSelector on that
 * reader answer: which runs planned a name, which two runs make a pair to compare, what a query
 * listed before a given run, and how two runs differ. A test opens one store and uses writer and
 * reader side by side, so a record has to be visible to the reader as soon as the write returns.
 * Runs get start times in rising order, and the expected lists follow from that order. Qt Test
 * calls init() before each test function, so the tests share no recorded runs.
 */
#include "HistoryStore.h"
#include "HistoryStoreFixture.h"
#include "HistoryTexts.h"
#include "JsonReading.h"
#include "RunLock.h"
#include "RunSelector.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <filesystem>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

// QObject has to be the first base class, as moc requires; the fixture comes second and lends its
// helpers. Qt Test runs the private slots in the order they are declared, apart from init(), which
// it calls before each of them.
class TestHistoryReader : public QObject, public HistoryStoreFixture
{
    Q_OBJECT
private slots:
    void init();
    void findsRuns();
    void selectsRunsByPlannedNames();
    void previousKeywords();
    void diffsStoredRuns();
};

void TestHistoryReader::init()
{
    makeFolder();
}

void TestHistoryReader::findsRuns()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    RunSelector select(store->reader());
    const QString a = QStringLiteral("枸杞子"), b = QStringLiteral("红枣"), c = QStringLiteral("c");
    const qint64 r1 = writer.beginRun(RunKind::Mining, {a, b}, {}, {}, at(1));
    const qint64 r2 = writer.beginRun(RunKind::Lookup, {a}, {}, {}, at(2));
    // The name a is planned twice here, yet the lists below hold r3 once.
    const qint64 r3 = writer.beginRun(RunKind::Mining, {b, a, a}, {}, {}, at(3));
    const qint64 r4 = writer.beginRun(RunKind::Mining, {c}, {}, {}, at(4));
    const qint64 r5 = writer.beginRun(RunKind::Mining, {a, b}, {}, {}, at(5));
    // Newest first. The filter by kind drops r2, the one lookup. Several names must all have been
    // planned, in whatever order: {b, a} finds r5, r3 and r1 but not r2, which planned a alone.
    QCOMPARE(ids(select.runsOf({a})), (QList<qint64>{r5, r3, r2, r1}));
    QCOMPARE(ids(select.runsOf({a}, RunKind::Mining)), (QList<qint64>{r5, r3, r1}));
    QCOMPARE(ids(select.runsOf({b, a})), (QList<qint64>{r5, r3, r1}));
    QCOMPARE(ids(select.runsOf({b, c})), QList<qint64>{});
    QCOMPARE(ids(select.runsOf({c})), QList<qint64>{r4});
    QCOMPARE(ids(select.runsOf({QStringLiteral("none")})), QList<qint64>{});
    // The newest run of b is r5, and its names come back in the order it planned them, a before b.
    QCOMPARE(select.runsOf({b}).first().names, (QStringList{a, b}));
    QCOMPARE(select.latestOf({a})->id, r5);
    QCOMPARE(select.latestOf({a}, RunKind::Lookup)->id, r2);
    QCOMPARE(select.latestOf({c, a}), std::nullopt);
    QCOMPARE(store->reader().runById(999), std::nullopt);
    // Finding nothing, as for "none" or run 999, is an answer and not an error, so lastError()
    // stays empty.
    QCOMPARE(store->reader().lastError(), QString());
}

void TestHistoryReader::selectsRunsByPlannedNames()
{
    // Run 1 planned 甲 and 乙, run 2 甲 alone, run 3 乙 alone but was never answered, run 4 is a
    // lookup of 甲: every command takes the same runs of a name.
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const QString jia = QStringLiteral("甲"), yi = QStringLiteral("乙");
    const qint64 r1 = writer.beginRun(RunKind::Mining, {jia, yi}, {}, {}, at(1));
    QVERIFY(writer.recordQuery(r1, {jia, jia, 0, 0}, answered({{"甲1", "1"}, {"甲2", "1"}})));
    QVERIFY(writer.recordQuery(r1, {yi, yi, 0, 1}, answered({{"乙1", "1"}})));
    // The seed is 甲 but the query's text is "甲 a". No other run asks that text, which gives the
    // comparison below a query with no counterpart.
    QVERIFY(writer.recordQuery(r1, {jia, QStringLiteral("甲 a"), 0, 2}, answered({{"x", "1"}})));
    const qint64 r2 = writer.beginRun(RunKind::Mining, {jia}, {}, {}, at(2));
    QVERIFY(writer.recordQuery(r2, {jia, jia, 0, 0}, answered({{"甲1", "1"}, {"甲3", "1"}})));
    const qint64 r3 = writer.beginRun(RunKind::Mining, {yi}, {}, {}, at(3));
    QVERIFY(writer.recordQuery(r3, {yi, yi, 0, 0}, failed(QueryFailure::Timeout)));
    const qint64 r4 = writer.beginRun(RunKind::Lookup, {jia}, {}, {}, at(4));
    QVERIFY(writer.recordQuery(r4, {jia, jia, 0, 0}, answered({{"甲9", "1"}})));
    HistoryReader &reader = store->reader();
    RunSelector select(reader);

    QCOMPARE(ids(select.runsOf({jia})), (QList<qint64>{r4, r2, r1}));
    QCOMPARE(ids(select.runsOf({yi})), (QList<qint64>{r3, r1}));
    // The default pair: the last two runs of one kind that answered the names' queries.
    RunPair pair = select.pairOf({jia});
    // The newest run that answered 甲 is the lookup r4, and its partner must be of the same kind.
    // The mining runs r2 and r1 are therefore no candidates until the kind is given.
    QCOMPARE(pair.newer->id, r4);
    QCOMPARE(pair.older, std::nullopt); // the only lookup of 甲
    pair = select.pairOf({jia}, {}, RunKind::Mining);
    QCOMPARE(pair.newer->id, r2);
    QCOMPARE(pair.older->id, r1);
    pair = select.pairOf({yi}); // run 3 answered nothing of 乙
    QCOMPARE(pair.newer->id, r1);
    QCOMPARE(pair.older, std::nullopt);
    // The given time is the very moment r2 started; the older run of the pair is r1, from the day
    // before.
    pair = select.pairOf({jia}, at(2), RunKind::Mining);
    QCOMPARE(pair.older->id, r1);
    // The comparison reads only the queries of 甲: run 1's 乙 is left out, and "甲 a", which run
    // 2 never asked, is neither compared nor counted as unanswered.
    const std::optional<HistoryDiff> diff = reader.diff(r1, r2, {jia});
    QVERIFY(diff);
    QCOMPARE(diff->queries.size(), 1);
    QCOMPARE(diff->queries[0].query, jia);
    QCOMPARE(diff->notAnsweredInNew, 0);
    QCOMPARE(diff->notAnsweredInOld, 0);
    // Run 3 asked 乙 in vain; of 甲 it asked nothing.
    QCOMPARE(reader.unansweredTexts(r3), QSet<QString>{yi});
    QCOMPARE(reader.unansweredTexts(r3, {jia}), QSet<QString>{});
    QCOMPARE(reader.lastError(), QString());
}

void TestHistoryReader::previousKeywords()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 r1 = writer.beginRun(RunKind::Lookup, {"a"}, {}, {}, at(1));
    writer.recordQuery(r1, {"a", "a", 0, 0}, answered({{"x", "1"}, {"y", ""}}));
    const qint64 r2 = writer.beginRun(RunKind::Lookup, {"a"}, {}, {}, at(2));
    writer.recordQuery(r2, {"a", "a", 0, 0}, failed(QueryFailure::ConnectionRefused));
    const qint64 r3 = writer.beginRun(RunKind::Lookup, {"a"}, {}, {}, at(3));
    QVERIFY(writer.recordQuery(r3, {"a", "a", 0, 0}, answered({{"z", "1"}})));

    HistoryReader &reader = store->reader();
    // The run id is an exclusive upper bound: with r3 the answer comes from r1, while r3 + 1 lets
    // r3 itself in and gives z.
    PreviousKeywords previous = reader.previousKeywords(QStringLiteral("a"), r3);
    QVERIFY(previous.asked); // the failed run in between is passed over
    QCOMPARE(previous.runId, r1);
    QCOMPARE(previous.keywords, (QSet<QString>{"x", "y"}));
    previous = reader.previousKeywords(QStringLiteral("a"), r3 + 1);
    QCOMPARE(previous.runId, r3);
    QCOMPARE(previous.keywords, QSet<QString>{"z"});
    // Nothing comes before r1, so asked is false and the set empty. The text b, which no run
    // queried, gives the same.
    previous = reader.previousKeywords(QStringLiteral("a"), r1);
    QVERIFY(!previous.asked);
    QVERIFY(previous.keywords.isEmpty());
    QVERIFY(!reader.previousKeywords(QStringLiteral("b"), r3 + 1).asked);
}

void TestHistoryReader::diffsStoredRuns()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 r1 = writer.beginRun(RunKind::Mining, {"a"}, {}, {}, at(1));
    writer.recordQuery(r1, {"a", "a", 0, 0}, answered({{"x", "100"}, {"y", "10"}}));
    writer.recordQuery(r1, {"a", "a b", 0, 1}, answered({{"gone", "1"}}));
    const qint64 r2 = writer.beginRun(RunKind::Mining, {"a"}, {}, {}, at(2));
    // Against run 1, y goes from place 2 to 1 with its count unchanged, x from place 1 to 2 with
    // its count up from 100 to 150, and n appears without a count.
    writer.recordQuery(r2, {"a", "a", 0, 0}, answered({{"y", "10"}, {"x", "150"}, {"n", ""}}));
    writer.recordQuery(r2, {"a", "a b", 0, 1}, failed(QueryFailure::Timeout));
    QVERIFY(writer.endRun(r2, RunStatus::Finished));

    HistoryReader &reader = store->reader();
    const std::optional<HistoryDiff> diff = reader.diff(r1, r2);
    QVERIFY(diff);
    QCOMPARE(diff->oldRun, r1);
    QCOMPARE(diff->newRun, r2);
    QCOMPARE(diff->queries.size(), 1);
    QCOMPARE(diff->queries[0].query, QStringLiteral("a"));
    QCOMPARE(diff->queries[0].changes.size(), 3); // y moved, x moved and counted, n new
    // The second change is x: (150 - 100) / 100 is 50 percent.
    QCOMPARE(diff->queries[0].changes[1].changePercent, 50.0);
    // "a b" failed in run 2: not compared, its keyword not "dropped", by query or by name.
    QCOMPARE(diff->notAnsweredInNew, 1);
    QCOMPARE(diff->names.size(), 1);
    QCOMPARE(diff->names[0].name, QStringLiteral("a"));
    QCOMPARE(diff->names[0].changes.size(), 3);

    // Where a keyword stood: over every answer, over one name's, or in one query's.
    writer.recordQuery(r2, {"a", "a b", 0, 1}, answered({{"x", "90"}}));
    // Writes each sighting as run:position=count, so one string comparison checks runs, places,
    // counts and their order. By now "a b" has been recorded again in run 2, this time as
    // answered, with x in first place.
    const auto places = [&](const SightingScope &scope) {
        QStringList seen;
        for (const KeywordSighting &sighting : reader.keywordSightings("x", scope))
            seen.append(QStringLiteral("%1:%2=%3")
                            .arg(sighting.runId)
                            .arg(sighting.position)
                            .arg(sighting.count));
        return seen.join(u' ');
    };
    // A run gives one sighting, its best place. In run 2, x stands second in "a" with 150 and
    // first in "a b" with 90, so 2:1=90 wins over the larger count.
    QCOMPARE(places({}), QStringLiteral("%1:1=100 %2:1=90").arg(r1).arg(r2));
    QCOMPARE(places({QStringLiteral("a"), {}}), QStringLiteral("%1:1=100 %2:1=90").arg(r1).arg(r2));
    // Narrowed to the query "a", the answer to "a b" no longer counts and run 2 shows place 2 with
    // 150.
    QCOMPARE(
        places({{}, QStringLiteral("a")}), QStringLiteral("%1:1=100 %2:2=150").arg(r1).arg(r2));
    QCOMPARE(places({QStringLiteral("b"), {}}), QString());

    QCOMPARE(reader.diff(r1, 999), std::nullopt);
    QVERIFY(reader.lastError().contains(QStringLiteral("no run 999")));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHistoryReader)
#include "TestHistoryReader.moc"
