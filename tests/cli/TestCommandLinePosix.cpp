#include "BuildSettings.h"
#include "CliTestSupport.h"
#include "LoopbackServer.h"
#include "RequestAddress.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

namespace {

// The type bits of what path is, without following a last symbolic link; 0 when it is missing.
mode_t typeOf(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Whether the process catches SIGTERM, as Linux's /proc/PID/status says (SigCgt, a mask in hex).
bool catchesTerm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Runs a shell command line, in which "$0" is queyuxingpan-cli and "$@" the arguments.
CliRun runShell(const QString &script, const QStringList &arguments)
{
    return runProgram(
        QStringLiteral("/bin/bash"), QStringList{"-c", script, cliProgram()} + arguments);
}

} // namespace

// The program among what POSIX systems have: special files, a full disk, a size limit, closed
// and broken streams, signals and a terminal.
class TestCommandLinePosix : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outputOntoSpecialFiles_data();
    void outputOntoSpecialFiles();
    void appendingStandardOutput();
    void fullDiskStopsAtOnce_data();
    void fullDiskStopsAtOnce();
    void fileTooLargeStopsAtOnce();
    void closedStandardOutput();
    void brokenPipeIsQuiet();
    void interruptedBySignal_data();
    void interruptedBySignal();
    void signalBeforeTheRunStarts();
    void inputsWithoutEnd_data();
    void inputsWithoutEnd();
    void controlsEscapedOnTerminal();
    void resumeAfterAnInterruption_data();
    void resumeAfterAnInterruption();
    void writeErrorMidRunWarnsOnce();
    void outputThatIsAnInputThroughLinks_data();
    void outputThatIsAnInputThroughLinks();
    void replacedOutputKeepsItsGroup();
    void csvToADeviceStaysAsItIs();

private:
    // The data folder of every program run here (XDG_DATA_HOME), so that no run touches the
    // user's own history.
    QTemporaryDir m_dataHome;
};

void TestCommandLinePosix::initTestCase()
{
    QVERIFY(m_dataHome.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
}

void TestCommandLinePosix::outputOntoSpecialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("/dev/null") << "/dev/null";
    QTest::newRow("symbolic link to /dev/null") << "link to /dev/null";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("symbolic link to a regular file") << "link to file";
    QTest::newRow("/dev/stdout as a pipe") << "/dev/stdout";
}

void TestCommandLinePosix::outputOntoSpecialFiles()
{
    QFETCH(QString, kind);
    LoopbackServer server(serve({{"q", {"k1", "k2"}}}));
    QTemporaryDir dir;
    const QString link = dir.filePath("link");
    const QString fifo = dir.filePath("fifo");
    const QString file = dir.filePath("file.txt");
    QString output = kind;
    QProcess reader;
    if (kind == u"link to /dev/null") {
        QVERIFY(QFile::link("/dev/null", link));
        output = link;
    } else if (kind == u"link to file") {
        QVERIFY(writeOldContents(file));
        QVERIFY(QFile::link(file, link));
        output = link;
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        reader.start("cat", {fifo});
        QVERIFY(reader.waitForStarted());
        output = fifo;
    }
    const CliRun run = runCli({"--host", server.host(), "-o", output, "q"});
    QCOMPARE(run.exitCode, 0);
    // Where the rows went is said for a regular file only: the others show it themselves.
    QCOMPARE(run.err,
        kind == u"link to file" ? "queyuxingpan-cli: wrote 2 rows to " + link.toUtf8() + '\n'
                                : QByteArray());
    if (kind == u"/dev/stdout") {
        QCOMPARE(run.out, QByteArray("k1\nk2\n")); // QProcess reads it through a pipe
    } else {
        QCOMPARE(run.out, QByteArray());
    }
    QCOMPARE(typeOf("/dev/null"), mode_t(S_IFCHR));
    if (kind == u"fifo") {
        QVERIFY(reader.waitForFinished());
        QCOMPARE(reader.readAllStandardOutput(), QByteArray("k1\nk2\n"));
        QCOMPARE(typeOf(fifo), mode_t(S_IFIFO));
    }
    if (kind.startsWith(u"link"))
        QCOMPARE(typeOf(link), mode_t(S_IFLNK));
    if (kind == u"link to file") {
        QCOMPARE(typeOf(file), mode_t(S_IFREG));
        QCOMPARE(contentsOf(file), QByteArray("k1\nk2\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System),
            (QStringList{"file.txt", "link"}));
    }
}

void TestCommandLinePosix::appendingStandardOutput()
{
    // The shell opened the file to append; /dev/stdout must not start over at its beginning.
    LoopbackServer server(serve({{"q", {"k1", "k2"}}}));
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QVERIFY(writeOldContents(path));
    const CliRun run = runShell(QStringLiteral("exec \"$0\" \"$@\" >>'%1'").arg(path),
        {"--host", server.host(), "-o", "/dev/stdout", "q"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(contentsOf(path), QByteArray(kOldContents) + "k1\nk2\n");
    QCOMPARE(typeOf("/dev/stdout"), mode_t(S_IFLNK));
}

void TestCommandLinePosix::fullDiskStopsAtOnce_data()
{
    QTest::addColumn<bool>("viaOption");
    QTest::newRow("--output /dev/full") << true;
    QTest::newRow("standard output on /dev/full") << false;
}

void TestCommandLinePosix::fullDiskStopsAtOnce()
{
    QFETCH(bool, viaOption);
    LoopbackServer server(tenEach());
    const QStringList arguments
        = {"--host", server.host(), "-e", "letters", "-c", "1", "-i", "0", "-f", "tsv", "q"};
    const CliRun run = viaOption ? runCli(arguments + QStringList{"-o", "/dev/full"})
                                 : runShell("exec \"$0\" \"$@\" >/dev/full", arguments);
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains("No space left on device"), run.err);
    QCOMPARE(run.err.count('\n'), 1);
    // The header line already fails: not one query needs to be sent, and at most the first is.
    QVERIFY2(server.requestCount() <= 1, QByteArray::number(server.requestCount()));
    // Run as root, the program could have replaced the device with a regular file.
    QCOMPARE(typeOf("/dev/full"), mode_t(S_IFCHR));
}

void TestCommandLinePosix::fileTooLargeStopsAtOnce()
{
    // A regular file that cannot grow past 1 KiB (the shell's file size limit, its signal
    // ignored so that the write fails instead): the run stops at the failing write, and the file
    // is left as it was.
    LoopbackServer server(tenEach());
    QTemporaryDir dir;
    const QString path = dir.filePath("out.tsv");
    QVERIFY(writeOldContents(path));
    const CliRun run = runShell("ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\"",
        {"--host", server.host(), "--no-history", "-e", "letters", "-c", "1", "-i", "0", "-f",
            "tsv", "-o", path, "q"});
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains("File too large") && run.err.contains(path.toUtf8()), run.err);
    QVERIFY2(server.requestCount() < 10, QByteArray::number(server.requestCount()));
    QCOMPARE(contentsOf(path), QByteArray(kOldContents));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList{"out.tsv"});
}

void TestCommandLinePosix::closedStandardOutput()
{
    LoopbackServer server(tenEach());
    const CliRun run = runShell("exec \"$0\" \"$@\" >&-", {"--host", server.host(), "q"});
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(
        run.err.contains("standard output") && run.err.contains("Bad file descriptor"), run.err);
}

void TestCommandLinePosix::brokenPipeIsQuiet()
{
    // The reader takes one line and goes; the replies come slowly enough that rows are still
    // being written after it has gone.
    LoopbackServer server(tenEach(50ms));
    const CliRun run = runShell("\"$0\" \"$@\" | head -n 1; echo \"${PIPESTATUS[0]}\" >&2",
        {"--host", server.host(), "-e", "letters", "-c", "1", "-i", "0", "q"});
    QCOMPARE(run.out, QByteArray("q0\n"));
    QCOMPARE(run.err, QByteArray("141\n")); // nothing said, the status a pipe's writer gets
    QVERIFY2(server.requestCount() < 27, QByteArray::number(server.requestCount()));
}

void TestCommandLinePosix::interruptedBySignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("fileExisted");
    QTest::newRow("SIGINT, new file") << int(SIGINT) << false;
    QTest::newRow("SIGINT, file kept") << int(SIGINT) << true;
    QTest::newRow("SIGTERM, new file") << int(SIGTERM) << false;
    QTest::newRow("SIGTERM, file kept") << int(SIGTERM) << true;
}

void TestCommandLinePosix::interruptedBySignal()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, fileExisted);
    // "a" is answered, "b" never is; the signal comes while the program waits for "b".
    const Graph graph = smallGraph();
    LoopbackServer server([graph](const ReceivedRequest &request) {
        if (queryOf(request) == u"b")
            return ScriptedReply::silence();
        return graphReply(graph, queryOf(request));
    });
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    if (fileExisted)
        QVERIFY(writeOldContents(path));
    QProcess process;
    process.start(cliProgram(),
        {"--host", server.host(), "-f", "csv", "-o", path, "--interval", "0", "--progress", "a",
            "b"});
    QVERIFY(process.waitForStarted());
    process.closeWriteChannel();
    QVERIFY(server.waitForRequests(2, 30s));
    // Wait until "a"'s reply has arrived and the progress line shows it.
    process.setReadChannel(QProcess::StandardError);
    QByteArray err;
    QDeadlineTimer deadline(30s);
    while (!err.contains("queries 1/2") && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    QVERIFY2(err.contains("queries 1/2"), err);
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(10'000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    err += process.readAllStandardError();
    // The progress line was drawn and then wiped; after it comes only the line that says how to
    // go on.
    const QByteArray after = err.mid(err.lastIndexOf('\r') + 1);
    QVERIFY2(after.startsWith("queyuxingpan-cli: interrupted; run the same command with --resume "
                              "to continue run "),
        err);
    QCOMPARE(after.count('\n'), 1);
    if (fileExisted) {
        QCOMPARE(contentsOf(path), QByteArray(kOldContents));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{"out.csv"});
    } else {
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
    }
}

void TestCommandLinePosix::signalBeforeTheRunStarts()
{
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        QSKIP("needs /proc to see when the program catches signals");
    LoopbackServer server(tenEach());
    // The names come from standard input, which the test keeps open: the program waits for them
    // early on, long before a run would start.
    QProcess process;
    process.start(cliProgram(), {"--host", server.host(), "--no-history"});
    QVERIFY(process.waitForStarted());
    // A signal before the program catches it has its default effect whatever the program does:
    // it is sent once the program catches it, or after 5 s.
    QDeadlineTimer deadline(5s);
    while (!catchesTerm(process.processId()) && !deadline.hasExpired())
        QTest::qSleep(1);
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(10'000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(server.requestCount(), 0);
}

void TestCommandLinePosix::inputsWithoutEnd_data()
{
    QTest::addColumn<QString>("script"); // "$0" is the program, "$@" the stand-in's --host
    QTest::addColumn<QByteArray>("error");
    // /dev/zero holds NUL characters, which no text list holds; an endless line of x does not.
    const QString endless = QStringLiteral("<(tr '\\0' x < /dev/zero)");
    QTest::newRow("--input") << R"("$0" "$@" --input /dev/zero)"
                             << QByteArray(
                                    "name file \"/dev/zero\", line 1: holds a NUL character");
    QTest::newRow("--input, an endless line")
        << R"("$0" "$@" --input )" + endless << QByteArray("line 1: longer than 64 KiB");
    QTest::newRow("standard input")
        << R"("$0" "$@" < /dev/zero)" << QByteArray("standard input, line 1: holds a NUL");
    QTest::newRow("standard input, an endless line")
        << R"(tr '\0' x < /dev/zero | "$0" "$@")"
        << QByteArray("standard input, line 1: longer than 64 KiB");
    QTest::newRow("--expand") << R"("$0" "$@" -e /dev/zero a)"
                              << QByteArray("suffix file \"/dev/zero\", line 1: holds a NUL");
    QTest::newRow("roots --from") << R"("$0" roots --from /dev/zero)"
                                  << QByteArray("\"/dev/zero\", line 1: longer than 1 MiB");
    QTest::newRow("title --from") << R"("$0" title --from /dev/zero)"
                                  << QByteArray("\"/dev/zero\", line 1: longer than 1 MiB");
    QTest::newRow("--from, bytes that are not text")
        << R"("$0" roots --from /dev/urandom)" << QByteArray("the file is not UTF-8 text");
    QTest::newRow("--user-dict") << R"("$0" roots --from /dev/null --user-dict /dev/zero)"
                                 << QByteArray("word list \"/dev/zero\": line 1 holds a NUL");
    QTest::newRow("--stop-words, an endless line") << R"("$0" title --from /dev/null --stop-words )"
            + endless << QByteArray(": line 1 is longer than 64 KiB");
}

void TestCommandLinePosix::inputsWithoutEnd()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, error);
    LoopbackServer server(tenEach());
    // Refused at once, long before /dev/zero could fill the memory: a run that takes 20 s fails.
    const QString host = script.contains(u"\"$@\"") ? server.host() : QString();
    const CliRun run = runProgram(QStringLiteral("/bin/bash"),
        {"-c", script, cliProgram(), "--host", host, "--no-history"}, {}, {}, 20s);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(error), run.err);
    QCOMPARE(server.requestCount(), 0);
}

void TestCommandLinePosix::controlsEscapedOnTerminal()
{
    LoopbackServer server(serve({{"q", {"a\x1b[31mb\x7f", "c"}}}));
    // Standard output on a pseudo-terminal of the test's own.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    QProcess process;
    process.setChildProcessModifier([slave] { ::dup2(slave, 1); });
    process.start(cliProgram(), {"--host", server.host(), "q"});
    QVERIFY(process.waitForStarted());
    ::close(slave);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.exitCode(), 0);
    QByteArray shown;
    char buffer[512];
    pollfd ready{master, POLLIN, 0};
    while (::poll(&ready, 1, 1000) > 0) {
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count <= 0)
            break;
        shown.append(buffer, count);
    }
    ::close(master);
    // The terminal turns each line feed into CR LF.
    QCOMPARE(shown, QByteArray("a\\x1B[31mb\\x7F\r\nc\r\n"));
}

void TestCommandLinePosix::resumeAfterAnInterruption_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("concurrency");
    QTest::addColumn<QString>("held");        // the query that gets no answer before the signal
    QTest::addColumn<int>("sentBefore");      // requests before the signal
    QTest::addColumn<int>("keptBefore");      // answers in the history before the signal
    QTest::addColumn<QStringList>("reasked"); // what the resumed run asks, sorted
    QTest::addColumn<bool>("atOnce"); // the signal comes as soon as the requests were made, not
                                      // once "history" shows the answers kept
    const QStringList fromA5{
        "a5", "a6", "a7", "a8", "a9", "b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"};
    // One at a time: a, b, a0 to a4 answered and reported, a5 held.
    QTest::newRow("SIGKILL") << SIGKILL << 1 << "a5" << 8 << 7 << fromA5 << false;
    QTest::newRow("SIGINT") << SIGINT << 1 << "a5" << 8 << 7 << fromA5 << false;
    // Each answer is committed as it arrives: a kill right after loses none of them.
    QTest::newRow("SIGKILL at once") << SIGKILL << 1 << "a5" << 8 << 7 << fromA5 << true;
    // Two at a time: b is held while a0 to a9 are answered on the other slot; they wait for b
    // to report, and are kept all the same.
    QTest::newRow("SIGKILL, answers waiting for a held query")
        << SIGKILL << 2 << "b" << 12 << 11
        << QStringList{"b", "b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"} << false;
}

void TestCommandLinePosix::resumeAfterAnInterruption()
{
    QFETCH(int, signalNumber);
    QFETCH(int, concurrency);
    QFETCH(QString, held);
    QFETCH(int, sentBefore);
    QFETCH(int, keptBefore);
    QFETCH(QStringList, reasked);
    QFETCH(bool, atOnce);
    // Ten keywords a query, one level deep: 2 names, 22 queries. While "holding" is set, the
    // held query gets no answer, as if the network went away there.
    std::shared_ptr<std::atomic<bool>> holding = std::make_shared<std::atomic<bool>>(true);
    const ReplyHandler answers = tenEach();
    LoopbackServer server([holding, held, answers](const ReceivedRequest &request) {
        if (*holding && queryOf(request) == held)
            return ScriptedReply::silence();
        return answers(request);
    });
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    const QString output = dir.filePath("out.tsv");
    const QStringList options{"--host", server.host(), "--database", database, "--depth", "1", "-f",
        "tsv", "-c", QString::number(concurrency), "--interval", "0", "-o", output, "a", "b"};

    QProcess process;
    process.start(cliProgram(), options);
    QVERIFY(process.waitForStarted());
    process.closeWriteChannel();
    QVERIFY(server.waitForRequests(sentBefore, 30s));
    // The answers reach the history as they arrive; "history" shows them.
    const auto kept = [&] {
        const CliRun listed = runCli({"history", "--database", database, "a"});
        const QList<QByteArray> run = listed.out.split('\n').value(1).simplified().split(' ');
        return run.value(6).toInt(); // id, day, time, kind, status, queries, answered...
    };
    if (atOnce)
        QTest::qWait(300); // the recorder's thread commits in well under that
    else
        QVERIFY(QTest::qWaitFor([&] { return kept() == keptBefore; }, 10'000));
    QCOMPARE(server.requestCount(), sentBefore);
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(10'000));
    if (signalNumber == SIGINT) {
        QCOMPARE(process.exitCode(), 130);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.contains("run the same command with --resume to continue run 1"), err);
    }
    QVERIFY(!QFile::exists(output));

    *holding = false;
    const int before = server.requestCount();
    const CliRun resumed = runCli(QStringList{"--resume"} + options);
    QCOMPARE(resumed.exitCode, 0);
    // Every row is in the file, those answered before the interruption too.
    QCOMPARE(resumed.err, "queyuxingpan-cli: wrote 220 rows to " + output.toUtf8() + '\n');
    // Nothing answered before is asked again.
    QStringList asked = receivedQueries(server).mid(before);
    asked.sort();
    QCOMPARE(asked, reasked);

    // Byte for byte what a run never interrupted writes.
    const QString whole = dir.filePath("whole.tsv");
    QStringList fresh = options;
    fresh[fresh.indexOf(output)] = whole;
    fresh[fresh.indexOf(database)] = dir.filePath("other.sqlite3");
    QCOMPARE(runCli(fresh).exitCode, 0);
    QCOMPARE(contentsOf(output), contentsOf(whole));
    QCOMPARE(contentsOf(output).count('\n'), 1 + 22 * 10);

    // The run resumed is finished now: there is nothing more to resume.
    const CliRun again = runCli(QStringList{"--resume"} + options);
    QCOMPARE(again.exitCode, 2);
    QVERIFY2(again.err.contains("run 1 of") && again.err.contains("finished"), again.err);
}

void TestCommandLinePosix::writeErrorMidRunWarnsOnce()
{
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    LoopbackServer server(tenEach(150ms));
    QProcess process;
    process.start(cliProgram(),
        {"--host", server.host(), "--database", database, "-c", "1", "--interval", "0", "-e",
            "digits", "q"});
    QVERIFY(process.waitForStarted());
    process.closeWriteChannel();
    QVERIFY(server.waitForRequests(2, 30s));
    // The history's folder goes away behind the run's back.
    QVERIFY(QDir(dir.path()).removeRecursively());
    QVERIFY(process.waitForFinished(60'000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput().count('\n'), 11 * 10);
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(err.count("cannot record the run in the history"), 1);
    QCOMPARE(err.count('\n'), 1);
}

// The same file as an input under another name is refused as the input itself is; standard
// input that the run does not read is no input.
void TestCommandLinePosix::outputThatIsAnInputThroughLinks_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("namesOnStdin"); // else as an argument, with n.txt on standard input
    QTest::addColumn<int>("exitCode");
    QTest::newRow("hard link") << "hard" << false << 2;
    QTest::newRow("symbolic link") << "soft" << false << 2;
    QTest::newRow("hard link of standard input") << "hard" << true << 2;
    QTest::newRow("standard input not read") << "n.txt" << false << 0;
}

void TestCommandLinePosix::outputThatIsAnInputThroughLinks()
{
    QFETCH(QString, output);
    QFETCH(bool, namesOnStdin);
    QFETCH(int, exitCode);
    LoopbackServer server(serve({{"n", {"n1"}}}));
    QTemporaryDir dir;
    const QString names = dir.filePath("n.txt");
    QVERIFY(writeOldContents(names));
    QCOMPARE(::link(QFile::encodeName(names).constData(),
                 QFile::encodeName(dir.filePath("hard")).constData()),
        0);
    QVERIFY(QFile::link(names, dir.filePath("soft")));
    QStringList arguments{"--host", server.host(), "--no-history", "-o", dir.filePath(output)};
    if (output == u"n.txt")
        arguments += "n";
    else if (!namesOnStdin)
        arguments += {"--input", names};
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUEYU_LANG", "en");
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(names);
    process.start(cliProgram(), arguments);
    QVERIFY(process.waitForFinished(60'000));
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(process.exitCode(), exitCode);
    if (exitCode == 0) {
        QCOMPARE(contentsOf(names), QByteArray("n1\n"));
        QCOMPARE(server.requestCount(), 1);
        return;
    }
    QVERIFY2(err.contains("would replace an input of this run"), err);
    QCOMPARE(contentsOf(names), QByteArray(kOldContents));
    QCOMPARE(server.requestCount(), 0);
}

// The replacement of an output file keeps the old file's group and set-group-ID bit beside its
// permissions; another hard link of the old file keeps the old contents.
void TestCommandLinePosix::replacedOutputKeepsItsGroup()
{
    // A group other than the one a new file gets: any for root, else one of the user's others.
    gid_t group = 4242;
    if (::geteuid() != 0) {
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        group = ::getegid();
        for (int i = 0; i < count; ++i) {
            if (groups[i] != ::getegid())
                group = groups[i];
        }
        if (group == ::getegid())
            QSKIP("the user belongs to one group only");
    }
    LoopbackServer server(serve({{"q", {"k1"}}}));
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    const QByteArray file = QFile::encodeName(path);
    QVERIFY(writeOldContents(path));
    QCOMPARE(::chown(file.constData(), uid_t(-1), group), 0);
    QCOMPARE(::chmod(file.constData(), 02640), 0);
    QCOMPARE(::link(file.constData(), QFile::encodeName(dir.filePath("other")).constData()), 0);
    const CliRun run = runCli({"--host", server.host(), "--no-history", "-o", path, "q"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(contentsOf(path), QByteArray("k1\n"));
    struct stat status;
    QCOMPARE(::stat(file.constData(), &status), 0);
    QCOMPARE(status.st_gid, group);
    QCOMPARE(status.st_mode & 07777, mode_t(02640));
    QCOMPARE(contentsOf(dir.filePath("other")), QByteArray(kOldContents));
}

// A device or FIFO named by --output is read by a program, not a spreadsheet: a csv there gets
// no byte-order mark and its cells as they are, and nothing is said of where the rows went.
void TestCommandLinePosix::csvToADeviceStaysAsItIs()
{
    LoopbackServer server(serve({{"q", {"=1+1"}}}));
    const CliRun run
        = runCli({"--host", server.host(), "--no-history", "-f", "csv", "-o", "/dev/stdout", "q"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("seed,query,level,position,keyword,count\r\nq,q,0,1,=1+1,4\r\n"));
    QCOMPARE(run.err, QByteArray());
}

QTEST_GUILESS_MAIN(TestCommandLinePosix)
#include "TestCommandLinePosix.moc"
