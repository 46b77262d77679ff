/*
 * Checks that a HistoryWatch tells when a history file has changed since it was last asked, though
 * the commits come through another connection, the store's. The tests alternate between writing
 * through a HistoryStore and calling changed(). A call that gives true also uses the change up, so
 * the call right after it gives false; the order and number of calls therefore matter.
 */
#include "HistoryStore.h"
#include "HistoryWatch.h"
#include "HistoryWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

class TestHistoryWatch : public QObject
{
    Q_OBJECT

private slots:
    void seesOtherConnectionsCommit();
    void fileNotThereYet();
    void fileReplaced();

private:
    // Shared by the tests, so each one takes a file name of its own in it.
    QTemporaryDir m_dir;
};

void TestHistoryWatch::seesOtherConnectionsCommit()
{
    const QString path = QDir(m_dir.path()).filePath(u"commits.sqlite3"_s);
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(path);
    QVERIFY(store);
    HistoryWatch watch(path);
    // The first look reads the file; nothing changed since.
    QVERIFY(watch.changed());
    QVERIFY(!watch.changed());
    const qint64 run = store->writer().beginRun(RunKind::Mining, {u"枸杞"_s}, {}, u"d"_s);
    QVERIFY(run);
    QVERIFY(watch.changed());
    QVERIFY(!watch.changed());
    // A commit that stays in the write-ahead log, as a run's answers do.
    QueryResult answer;
    answer.httpStatus = 200;
    answer.suggestions.append(Suggestion{u"宁夏枸杞"_s, u"5"_s});
    QVERIFY(store->writer().recordQuery(run, MinedQuery{u"枸杞"_s, u"枸杞"_s, 0, 0}, answer));
    QVERIFY(QFile::exists(path + u"-wal"_s));
    QVERIFY(watch.changed());
    QVERIFY(store->writer().endRun(run, RunStatus::Finished));
    QVERIFY(watch.changed());
    QVERIFY(!watch.changed());
}

void TestHistoryWatch::fileNotThereYet()
{
    const QString path = QDir(m_dir.path()).filePath(u"later.sqlite3"_s);
    HistoryWatch watch(path);
    QVERIFY(!watch.changed());
    // Looking left nothing behind.
    QVERIFY(!QFile::exists(path));
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(path);
    QVERIFY(store);
    QVERIFY(watch.changed());
    QVERIFY(!watch.changed());
}

void TestHistoryWatch::fileReplaced()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps an open file from being removed");
#endif
    const QString path = QDir(m_dir.path()).filePath(u"replaced.sqlite3"_s);
    {
        // The store closes with this block, so the watch starts on a file that this store no
        // longer holds open.
        const std::unique_ptr<HistoryStore> store = HistoryStore::open(path);
        QVERIFY(store);
    }
    HistoryWatch watch(path);
    QVERIFY(watch.changed());
    QVERIFY(QFile::remove(path));
    // Either file may be gone already, as SQLite removes both when the last connection closes
    // cleanly, so the results are not checked.
    QFile::remove(path + u"-wal"_s);
    QFile::remove(path + u"-shm"_s);
    // A missing file is no change; the new one made at the same path is.
    QVERIFY(!watch.changed());
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(path);
    QVERIFY(store);
    QVERIFY(store->writer().beginRun(RunKind::Lookup, {u"红枣"_s}, {}, {}));
    QVERIFY(watch.changed());
}

QTEST_GUILESS_MAIN(TestHistoryWatch)
#include "TestHistoryWatch.moc"
