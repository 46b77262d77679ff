/*
 * Drives the watch commands from outside and checks what they print, what they leave in the
 * history and how many requests reach a local server. init gives each test an empty folder and a
 * new history path, so watch and run ids start afresh. Tests of due watches add a watch, move its
 * creation time back with makeOld and then start a check; the request count shows whether a run
 * really took place. Tests of competing runs hold a RunLock in this process while the command runs
 * in another.
 */
#include "AlertOutbox.h"
#include "CliTestSupport.h"
#include "HistoryFile.h"
#include "LoopbackServer.h"
#include "RunLock.h"
#include "SecretStore.h"
#include "SqliteDatabase.h"
#include "WatchStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace queyu::test;

// The watch command as a user runs it: watches made, changed and run into a history file,
// against a stand-in service on 127.0.0.1.
class TestWatchCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each row of a data table, so no watch
    // carries over from one to the next.
    void init();
    void madeChangedAndRemoved();
    void badCommandLines_data();
    void badCommandLines();
    void runNowRecordsTheRun();
    void failedRunIsRecordedAndWaitsForItsTime();
    void dueWatchesRunOnceEach();
    void claimedWatchRunsOnlyOnce();
    void twoChecksAtOnceRunAWatchOnce();
    void dueWatchWaitsForAnotherRun();
    void windowlessRunnerRunsDueWatches();
    void schedulerFiles();
    void alertsRaisedOnceAndWaitInTheOutbox();

private:
    // The database option goes in front of the given arguments, so a row that ends its options
    // with -- still reaches the right history.
    CliRun watch(const QStringList &arguments)
    {
        return runCli(QStringList{"watch", "--database", m_history} + arguments);
    }
    // Makes the watch called name as if it had been made long ago, so that it is due.
    void makeOld(const QString &name);

    // Held by pointer so that init can replace it; the assignment deletes the previous folder with
    // the history in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_history;
};

void TestWatchCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_history = m_dir->filePath("history.sqlite3");
}

// Writes the creation time straight into the table, since a watch that has never run is judged due
// by its age. The watch must have been added before: an UPDATE that matches no row is no error in
// SQL. A failed check here leaves only this method, and the calling test goes on, though it is
// marked as failed.
void TestWatchCommands::makeOld(const QString &name)
{
    SqliteDatabase db;
    HistoryFileRefusal refusal;
    QVERIFY(HistoryFile::open(m_history, HistoryAccess::Write, &db, &refusal));
    SqliteStatement update = db.prepare(
        QStringLiteral("UPDATE watches SET created = '2020-01-06T00:00:00.000Z' WHERE name = ?"));
    update.bind(1, name);
    QVERIFY(update.run().ok());
}

void TestWatchCommands::madeChangedAndRemoved()
{
    // The input is untidy on purpose: 9:00 must come back as 09:00, the spaces around 半身裙 must go,
    // and 1-5 must read Monday to Friday.
    CliRun run = watch({"add", "裙子", "--name", "连衣裙", "--name", " 半身裙 ", "--depth", "1",
        "--daily", "9:00,18:30", "--weekdays", "1-5"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Messages for people go to standard error; the listings below are read from standard output.
    QVERIFY(run.err.contains("runs next at"));

    run = watch({"list"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("裙子\tevery day at 09:00, 18:30, Monday to Friday\tnext: "));
    QVERIFY(run.out.contains("last: never run"));

    run = watch({"show", "裙子"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("names:     连衣裙, 半身裙\n"));
    QVERIFY(run.out.contains("options:   --depth 1\n"));
#ifdef Q_OS_WIN
    QVERIFY(run.out.contains(
        "secrets:   never in the history; kept protected for this Windows user (DPAPI)"));
#else
    QVERIFY(run.out.contains(
        "secrets:   never in the history; kept in files only you can read (mode 0600)"));
#endif

    // Only what is given changes: the weekdays stay, the names stay.
    QCOMPARE(watch({"edit", "裙子", "--every", "6h", "--concurrency", "2"}).exitCode, 0);
    QCOMPARE(watch({"pause", "裙子"}).exitCode, 0);
    run = watch({"show", "裙子"});
    // Giving --every replaces the two daily times, since a watch has one kind of schedule, while
    // the days of the week are kept apart from it.
    QVERIFY(run.out.contains("schedule:  every 6 hours, Monday to Friday\n"));
    QVERIFY(run.out.contains("names:     连衣裙, 半身裙\n"));
    // The line is matched to its end: the new --concurrency 2 stands alone, so options given in an
    // edit replace the earlier --depth 1 as a whole.
    QVERIFY(run.out.contains("options:   --concurrency 2\n"));
    QVERIFY(run.out.contains("next run:  paused\n"));
    QCOMPARE(watch({"resume", "裙子"}).exitCode, 0);
    QVERIFY(!watch({"show", "裙子"}).out.contains("paused"));

    // A name already in use is refused even when the item names and the schedule differ.
    QCOMPARE(watch({"add", "裙子", "--name", "x", "--every", "1h"}).exitCode, 2);
    QCOMPARE(watch({"remove", "裙子"}).exitCode, 0);
    // With no watches the list prints nothing at all, not even a heading.
    QCOMPARE(watch({"list"}).out, QByteArray());
    run = watch({"remove", "裙子"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("there is no watch called \"裙子\""));

    // Names from a file are read once, as mining reads them (GBK too).
    const QString names = m_dir->filePath("names.txt");
    QFile file(names);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as bytes because the source text is not in GBK. The empty line in the middle must
    // not become a name.
    file.write("\xc1\xac\xd2\xc2\xc8\xb9\r\n\r\nT\xd0\xf4\r\n"); // 连衣裙, T恤 in GBK
    file.close();
    QCOMPARE(watch({"add", "文件", "--input", names, "--every", "6h"}).exitCode, 0);
    // The file is gone before the watch is shown, so the names can only come from the history.
    QVERIFY(file.remove());
    QVERIFY(watch({"show", "文件"}).out.contains("names:     连衣裙, T恤\n"));
}

// Each row holds what follows the database option and a part of the message it must cause. The
// message is a byte array because it is searched for in the raw standard error.
void TestWatchCommands::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("bad time") << QStringList{"add", "w", "--name", "a", "--daily", "24:00"}
                              << QByteArray("--daily takes times of day as HH:MM");
    QTest::newRow("bad hours") << QStringList{"add", "w", "--name", "a", "--every", "0h"}
                               << QByteArray("--every takes a number of hours");
    // A range of days must run forwards; 5-1 is refused and not wrapped around the weekend.
    QTest::newRow("bad weekdays") << QStringList{"add", "w", "--name", "a", "--every", "2h",
        "--weekdays", "5-1"} << QByteArray("--weekdays takes days");
    QTest::newRow("two schedules") << QStringList{"add", "w", "--name", "a", "--every", "2h",
        "--daily", "09:00"} << QByteArray("--daily and --every contradict");
    QTest::newRow("no schedule") << QStringList{"add", "w", "--name", "a"}
                                 << QByteArray("needs a schedule");
    QTest::newRow("no names") << QStringList{"add", "w", "--every", "2h"}
                              << QByteArray("needs the item names");
    // The limits of a run are checked when the watch is made, so 99 is refused now and not at each
    // scheduled run later.
    QTest::newRow("a run would refuse it")
        << QStringList{"add", "w", "--name", "a", "--every", "2h", "--concurrency", "99"}
        << QByteArray("--concurrency takes a whole number from 1 to 32");
    QTest::newRow("an option of the output") << QStringList{"add", "w", "--name", "a", "--every",
        "2h", "--output", "x.csv"} << QByteArray("--output is not an option of a watch");
    QTest::newRow("unknown watch")
        << QStringList{"run", "nothing"} << QByteArray("there is no watch called \"nothing\"");
    QTest::newRow("unknown command")
        << QStringList{"start", "w"} << QByteArray("unknown watch command \"start\"");
    QTest::newRow("no name") << QStringList{"show"} << QByteArray("needs the name of a watch");
    QTest::newRow("bad alert") << QStringList{"add", "w", "--name", "a", "--every", "2h", "--alert",
        "old"} << QByteArray("--alert takes new or none");
    // Places count from 1, so 0 can never be reached.
    QTest::newRow("bad drop place") << QStringList{"add", "w", "--name", "a", "--every", "2h",
        "--alert-drop", "a@0"} << QByteArray("--alert-drop takes a keyword");
    QTest::newRow("bad robot kind") << QStringList{"add", "w", "--name", "a", "--every", "2h",
        "--notify", "slack=https://example.com/x"}
                                    << QByteArray("--notify takes KIND=URL");
    QTest::newRow("robot over http") << QStringList{"add", "w", "--name", "a", "--every", "2h",
        "--notify", "json=http://example.com/x"}
                                     << QByteArray("https");
    QTest::newRow("secret without robot") << QStringList{"add", "w", "--name", "a", "--every", "2h",
        "--notify-secret-file", "/nonexistent/secret"}
                                          << QByteArray("signing secret");
    // The -- ends the options, so -w arrives as the name of the watch and is refused as a name,
    // not as an unknown option.
    QTest::newRow("a name like an option") << QStringList{"add", "--name", "a", "--every", "2h",
        "--", "-w"} << QByteArray("cannot begin with '-'");
}

void TestWatchCommands::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const CliRun run = watch(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
    // A refused command must leave nothing half made. For the rows that add a watch this shows
    // that the check comes before the write.
    QVERIFY(watch({"list"}).out.isEmpty());
}

// The schedule says 03:00 and makeOld is not called, because run with a name ignores the time and
// runs at once.
void TestWatchCommands::runNowRecordsTheRun()
{
    LoopbackServer server(serve({{"a", {"a1", "a2"}}}));
    QCOMPARE(
        watch({"add", "w", "--name", "a", "--host", server.host(), "--daily", "03:00"}).exitCode,
        0);
    const CliRun run = watch({"run", "w"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.out, QByteArray()); // the keywords are kept in the history only
    QVERIFY(run.err.contains("watch \"w\": run 1: every query answered"));
    // One name at the default depth costs one request, which makes the count a measure of runs in
    // the tests below.
    QCOMPARE(server.requestCount(), 1);
    QVERIFY(watch({"show", "w"}).out.contains(", run 1: every query answered\n"));
    // The history is searched by the item name a, not by the watch name w, so a run started by a
    // watch is found like any other.
    const CliRun history = runCli({"history", "--database", m_history, "a"});
    QCOMPARE(history.exitCode, 0);
    QVERIFY2(history.out.contains("finished"), history.out.constData());
}

void TestWatchCommands::failedRunIsRecordedAndWaitsForItsTime()
{
    QString host;
    {
        // The server lives only inside this block. Its address stays behind in host with nobody
        // listening, so the query fails without leaving this machine.
        LoopbackServer gone;
        host = gone.host();
    }
    // No retries, so the one failure settles the run quickly.
    QCOMPARE(watch({"add", "w", "--name", "a", "--host", host, "--retries", "0", "--every", "1h"})
                 .exitCode,
        0);
    makeOld("w");
    CliRun run = watch({"run", "--due"});
    // A failed query gives 1, unlike the 2 of a refused command line.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("watch \"w\": run 1: every query failed"), run.err.constData());
    QVERIFY(watch({"show", "w"}).out.contains("run 1: every query failed"));
    // Tried again at its next time, not at the next check.
    run = watch({"run", "--due"});
    QCOMPARE(run.exitCode, 0);
    // Silence shows that the failed run counted as this hour's run: the creation time is still
    // old, yet the watch is no longer due.
    QCOMPARE(run.err, QByteArray());
}

// Made long ago and never run since: each due watch runs once, however many times it missed;
// the next check finds nothing due.
void TestWatchCommands::dueWatchesRunOnceEach()
{
    LoopbackServer server(serve({{"a", {"a1"}}, {"b", {"b1"}}, {"c", {"c1"}}}));
    for (const char *name : {"a", "b", "c"}) {
        QCOMPARE(
            watch({"add", name, "--name", name, "--host", server.host(), "--every", "2h"}).exitCode,
            0);
    }
    // Only a and b are made old. The watch c was added a moment ago and its two hours have not
    // passed, so it must stay out of both checks.
    makeOld("a");
    makeOld("b");
    CliRun run = watch({"run", "--due"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // One request for each due watch, in the order they were added. Created in 2020 with a run
    // every two hours, each has missed thousands of times, and those are not made up for.
    QCOMPARE(receivedQueries(server), (QStringList{"a", "b"}));
    run = watch({"run", "--due"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(server.requestCount(), 2);
}

// Another process holds the watch: run NAME says so, a check leaves it to that process.
void TestWatchCommands::claimedWatchRunsOnlyOnce()
{
    LoopbackServer server(serve({{"a", {"a1"}}}));
    QCOMPARE(
        watch({"add", "w", "--name", "a", "--host", server.host(), "--every", "1h"}).exitCode, 0);
    makeOld("w");
    std::unique_ptr<WatchStore> store = WatchStore::open(m_history);
    RunLock claim;
    // This process takes the lock that belongs to the watch, at an offset worked out from its id,
    // and so plays the other process that is running it.
    QVERIFY(claim.acquire(m_history, WatchStore::claimLockOffset(store->find("w")->id)));
    CliRun run = watch({"run", "w"});
    // Asked for by name, a watch that cannot run is a failure. The check below meets the same lock
    // and ends with 0, because the holder is expected to do the work.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("watch \"w\" is running elsewhere already"));
    run = watch({"run", "--due"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(server.requestCount(), 0);
    claim.release();
    // The skipped check did not use up the watch's turn: once the lock is free it is still due and
    // runs.
    QCOMPARE(watch({"run", "--due"}).exitCode, 0);
    QCOMPARE(server.requestCount(), 1);
}

// Two scheduled checks started together: one runs the due watch, the other leaves it.
void TestWatchCommands::twoChecksAtOnceRunAWatchOnce()
{
    // Each answer is held back for 300 ms so that the first run is still going when the second
    // process looks at the watch.
    LoopbackServer server([](const ReceivedRequest &request) {
        return graphReply({{"a", {"a1"}}}, queryOf(request), std::chrono::milliseconds(300));
    });
    QCOMPARE(
        watch({"add", "w", "--name", "a", "--host", server.host(), "--every", "1h"}).exitCode, 0);
    makeOld("w");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUEYU_LANG", "en");
    QProcess first;
    QProcess second;
    // Both are started before either is waited for; waiting inside this loop would run them one
    // after the other.
    for (QProcess *process : {&first, &second}) {
        process->setProcessEnvironment(environment);
        process->start(cliProgram(), {"watch", "run", "--due", "--database", m_history});
    }
    for (QProcess *process : {&first, &second}) {
        QVERIFY(process->waitForFinished(60'000));
        // The check that finds the watch taken, or no longer due, ends well too, so a scheduler
        // sees no error.
        QCOMPARE(process->exitCode(), 0);
    }
    QCOMPARE(server.requestCount(), 1);
    const QByteArray runs = runCli({"history", "--database", m_history, "a"}).out;
    // The history is counted as well as the requests: a second run that was recorded but sent
    // nothing would show up only here.
    QCOMPARE(runs.count("finished"), 1);
}

// While a mining run records into the same history, a due watch waits for it to end.
void TestWatchCommands::dueWatchWaitsForAnotherRun()
{
    LoopbackServer server(serve({{"a", {"a1"}}}));
    QCOMPARE(
        watch({"add", "w", "--name", "a", "--host", server.host(), "--every", "1h"}).exitCode, 0);
    makeOld("w");
    {
        // The block closes the database before the command opens it, so that what holds the
        // command up is the run lock and not an open connection.
        SqliteDatabase db;
        HistoryFileRefusal refusal;
        QVERIFY(HistoryFile::open(m_history, HistoryAccess::Write, &db, &refusal));
        // Plays a mining run in progress. The row, its name and the tally are changed together, as
        // the tally holds the number of runs and must agree with the table.
        QVERIFY(db.exec("INSERT INTO runs (id, kind, status, started, names, names_key, options,"
                        " digest) VALUES (9, 'mining', 'running', '2027-01-04T08:00:00.000Z',"
                        " '[\"x\"]', '[\"x\"]', '{}', ''); INSERT INTO run_names (name, run_id) "
                        "VALUES ('x', 9);"
                        " UPDATE tally SET runs = runs + 1")
                    .ok());
    }
    RunLock other;
    // The lock uses the id of the row just written, 9. Row and lock together look like a run whose
    // process is alive.
    QVERIFY(other.acquire(m_history, 9));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The message compared below is the English one, whatever the language of the system.
    environment.insert("QUEYU_LANG", "en");
    process.setProcessEnvironment(environment);
    process.start(cliProgram(), {"watch", "run", "--due", "--database", m_history});
    // Without this, a program that failed to start could not be told from one that is waiting.
    QVERIFY(process.waitForStarted());
    // A check that did not wait would be done well within 2.5 seconds, as the server answers at
    // once. Still running with no request sent means that it waits before it queries.
    QVERIFY(!process.waitForFinished(2500));
    QCOMPARE(server.requestCount(), 0);
    // Only the lock is let go; the row still says running. The waiting check must therefore go by
    // the lock, which also ends when a process dies.
    other.release();
    QVERIFY(process.waitForFinished(60'000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardError().contains("watch \"w\" waits for another run to end"));
    QCOMPARE(server.requestCount(), 1);
    const CliRun history = runCli({"history", "--database", m_history, "a"});
    QVERIFY2(history.exitCode == 0, history.err.constData());
}

// What the Windows Task Scheduler runs: the due watches, as watch run --due runs them.
void TestWatchCommands::windowlessRunnerRunsDueWatches()
{
    LoopbackServer server(serve({{"a", {"a1"}}}));
    QCOMPARE(
        watch({"add", "w", "--name", "a", "--host", server.host(), "--every", "1h"}).exitCode, 0);
    makeOld("w");
    // The program takes no command words, only the database: running what is due is all it is
    // asked for. Its path is set by the build.
    const CliRun run = runProgram(QStringLiteral(QUEYU_WATCHES_PATH), {"--database", m_history});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(server.requestCount(), 1);
    QVERIFY(watch({"show", "w"}).out.contains("run 1: every query answered"));
    // Started again at once, it finds nothing due and still ends with 0.
    QCOMPARE(runProgram(QStringLiteral(QUEYU_WATCHES_PATH), {"--database", m_history}).exitCode, 0);
    QCOMPARE(server.requestCount(), 1);
}

// The files each scheduler is given; nothing is registered for real.
void TestWatchCommands::schedulerFiles()
{
#ifdef Q_OS_WIN
    const CliRun shown = watch({"schedule", "--show"});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY(shown.out.contains("scheduler: the Windows Task Scheduler"));
    // The task must start the windowless runner, not the command line program.
    QVERIFY(shown.out.contains("\\queyuxingpan-watches.exe</Command>"));
    QVERIFY(shown.out.contains("<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>"));
    QVERIFY(shown.out.contains("$ schtasks.exe /Create /TN queyuxingpan-watches /XML"));
#else
    // A folder inside the temporary one takes the place of the user's own systemd units, which the
    // test must not touch.
    const QString units = m_dir->filePath("units");
    const QString service = units + "/queyuxingpan-watches.service";
    CliRun run = watch({"schedule", "--show", "--unit-folder", units});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("registered: no\n"));
    // Every argument is quoted, so a program or history path with spaces stays in one piece when
    // systemd splits the line.
    const QByteArray execStart = "ExecStart=\"" + cliProgram().toUtf8()
        + "\" \"watch\" \"run\" \"--due\" \"--database\" \"" + m_history.toUtf8() + "\"\n";
    QVERIFY2(run.out.contains(execStart), run.out.constData());
    // Showing must not write anything, so even the folder has not been made.
    QVERIFY(!QFileInfo::exists(units));

    run = watch({"schedule", "--unit-folder", units});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.err.contains("the watches are checked every 15 minutes"));
    QVERIFY(contentsOf(service).contains(execStart));
    // In systemd's calendar notation *:0/15 means every hour at minutes 0, 15, 30 and 45, which is
    // the 15 minutes the message promises.
    QVERIFY(contentsOf(units + "/queyuxingpan-watches.timer").contains("OnCalendar=*:0/15\n"));
    run = watch({"schedule", "--show", "--unit-folder", units});
    QVERIFY(run.out.contains("registered: yes, running " + cliProgram().toUtf8() + "\n"));

    // The program moved away: the registered check no longer finds it.
    QFile file(service);
    // Opening for writing empties the file first, so the old ExecStart is gone and the
    // registration names a program that is not there.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Service]\nExecStart=\"/gone/queyuxingpan-cli\" \"watch\" \"run\" \"--due\"\n");
    file.close();
    run = watch({"schedule", "--show", "--unit-folder", units});
    QVERIFY(run.out.contains(
        "registered: yes, but its program /gone/queyuxingpan-cli no longer exists"));

    QCOMPARE(watch({"unschedule", "--unit-folder", units}).exitCode, 0);
    QVERIFY(!QFileInfo::exists(service));
    QVERIFY(!QFileInfo::exists(units + "/queyuxingpan-watches.timer"));
    // Unscheduling when nothing is registered is not an error.
    QCOMPARE(watch({"unschedule", "--unit-folder", units}).exitCode, 0);
#endif
}

void TestWatchCommands::alertsRaisedOnceAndWaitInTheOutbox()
{
    LoopbackServer server(serve({{"a", {"a1", "a2"}}}));
    const QString secretFile = m_dir->filePath("secret.txt");
    QFile file(secretFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file ends in a line break, as an editor leaves it.
    file.write("SECsigningsecret42\n");
    file.close();
    CliRun run = watch({"add", "w", "--name", "a", "--host", server.host(), "--daily", "03:00",
        "--alert", "new", "--alert-drop", "a2", "--notify",
        "dingtalk=https://oapi.dingtalk.com/robot/send?access_token=tok0123456789abcd",
        "--notify-secret-file", secretFile});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Of the token only the last four characters are shown, enough to tell two robots apart.
    QVERIFY2(run.err.contains("access_token=…abcd"), run.err.constData());
    QVERIFY(!run.err.contains("tok0123456789"));
    run = watch({"show", "w"});
    QVERIFY2(run.out.contains("alerts:    any new keyword; a2 gone\n"), run.out.constData());
    QVERIFY2(run.out.contains("notify:    dingtalk "
                              "https://oapi.dingtalk.com/robot/send?access_token=…abcd, signed\n"),
        run.out.constData());
    QVERIFY(!run.out.contains("tok0123456789"));

    // The first run has nothing to compare with; the second finds a new keyword.
    QCOMPARE(watch({"run", "w"}).exitCode, 0);
    // The second answer drops a2 and brings a3, so one run meets both conditions: any new keyword,
    // and a2 gone.
    server.setHandler(serve({{"a", {"a1", "a3"}}}));
    run = watch({"run", "w"});
    QCOMPARE(run.exitCode, 0);
    // Both findings go into one alert. The line printed here gives the first and counts the rest,
    // while the stored text below has both lines.
    QVERIFY2(run.err.contains("watch \"w\": alert: new keyword: a3 (a, place 2) (and 1 more)"),
        run.err.constData());
    // With no sender in this build it waits, and says why.
    QVERIFY2(run.err.contains("not delivered"), run.err.constData());
    QVERIFY(!run.err.contains("tok0123456789"));
    QVERIFY(!run.err.contains("SECsigning"));

    // The same keywords again: nothing new, no second alert; the waiting one waits on.
    run = watch({"run", "w"});
    // An alert that could not be delivered does not make the run a failure.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("alert:"), run.err.constData());

    const QList<KeptAlert> alerts = AlertOutbox::open(m_history)->list();
    // One entry after three runs: the first had nothing to compare with, the second raised it and
    // the third found no change. Neither the failed delivery nor the later run made a copy.
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts[0].message.text, QStringLiteral("new keyword: a3 (a, place 2)\ngone: a2 (a)"));
    QCOMPARE(alerts[0].state, QStringLiteral("failing"));

    // Neither the address's token nor the secret is in the history's files.
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        // SQLite in write-ahead mode keeps recent changes in the -wal file until they are moved
        // into the main one, so a secret could sit in either. The -wal file may be absent, and
        // then it is passed over.
        QFile history(m_history + suffix);
        if (!history.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = history.readAll();
        QVERIFY(!bytes.contains("tok0123456789"));
        QVERIFY(!bytes.contains("SECsigningsecret42"));
    }

    // A watch removed takes its secrets with it: a new watch of the same id has none.
    QCOMPARE(watch({"remove", "w"}).exitCode, 0);
    // The new watch takes id 1 again, and secrets are kept under names built from the id. Any left
    // behind would pass to this watch, which was given no robot.
    QCOMPARE(watch({"add", "w", "--name", "a", "--daily", "03:00", "--alert", "new"}).exitCode, 0);
    QVERIFY(!watch({"show", "w"}).out.contains("notify:"));
    SecretStore secrets;
    // Looked up directly as well, since show would not reveal a secret that is kept but no longer
    // used.
    QVERIFY(!secrets.lookup("watch-1-webhook"));
    QVERIFY(!secrets.lookup("watch-1-sign"));
}

QTEST_GUILESS_MAIN(TestWatchCommands)
#include "TestWatchCommands.moc"
