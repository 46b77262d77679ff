#include "HistoryStore.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace queyu;
using namespace std::chrono_literals;

namespace {

QueryResult answered(const SuggestionList &suggestions)
{
    QueryResult result;
    result.httpStatus = 200;
    result.suggestions = suggestions;
    return result;
}

QueryResult failed(QueryFailure failure, int httpStatus = 0)
{
    QueryResult result;
    result.failure = failure;
    result.httpStatus = httpStatus;
    result.message = QStringLiteral("failed");
    return result;
}

QDateTime at(int day, int hour = 8)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC);
}

// The first column of the first row of sql, run on its own connection to path.
QString scalar(const QString &path, const QString &sql)
{
    SqliteDatabase db;
    if (!db.open(path, SQLITE_OPEN_READONLY).ok())
        return QStringLiteral("<cannot open>");
    SqliteStatement statement = db.prepare(sql);
    if (statement.step() != SqliteStatement::Step::Row)
        return QStringLiteral("<error: %1>").arg(statement.status().message);
    return statement.columnText(0);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void opensNewStore_data();
    void opensNewStore();
    void refusesFileUntouched_data();
    void refusesFileUntouched();
    void refusesPlace_data();
    void refusesPlace();
    void recordsAndReadsBack();
    void batchesCommitTogether();
    void findsRuns();
    void resumesUnfinishedRun();
    void previousKeywords();
    void diffsStoredRuns();
    void readsVersionOneFile();
    void committedBatchesSurviveKill();
    void twoProcessesRecordAtOnce();
    void reportsBusyWrite();
    void reportsRemovedFile();
    void dropsQueriesOfUnknownRun();

private:
    QString filePath(const QString &name = QStringLiteral("history.sqlite3")) const
    {
        return m_dir->filePath(name);
    }
    std::unique_ptr<HistoryStore> openStore()
    {
        QString error;
        std::unique_ptr<HistoryStore> store = HistoryStore::open(filePath(), &error);
        if (!store)
            qWarning("%s", qPrintable(error));
        return store;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHistoryStore::opensNewStore_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("emptyFileFirst");
    QTest::newRow("missing file in missing folders") << "a/b/history.sqlite3" << false;
    QTest::newRow("empty file") << "history.sqlite3" << true;
}

void TestHistoryStore::opensNewStore()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, emptyFileFirst);
    const QString path = filePath(relativePath);
    if (emptyFileFirst) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString error;
    std::unique_ptr<HistoryStore> store = HistoryStore::open(path, &error);
    QVERIFY2(store, qPrintable(error));
    QCOMPARE(store->path(), path);
    QVERIFY(store->runsFor({QStringLiteral("x")}).isEmpty());
    QCOMPARE(store->lastError(), QString());
    QCOMPARE(scalar(path, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    QCOMPARE(scalar(path, QStringLiteral("PRAGMA user_version")),
        QString::number(HistoryStore::schemaVersion()));
    store.reset();
    // Opening again finds the same, up-to-date file.
    QVERIFY(HistoryStore::open(path));
}

void TestHistoryStore::refusesFileUntouched_data()
{
    QTest::addColumn<QString>("sql"); // builds an SQLite file when not empty
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QByteArray random(4096, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("random bytes") << QString() << random << "is not a history database";
    QTest::newRow("text file") << QString() << QByteArray("枸杞子\n红枣\n")
                               << "is not a history database";
    QTest::newRow("SQLite header, garbage after")
        << QString() << QByteArray("SQLite format 3\0", 16) + random << "is not a history database";
    QTest::newRow("newer format") << "PRAGMA user_version = 99; CREATE TABLE future (x);"
                                  << QByteArray()
                                  << "was written by a newer version of the program";
    QTest::newRow("newer format, WAL")
        << "PRAGMA journal_mode = WAL; PRAGMA user_version = 2; CREATE TABLE future (x);"
        << QByteArray() << "was written by a newer version of the program";
    QTest::newRow("another program's database")
        << "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('a');" << QByteArray()
        << "is not a history database";
}

void TestHistoryStore::refusesFileUntouched()
{
    QFETCH(QString, sql);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = filePath();
    if (!sql.isEmpty()) {
        SqliteDatabase db;
        QVERIFY(db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok());
        QVERIFY(db.exec(sql).ok());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = readAll(path);
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);

    QString error;
    QVERIFY(!HistoryStore::open(path, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(!error.contains(QLatin1Char('\n')));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
}

void TestHistoryStore::refusesPlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << "folder"
                              << "is a folder";
    QTest::newRow("under a file") << "file/history.sqlite3"
                                  << "cannot be created";
#ifdef Q_OS_LINUX
    QTest::newRow("where no file can be made") << "/proc/queyu-history.sqlite3"
                                               << "cannot be opened";
#endif
}

void TestHistoryStore::refusesPlace()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QFile file(filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString full = QDir(m_dir->path()).absoluteFilePath(path);

    QString error;
    QVERIFY(!HistoryStore::open(full, &error));
    QVERIFY2(error.contains(message) && error.contains(full), qPrintable(error));
    QCOMPARE(QFileInfo(filePath(QStringLiteral("file"))).size(), 0);
    QVERIFY(QDir(filePath(QStringLiteral("folder"))).isEmpty());
}

void TestHistoryStore::recordsAndReadsBack()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const QStringList names{QStringLiteral("枸杞子"), QStringLiteral("红枣")};
    const qint64 run = store->beginRun(
        RunKind::Mining, names, QStringLiteral(R"({"depth":1})"), QStringLiteral("d1"), at(1));
    QVERIFY(run > 0);
    const SuggestionList first{{QStringLiteral("枸杞子 宁夏"), QStringLiteral("1200")},
        {QStringLiteral("枸杞子 泡水"), QString()}, {QStringLiteral(" "), QStringLiteral("3")}};
    QVERIFY(store->recordQuery(run, {names[0], names[0], 0, 0}, answered(first), at(1, 9)));
    QVERIFY(store->recordQuery(
        run, {names[1], names[1], 0, 1}, failed(QueryFailure::HttpStatus, 503), at(1, 9)));
    QVERIFY(store->recordQuery(
        run, {names[1], QStringLiteral("红枣 新疆"), 0, 2}, answered({}), at(1, 9)));
    QVERIFY(store->endRun(run, RunStatus::Finished, at(1, 10)));
    QCOMPARE(store->pendingQueries(), 0);

    const std::optional<RunInfo> info = store->runById(run);
    QVERIFY(info);
    QCOMPARE(info->id, run);
    QCOMPARE(info->kind, RunKind::Mining);
    QCOMPARE(info->status, RunStatus::Finished);
    QCOMPARE(info->started, at(1));
    QCOMPARE(info->ended, at(1, 10));
    QCOMPARE(info->names, names);
    QCOMPARE(info->options, QStringLiteral(R"({"depth":1})"));
    QCOMPARE(info->digest, QStringLiteral("d1"));
    QCOMPARE(info->queries, 3);
    QCOMPARE(info->answered, 2);
    QCOMPARE(info->keywords, 3);

    const QList<RecordedAnswer> answers = store->answers(run);
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[0].query.query, names[0]);
    QCOMPARE(answers[0].query.seed, names[0]);
    QCOMPARE(answers[0].httpStatus, 200);
    QCOMPARE(answers[0].suggestions, first);
    QCOMPARE(answers[1].query.query, QStringLiteral("红枣 新疆"));
    QCOMPARE(answers[1].query.index, 2);
    QVERIFY(answers[1].suggestions.isEmpty());

    // As kept in the file: the failure's name, the status, NULL for a missing count.
    QCOMPARE(scalar(filePath(),
                 QStringLiteral("SELECT outcome || ' ' || http_status FROM queries"
                                " WHERE plan_index = 1")),
        QStringLiteral("http-status 503"));
    QCOMPARE(
        scalar(filePath(), QStringLiteral("SELECT count(*) FROM keywords WHERE count IS NULL")),
        QStringLiteral("1"));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT started FROM runs")),
        QStringLiteral("2026-12-01T08:00:00.000Z"));
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

void TestHistoryStore::batchesCommitTogether()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    store->setBatchSize(3);
    const qint64 run = store->beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    const auto committed = [&] {
        return scalar(filePath(), QStringLiteral("SELECT count(*) FROM queries")).toInt();
    };
    for (int i = 0; i < 2; ++i)
        QVERIFY(store->recordQuery(run, {"a", QString::number(i), 0, i}, answered({{"k", "1"}})));
    QCOMPARE(store->pendingQueries(), 2);
    QCOMPARE(committed(), 0);
    QVERIFY(store->recordQuery(run, {"a", "2", 0, 2}, answered({{"k", "1"}})));
    QCOMPARE(store->pendingQueries(), 0);
    QCOMPARE(committed(), 3);
    QVERIFY(store->recordQuery(run, {"a", "3", 0, 3}, answered({})));
    QVERIFY(store->flush());
    QCOMPARE(committed(), 4);
    QVERIFY(store->recordQuery(run, {"a", "4", 0, 4}, answered({})));
    QVERIFY(store->endRun(run, RunStatus::Interrupted));
    QCOMPARE(committed(), 5);
    QVERIFY(store->recordQuery(run, {"a", "5", 0, 5}, answered({})));
    store.reset(); // closing commits what is queued
    QCOMPARE(committed(), 6);
}

void TestHistoryStore::findsRuns()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const QString a = QStringLiteral("枸杞子"), b = QStringLiteral("红枣"), c = QStringLiteral("c");
    const qint64 r1 = store->beginRun(RunKind::Mining, {a, b}, {}, {}, at(1));
    const qint64 r2 = store->beginRun(RunKind::Lookup, {a}, {}, {}, at(2));
    const qint64 r3 = store->beginRun(RunKind::Mining, {b, a, a}, {}, {}, at(3));
    const qint64 r4 = store->beginRun(RunKind::Mining, {c}, {}, {}, at(4));
    const qint64 r5 = store->beginRun(RunKind::Mining, {a, b}, {}, {}, at(5));
    const auto ids = [](const QList<RunInfo> &runs) {
        QList<qint64> list;
        for (const RunInfo &run : runs)
            list.append(run.id);
        return list;
    };
    QCOMPARE(ids(store->runsFor({a})), (QList<qint64>{r5, r3, r2, r1}));
    QCOMPARE(ids(store->runsFor({b, c})), (QList<qint64>{r5, r4, r3, r1}));
    QCOMPARE(ids(store->runsFor({QStringLiteral("none")})), QList<qint64>{});
    QCOMPARE(store->runsFor({b}).first().names, (QStringList{a, b}));

    // The same set of names, in any order and with repeats.
    QCOMPARE(store->latestRunFor({b, a})->id, r5);
    QCOMPARE(store->latestRunFor({a})->id, r2);
    QCOMPARE(store->latestRunFor({a}, RunKind::Mining), std::nullopt);
    QCOMPARE(store->previousRun(r5)->id, r3);
    QCOMPARE(store->previousRun(r3)->id, r1);
    QCOMPARE(store->previousRun(r1), std::nullopt);
    QCOMPARE(store->previousRun(r2), std::nullopt); // the only lookup of its name
    QCOMPARE(store->previousRun(999), std::nullopt);
    QCOMPARE(store->runBefore({a, b}, at(5))->id, r3);
    QCOMPARE(store->runBefore({a, b}, at(3, 9))->id, r3);
    QCOMPARE(store->runBefore({a, b}, at(1)), std::nullopt);
    QCOMPARE(store->runBefore({a}, at(9), RunKind::Lookup)->id, r2);
    QCOMPARE(store->runById(999), std::nullopt);
    QCOMPARE(store->lastError(), QString());
}

void TestHistoryStore::resumesUnfinishedRun()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const QString digest = QStringLiteral("abc");
    const qint64 done = store->beginRun(RunKind::Mining, {"a"}, {}, digest, at(1));
    QVERIFY(store->endRun(done, RunStatus::Finished));
    QCOMPARE(store->unfinishedRun(digest), std::nullopt);
    const qint64 run = store->beginRun(RunKind::Mining, {"a"}, {}, digest, at(2));
    QCOMPARE(store->unfinishedRun(digest)->id, run); // still running: killed
    QCOMPARE(store->unfinishedRun(QStringLiteral("other")), std::nullopt);
    QCOMPARE(store->unfinishedRun(QString()), std::nullopt);

    // Interrupted with one query failed; resumed, the failed text is asked again.
    QVERIFY(store->recordQuery(run, {"a", "a", 0, 0}, answered({{"a 1", "5"}})));
    QVERIFY(store->recordQuery(run, {"a", "a x", 0, 1}, failed(QueryFailure::Timeout)));
    QVERIFY(store->endRun(run, RunStatus::Interrupted));
    std::optional<RunInfo> unfinished = store->unfinishedRun(digest);
    QVERIFY(unfinished);
    QCOMPARE(unfinished->status, RunStatus::Interrupted);
    QCOMPARE(store->answers(run).size(), 1);

    QVERIFY(store->reopenRun(run));
    QCOMPARE(store->runById(run)->status, RunStatus::Running);
    QVERIFY(!store->runById(run)->ended.isValid());
    QVERIFY(store->recordQuery(run, {"a", "a x", 0, 1}, answered({{"a x 1", "7"}, {"a x 2", ""}})));
    QVERIFY(store->endRun(run, RunStatus::Finished));
    QCOMPARE(store->unfinishedRun(digest), std::nullopt);

    const RunInfo info = *store->runById(run);
    QCOMPARE(info.queries, 2);
    QCOMPARE(info.answered, 2);
    QCOMPARE(info.keywords, 3);
    const QList<RecordedAnswer> answers = store->answers(run);
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[1].query.query, QStringLiteral("a x"));
    QCOMPARE(answers[1].suggestions.size(), 2);

    QVERIFY(!store->reopenRun(999));
    QVERIFY(store->lastError().contains(QStringLiteral("no run 999")));
    QVERIFY(!store->endRun(run, RunStatus::Running));
}

void TestHistoryStore::previousKeywords()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const qint64 r1 = store->beginRun(RunKind::Lookup, {"a"}, {}, {}, at(1));
    store->recordQuery(r1, {"a", "a", 0, 0}, answered({{"x", "1"}, {"y", ""}}));
    const qint64 r2 = store->beginRun(RunKind::Lookup, {"a"}, {}, {}, at(2));
    store->recordQuery(r2, {"a", "a", 0, 0}, failed(QueryFailure::ConnectionRefused));
    const qint64 r3 = store->beginRun(RunKind::Lookup, {"a"}, {}, {}, at(3));
    store->recordQuery(r3, {"a", "a", 0, 0}, answered({{"z", "1"}}));
    QVERIFY(store->flush());

    PreviousKeywords previous = store->previousKeywords(QStringLiteral("a"), r3);
    QVERIFY(previous.asked); // the failed run in between is passed over
    QCOMPARE(previous.runId, r1);
    QCOMPARE(previous.keywords, (QSet<QString>{"x", "y"}));
    previous = store->previousKeywords(QStringLiteral("a"), r3 + 1);
    QCOMPARE(previous.runId, r3);
    QCOMPARE(previous.keywords, QSet<QString>{"z"});
    previous = store->previousKeywords(QStringLiteral("a"), r1);
    QVERIFY(!previous.asked);
    QVERIFY(previous.keywords.isEmpty());
    QVERIFY(!store->previousKeywords(QStringLiteral("b"), r3 + 1).asked);
}

void TestHistoryStore::diffsStoredRuns()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const qint64 r1 = store->beginRun(RunKind::Mining, {"a"}, {}, {}, at(1));
    store->recordQuery(r1, {"a", "a", 0, 0}, answered({{"x", "100"}, {"y", "10"}}));
    store->recordQuery(r1, {"a", "a b", 0, 1}, answered({{"gone", "1"}}));
    const qint64 r2 = store->beginRun(RunKind::Mining, {"a"}, {}, {}, at(2));
    store->recordQuery(r2, {"a", "a", 0, 0}, answered({{"y", "10"}, {"x", "150"}, {"n", ""}}));
    QVERIFY(store->endRun(r2, RunStatus::Finished));

    const std::optional<HistoryDiff> diff = store->diff(r1, r2);
    QVERIFY(diff);
    QCOMPARE(diff->oldRun, r1);
    QCOMPARE(diff->newRun, r2);
    QCOMPARE(diff->queries.size(), 2);
    QCOMPARE(diff->queries[0].query, QStringLiteral("a"));
    QCOMPARE(diff->queries[0].changes.size(), 3); // y moved, x moved and counted, n new
    QCOMPARE(diff->queries[0].changes[1].changePercent, 50.0);
    QCOMPARE(diff->queries[1].query, QStringLiteral("a b"));
    QVERIFY(diff->queries[1].changes[0].isDropped());

    QCOMPARE(store->diff(r1, 999), std::nullopt);
    QVERIFY(store->lastError().contains(QStringLiteral("no run 999")));
}

void TestHistoryStore::readsVersionOneFile()
{
    QFile script(QStringLiteral(QUEYU_HISTORY_FIXTURES "/history-v1.sql"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    {
        SqliteDatabase db;
        QVERIFY(db.open(filePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok());
        const SqliteStatus status = db.exec(QString::fromUtf8(script.readAll()));
        QVERIFY2(status.ok(), qPrintable(status.message));
    }
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const QString name = QStringLiteral("枸杞子");
    const QList<RunInfo> runs = store->runsFor({name});
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].id, 2);
    QCOMPARE(runs[0].status, RunStatus::Interrupted);
    QCOMPARE(runs[1].ended, QDateTime(QDate(2026, 12, 1), QTime(8, 1, 30, 500), Qt::UTC));
    QCOMPARE(runs[1].queries, 2);
    QCOMPARE(runs[1].answered, 1);
    QCOMPARE(runs[1].keywords, 3);
    QCOMPARE(store->unfinishedRun(QStringLiteral("aa11"))->id, 2);
    QCOMPARE(store->previousRun(2)->id, 1);

    const QList<RecordedAnswer> answers = store->answers(1);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].suggestions,
        (SuggestionList{{QStringLiteral("枸杞子 宁夏"), QStringLiteral("1200")},
            {QStringLiteral("枸杞子 特级"), QStringLiteral("800")},
            {QStringLiteral("枸杞子 泡水"), QString()}}));
    const std::optional<HistoryDiff> diff = store->diff(1, 2);
    QVERIFY(diff);
    QCOMPARE(diff->queries.size(), 1);

    // And it takes new runs.
    const qint64 run = store->beginRun(RunKind::Lookup, {name}, {}, {});
    QVERIFY(store->recordQuery(run, {name, name, 0, 0}, answered({{"k", "1"}})));
    QVERIFY(store->endRun(run, RunStatus::Finished));
    QCOMPARE(store->runsFor({name}).size(), 3);
}

void TestHistoryStore::committedBatchesSurviveKill()
{
    // Each round kills a writer at a random moment after a few commits, then checks the file;
    // the next round writes into the file the killed one left.
    constexpr int kFlushEvery = 8;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int round = 0; round < 4; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(QUEYU_HISTORY_WRITER),
            {filePath(), QStringLiteral("run%1").arg(round), QStringLiteral("10000000"),
                QString::number(kFlushEvery)});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QByteArray out;
        while (out.count("committed") < 3) {
            QVERIFY2(writer.waitForReadyRead(10'000), writer.readAllStandardError().constData());
            out += writer.readAllStandardOutput();
        }
        QTest::qWait(int(random.bounded(40)));
        writer.kill();
        QVERIFY(writer.waitForFinished(10'000));
        out += writer.readAllStandardOutput();

        int reported = 0;
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("committed "))
                reported = line.mid(10).toInt();
        }
        QVERIFY(reported >= 3 * kFlushEvery);

        QCOMPARE(
            scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        const std::optional<RunInfo> run
            = store->latestRunFor({QStringLiteral("run%1").arg(round)});
        QVERIFY(run);
        QCOMPARE(run->status, RunStatus::Running);
        // Every reported batch is there, and batches are whole.
        QVERIFY2(run->queries >= reported,
            qPrintable(QStringLiteral("%1 < %2").arg(run->queries).arg(reported)));
        QCOMPARE(run->queries % kFlushEvery, 0);
        QCOMPARE(run->keywords, qint64(run->queries) * 10);
    }
}

void TestHistoryStore::twoProcessesRecordAtOnce()
{
    constexpr int kQueries = 400;
    QProcess writers[2];
    for (int i = 0; i < 2; ++i) {
        writers[i].start(QStringLiteral(QUEYU_HISTORY_WRITER),
            {filePath(), QStringLiteral("w%1").arg(i), QString::number(kQueries),
                QStringLiteral("4")});
    }
    for (QProcess &writer : writers) {
        QVERIFY(writer.waitForFinished(120'000));
        QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0,
            writer.readAllStandardError().constData());
        QVERIFY(writer.readAllStandardOutput().contains("done "));
    }
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    for (int i = 0; i < 2; ++i) {
        const std::optional<RunInfo> run = store->latestRunFor({QStringLiteral("w%1").arg(i)});
        QVERIFY(run);
        QCOMPARE(run->status, RunStatus::Finished);
        QCOMPARE(run->queries, kQueries);
        QCOMPARE(run->keywords, kQueries * 10);
    }
}

void TestHistoryStore::reportsBusyWrite()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    store->setBusyTimeout(50ms);
    const qint64 run = store->beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(run > 0);
    SqliteDatabase other;
    QVERIFY(other.open(filePath(), SQLITE_OPEN_READWRITE).ok());
    QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")).ok());

    QVERIFY(store->recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    QVERIFY(!store->flush());
    QVERIFY2(store->lastError().contains(QStringLiteral("locked")), qPrintable(store->lastError()));
    QVERIFY(store->lastError().contains(filePath()));
    QCOMPARE(store->pendingQueries(), 1);
    QVERIFY(!store->endRun(run, RunStatus::Finished));

    QVERIFY(other.exec(QStringLiteral("ROLLBACK")).ok());
    QVERIFY(store->endRun(run, RunStatus::Finished));
    QCOMPARE(store->lastError(), QString());
    QCOMPARE(store->runById(run)->keywords, 1);
}

void TestHistoryStore::reportsRemovedFile()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const qint64 run = store->beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(run > 0);
    if (!QFile::remove(filePath()))
        QSKIP("this system does not remove a file that is open (Windows)");
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(filePath() + suffix);
    QVERIFY(store->recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    QVERIFY(!store->flush());
    QVERIFY2(
        store->lastError().contains(QStringLiteral("removed")), qPrintable(store->lastError()));
    QCOMPARE(store->pendingQueries(), 1);
    QVERIFY(!store->endRun(run, RunStatus::Finished));
    QCOMPARE(store->beginRun(RunKind::Mining, {"a"}, {}, {}), 0);
}

void TestHistoryStore::dropsQueriesOfUnknownRun()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const qint64 run = store->beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(store->recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    QVERIFY(store->recordQuery(run + 1, {"a", "b", 0, 1}, answered({{"k", "1"}})));
    QVERIFY(store->recordQuery(run, {"a", "c", 0, 2}, answered({{"k", "1"}})));
    QVERIFY(!store->flush());
    QVERIFY2(store->lastError().contains(QStringLiteral("no run %1").arg(run + 1)),
        qPrintable(store->lastError()));
    QCOMPARE(store->pendingQueries(), 2);
    QVERIFY(store->flush());
    QCOMPARE(store->runById(run)->queries, 2);
}

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "TestHistoryStore.moc"
