#include "HistoryWriter.h"
#include "PostgresServer.h"
#include "RecordedRuns.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

// "team connect / status / push / pull" of the command line against a server of the test's own.
class TestTeamCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void connectsPushesAndPulls();
    void passwordNeverShown_data();
    void passwordNeverShown();

private:
    struct Outcome
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs the command line with arguments, standard input given input, in its own settings.
    Outcome run(const QStringList &arguments, const QByteArray &input = {});

    test::PostgresServer m_server;
    QTemporaryDir m_dir;
};

void TestTeamCommand::initTestCase()
{
    const QString missing = test::PostgresServer::missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    for (const QString &sql : {
             u"CREATE ROLE queyu_members NOLOGIN"_s,
             u"CREATE ROLE queyu_viewers NOLOGIN"_s,
             u"CREATE ROLE carol LOGIN PASSWORD 'carol-pw' IN ROLE queyu_members"_s,
             u"CREATE ROLE vic LOGIN PASSWORD 'vic-pw' IN ROLE queyu_viewers"_s,
             u"CREATE DATABASE team"_s,
         })
        QVERIFY2(m_server.runSql(sql, &error), qPrintable(error));
    QVERIFY2(m_server.runSql(u"GRANT CREATE, USAGE ON SCHEMA public TO queyu_members; "
                             "GRANT USAGE ON SCHEMA public TO queyu_viewers"_s,
                 &error, u"team"_s),
        qPrintable(error));
}

TestTeamCommand::Outcome TestTeamCommand::run(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
    environment.insert(u"QUEYU_LANG"_s, u"en"_s);
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    environment.remove(u"PGPASSWORD"_s);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUEYU_CLI), QStringList{u"team"_s} + arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError())};
}

void TestTeamCommand::connectsPushesAndPulls()
{
    const QString history = m_dir.filePath(u"history.sqlite3"_s);
    {
        HistoryFileRefusal refusal;
        const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(history, &refusal);
        QVERIFY(writer);
        test::recordRun(*writer, {u"枸杞"_s}, {{u"枸杞"_s, {u"枸杞 茶:120"_s}}},
            QDateTime::currentDateTimeUtc().addDays(-1));
    }
    const QStringList database{u"--database"_s, history};
    Outcome outcome = run({u"connect"_s, m_server.connection(u"carol"_s, u"team"_s),
                              u"--password-file"_s, u"-"_s, u"--member"_s, u"小红"_s},
        "carol-pw\n");
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QVERIFY2(outcome.out.contains(u"as carol"_s), qPrintable(outcome.out));
    outcome = run(QStringList{u"status"_s, u"--password-file"_s, u"-"_s} + database, "carol-pw\n");
    QVERIFY2(
        outcome.out.contains(u"to push: 1, to pull: 0"_s), qPrintable(outcome.out + outcome.err));
    outcome = run(QStringList{u"push"_s, u"--password-file"_s, u"-"_s} + database, "carol-pw\n");
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QVERIFY2(outcome.out.contains(u"pushed 1 run"_s), qPrintable(outcome.out));
    outcome = run(QStringList{u"push"_s, u"--password-file"_s, u"-"_s} + database, "carol-pw\n");
    QVERIFY2(outcome.out.contains(u"pushed 0 runs"_s), qPrintable(outcome.out));
    outcome = run(QStringList{u"sync"_s, u"--password-file"_s, u"-"_s} + database, "carol-pw\n");
    QVERIFY2(
        outcome.out == u"pushed 0 runs\npulled 0 runs\n"_s, qPrintable(outcome.out + outcome.err));

    // A viewer pulls the run into a history of its own, and pushes nothing.
    const QStringList other{u"--database"_s, m_dir.filePath(u"viewer.sqlite3"_s)};
    outcome = run(
        {u"connect"_s, m_server.connection(u"vic"_s, u"team"_s), u"--password-file"_s, u"-"_s},
        "vic-pw\n");
    QVERIFY2(outcome.out.contains(u"read-only"_s), qPrintable(outcome.out + outcome.err));
    outcome = run(QStringList{u"pull"_s, u"--password-file"_s, u"-"_s} + other, "vic-pw\n");
    QVERIFY2(outcome.out.contains(u"pulled 1 run"_s), qPrintable(outcome.out + outcome.err));
    {
        HistoryFileRefusal refusal;
        const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(other.at(1), &refusal);
        QVERIFY(writer);
        test::recordRun(*writer, {u"陈皮"_s}, {{u"陈皮"_s, {u"陈皮 新会:9"_s}}},
            QDateTime::currentDateTimeUtc().addDays(-1));
    }
    outcome = run(QStringList{u"push"_s, u"--password-file"_s, u"-"_s} + other, "vic-pw\n");
    QCOMPARE(outcome.exitCode, 3);
    QVERIFY2(outcome.err.contains(u"read-only"_s), qPrintable(outcome.err));

    // Forgotten: the next action asks for an address first.
    QCOMPARE(run({u"disconnect"_s}).exitCode, 0);
    outcome = run(QStringList{u"status"_s} + other);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(u"team connect URL"_s), qPrintable(outcome.err));
}

void TestTeamCommand::passwordNeverShown_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("wrong password")
        << QStringList{u"connect"_s, m_server.connection(u"carol"_s, u"team"_s),
               u"--password-file"_s, u"-"_s}
        << QByteArray("wrong-secret\n") << u"password authentication failed"_s << 3;
    QTest::newRow("password in the address") << QStringList{u"connect"_s,
        u"postgresql://carol:wrong-secret@127.0.0.1:%1/team"_s.arg(m_server.port())}
                                             << QByteArray() << u"holds a password"_s << 2;
}

void TestTeamCommand::passwordNeverShown()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, said);
    QFETCH(int, exitCode);
    const Outcome outcome = run(arguments, input);
    QCOMPARE(outcome.exitCode, exitCode);
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
    QVERIFY(!(outcome.out + outcome.err).contains(u"wrong-secret"_s));
}

QTEST_GUILESS_MAIN(TestTeamCommand)
#include "TestTeamCommand.moc"
