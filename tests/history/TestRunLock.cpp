/*
 * Checks how a run's stored status and its lock together tell whether the run is still being
 * recorded. The first test takes and drops locks in this process, then kills a separate writer
 * process, and watches the reader's answer change from Running to Interrupted. The second follows
 * one run through failure, interruption, reopening and finishing, and looks it up by its digest on
 * the way. Both work on one history file through a store's writer and reader, while locks are
 * taken beside the store by file path and run id.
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

class TestRunLock : public QObject, public HistoryStoreFixture
{
    Q_OBJECT
private slots:
    void init();
    void runLockTellsRunningFromKilled();
    void resumesUnfinishedRun();
};

// Qt Test calls this before each test function, ahead of the openStore() that both tests begin
// with.
void TestRunLock::init()
{
    makeFolder();
}

void TestRunLock::runLockTellsRunningFromKilled()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const qint64 run = store->writer().beginRun(RunKind::Mining, {"a"}, {}, {});
    // Nobody holds its lock: a run marked running is one that was killed.
    QCOMPARE(store->reader().runById(run)->status, RunStatus::Interrupted);
    QVERIFY(!RunLock::isTaken(filePath(), run));
    {
        RunLock lock;
        QString error;
        QVERIFY2(lock.acquire(filePath(), run, &error), qPrintable(error));
        QVERIFY(RunLock::isTaken(filePath(), run));
        // The lock belongs to one run, not to the whole file, so the next id stays free.
        QVERIFY(!RunLock::isTaken(filePath(), run + 1));
        QCOMPARE(store->reader().runById(run)->status, RunStatus::Running);
        // A second holder, in this process or another, is refused.
        RunLock second;
        QVERIFY(!second.acquire(filePath(), run, &error));
        // False with an empty error means that someone else holds the lock; a caller can tell this
        // from a failure that has a message.
        QCOMPARE(error, QString());
        // An object that was refused can be used again, and the id needs no run begun by this
        // test.
        QVERIFY(second.acquire(filePath(), run + 1, &error));
    }
    QVERIFY(!RunLock::isTaken(filePath(), run));
    QCOMPARE(store->reader().runById(run)->status, RunStatus::Interrupted);

    // A process killed while it records leaves its run free at once.
    QProcess writer;
    writer.start(QStringLiteral(QUEYU_HISTORY_WRITER),
        {filePath(), QStringLiteral("killed"), QStringLiteral("10000000"), QStringLiteral("4")});
    QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
    // Waits for the writer's first output before looking for its run, since a started process need
    // not have begun recording yet.
    QVERIFY(writer.waitForReadyRead(10'000));
    const std::optional<RunInfo> running = RunSelector(store->reader()).latestOf({"killed"});
    QVERIFY(running);
    QCOMPARE(running->status, RunStatus::Running);
    RunLock taken;
    QVERIFY(!taken.acquire(filePath(), running->id));
    writer.kill();
    QVERIFY(writer.waitForFinished(10'000));
    // Windows may take a moment to let a dead process's locks go.
    QTRY_COMPARE(store->reader().runById(running->id)->status, RunStatus::Interrupted);
    // The same object that was refused while the writer lived gets the lock now.
    QVERIFY(taken.acquire(filePath(), running->id));
}

void TestRunLock::resumesUnfinishedRun()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    HistoryReader &reader = store->reader();
    const QString digest = QStringLiteral("abc");
    const qint64 done = writer.beginRun(RunKind::Mining, {"a"}, {}, digest, at(1));
    QVERIFY(writer.endRun(done, RunStatus::Finished));
    QCOMPARE(reader.unfinishedRun(digest), std::nullopt);
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, digest, at(2));
    // The newer run is found although the finished one has the same digest.
    QCOMPARE(reader.unfinishedRun(digest)->id, run); // still marked running: killed
    QCOMPARE(reader.unfinishedRun(QStringLiteral("other")), std::nullopt);
    QCOMPARE(reader.unfinishedRun(QString()), std::nullopt);

    // Interrupted with one query failed; resumed, the failed text is asked again.
    QVERIFY(writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"a 1", "5"}})));
    QVERIFY(writer.recordQuery(run, {"a", "a x", 0, 1}, failed(QueryFailure::Timeout)));
    QVERIFY(writer.endRun(run, RunStatus::Interrupted));
    std::optional<RunInfo> unfinished = reader.unfinishedRun(digest);
    QVERIFY(unfinished);
    QCOMPARE(unfinished->status, RunStatus::Interrupted);
    // Two queries were recorded, but the failed one is not among the answers.
    QCOMPARE(reader.answers(run).size(), 1);

    // The lock comes before reopening: a run marked running that nobody holds reads as
    // Interrupted, so the check for Running below needs both.
    RunLock lock;
    QVERIFY(lock.acquire(filePath(), run));
    QVERIFY(writer.reopenRun(run));
    QCOMPARE(reader.runById(run)->status, RunStatus::Running);
    QVERIFY(!reader.runById(run)->ended.isValid());
    // Records the failed text under the same query again. This replaces the failure instead of
    // adding a third query, as the totals below show.
    QVERIFY(writer.recordQuery(run, {"a", "a x", 0, 1}, answered({{"a x 1", "7"}, {"a x 2", ""}})));
    QVERIFY(writer.endRun(run, RunStatus::Finished));
    QCOMPARE(reader.unfinishedRun(digest), std::nullopt);

    const RunInfo info = *reader.runById(run);
    QCOMPARE(info.queries, 2);
    QCOMPARE(info.answered, 2);
    // One keyword from "a" and two from "a x"; the one with an empty second value counts too.
    QCOMPARE(info.keywords, 3);
    const QList<RecordedAnswer> answers = reader.answers(run);
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[1].query.query, QStringLiteral("a x"));
    QCOMPARE(answers[1].suggestions.size(), 2);

    QVERIFY(!writer.reopenRun(999));
    QVERIFY(writer.lastError().contains(QStringLiteral("no run 999")));
    // Running is no way to end a run, so it is refused.
    QVERIFY(!writer.endRun(run, RunStatus::Running));
}

QTEST_GUILESS_MAIN(TestRunLock)
#include "TestRunLock.moc"
