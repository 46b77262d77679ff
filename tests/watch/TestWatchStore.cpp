/*
 * Tests WatchStore on a real history file in a temporary directory, made anew for each test. A
 * second store on the same file plays the part of another process. A watch is claimed before it
 * runs, its outcome is recorded through the claim, and dropping the claim frees the watch; whether
 * it is due again depends on when the last claim was made. Times are passed in, so no test waits
 * for the clock. The last test writes run rows with SQL to imitate a run in progress.
 */
#include "HistoryFile.h"
#include "RunLock.h"
#include "SqliteDatabase.h"
#include "WatchStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace queyu;

namespace {

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// A watch made on Monday 4 January 2027 at 08:00 UTC, running daily at 09:00 and 18:30 UTC.
Watch mondayWatch(const QString &name = QStringLiteral("连衣裙"))
{
    Watch watch;
    watch.name = name;
    // Differ from the default name only in the second entry, so a list cut to one element would be
    // noticed on reading back.
    watch.names = {QStringLiteral("连衣裙"), QStringLiteral("半身裙")};
    watch.options = {QStringLiteral("--depth"), QStringLiteral("1")};
    watch.schedule = WatchSchedule::daily({QTime(9, 0), QTime(18, 30)});
    // Lies an hour before the first daily time, so a claim at 09:00 or later finds a time that has
    // already come.
    watch.created = utc("2027-01-04T08:00:00Z");
    return watch;
}

} // namespace

class TestWatchStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so no watch or run row carries over from one
    // to the next.
    void init();
    void keptAndReadBack();
    void namesAreUnique();
    void claimedOnce();
    void missedTimesRunOnce();
    void failedRunTriesAtItsNextTime();
    void pausedIsNeverDue();
    void waitsForAnotherRun();

private:
    QString historyPath() const { return m_dir->filePath(QStringLiteral("history.sqlite3")); }

    // Declared before the store on purpose: members are destroyed in reverse order, so the
    // database is closed before its directory is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WatchStore> m_store;
    const QTimeZone m_zone = QTimeZone::utc();
};

void TestWatchStore::init()
{
    // Closes the previous test's database before the next line deletes its directory; an open file
    // could keep the directory from being removed on Windows.
    m_store.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QString error;
    m_store = WatchStore::open(historyPath(), &error);
    QVERIFY2(m_store, qPrintable(error));
}

void TestWatchStore::keptAndReadBack()
{
    Watch watch = mondayWatch();
    // Replaces the daily schedule by an interval limited to some days, so that both values have to
    // survive storage.
    watch.schedule = WatchSchedule::every(6, 0x1f);
    QVERIFY2(m_store->add(watch), qPrintable(m_store->lastError()));
    // add() fills in the id of the watch passed to it, which is why that watch is not const.
    QVERIFY(watch.id > 0);

    // Read by another connection, as another process would.
    std::unique_ptr<WatchStore> other = WatchStore::open(historyPath());
    std::optional<Watch> read = other->find(watch.name);
    QVERIFY(read);
    QCOMPARE(read->names, watch.names);
    QCOMPARE(read->options, watch.options);
    QCOMPARE(read->schedule, watch.schedule);
    QCOMPARE(read->created, watch.created);
    // A watch that has never run has an invalid start time and no outcome at all, rather than some
    // default outcome.
    QVERIFY(!read->lastStarted.isValid());
    QVERIFY(!read->lastOutcome);

    // The name itself changes, so update() cannot look the row up by its new name. The checks
    // below make sure the old name is gone and that there is still one watch, not a renamed copy.
    read->name = QStringLiteral("裙子");
    read->paused = true;
    read->names = {QStringLiteral("裙子")};
    QVERIFY(other->update(*read));
    QVERIFY(!m_store->find(watch.name));
    QCOMPARE(m_store->list().size(), 1);
    QCOMPARE(m_store->list().constFirst().names, read->names);
    QVERIFY(m_store->list().constFirst().paused);

    QVERIFY(m_store->remove(QStringLiteral("裙子")));
    QVERIFY(m_store->list().isEmpty());
    // Removing a missing watch is a failure with a message naming it, not a silent success.
    QVERIFY(!m_store->remove(QStringLiteral("裙子")));
    QVERIFY(m_store->lastError().contains(QStringLiteral("裙子")));

    // The file is the newest format, which an older program refuses.
    SqliteDatabase db;
    QVERIFY(db.open(historyPath(), 0x00000001 /* read only */).ok());
    SqliteStatement version = db.prepare(QStringLiteral("PRAGMA user_version"));
    // A column can be read only after step() has delivered a row.
    QCOMPARE(version.step(), SqliteStatement::Step::Row);
    QCOMPARE(version.columnInt64(0), qint64(HistoryFile::schemaVersion()));
}

void TestWatchStore::namesAreUnique()
{
    Watch first = mondayWatch();
    QVERIFY(m_store->add(first));
    // A fresh watch with the same name and no id yet, so the name alone must cause the refusal.
    Watch again = mondayWatch();
    QVERIFY(!m_store->add(again));
    QVERIFY(m_store->lastError().contains(first.name));
    Watch second = mondayWatch(QStringLiteral("second"));
    QVERIFY(m_store->add(second));
    // Renaming must respect the same rule as adding. The id from add() still belongs to the second
    // watch, and the refused update leaves both watches in place.
    second.name = first.name;
    QVERIFY(!m_store->update(second));
    QVERIFY(m_store->lastError().contains(QStringLiteral("already")));
    QCOMPARE(m_store->list().size(), 2);
}

// The window and a scheduled check: only the first claim runs the watch, and once it has run
// the watch is no longer due for the other.
void TestWatchStore::claimedOnce()
{
    Watch watch = mondayWatch();
    QVERIFY(m_store->add(watch));
    std::unique_ptr<WatchStore> other = WatchStore::open(historyPath());
    const QDateTime now = utc("2027-01-04T09:01:00Z");

    WatchClaimRefusal refusal;
    // The third argument asks for a claim only if the watch is due; with false the schedule is
    // ignored. The reason for a refusal comes back through the last argument.
    std::optional<WatchClaim> claim = m_store->claim(watch.name, now, true, m_zone, &refusal);
    QVERIFY2(claim, qPrintable(m_store->lastError()));
    QCOMPARE(refusal, WatchClaimRefusal::None);
    // The claim is stored at once, so the other connection already sees the watch as running.
    QCOMPARE(other->find(watch.name)->lastOutcome, WatchOutcome::Running);
    QVERIFY(!other->claim(watch.name, now, true, m_zone, &refusal));
    QCOMPARE(refusal, WatchClaimRefusal::Busy);
    // Ignoring the schedule does not override a claim that is still held.
    QVERIFY(!other->claim(watch.name, now, false, m_zone, &refusal));
    QCOMPARE(refusal, WatchClaimRefusal::Busy);

    QVERIFY(m_store->recordOutcome(*claim, WatchOutcome::Answered, 7));
    // Without this the next claim would be refused as Busy, and the NotDue check would not be
    // reached.
    claim.reset();
    QVERIFY(!other->claim(watch.name, now.addSecs(30), true, m_zone, &refusal));
    QCOMPARE(refusal, WatchClaimRefusal::NotDue);
    const Watch ran = *other->find(watch.name);
    QCOMPARE(ran.lastOutcome, WatchOutcome::Answered);
    QCOMPARE(ran.lastRunId, 7);
    // The start is the time given to claim(), not the time the outcome was recorded. From 09:01
    // the next daily time is 18:30.
    QCOMPARE(ran.lastStarted, now);
    QCOMPARE(ran.nextRun(m_zone), utc("2027-01-04T18:30:00Z"));

    // Run now, whatever the schedule.
    QVERIFY(other->claim(watch.name, now.addSecs(30), false, m_zone, &refusal));
    // The claim made just above was a temporary and has already ended with its statement. An
    // unknown name is told apart from a watch that is busy or not due.
    QVERIFY(!m_store->claim(QStringLiteral("none"), now, false, m_zone, &refusal));
    QCOMPARE(refusal, WatchClaimRefusal::Unknown);
}

void TestWatchStore::missedTimesRunOnce()
{
    Watch watch = mondayWatch();
    QVERIFY(m_store->add(watch));
    WatchClaimRefusal refusal;
    // Off from Monday morning to Thursday noon: six times missed, one run.
    const QDateTime waking = utc("2027-01-07T12:00:00Z");
    // The claim is dropped at the end of the statement and no outcome is recorded. The checks that
    // follow are still refused, so claiming alone moves the due time on.
    QVERIFY(m_store->claim(watch.name, waking, true, m_zone, &refusal));
    // Four checks a quarter of an hour apart, from 12:15 to 13:00, all before the next time at
    // 18:30.
    for (int check = 1; check <= 4; ++check) {
        QVERIFY(
            !m_store->claim(watch.name, waking.addSecs(check * 15 * 60), true, m_zone, &refusal));
        QCOMPARE(refusal, WatchClaimRefusal::NotDue);
    }
    QVERIFY(m_store->claim(watch.name, utc("2027-01-07T18:30:00Z"), true, m_zone, &refusal));
}

void TestWatchStore::failedRunTriesAtItsNextTime()
{
    Watch watch = mondayWatch();
    QVERIFY(m_store->add(watch));
    WatchClaimRefusal refusal;
    std::optional<WatchClaim> claim
        = m_store->claim(watch.name, utc("2027-01-04T09:00:00Z"), true, m_zone, &refusal);
    QVERIFY(claim);
    // A failure does not make the watch due again early: the check at 09:15 is refused and the one
    // at 18:30 succeeds.
    QVERIFY(m_store->recordOutcome(*claim, WatchOutcome::Failed, 3));
    claim.reset();
    QCOMPARE(m_store->find(watch.name)->lastOutcome, WatchOutcome::Failed);
    QVERIFY(!m_store->claim(watch.name, utc("2027-01-04T09:15:00Z"), true, m_zone, &refusal));
    QVERIFY(m_store->claim(watch.name, utc("2027-01-04T18:30:00Z"), true, m_zone, &refusal));
}

void TestWatchStore::pausedIsNeverDue()
{
    Watch watch = mondayWatch();
    watch.paused = true;
    QVERIFY(m_store->add(watch));
    WatchClaimRefusal refusal;
    // Four weeks of times have passed by then, so only the pause can explain the refusal. It is
    // reported as NotDue, with no reason of its own, and there is no next run to show.
    QVERIFY(!m_store->claim(watch.name, utc("2027-02-01T12:00:00Z"), true, m_zone, &refusal));
    QCOMPARE(refusal, WatchClaimRefusal::NotDue);
    QVERIFY(!m_store->find(watch.name)->nextRun(m_zone).isValid());
}

// A run recording into the history holds its run lock; one killed left its row running without.
void TestWatchStore::waitsForAnotherRun()
{
    SqliteDatabase db;
    HistoryFileRefusal refusal;
    QVERIFY(HistoryFile::open(historyPath(), HistoryAccess::Write, &db, &refusal));
    // Run 4 is left as running and run 5 as finished, neither with a lock. The tally is raised by
    // the same two, keeping it in step with the rows inserted.
    QVERIFY(db.exec(QStringLiteral(
                        "INSERT INTO runs (id, kind, status, started, names, names_key, options,"
                        " digest) VALUES (4, 'mining', 'running', '2027-01-04T08:00:00.000Z',"
                        " '[]', '[]', '{}', ''), (5, 'mining', 'finished',"
                        " '2027-01-04T08:00:00.000Z', '[]', '[]', '{}', '');"
                        " UPDATE tally SET runs = runs + 2"))
                .ok());
    // A row marked running is not enough without a lock, or a killed run would block the watches
    // for good.
    QVERIFY(!m_store->anotherRunIsAsking());
    RunLock finished;
    // The opposite case: a lock on a finished run does not count either.
    QVERIFY(finished.acquire(historyPath(), 5));
    QVERIFY(!m_store->anotherRunIsAsking());
    RunLock running;
    QVERIFY(running.acquire(historyPath(), 4));
    // Run 4 now has both the running status and a held lock, and only this combination counts.
    // Releasing the lock ends it, though the row still says running.
    QVERIFY(m_store->anotherRunIsAsking());
    running.release();
    QVERIFY(!m_store->anotherRunIsAsking());
    // The answer false could also come from a failed query; an empty error shows that it did not.
    QVERIFY(m_store->lastError().isEmpty());
}

QTEST_GUILESS_MAIN(TestWatchStore)
#include "TestWatchStore.moc"
