/*
 * Runs the command-line program as a separate process against a loopback server with scripted
 * replies, and checks its exit codes, messages, output, requests and SQLite history files. A test
 * typically mines once or more to record runs, changes the replies, the file or the environment,
 * then runs a command that reads or resumes the history. Handlers that must change their answers
 * between runs read a shared atomic the test sets. Tests that need a run stopped or watched
 * halfway let the server hold a reply and wait for a known number of requests first, so the moment
 * of the signal does not depend on timing. File names under the shared temporary folder differ
 * from test to test, because runs recorded by one would otherwise show up in another.
 */
#include "CliTestSupport.h"
#include "LoopbackServer.h"
#include "SqliteDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

namespace {

// A mining run of queyuxingpan-cli left running: it waits for the replies the server holds.
class RunningCli
{
public:
    // The arguments go to the program as they are, and the constructor does not wait: a test
    // learns that the run is under way from the server's request count.
    explicit RunningCli(const QStringList &arguments)
    {
        m_process.start(cliProgram(), arguments);
        // Closes the program's standard input, so that a read from it ends at once instead of
        // waiting.
        m_process.closeWriteChannel();
    }
    // A failed check returns from the test function at once, possibly while the program still
    // waits for a held reply. Killing and reaping it here keeps it from outliving the test. The
    // tests declare the server first, so this runs before the server is destroyed.
    ~RunningCli()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Call it only while the program runs: processId() is 0 otherwise, and kill() takes 0 as the
    // caller's own process group, which is the test itself.
    bool signal(int number) { return ::kill(pid_t(m_process.processId()), number) == 0; }
    // Waits at most 10 s. False means a timeout, but also a process QProcess already knows to have
    // finished, so call it once after the signal.
    bool waitForFinished() { return m_process.waitForFinished(10'000); }
    // Meaningful only after waitForFinished() has returned true.
    int exitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
};

// The run lines of "history", each simplified: id, day, time, kind, status, queries, answered,
// keywords listed, refused, names.
QList<QByteArray> runLines(const CliRun &listed)
{
    // Split at newlines, output always gives at least one element, even when it is empty, so
    // removing the heading is valid and a command that listed nothing yields an empty list.
    QList<QByteArray> lines = listed.out.trimmed().split('\n');
    lines.removeFirst();
    for (QByteArray &line : lines)
        line = line.simplified();
    // Runs of padding are now single spaces, so tests can match neighbouring columns as one
    // string, such as " finished 2 2 2 2 a, b".
    return lines;
}

} // namespace

// Qt Test calls the private slots in the order declared. A slot ending in _data fills a table, and
// its namesake then runs once for each row, reading the row with QFETCH.
class TestHistoryCommands : public QObject
{
    Q_OBJECT
private slots:
    void outputOverTheHistoryIsRefused_data();
    void outputOverTheHistoryIsRefused();
    void diffComparesWhatBothRunsAnswered();
    void diffCountsOnlyWhatARunPlanned();
    void runsOfANameAreTheSameEverywhere();
    void historyCountsRefusals();
    void diffGuardsFormulas();
    void resumesAcrossALoneSurrogate();
    void readsWithoutChangingTheFile_data();
    void readsWithoutChangingTheFile();
    void refusesWhatIsNotAFileAtOnce_data();
    void refusesWhatIsNotAFileAtOnce();
    void refusesAFifoBesideTheHistoryAtOnce_data();
    void refusesAFifoBesideTheHistoryAtOnce();
    void sinceADayWhoseMidnightIsSkipped_data();
    void sinceADayWhoseMidnightIsSkipped();
    void resumeSaysTheHistoryCannotBeRead();
    void saysADamagedHistoryIsDamaged_data();
    void saysADamagedHistoryIsDamaged();
    void runningRunIsNotResumedTwice();
    void aHistoryMovedOverTheOneRecordedKeepsItsRuns();

private:
    // Lives as long as the test object, so its files are shared by the tests and by the rows of
    // one test; a database name used twice would carry runs over. Tests that change folder
    // permissions or add links and FIFOs make a folder of their own.
    QTemporaryDir m_dir;
    // Only builds the path; nothing is created.
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

// The real paths are not known until the test has made its folders, so the rows hold placeholders
// that the test body replaces: "H-wal" becomes the history's path followed by "-wal".
void TestHistoryCommands::outputOverTheHistoryIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments"); // H is the history file, D its folder
    QTest::newRow("mining into the history")
        << QStringList{"--database", "H", "-o", "H", "-f", "tsv", "q"};
    QTest::newRow("mining into its WAL") << QStringList{"--database", "H", "-o", "H-wal", "q"};
    QTest::newRow("mining into its shared memory")
        << QStringList{"--database", "H", "-o", "H-shm", "q"};
    QTest::newRow("mining through a link") << QStringList{"--database", "H", "-o", "D/link", "q"};
    // The same file under a different spelling: comparing the two paths as text would miss it.
    QTest::newRow("mining through another path")
        << QStringList{"--database", "H", "-o", "D/./sub/../h.sqlite3", "q"};
    // Recording is off and no database is named, yet the default history must still be protected
    // from the output.
    QTest::newRow("mining without recording") << QStringList{"--no-history", "-o", "DEFAULT", "q"};
    QTest::newRow("diff into the history")
        << QStringList{"diff", "--database", "H", "--runs", "1", "2", "-f", "tsv", "-o", "H"};
    QTest::newRow("diff through a link")
        << QStringList{"diff", "--database", "H", "q", "-o", "D/link"};
}

void TestHistoryCommands::outputOverTheHistoryIsRefused()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QTemporaryDir home;
    const QString history = dir.filePath("h.sqlite3");
    const QString defaultHistory = home.filePath("queyuxingpan/history.sqlite3");
    // The "D/./sub/../h.sqlite3" row needs this folder, since the system resolves ".." only
    // through a folder that exists.
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    LoopbackServer server(serve({{"q", {"q1", "q2"}}}));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Moves the default history into a temporary folder, so the DEFAULT row has a file to aim at
    // and the user's own history stays out of the test.
    environment.insert("XDG_DATA_HOME", home.path());
    // Two runs in each file, so that the diff rows, one of which names runs 1 and 2, have a pair
    // to compare and can fail only for their output path.
    for (const QString &database : {history, defaultHistory}) {
        for (int run = 0; run < 2; ++run)
            QCOMPARE(runCli({"--host", server.host(), "--database", database, "q"}, {}, environment)
                         .exitCode,
                0);
    }
    QVERIFY(QFile::link(history, dir.filePath("link")));
    const QByteArray before = contentsOf(history);
    const QByteArray defaultBefore = contentsOf(defaultHistory);
    // Taken after the four setup runs; a later difference can come only from the command under
    // test.
    const int requests = server.requestCount();

    // DEFAULT is tested first because it also starts with D and would otherwise become the
    // folder's path followed by "EFAULT". Options start with "-" and the word diff is in lower
    // case, so neither matches a placeholder.
    for (QString &argument : arguments) {
        if (argument == u"DEFAULT")
            argument = defaultHistory;
        else if (argument.startsWith(u'H'))
            argument.replace(0, 1, history);
        else if (argument.startsWith(u'D'))
            argument.replace(0, 1, dir.path());
    }
    // Mining rows get the loopback host; diff reads the history alone and gets no host.
    if (arguments.first() != u"diff")
        arguments = QStringList{"--host", server.host()} + arguments;
    const CliRun run = runCli(arguments, {}, environment);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("would destroy the history"), run.err);
    QCOMPARE(run.out, QByteArray());
    // The refusal comes before any query is sent, and below, both histories must be the same byte
    // for byte.
    QCOMPARE(server.requestCount(), requests);
    QCOMPARE(contentsOf(history), before);
    QCOMPARE(contentsOf(defaultHistory), defaultBefore);
}

void TestHistoryCommands::diffComparesWhatBothRunsAnswered()
{
    // Run 1 answers a, b and c; run 2 fails b; run 3 is interrupted while c gets no answer.
    std::shared_ptr<std::atomic<int>> round = std::make_shared<std::atomic<int>>(1);
    // The handler shares the round with the test, which moves it on between runs; the replies
    // change while the server and its address stay the same.
    LoopbackServer server([round](const ReceivedRequest &request) {
        const QString query = queryOf(request);
        if (*round == 2 && query == u"b")
            return ScriptedReply::http(500);
        if (*round == 3 && query == u"c")
            return ScriptedReply::silence();
        // From run 2 on, the two keywords of "a" trade places, which gives the diff exactly one
        // query with changes.
        if (query == u"a" && *round > 1)
            return ScriptedReply::suggestions({{"a2", "2"}, {"a1", "2"}});
        return graphReply({{"a", {"a1", "a2"}}, {"b", {"b1"}}, {"c", {"c1"}}}, query);
    });
    const QString database = path("answered.sqlite3");
    // No retries and one request at a time keep the count exact: three requests a run, in the
    // order a, b, c. The wait for the ninth request below relies on it.
    const QStringList mining{"--host", server.host(), "--database", database, "--retries", "0",
        "-c", "1", "-i", "0", "a", "b", "c"};
    QCOMPARE(runCli(mining).exitCode, 0);
    *round = 2;
    // The failed query makes the exit code 1, but the run is still recorded with what it did
    // answer.
    QCOMPARE(runCli(mining).exitCode, 1);

    CliRun diff = runCli({"diff", "--database", database, "a", "b", "c"});
    QCOMPARE(diff.exitCode, 0);
    // Run 1 listed a1, a2 and run 2 lists a2, a1, so a2 goes from place 2 to 1 and a1 from 1 to 2.
    QVERIFY2(diff.out.contains("\na\n  ~ a2 2→1\n  ~ a1 1→2\n"), diff.out);
    QVERIFY2(!diff.out.contains("b1"), diff.out); // never "- b1 (was 1)"
    QVERIFY2(
        diff.out.contains("in 1 query\n1 query not answered in run 2: not compared\n"), diff.out);

    *round = 3;
    RunningCli interrupted(mining);
    // Three requests from each of the first two runs and three from this one: the ninth is "c",
    // which the server holds.
    QVERIFY(server.waitForRequests(9, 30s)); // a and b answered, c held
    QVERIFY(interrupted.signal(SIGINT));
    QVERIFY(interrupted.waitForFinished());
    // 128 plus 2, the number of SIGINT.
    QCOMPARE(interrupted.exitCode(), 130);
    // Now runs 2 and 3 are compared. Run 2 lacks b and run 3 lacks c, so only a is left to
    // compare, and each gap is reported against its own run.
    diff = runCli({"diff", "--database", database, "a", "b", "c"});
    QCOMPARE(diff.exitCode, 0);
    // The first line names the older run first and the newer last, so the note at its end belongs
    // to run 3.
    const QByteArray header = diff.out.left(diff.out.indexOf('\n'));
    QVERIFY2(header.startsWith("run 2 of ") && header.endsWith(" (interrupted)"), header);
    QVERIFY2(diff.out.contains("1 query not answered in run 3: not compared\n"
                               "1 query not answered in run 2: not compared\n"),
        diff.out);
    QVERIFY2(!diff.out.contains("c1"), diff.out);
}

void TestHistoryCommands::diffCountsOnlyWhatARunPlanned()
{
    // At depth 1 each run plans the keywords its own first answer found: run 1 asks a1, which
    // run 2 never plans, and run 2 asks a3. Neither went unanswered.
    LoopbackServer server(serve({{"a", {"a1", "a2"}}, {"a1", {"x"}}, {"a2", {"y"}}}));
    const QString database = path("planned.sqlite3");
    const QStringList mining{
        "--host", server.host(), "--database", database, "-i", "0", "--depth", "1", "a"};
    QCOMPARE(runCli(mining).exitCode, 0);
    // Changes the replies on the same server, so the second run can use the same arguments.
    server.setHandler(serve({{"a", {"a2", "a3"}}, {"a2", {"y"}}, {"a3", {"z"}}}));
    QCOMPARE(runCli(mining).exitCode, 0);

    const CliRun diff = runCli({"diff", "--database", database, "a"});
    QCOMPARE(diff.exitCode, 0);
    // The answer goes from a1, a2 to a2, a3: a2 moves from 2 to 1, a3 enters at 2, and a1, once at
    // 1, is gone.
    QVERIFY2(diff.out.contains("\na\n  ~ a2 2→1\n  + a3 (2, count 2)\n  - a1 (was 1)\n"), diff.out);
    QVERIFY2(!diff.out.contains("not answered"), diff.out);
}

void TestHistoryCommands::runsOfANameAreTheSameEverywhere()
{
    LoopbackServer server(serve({{"甲", {"甲1"}}, {"乙", {"乙1"}}, {"甲a", {"甲a1"}}}));
    const QString database = path("names.sqlite3");
    const QStringList base{"--host", server.host(), "--database", database, "-i", "0"};
    // The three runs set up here are run 1 with 甲 and 乙, run 2 with 甲 alone, and run 3, which is
    // given three names but asks only for 甲. The counts below follow from them.
    QCOMPARE(runCli(base + QStringList{"甲", "乙"}).exitCode, 0);
    QCOMPARE(runCli(base + QStringList{"甲"}).exitCode, 0);
    // Three names, but --max-queries plans only the first one's queries: 甲, 甲a, 甲b.
    QCOMPARE(runCli(base + QStringList{"-e", "letters", "-m", "3", "甲", "乙", "丙"}).exitCode, 0);

    const CliRun jia = runCli({"history", "--database", database, "甲"});
    QCOMPARE(jia.exitCode, 0);
    QList<QByteArray> runs = runLines(jia);
    // All three runs asked for 甲. Run 3 is listed under that name only, though its command line
    // had two more.
    QCOMPARE(runs.size(), 3);
    QVERIFY2(runs[0].startsWith("3 ") && runs[0].endsWith(" 甲"), runs[0]);
    const CliRun yi = runCli({"history", "--database", database, "乙"});
    runs = runLines(yi);
    QCOMPARE(runs.size(), 1);
    QVERIFY2(runs[0].startsWith("1 ") && runs[0].endsWith(" 甲, 乙"), runs[0]);
    // With several names a run must have them all, which only run 1 does.
    QCOMPARE(runLines(runCli({"history", "--database", database, "甲", "乙"})).size(), 1);
    // 丙 was given to run 3 but none of its queries was planned, so no run counts as having it.
    QCOMPARE(runCli({"history", "--database", database, "丙"}).exitCode, 2);
    // Without names: the latest runs, whatever their names; options may come before the word.
    const CliRun latest = runCli({"--database", database, "history"});
    QCOMPARE(latest.exitCode, 0);
    runs = runLines(latest);
    QCOMPARE(runs.size(), 3);
    QVERIFY2(runs[0].startsWith("3 ") && runs[2].startsWith("1 "), latest.out);
    runs = runLines(runCli({"history", "--database", database, "--limit", "2"}));
    QCOMPARE(runs.size(), 2);
    QVERIFY2(runs[0].startsWith("3 ") && runs[1].startsWith("2 "), runs[1]);
    // The limit applies together with the names: one of the three runs of 甲.
    QCOMPARE(runLines(runCli({"history", "--database", database, "--limit", "1", "甲"})).size(), 1);
    // path() makes no file, so this is a history that does not exist.
    const CliRun empty = runCli({"history", "--database", path("empty.sqlite3")});
    QCOMPARE(empty.exitCode, 2);
    QVERIFY2(empty.err.contains("no history"), empty.err);

    // diff takes the same runs: 甲's last two (runs 3 and 2), over 甲's queries only.
    const CliRun diffJia = runCli({"diff", "--database", database, "甲"});
    QCOMPARE(diffJia.exitCode, 0);
    QVERIFY2(diffJia.out.startsWith("run 2 of "), diffJia.out);
    QVERIFY2(diffJia.out.contains("no changes\n"), diffJia.out);
    // One run is not enough to compare, so diff fails and names the run it found.
    const CliRun diffYi = runCli({"diff", "--database", database, "乙"});
    QCOMPARE(diffYi.exitCode, 2);
    QVERIFY2(diffYi.err.contains("only one run of these names, run 1 of"), diffYi.err);
}

// The refusals of a run, each asked again until answered, are kept with their queries and
// listed with the run.
void TestHistoryCommands::historyCountsRefusals()
{
    auto refusalsLeft = std::make_shared<std::atomic<int>>(2);
    LoopbackServer server([refusalsLeft](const ReceivedRequest &request) {
        const QString query = queryOf(request);
        // fetch_sub returns the value before the subtraction, so "b" is refused at 2 and at 1 and
        // answered at 0. The query is tested first, so a request for "a" does not use up a
        // refusal.
        if (query == u"b" && refusalsLeft->fetch_sub(1) > 0)
            return ScriptedReply::http(429, "text/plain", "slow down");
        return graphReply(Graph{{query, {query + u'1'}}}, query);
    });
    const QString database = path("refusals.sqlite3");
    const QStringList base{"--host", server.host(), "--database", database, "-i", "0"};
    // Exit code 0: a refusal that is answered on a later try does not count as a failure.
    QCOMPARE(runCli(base + QStringList{"a", "b"}).exitCode, 0);
    QCOMPARE(runCli(base + QStringList{"a"}).exitCode, 0);
    const CliRun listed = runCli({"history", "--database", database, "a"});
    QCOMPARE(listed.exitCode, 0);
    QVERIFY2(listed.out.startsWith("   run  started"), listed.out);
    // The keywords column counts every answer's listings, repeats included, and says so.
    QVERIFY2(
        listed.out.left(listed.out.indexOf('\n')).endsWith("  listed  refused  names"), listed.out);
    const QList<QByteArray> runs = runLines(listed);
    QCOMPARE(runs.size(), 2);
    // One query, one answer, one keyword (a1) and no refusal.
    QVERIFY2(runs[0].startsWith("2 ") && runs[0].endsWith(" finished 1 1 1 0 a"), runs[0]);
    // Two queries, two answers, two keywords (a1 and b1), and the two refusals of "b".
    QVERIFY2(runs[1].startsWith("1 ") && runs[1].endsWith(" finished 2 2 2 2 a, b"), runs[1]);
}

void TestHistoryCommands::diffGuardsFormulas()
{
    std::shared_ptr<std::atomic<int>> round = std::make_shared<std::atomic<int>>(1);
    LoopbackServer server([round](const ReceivedRequest &) {
        if (*round == 1)
            return ScriptedReply::suggestions({{"x", "1"}});
        // Three keywords a spreadsheet could take for formulas by their first character; the last
        // is a plain negative number, and the first also holds quotes that CSV must escape.
        return ScriptedReply::suggestions({{"=HYPERLINK(\"u\")", "1"}, {"+A1", "2"}, {"-2", "3"}});
    });
    const QString database = path("formulas.sqlite3");
    QCOMPARE(runCli({"--host", server.host(), "--database", database, "q"}).exitCode, 0);
    *round = 2;
    QCOMPARE(runCli({"--host", server.host(), "--database", database, "q"}).exitCode, 0);
    // On standard output the keywords are left as they are unless --csv-safe is given.
    const CliRun plain = runCli({"diff", "--database", database, "q", "-f", "csv"});
    QCOMPARE(plain.exitCode, 0);
    QVERIFY2(plain.out.contains("q,new,+A1,,2,,2\r\n"), plain.out);
    const CliRun safe = runCli({"diff", "--database", database, "q", "-f", "csv", "--csv-safe"});
    QCOMPARE(safe.exitCode, 0);
    // The apostrophe goes in front first, then the field is quoted for CSV: =HYPERLINK("u")
    // becomes '=HYPERLINK("u"), which is wrapped in quotes with its inner quotes doubled.
    QVERIFY2(safe.out.contains("q,new,\"'=HYPERLINK(\"\"u\"\")\",,1,,1\r\n"), safe.out);
    QVERIFY2(safe.out.contains("q,new,'+A1,,2,,2\r\n"), safe.out);
    QVERIFY2(safe.out.contains("q,new,-2,,3,,3\r\n"), safe.out); // a number stays one
    // A file is guarded without asking, and a csv file starts with the byte-order mark.
    const QString file = path("changes.csv");
    const CliRun toFile = runCli({"diff", "--database", database, "q", "-f", "csv", "-o", file});
    QCOMPARE(toFile.exitCode, 0);
    const QByteArray written = contentsOf(file);
    QVERIFY2(written.startsWith("\xEF\xBB\xBFquery,change,keyword,"), written);
    QVERIFY2(written.contains("q,new,'+A1,,2,,2\r\n"), written);
    // Four rows: three new keywords and x, which is gone. The heading is not counted.
    QCOMPARE(QString::fromUtf8(toFile.err),
        "queyuxingpan-cli: wrote 4 rows to " + QDir::toNativeSeparators(file) + u'\n');
    // --csv-raw turns off the guard that a file otherwise gets, and the same file is written anew.
    const CliRun raw
        = runCli({"diff", "--database", database, "q", "-f", "tsv", "--csv-raw", "-o", file});
    QCOMPARE(raw.exitCode, 0);
    QVERIFY2(contentsOf(file).contains("q\tnew\t+A1\t\t2\t\t2\n"), contentsOf(file));
    // No format is given here and the default is neither csv nor tsv, so the option is refused
    // rather than ignored.
    const CliRun tsv = runCli({"diff", "--database", database, "q", "--csv-safe"});
    QCOMPARE(tsv.exitCode, 2);
    QVERIFY2(tsv.err.contains("--csv-safe applies to --format csv or tsv only"), tsv.err);
}

void TestHistoryCommands::resumesAcrossALoneSurrogate()
{
    // The reply of "a" holds "x\ud800", which the output writes as U+FFFD; "b" is held, and the
    // run interrupted there.
    std::shared_ptr<std::atomic<bool>> holding = std::make_shared<std::atomic<bool>>(true);
    // The flag is shared with the handler: "b" is held until the test clears it, then answered in
    // the resumed run and in the whole one.
    LoopbackServer server([holding](const ReceivedRequest &request) {
        if (queryOf(request) == u"b") {
            if (*holding)
                return ScriptedReply::silence();
            return ScriptedReply::suggestions({{"b1", "1"}});
        }
        // In a raw string the backslash is sent as it stands, so the program receives the JSON
        // escape and has to decode the lone surrogate itself.
        return ScriptedReply::http(
            200, "application/json;charset=UTF-8", R"({"result":[["x\ud800","5"],["y","6"]]})");
    });
    const QString database = path("surrogate.sqlite3");
    const QString output = path("surrogate.tsv");
    // One request at a time, so when the second arrives "a" has been answered and "b" is the one
    // held.
    const QStringList options{"--host", server.host(), "--database", database, "-c", "1", "-i", "0",
        "-f", "tsv", "-o", output, "a", "b"};
    RunningCli interrupted(options);
    QVERIFY(server.waitForRequests(2, 30s));
    QVERIFY(interrupted.signal(SIGINT));
    QVERIFY(interrupted.waitForFinished());
    QCOMPARE(interrupted.exitCode(), 130);

    *holding = false;
    // The same options, output file included: the resumed run has to complete the file the
    // interrupted one began.
    const CliRun resumed = runCli(QStringList{"--resume"} + options);
    QCOMPARE(resumed.exitCode, 0);
    // "b" is there twice, held and then asked again, while "a" is not asked a second time. Check
    // this before the whole run below, which adds its own requests.
    QCOMPARE(receivedQueries(server), (QStringList{"a", "b", "b"}));
    // The same mining without an interruption, into its own output and history. The resumed file
    // must equal it byte for byte, so a row lost, repeated or written differently around the
    // surrogate shows up.
    QStringList whole = options;
    whole[whole.indexOf(output)] = path("surrogate-whole.tsv");
    whole[whole.indexOf(database)] = path("surrogate-other.sqlite3");
    QCOMPARE(runCli(whole).exitCode, 0);
    QCOMPARE(contentsOf(output), contentsOf(path("surrogate-whole.tsv")));
    // EF BF BD is U+FFFD in UTF-8. Checked apart, because the comparison above would also hold if
    // both files were wrong in the same way.
    QVERIFY(contentsOf(output).contains("a\ta\t0\t1\tx\xEF\xBF\xBD\t5\n"));
}

void TestHistoryCommands::readsWithoutChangingTheFile_data()
{
    // "empty"; "read-only": the file, in a folder anyone may write in; "protected": the file and
    // its folder; read by a user who may not write the file (nobody, when the tests run as root)
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("history, empty file") << "empty" << QStringList{"history", "a"};
    QTest::newRow("diff, empty file") << "empty" << QStringList{"diff", "a"};
    // Two kinds by four commands, which makes eight rows beside the two for the empty file.
    for (const char *kind : {"read-only", "protected"}) {
        for (const char *command : {"history", "diff", "roots", "title"}) {
            QTest::addRow("%s, %s file", command, kind) << kind << QStringList{command, "a"};
        }
    }
}

void TestHistoryCommands::readsWithoutChangingTheFile()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, command);
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    // A file of zero bytes, which holds no tables at all.
    if (kind == u"empty") {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        LoopbackServer server(serve({{"a", {"a1"}}}));
        // diff needs two runs to compare.
        for (int run = 0; run < 2; ++run)
            QCOMPARE(runCli({"--host", server.host(), "--database", database, "a"}).exitCode, 0);
        // Only now, since the mining above has to write the file.
        QVERIFY(QFile::setPermissions(
            database, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    // Two days back, so that a write to the empty file would show in its modification time even on
    // a file system with coarse time stamps.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
    if (kind == u"empty") {
        QFile file(database);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = contentsOf(database);
    const QDateTime modified = QFileInfo(database).lastModified();
    // The names of the files in the folder before the command; any file left beside the database
    // would change the list.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);

    // Inserted after the command word and in this order: "history", "a" becomes "history",
    // "--database", the path, "a".
    command.insert(1, "--database");
    command.insert(2, database);
    CliRun run;
    if (kind != u"empty") {
        // Folders anyone may enter; the read-only file's anyone may write in too.
        const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther;
        const QFileDevice::Permissions writable = readable | QFileDevice::WriteOwner
            | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        // A QTemporaryDir is open to its owner alone, so without this another user could not even
        // enter it. The protected kind loses write permission for the owner too.
        QVERIFY(QFile::setPermissions(dir.path(), kind == u"protected" ? readable : writable));
        // Permissions do not hold root back: the program then runs as nobody.
        if (::geteuid() == 0) {
            if (QStandardPaths::findExecutable("setpriv").isEmpty())
                QSKIP("running as root, without setpriv to run the program as another user");
            // User and group 65534 own neither the file nor the folder, and --clear-groups drops
            // root's other groups, so only the permissions for others apply.
            run = runProgram(QStandardPaths::findExecutable("setpriv"),
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", cliProgram()}
                    + command);
        } else {
            run = runCli(command);
        }
        // Gives the owner write permission back, which removing the folder needs. It stands before
        // the checks because a failed one returns at once.
        QFile::setPermissions(dir.path(), readable | QFileDevice::WriteOwner);
    } else {
        run = runCli(command);
    }
    if (kind == u"empty") {
        // An empty file counts as having no history rather than as damaged, and must stay empty.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("there is no history in"), run.err);
    } else {
        // Checked before the exit code, so that a failure prints what the program said.
        QVERIFY2(run.err.isEmpty(), run.err);
        QCOMPARE(run.exitCode, 0);
    }
    // Nothing was made beside it either: no -wal, no -shm.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
    QCOMPARE(contentsOf(database), before);
    QCOMPARE(QFileInfo(database).lastModified(), modified);
    QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestHistoryCommands::refusesWhatIsNotAFileAtOnce_data()
{
    // Each command ends with --database, so the path appended by the test becomes its value.
    QTest::addColumn<QStringList>("command"); // the FIFO's path follows
    QTest::newRow("mining") << QStringList{"q", "--database"};
    QTest::newRow("resume") << QStringList{"--resume", "q", "--database"};
    QTest::newRow("history") << QStringList{"history", "q", "--database"};
    QTest::newRow("diff") << QStringList{"diff", "q", "--database"};
}

void TestHistoryCommands::refusesWhatIsNotAFileAtOnce()
{
    QFETCH(QStringList, command);
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    LoopbackServer server(serve({{"q", {"q1"}}}));
    // Opening a FIFO waits for a writer: a run that blocks is given up after 10 s. Only mining
    // takes --host.
    const bool reads = command.constFirst() == u"history" || command.constFirst() == u"diff";
    const QStringList host = reads ? QStringList{} : QStringList{"--host", server.host()};
    const CliRun run = runCli(host + command + QStringList{fifo}, {}, {}, 10s);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("not a regular file"), run.err);
    // Refused before any query is sent, for mining and resuming too.
    QCOMPARE(server.requestCount(), 0);
}

void TestHistoryCommands::refusesAFifoBesideTheHistoryAtOnce_data()
{
    QTest::addColumn<QStringList>("command"); // --database and the history's path follow
    QTest::addColumn<QString>("suffix");
    QTest::newRow("mining, a journal") << QStringList{"q"} << "-journal";
    QTest::newRow("history, a journal") << QStringList{"history", "q"} << "-journal";
    QTest::newRow("diff, a journal") << QStringList{"diff", "q"} << "-journal";
    QTest::newRow("roots, a log") << QStringList{"roots", "q"} << "-wal";
}

// SQLite opens a journal it finds beside the file to read it: a FIFO there waits for a writer.
void TestHistoryCommands::refusesAFifoBesideTheHistoryAtOnce()
{
    QFETCH(QStringList, command);
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    LoopbackServer server(serve({{"q", {"q1"}}}));
    // A sound history first, so that the FIFO beside it is the only reason to refuse.
    for (int run = 0; run < 2; ++run)
        QCOMPARE(runCli({"--host", server.host(), "--database", database, "q"}).exitCode, 0);
    const QString fifo = database + suffix;
    // mkfifo fails if the name is taken, so this also shows that the finished runs left no such
    // file behind.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The host is mining's option: the history's commands take none.
    const QStringList host
        = command.first() == u"q" ? QStringList{"--host", server.host()} : QStringList{};
    const CliRun run = runCli(host + command + QStringList{"--database", database}, {}, {}, 10s);
    QCOMPARE(run.exitCode, 2);
    // The message has to name the FIFO itself, not only the history it stands beside.
    QVERIFY2(run.err.contains(QFile::encodeName(fifo)) && run.err.contains("not a regular file"),
        run.err);
    // The two setup runs sent one request each; the refused command adds none.
    QCOMPARE(server.requestCount(), 2);
}

void TestHistoryCommands::sinceADayWhoseMidnightIsSkipped_data()
{
    QTest::addColumn<QString>("since");
    QTest::newRow("the day") << "2026-09-06";
    QTest::newRow("a time in the gap") << "2026-09-06T00:30";
    QTest::newRow("the gap's start, with seconds") << "2026-09-06T00:00:00.5";
    QTest::newRow("the gap's end") << "2026-09-06T01:00";
}

void TestHistoryCommands::sinceADayWhoseMidnightIsSkipped()
{
    // In Chile the clocks go from 00:00 to 01:00 on 2026-09-06: the day starts at 01:00, and a
    // time the clocks skip is taken as the first moment after it.
    QFETCH(QString, since);
    // Without the zone's data the TZ value could not take effect, and the gap the test is about
    // would not exist.
    if (!QFile::exists("/usr/share/zoneinfo/America/Santiago"))
        QSKIP("no time zone data for America/Santiago");
    LoopbackServer server(serve({{"a", {"a1"}}}));
    const QString database = path("since.sqlite3");
    QProcessEnvironment chile = QProcessEnvironment::systemEnvironment();
    // Set for the program alone; the test process keeps its own time zone.
    chile.insert("TZ", "America/Santiago");
    QCOMPARE(runCli({"--host", server.host(), "--database", database, "a"}, {}, chile).exitCode, 0);
    const CliRun run = runCli({"diff", "--database", database, "--since", since, "a"}, {}, chile);
    QCOMPARE(run.exitCode, 2);
    // The message repeats the moment that --since was read as, so each row must give 01:00
    // whatever it was written as.
    QVERIFY2(run.err.contains("no run of these names started before 2026-09-06 01:00;"), run.err);
}

void TestHistoryCommands::resumeSaysTheHistoryCannotBeRead()
{
    // A finished run, then the pages that list the runs' names spoilt: finding the run to resume
    // reads them and fails.
    LoopbackServer server(tenEach());
    const QString database = path("spoilt.sqlite3");
    QStringList options{
        "--host", server.host(), "--database", database, "-e", "digits", "-i", "0", "q"};
    QCOMPARE(runCli(options).exitCode, 0);
    // The root pages are looked up in the schema instead of being fixed, since their numbers
    // depend on the order in which tables and indexes were made.
    QList<qint64> pages;
    qint64 pageSize = 0;
    {
        // The block closes the connection before the file is overwritten below.
        SqliteDatabase db;
        QVERIFY(db.open(database, SQLITE_OPEN_READONLY).ok());
        SqliteStatement size = db.prepare(QStringLiteral("PRAGMA page_size"));
        QCOMPARE(size.step(), SqliteStatement::Step::Row);
        pageSize = size.columnInt64(0);
        // Matching tbl_name takes in the indexes of run_names along with the table, so no intact
        // index is left to answer the lookup.
        SqliteStatement roots = db.prepare(
            QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE tbl_name = 'run_names'"
                           " OR name = 'runs_by_names'"));
        while (roots.step() == SqliteStatement::Step::Row)
            pages.append(roots.columnInt64(0));
    }
    // If the schema's names change, the query finds nothing; without this check the test would go
    // on with an undamaged file.
    QVERIFY(!pages.isEmpty());
    {
        QFile file(database);
        QVERIFY(file.open(QIODevice::ReadWrite));
        for (qint64 page : std::as_const(pages)) {
            // SQLite numbers pages from 1: with pages of 4096 bytes, page 5 starts at byte 16384.
            QVERIFY(file.seek((page - 1) * pageSize));
            // 0xA5 in a page's first byte is no b-tree page type, so SQLite reports the page as
            // malformed when it reads it.
            QCOMPARE(file.write(QByteArray(int(pageSize), '\xA5')), pageSize);
        }
    }
    const CliRun run = runCli(QStringList{"--resume"} + options);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QFile::encodeName(database)), run.err);
    QVERIFY2(run.err.contains("malformed"), run.err);
    // A read error must not pass for an empty result, which would tell the user that there is
    // nothing to resume.
    QVERIFY2(!run.err.contains("no run of these names"), run.err);
    // The first run's q and q0 to q9; the failed resume sends nothing.
    QCOMPARE(server.requestCount(), 11);
}

void TestHistoryCommands::saysADamagedHistoryIsDamaged_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("history") << QStringList{"history", "a"} << "en"
                             << QByteArray("the history is damaged: ");
    QTest::newRow("diff") << QStringList{"diff", "a"} << "en"
                          << QByteArray("the history is damaged: ");
    QTest::newRow("roots") << QStringList{"roots", "a"} << "en"
                           << QByteArray("the history is damaged: ");
    // "history" comes twice, so that the message is also checked in translation.
    QTest::newRow("history, in Chinese")
        << QStringList{"history", "a"} << "zh_CN" << QByteArray("历史记录已损坏：");
}

// The page that lists the runs, its count of rows flipped to none: SQLite reads it as a table of
// no runs.
void TestHistoryCommands::saysADamagedHistoryIsDamaged()
{
    QFETCH(QStringList, command);
    QFETCH(QString, language);
    QFETCH(QByteArray, message);
    LoopbackServer server(serve({{"a", {"a1", "a2"}}}));
    // The rows share one folder, and two of them run "history", so the language is part of the
    // name too.
    const QString database = path("damaged-" + language + command[0] + ".sqlite3");
    for (int run = 0; run < 2; ++run)
        QCOMPARE(runCli({"--host", server.host(), "--database", database, "a"}).exitCode, 0);
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        SqliteDatabase db;
        QVERIFY(db.open(database, SQLITE_OPEN_READONLY).ok());
        SqliteStatement size = db.prepare(QStringLiteral("PRAGMA page_size"));
        QCOMPARE(size.step(), SqliteStatement::Step::Row);
        pageSize = size.columnInt64(0);
        SqliteStatement root
            = db.prepare(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'runs'"));
        QCOMPARE(root.step(), SqliteStatement::Step::Row);
        page = root.columnInt64(0);
    }
    {
        QFile file(database);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A b-tree page keeps its number of cells in the two bytes at offset 3. For page 3 of 4096
        // bytes that is byte 8195.
        QVERIFY(file.seek((page - 1) * pageSize + 3));
        QCOMPARE(file.write(QByteArray(2, '\0')), 2);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUEYU_LANG", language);
    const CliRun run = runCli(command + QStringList{"--database", database}, {}, environment);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err);
    // No partial or empty listing may come before the error.
    QVERIFY2(run.out.isEmpty(), run.out);
}

void TestHistoryCommands::runningRunIsNotResumedTwice()
{
    std::shared_ptr<std::atomic<bool>> holding = std::make_shared<std::atomic<bool>>(true);
    const ReplyHandler answers = tenEach();
    // Only "q5" is held; everything else gets the ten keywords of tenEach().
    LoopbackServer server([holding, answers](const ReceivedRequest &request) {
        if (*holding && queryOf(request) == u"q5")
            return ScriptedReply::silence();
        return answers(request);
    });
    const QString database = path("running.sqlite3");
    const QStringList options{
        "--host", server.host(), "--database", database, "-e", "digits", "-c", "1", "-i", "0", "q"};
    RunningCli first(options);
    QVERIFY(server.waitForRequests(7, 30s)); // q, q0 to q4 answered, q5 held

    // Another process may not continue it meanwhile, and "history" shows it running.
    const CliRun second = runCli(QStringList{"--resume"} + options);
    QCOMPARE(second.exitCode, 2);
    QVERIFY2(second.err.contains("run 1 is still running in another process"), second.err);
    QCOMPARE(server.requestCount(), 7);
    QList<QByteArray> runs = runLines(runCli({"history", "--database", database, "q"}));
    QCOMPARE(runs.size(), 1);
    QVERIFY2(runs[0].contains(" running "), runs[0]);

    // Killed once the six answers are committed (answers that come close together share a
    // commit a moment later), it is interrupted, and continued at once.
    QTRY_VERIFY_WITH_TIMEOUT(
        runLines(runCli({"history", "--database", database, "q"}))[0].contains(" running 6 6 60 "),
        10'000);
    // SIGKILL cannot be caught, so the program gets no chance to record its own end. The next
    // command has to find out that the run is no longer alive.
    QVERIFY(first.signal(SIGKILL));
    QVERIFY(first.waitForFinished());
    runs = runLines(runCli({"history", "--database", database, "q"}));
    QVERIFY2(runs[0].contains(" interrupted "), runs[0]);
    *holding = false;
    const CliRun resumed = runCli(QStringList{"--resume"} + options);
    QCOMPARE(resumed.exitCode, 0);
    // The first seven requests belong to the killed process. The resumed one starts with q5, whose
    // reply never came, and repeats none of the six already answered.
    QCOMPARE(receivedQueries(server).mid(7), (QStringList{"q5", "q6", "q7", "q8", "q9"}));
    // Eleven queries of ten keywords, a line each: the output also holds the six answers the first
    // process received.
    QCOMPARE(resumed.out.count('\n'), 11 * 10);
}

// Another history moved over the one a run records ("mv other.sqlite3 h.sqlite3"): the run's
// log, beside the new file under the same name, must not become that file's.
void TestHistoryCommands::aHistoryMovedOverTheOneRecordedKeepsItsRuns()
{
    // The delay keeps the run going while the file is moved: eleven queries one at a time take at
    // least 3.3 s.
    LoopbackServer server(tenEach(300ms));
    const QString database = path("moved-over.sqlite3");
    const QString placed = path("placed.sqlite3");
    for (int run = 0; run < 2; ++run)
        QCOMPARE(runCli({"--host", server.host(), "--database", placed, "p"}).exitCode, 0);
    const QStringList options{
        "--host", server.host(), "--database", database, "-e", "digits", "-c", "1", "-i", "0", "q"};
    // The two runs for "p" have already used this server, so the wait below counts from here.
    const int before = server.requestCount();
    // A plain QProcess, because this test also reads what the program prints, which RunningCli
    // does not offer.
    QProcess mining;
    mining.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    mining.start(cliProgram(), options);
    // The third request has come in, so the run has started and still has eight queries to go.
    QVERIFY(server.waitForRequests(before + 3, 30s));
    // rename() replaces the target in one step. The program keeps the file it had open, while the
    // path now leads to the other history.
    QCOMPARE(
        ::rename(QFile::encodeName(placed).constData(), QFile::encodeName(database).constData()),
        0);
    QVERIFY(mining.waitForFinished(30'000));
    const QByteArray err = mining.readAllStandardError();
    QCOMPARE(mining.exitCode(), 0); // mining goes on
    QVERIFY2(err.contains("replaced") && err.contains("mining goes on"), err);
    // The output is complete although the file it was recording to is gone from its path.
    QCOMPARE(mining.readAllStandardOutput().count('\n'), 11 * 10);

    // The file in its place holds its own two runs, now and after the next run checkpoints it.
    QCOMPARE(runLines(runCli({"history", "--database", database, "p"})).size(), 2);
    // The run for "q" went into the file that was replaced, so the one now under this name does
    // not know it.
    QCOMPARE(runCli({"history", "--database", database, "q"}).exitCode, 2);
    QCOMPARE(runCli({"--host", server.host(), "--database", database, "-i", "0", "p"}).exitCode, 0);
    // The new run joins the two that were there, and below, no log may be left once it has ended.
    QCOMPARE(runLines(runCli({"history", "--database", database, "p"})).size(), 3);
    QVERIFY(!QFile::exists(database + "-wal"));
}

// Runs with a QCoreApplication, so the tests need no display. The .moc below is included because
// the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestHistoryCommands)
#include "TestHistoryCommands.moc"
