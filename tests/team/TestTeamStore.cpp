#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "PostgresServer.h"
#include "RecordedRuns.h"
#include "TeamStore.h"
#include "TeamSync.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <thread>

using namespace queyu;
using namespace Qt::StringLiterals;

// The team store on a PostgreSQL server of the test's own: members sharing runs through it, a
// viewer, a schema of a newer program, logins refused.
class TestTeamStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoHistoriesShareRuns();
    void pushCutShortGoesOn();
    void pushesAtOnceNeitherLoseNorDouble();
    void textTheStoreCannotKeepIsRefused();
    void viewerPushesNothing();
    void newerSchemaIsRefused();
    void loginsRefused_data();
    void loginsRefused();
    void serverGoneMidPush();

private:
    std::unique_ptr<TeamStore> open(const QString &user, const QString &password,
        const QString &database = u"team"_s, QString *error = nullptr);
    QString historyPath(const QString &name) const { return m_dir.filePath(name + u".sqlite3"_s); }
    // The answers of every run of the history, by the run's start, oldest first.
    QList<std::pair<QDateTime, QList<RecordedAnswer>>> runsOf(const QString &path);

    test::PostgresServer m_server;
    QTemporaryDir m_dir;
};

void TestTeamStore::initTestCase()
{
    const QString missing = test::PostgresServer::missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // What the administrator does, as the page on sharing in a team says.
    for (const QString &sql : {
             u"CREATE ROLE queyu_members NOLOGIN"_s,
             u"CREATE ROLE queyu_viewers NOLOGIN"_s,
             u"CREATE ROLE alice LOGIN PASSWORD 'alice-pw' IN ROLE queyu_members"_s,
             u"CREATE ROLE bob LOGIN PASSWORD 'bob-pw' IN ROLE queyu_members"_s,
             u"CREATE ROLE vera LOGIN PASSWORD 'vera-pw' IN ROLE queyu_viewers"_s,
             u"CREATE DATABASE team"_s,
             u"CREATE DATABASE newer"_s,
         })
        QVERIFY2(m_server.runSql(sql, &error), qPrintable(error));
    for (const QString &database : {u"team"_s, u"newer"_s}) {
        QVERIFY2(m_server.runSql(u"GRANT CREATE, USAGE ON SCHEMA public TO queyu_members; "
                                 "GRANT USAGE ON SCHEMA public TO queyu_viewers"_s,
                     &error, database),
            qPrintable(error));
    }
}

std::unique_ptr<TeamStore> TestTeamStore::open(
    const QString &user, const QString &password, const QString &database, QString *error)
{
    TeamLogin login;
    login.connection = m_server.connection(user, database);
    login.password = password;
    login.pcName = u"PC-"_s + user;
    login.memberName = user;
    QString ignored;
    return TeamStore::open(login, error ? error : &ignored);
}

QList<std::pair<QDateTime, QList<RecordedAnswer>>> TestTeamStore::runsOf(const QString &path)
{
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
    QList<std::pair<QDateTime, QList<RecordedAnswer>>> runs;
    if (!reader)
        return runs;
    for (const RunInfo &run : reader->runs(RunFilter{}))
        runs.prepend({run.started, reader->answers(run.id)});
    return runs;
}

void TestTeamStore::twoHistoriesShareRuns()
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    const QString alicePath = historyPath(u"alice"_s);
    const QString bobPath = historyPath(u"bob"_s);
    {
        HistoryFileRefusal refusal;
        const std::unique_ptr<HistoryWriter> alice = HistoryWriter::open(alicePath, &refusal);
        QVERIFY2(alice, qPrintable(refusal.message));
        // Texts COPY must escape, an empty count, and a run too large for one transaction.
        test::recordRun(*alice, {u"枸杞"_s},
            {{u"枸杞"_s, {u"枸杞 茶:120"_s, u"枸杞\t原浆:"_s, u"a\\b\nc\rd:7"_s}},
                {u"枸杞子"_s, {}}},
            start);
        QList<std::pair<QString, QStringList>> many;
        for (int i = 0; i < 1234; ++i)
            many.append({u"红枣%1"_s.arg(i), {u"红枣%1 新疆:%2"_s.arg(i).arg(i)}});
        test::recordRun(*alice, {u"红枣"_s}, many, start.addSecs(60));
        const std::unique_ptr<HistoryWriter> bob = HistoryWriter::open(bobPath, &refusal);
        QVERIFY2(bob, qPrintable(refusal.message));
        test::recordRun(*bob, {u"桂圆"_s}, {{u"桂圆"_s, {u"桂圆干:88"_s}}}, start.addSecs(30));
    }

    const std::unique_ptr<TeamStore> aliceStore = open(u"alice"_s, u"alice-pw"_s);
    const std::unique_ptr<TeamStore> bobStore = open(u"bob"_s, u"bob-pw"_s);
    QVERIFY(aliceStore && bobStore);
    QCOMPARE(aliceStore->member(), u"alice"_s);
    QVERIFY(!aliceStore->isReadOnly());
    TeamSync aliceSync(alicePath, *aliceStore);
    TeamSync bobSync(bobPath, *bobStore);

    QCOMPARE(aliceSync.waiting()->pushed, 2);
    std::optional<TeamSyncCount> done = aliceSync.push();
    QVERIFY2(done, qPrintable(aliceSync.lastError()));
    QCOMPARE(done->pushed, 2);
    done = bobSync.push();
    QVERIFY2(done, qPrintable(bobSync.lastError()));
    QCOMPARE(done->pushed, 1);
    QCOMPARE(bobSync.waiting()->pulled, 2);
    done = bobSync.pull();
    QVERIFY2(done, qPrintable(bobSync.lastError()));
    QCOMPARE(done->pulled, 2);
    done = aliceSync.pull();
    QVERIFY2(done, qPrintable(aliceSync.lastError()));
    QCOMPARE(done->pulled, 1);

    // Both histories now hold the same runs, answer for answer.
    const auto aliceRuns = runsOf(alicePath);
    const auto bobRuns = runsOf(bobPath);
    QCOMPARE(aliceRuns.size(), 3);
    QCOMPARE(bobRuns.size(), 3);
    for (qsizetype i = 0; i < bobRuns.size(); ++i) {
        QCOMPARE(bobRuns.at(i).first, aliceRuns.at(i).first);
        const QList<RecordedAnswer> &want = aliceRuns.at(i).second;
        const QList<RecordedAnswer> &got = bobRuns.at(i).second;
        QCOMPARE(got.size(), want.size());
        for (qsizetype a = 0; a < got.size(); ++a) {
            QCOMPARE(got.at(a).query.query, want.at(a).query.query);
            QCOMPARE(got.at(a).suggestions, want.at(a).suggestions);
        }
    }
    QCOMPARE(bobRuns.at(0).second.at(0).suggestions.at(2).keyword, u"a\\b\nc\rd"_s);

    // Who made a run is the server's word.
    const QSet<QString> ids = *aliceStore->completedRuns();
    QCOMPARE(ids.size(), 3);
    QStringList makers;
    for (const QString &id : ids)
        makers.append(aliceStore->pullRun(id)->madeBy);
    makers.sort();
    QCOMPARE(makers, (QStringList{u"alice"_s, u"alice"_s, u"bob"_s}));

    // Again: nothing to do, nothing changes.
    for (TeamSync *sync : {&aliceSync, &bobSync}) {
        QCOMPARE(sync->push()->pushed, 0);
        QCOMPARE(sync->pull()->pulled, 0);
        QCOMPARE(sync->waiting()->pushed, 0);
        QCOMPARE(sync->waiting()->pulled, 0);
    }
    QCOMPARE(runsOf(bobPath).size(), 3);
    QCOMPARE(aliceStore->completedRuns()->size(), 3);
}

void TestTeamStore::pushCutShortGoesOn()
{
    const QString path = historyPath(u"cut-short"_s);
    {
        HistoryFileRefusal refusal;
        const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(path, &refusal);
        QVERIFY(writer);
        QList<std::pair<QString, QStringList>> many;
        for (int i = 0; i < 1100; ++i)
            many.append({u"山药%1"_s.arg(i), {u"山药%1 铁棍:%2"_s.arg(i).arg(i), u"山药片:"_s}});
        test::recordRun(*writer, {u"山药"_s}, many, QDateTime::currentDateTimeUtc().addDays(-3));
    }
    const std::unique_ptr<TeamStore> store = open(u"alice"_s, u"alice-pw"_s);
    QVERIFY(store);
    const QSet<QString> before = *store->completedRuns();
    TeamSync sync(path, *store);
    QVERIFY2(sync.push(), qPrintable(sync.lastError()));
    const QSet<QString> after = *store->completedRuns();
    QCOMPARE(after.size(), before.size() + 1);
    const QString id = *(after - before).begin();
    // As a push ends when cut short after its first transaction: the first part in, no mark.
    QString error;
    QVERIFY2(m_server.runSql(
                 u"UPDATE queyu_runs SET completed = false WHERE run_uuid = '%1'; "
                 "DELETE FROM queyu_answers WHERE run_uuid = '%1' AND ordinal >= 500"_s.arg(id),
                 &error, u"team"_s),
        qPrintable(error));
    // Unseen by the others until whole, then pushed on under the same id.
    QVERIFY(!store->completedRuns()->contains(id));
    QVERIFY(!store->pullRun(id));
    QCOMPARE(sync.waiting()->pushed, 1);
    QCOMPARE(sync.push()->pushed, 1);
    QCOMPARE(*store->completedRuns(), after);
    const std::optional<TeamRun> run = store->pullRun(id);
    QVERIFY(run);
    QCOMPARE(run->answers.size(), 1100);
    QCOMPARE(run->answers.at(1099).suggestions.size(), 2);
    QCOMPARE(run->answers.at(1099).suggestions.at(0).keyword, u"山药1099 铁棍"_s);
    QCOMPARE(sync.push()->pushed, 0);
}

void TestTeamStore::pushesAtOnceNeitherLoseNorDouble()
{
    // Three members push the same run and one of their own each, at the same moment.
    TeamRun shared;
    shared.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    shared.run.kind = RunKind::Mining;
    shared.run.status = RunStatus::Finished;
    shared.run.started = QDateTime::currentDateTimeUtc().addDays(-4);
    shared.run.ended = shared.run.started.addSecs(600);
    shared.run.names = {u"百合"_s};
    for (int i = 0; i < 1500; ++i) {
        RecordedAnswer answer;
        answer.query = MinedQuery{u"百合"_s, u"百合%1"_s.arg(i), 1, i};
        answer.httpStatus = 200;
        answer.suggestions = {Suggestion{u"百合%1 干"_s.arg(i), u"3"_s}};
        shared.answers.append(answer);
    }
    QList<TeamRun> own;
    for (int i = 0; i < 3; ++i) {
        TeamRun run = shared;
        run.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        own.append(run);
    }
    const QSet<QString> before = *open(u"bob"_s, u"bob-pw"_s)->completedRuns();
    QList<bool> pushed(3, false);
    QStringList errors(3);
    {
        std::vector<std::jthread> members;
        for (int i = 0; i < 3; ++i) {
            members.emplace_back([&, i] {
                QString error;
                const std::unique_ptr<TeamStore> store
                    = open(u"bob"_s, u"bob-pw"_s, u"team"_s, &error);
                pushed[i] = store && store->pushRun(shared) && store->pushRun(own.at(i));
                errors[i] = store ? store->lastError() : error;
            });
        }
    }
    for (int i = 0; i < 3; ++i)
        QVERIFY2(pushed.at(i), qPrintable(errors.at(i)));
    const std::unique_ptr<TeamStore> store = open(u"bob"_s, u"bob-pw"_s);
    const QSet<QString> added = *store->completedRuns() - before;
    QCOMPARE(added.size(), 4);
    for (const QString &id : added)
        QCOMPARE(store->pullRun(id)->answers.size(), 1500);
}

void TestTeamStore::textTheStoreCannotKeepIsRefused()
{
    const std::unique_ptr<TeamStore> store = open(u"bob"_s, u"bob-pw"_s);
    QVERIFY(store);
    TeamRun run;
    run.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    run.run.status = RunStatus::Finished;
    run.run.started = QDateTime::currentDateTimeUtc();
    RecordedAnswer answer;
    answer.query = MinedQuery{u"茶"_s, u"茶"_s, 0, 0};
    answer.httpStatus = 200;
    answer.suggestions = {Suggestion{u"茶"_s + QChar(0) + u"叶"_s, u""_s}};
    run.answers = {answer};
    QVERIFY(!store->pushRun(run));
    QVERIFY2(store->lastError().contains(u"NUL"_s), qPrintable(store->lastError()));
    QVERIFY(!store->completedRuns()->contains(run.uuid));
    // The connection is still good for the next run.
    run.answers.first().suggestions = {Suggestion{u"茶叶"_s, u""_s}};
    QVERIFY2(store->pushRun(run), qPrintable(store->lastError()));
    QCOMPARE(
        store->pullRun(run.uuid)->answers.first().suggestions, run.answers.first().suggestions);
}

void TestTeamStore::viewerPushesNothing()
{
    // The schema is made by the first member who connects.
    QVERIFY(open(u"alice"_s, u"alice-pw"_s));
    QString error;
    const std::unique_ptr<TeamStore> viewer = open(u"vera"_s, u"vera-pw"_s, u"team"_s, &error);
    QVERIFY2(viewer, qPrintable(error));
    QVERIFY(viewer->isReadOnly());
    const QString path = historyPath(u"vera"_s);
    {
        HistoryFileRefusal refusal;
        const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(path, &refusal);
        QVERIFY(writer);
        test::recordRun(*writer, {u"陈皮"_s}, {{u"陈皮"_s, {u"陈皮 新会:9"_s}}},
            QDateTime::currentDateTimeUtc().addDays(-2));
    }
    const qsizetype before = viewer->completedRuns()->size();
    TeamSync sync(path, *viewer);
    QVERIFY(!sync.push());
    QVERIFY2(sync.lastError().contains(u"read-only"_s), qPrintable(sync.lastError()));
    QCOMPARE(viewer->completedRuns()->size(), before);
    // Reading is what a viewer may do.
    QVERIFY2(sync.pull(), qPrintable(sync.lastError()));
}

void TestTeamStore::newerSchemaIsRefused()
{
    QString error;
    QVERIFY2(m_server.runSql(
                 u"CREATE TABLE queyu_schema (version integer NOT NULL); "
                 "INSERT INTO queyu_schema VALUES (%1); "
                 "GRANT SELECT ON queyu_schema TO PUBLIC"_s.arg(TeamStore::schemaVersion() + 1),
                 &error, u"newer"_s),
        qPrintable(error));
    QVERIFY(!open(u"alice"_s, u"alice-pw"_s, u"newer"_s, &error));
    QVERIFY2(error.contains(u"newer version"_s), qPrintable(error));
    // Nothing was changed: no table was added, the version stands.
    QVERIFY2(
        m_server.runSql(u"DO $$BEGIN IF to_regclass('queyu_runs') IS NOT NULL "
                        "OR (SELECT version FROM queyu_schema) <> %1 THEN "
                        "RAISE 'changed'; END IF; END $$"_s.arg(TeamStore::schemaVersion() + 1),
            &error, u"newer"_s),
        qPrintable(error));
}

void TestTeamStore::loginsRefused_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("secret");
    const QString host = u"127.0.0.1:%1"_s.arg(m_server.port());
    QTest::newRow("wrong password")
        << m_server.connection(u"alice"_s, u"team"_s) << u"not-alices-pw"_s
        << u"password authentication failed"_s << u"not-alices-pw"_s;
    QTest::newRow("password in a URI") << u"postgresql://alice:alice-pw@%1/team"_s.arg(host)
                                       << QString() << u"holds a password"_s << u"alice-pw"_s;
    QTest::newRow("password in key=value")
        << u"host=127.0.0.1 dbname=team user=alice password=alice-pw"_s << QString()
        << u"holds a password"_s << u"alice-pw"_s;
    QTest::newRow("unreadable") << u"host='127.0.0.1 password=alice-pw"_s << QString()
                                << u"cannot be read"_s << u"alice-pw"_s;
}

void TestTeamStore::loginsRefused()
{
    QFETCH(QString, connection);
    QFETCH(QString, password);
    QFETCH(QString, said);
    QFETCH(QString, secret);
    TeamLogin login;
    login.connection = connection;
    login.password = password;
    QString error;
    QVERIFY(!TeamStore::open(login, &error));
    QVERIFY2(error.contains(said), qPrintable(error));
    QVERIFY2(!error.contains(secret), qPrintable(error));
}

void TestTeamStore::serverGoneMidPush()
{
    const QString path = historyPath(u"server-gone"_s);
    {
        HistoryFileRefusal refusal;
        const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(path, &refusal);
        QVERIFY(writer);
        QList<std::pair<QString, QStringList>> many;
        for (int i = 0; i < 20000; ++i)
            many.append({u"花椒%1"_s.arg(i), {u"花椒%1 大红袍:%2"_s.arg(i).arg(i)}});
        test::recordRun(*writer, {u"花椒"_s}, many, QDateTime::currentDateTimeUtc().addDays(-5));
    }
    std::unique_ptr<TeamStore> store = open(u"alice"_s, u"alice-pw"_s);
    QVERIFY(store);
    const QSet<QString> before = *store->completedRuns();
    QString error;
    std::optional<TeamSyncCount> pushed;
    {
        TeamSync sync(path, *store);
        // The server goes away once the push's first part is in.
        std::jthread stopper([&] {
            QString none;
            const QString partIn = u"DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM queyu_answers "
                                   "JOIN queyu_runs USING (run_uuid) WHERE NOT completed) THEN "
                                   "RAISE 'none yet'; END IF; END $$"_s;
            for (int tries = 0; tries < 500 && !m_server.runSql(partIn, &none, u"team"_s); ++tries)
                QThread::msleep(10);
            m_server.stop(&none);
        });
        pushed = sync.push();
        if (!pushed)
            error = sync.lastError();
    }
    QVERIFY2(!pushed, "the push ended before the server went: make the run larger");
    QVERIFY2(error.contains(u"server"_s) || error.contains(u"connection"_s), qPrintable(error));
    QVERIFY(!error.contains(u"alice-pw"_s));
    QVERIFY2(m_server.startServer(&error), qPrintable(error));
    // Part of it is in, and unseen; the next push sends the rest and the run is whole.
    QVERIFY2(m_server.runSql(u"DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM queyu_runs WHERE NOT "
                             "completed) THEN RAISE 'no part in'; END IF; END $$"_s,
                 &error, u"team"_s),
        qPrintable(error));
    store = open(u"alice"_s, u"alice-pw"_s);
    QVERIFY(store);
    QCOMPARE(*store->completedRuns(), before);
    TeamSync sync(path, *store);
    pushed = sync.push();
    QVERIFY2(pushed, qPrintable(sync.lastError()));
    QCOMPARE(pushed->pushed, 1);
    const QSet<QString> added = *store->completedRuns() - before;
    QCOMPARE(added.size(), 1);
    QCOMPARE(store->pullRun(*added.begin())->answers.size(), 20000);
}

QTEST_GUILESS_MAIN(TestTeamStore)
#include "TestTeamStore.moc"
