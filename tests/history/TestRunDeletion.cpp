#include "HistoryStore.h"
#include "RecordedRuns.h"
#include "RunLock.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace queyu;
using namespace Qt::StringLiterals;

// Deleting a run from the history, and the runs a keyword was listed in.
class TestRunDeletion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void deletesRunAndItsOwnTexts();
    void refusesRunningOrMissingRun();
    void writerStoresTextsAnotherDeleted();
    void sightingsFollowKeywordAcrossRuns();

private:
    // A mining run of one name with one answered query per entry of answers (query text ->
    // keywords in order, each "keyword:count"), started minutesAgo minutes ago.
    qint64 addRun(const QList<std::pair<QString, QStringList>> &answers, int minutesAgo);
    qint64 scalar(const QString &sql);

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<HistoryStore> m_store;
};

void TestRunDeletion::init()
{
    m_store.reset();
    m_path = QDir(m_dir.path()).filePath(u"history-%1.sqlite3"_s.arg(QTest::currentTestFunction()));
    QString error;
    m_store = HistoryStore::open(m_path, &error);
    QVERIFY2(m_store, qPrintable(error));
}

qint64 TestRunDeletion::addRun(
    const QList<std::pair<QString, QStringList>> &answers, int minutesAgo)
{
    return test::recordRun(m_store->writer(), {u"枸杞"_s}, answers,
        QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo));
}

qint64 TestRunDeletion::scalar(const QString &sql)
{
    SqliteDatabase db;
    if (!db.open(m_path, SQLITE_OPEN_READONLY).ok())
        return -1;
    SqliteStatement statement = db.prepare(sql);
    return statement.step() == SqliteStatement::Step::Row ? statement.columnInt64(0) : -1;
}

void TestRunDeletion::deletesRunAndItsOwnTexts()
{
    const qint64 kept = addRun({{u"枸杞"_s, {u"枸杞子:10"_s, u"宁夏枸杞:5"_s}}}, 10);
    const qint64 doomed
        = addRun({{u"枸杞"_s, {u"枸杞子:12"_s, u"黑枸杞:3"_s}}, {u"枸杞茶"_s, {u"枸杞茶:1"_s}}}, 5);
    HistoryWriter &writer = m_store->writer();
    QVERIFY2(writer.deleteRun(doomed), qPrintable(writer.lastError()));

    QVERIFY(!m_store->reader().runById(doomed));
    QVERIFY(m_store->reader().runById(kept));
    QCOMPARE(scalar(u"SELECT count(*) FROM queries WHERE run_id = %1"_s.arg(doomed)), 0);
    QCOMPARE(scalar(u"SELECT count(*) FROM run_names WHERE run_id = %1"_s.arg(doomed)), 0);
    // 枸杞子 is still the kept run's; 黑枸杞 and 枸杞茶 were the deleted run's alone.
    QCOMPARE(scalar(u"SELECT count(*) FROM texts"_s), 2);
    QCOMPARE(scalar(u"SELECT count(*) FROM texts WHERE text IN ('枸杞子', '宁夏枸杞')"_s), 2);
    QCOMPARE(m_store->reader().answers(kept).value(0).suggestions.size(), 2);
    QCOMPARE(scalar(u"PRAGMA foreign_key_check"_s), -1); // no row: nothing dangles

    // The kept run can go too, leaving an empty history.
    QVERIFY(writer.deleteRun(kept));
    QCOMPARE(scalar(u"SELECT count(*) FROM texts"_s), 0);
    QCOMPARE(scalar(u"SELECT count(*) FROM answers"_s), 0);
}

void TestRunDeletion::refusesRunningOrMissingRun()
{
    const qint64 run = addRun({{u"枸杞"_s, {u"枸杞子:10"_s}}}, 1);
    HistoryWriter &writer = m_store->writer();
    {
        RunLock lock;
        QVERIFY(lock.acquire(m_path, run));
        QVERIFY(!writer.deleteRun(run));
        QVERIFY2(writer.lastError().contains(u"still running"_s), qPrintable(writer.lastError()));
        QVERIFY(m_store->reader().runById(run));
    }
    QVERIFY(!writer.deleteRun(run + 1));
    QVERIFY(writer.lastError().contains(u"no run"_s));
    QVERIFY(writer.deleteRun(run));
    QVERIFY(!writer.deleteRun(run));
}

void TestRunDeletion::writerStoresTextsAnotherDeleted()
{
    // A writer remembers the ids of the texts it stored; when another connection (the window,
    // another process) deletes the only run that listed them, it stores them again.
    const qint64 first = addRun({{u"枸杞"_s, {u"枸杞子:10"_s, u"黑枸杞:3"_s}}}, 10);
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryWriter> other = HistoryWriter::open(m_path, &refusal);
    QVERIFY2(other, qPrintable(refusal.message));
    QVERIFY2(other->deleteRun(first), qPrintable(other->lastError()));
    QCOMPARE(scalar(u"SELECT count(*) FROM texts"_s), 0);

    const qint64 second = addRun({{u"枸杞"_s, {u"黑枸杞:4"_s, u"枸杞子:11"_s}}}, 5);
    const QList<RecordedAnswer> answers = m_store->reader().answers(second);
    QVERIFY2(m_store->reader().lastError().isEmpty(), qPrintable(m_store->reader().lastError()));
    QCOMPARE(answers.value(0).suggestions,
        (SuggestionList{{u"黑枸杞"_s, u"4"_s}, {u"枸杞子"_s, u"11"_s}}));
    QCOMPARE(scalar(u"SELECT count(*) FROM texts"_s), 2);
}

void TestRunDeletion::sightingsFollowKeywordAcrossRuns()
{
    const qint64 first = addRun({{u"枸杞"_s, {u"宁夏枸杞:5"_s, u"枸杞子:10"_s}}}, 30);
    addRun({{u"枸杞"_s, {u"黑枸杞:3"_s}}}, 20);
    const qint64 third = addRun(
        {{u"枸杞"_s, {u"枸杞子:12"_s}}, {u"枸杞 茶"_s, {u"枸杞茶:1"_s, u"x:"_s, u"枸杞子:99"_s}}},
        10);
    const QList<KeywordSighting> sightings = m_store->reader().keywordSightings(u"枸杞子"_s);
    QVERIFY(m_store->reader().lastError().isEmpty());
    QCOMPARE(sightings.size(), 2);
    QCOMPARE(sightings.at(0).runId, first);
    QCOMPARE(sightings.at(0).position, 2);
    QCOMPARE(sightings.at(0).count, u"10"_s);
    // Its best place in the run, with the count given there.
    QCOMPARE(sightings.at(1).runId, third);
    QCOMPARE(sightings.at(1).position, 1);
    QCOMPARE(sightings.at(1).count, u"12"_s);
    QVERIFY(sightings.at(0).started < sightings.at(1).started);

    const QList<KeywordSighting> none = m_store->reader().keywordSightings(u"x"_s);
    QCOMPARE(none.size(), 1);
    QVERIFY(none.at(0).count.isEmpty());
    QVERIFY(m_store->reader().keywordSightings(u"不存在"_s).isEmpty());
}

QTEST_GUILESS_MAIN(TestRunDeletion)
#include "TestRunDeletion.moc"
