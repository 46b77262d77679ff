/*
 * Starts the command-line program as a child process, mostly through runCli, against a
 * LoopbackServer whose handler scripts the replies, and compares the exit code, the raw bytes on
 * both output streams, the files left behind and the requests that arrived. A _data method fills a
 * table whose rows the method of the same name fetches by column name. initTestCase points
 * XDG_DATA_HOME at m_dataHome before the first program starts, since runs given neither --database
 * nor --no-history record a history. Tests of the history commands first mine into a database of
 * their own and then read it back, so the order of their steps matters.
 */
#include "BuildSettings.h"
#include "CliTestSupport.h"
#include "LoopbackServer.h"
#include "MinedKeywordWriter.h"
#include "RequestAddress.h"
#include "XlsxCells.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <memory>
#ifndef Q_OS_WIN
#include <csignal>
#endif

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Keeps a narrow literal as bytes, so that output is compared undecoded and a wrong encoding
// cannot be hidden by a conversion. The source must be compiled as UTF-8. The length is found by
// the terminating zero, so a literal with a zero byte inside would be cut there.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

} // namespace

// The program as a user runs it: names, files and formats, exit codes, the history commands.
// These cases run on every system; what only POSIX systems have is in TestCommandLinePosix.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order they are declared. A slot ending in _data is not
    // a test: it is called first to build the table, and the slot without the ending then runs
    // once for each row.
    void singleQuery();
    void namesFromInput_data();
    void namesFromInput();
    void lettersAndDigits();
    void chineseNamesAndPaths();
    void depthTwoListsEachKeywordOnce();
    void sameBytesWhateverArrivalOrder();
    void concurrencyLimit();
    void intervalBetweenStarts();
    void maxQueries();
    void retries_data();
    void retries();
    void csvQuoting();
    void jsonlReadsBack();
    void dotGraph();
    void outputFile();
    void interruptedRunLeavesNoFile();
    void allFailedLeavesOutputAlone();
    void workbookOfTheWindow();
    void someFailed();
    void retryAfterIsHonoured();
    void retryAfterHoldsQueriesHandedAhead_data();
    void retryAfterHoldsQueriesHandedAhead();
    void serviceRefusingStopsTheRun_data();
    void serviceRefusingStopsTheRun();
    void refusedQueryIsAskedAgainMoreSlowly();
    void pageInsteadOfSuggestions_data();
    void pageInsteadOfSuggestions();
    void oneNameWithoutSuggestionsFailsAlone_data();
    void oneNameWithoutSuggestionsFailsAlone();
    void serviceWaitIsShown();
    void countsAsTheServiceGaveThem();
    void largeReplySameWithAndWithoutHistory_data();
    void largeReplySameWithAndWithoutHistory();
    void usageErrors_data();
    void usageErrors();
    void printUrlSendsNothing();
    void progressStaysOnStandardError();
    void helpAndVersion();
    void chineseMessages_data();
    void chineseMessages();
    void chineseDiffSummary();
    void csvSafe();
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void outputThatIsAnInput_data();
    void outputThatIsAnInput();
    void printUrlSaysWhenCut();
    void terminalControlsInMessages();
    // Qt Test recognises this name and calls it once before the first test, wherever it is
    // declared.
    void initTestCase();
    void recordsIntoTheDefaultHistory();
    void historyThatCannotBeOpened_data();
    void historyThatCannotBeOpened();
    void recordThenDiff();
    void diffErrors_data();
    void diffErrors();
    void resumeRefused_data();
    void resumeRefused();
    void commandWordAsName();
    void recordThenAnalyse();
    void rootsOfOneName();
    void cutCommand();
    void largeFileInBatches();
    void windowsWordLists();

private:
    // The data folder of every program run here (XDG_DATA_HOME), so that no run touches the
    // user's own history.
    QTemporaryDir m_dataHome;
};

// With no format option the output is one keyword per line, in the order of the reply, with no
// header. Standard error has to stay empty, so a new notice on a plain successful run would break
// this test.
void TestCommandLine::singleQuery()
{
    LoopbackServer server(serve({{"枸杞", {"枸杞子", "枸杞 宁夏", "黑枸杞"}}}));
    const CliRun run = runCli({"--host", server.host(), "枸杞"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, utf8("枸杞子\n枸杞 宁夏\n黑枸杞\n"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(server.requestCount(), 1);
    // The request target holds the path and query without scheme and host, so both are put in
    // front before comparing. This ties what the transfer sends to what buildRequestAddress
    // returns, percent-encoding included.
    QCOMPARE("http://" + server.host().toUtf8() + server.requests().constFirst().target,
        buildRequestAddress("枸杞", server.host()));
}

// Both rows send the same bytes, once through a pipe and once through a file, so the two ways of
// reading names are held to the same rules.
void TestCommandLine::namesFromInput_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("standard input") << false;
    QTest::newRow("--input file") << true;
}

// The input mixes a byte-order mark, CRLF and LF line ends, empty lines and a padded name. Of its
// lines "a" and "  b c  " remain as names: the outer spaces go, the inner one stays, and the empty
// lines give no query.
void TestCommandLine::namesFromInput()
{
    QFETCH(bool, fromFile);
    LoopbackServer server(serve({{"a", {"a1"}}, {"b c", {"bc1"}}}));
    // A table's header first, as a spreadsheet saves it: left out, and said so.
    const QByteArray names = "\xEF\xBB\xBF" + utf8("宝贝名称,价格\r\n") + "a\r\n\r\n  b c  \n\n";
    CliRun run;
    if (fromFile) {
        QTemporaryDir dir;
        QFile file(dir.filePath("names.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(names);
        // Closing writes out the buffered bytes; without it the program could read an empty or
        // partial file. The folder is removed at the end of this block, which is late enough
        // because the run has ended by then.
        file.close();
        run = runCli({"--host", server.host(), "--input", file.fileName()});
    } else {
        run = runCli({"--host", server.host()}, names);
    }
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("a1\nbc1\n"));
    // Compares the list as received, so the order of arrival counts as well as the texts. A header
    // or an empty line taken for a name would show up here as an additional request.
    QCOMPARE(receivedQueries(server), (QStringList{"a", "b c"}));
    QVERIFY2(
        run.err.contains(utf8(": the first line, \"宝贝名称,价格\", is a table's header; it was "
                              "left out\n")),
        run.err);
}

// Two sets can be given, one with each --expand or its short form -e. Their suffixes are queried
// in the order in which the options stand, and the name itself comes first.
void TestCommandLine::lettersAndDigits()
{
    // Every query answers with itself followed by "!".
    LoopbackServer server([](const ReceivedRequest &request) {
        // Echoing the query into its keyword makes each output line show which query it came from,
        // so a row under the wrong query would be noticed.
        const QString query = queryOf(request);
        return ScriptedReply::suggestions({{query + u'!', QStringLiteral("1")}});
    });
    const CliRun run = runCli({"--host", server.host(), "--expand", "letters", "-e", "digits",
        "--separator", " ", "--interval", "0", "枸杞", "x"});
    QCOMPARE(run.exitCode, 0);
    QStringList expected;
    // Rebuilds the plan by hand: the name, then a to z, then 0 to 9, with the separator in
    // between. That is 1 + 26 + 10 = 37 queries for a name and 74 for the two.
    for (const QString &name : {QStringLiteral("枸杞"), QStringLiteral("x")}) {
        expected.append(name);
        for (char c = 'a'; c <= 'z'; ++c)
            expected.append(name + u' ' + QLatin1Char(c));
        for (char c = '0'; c <= '9'; ++c)
            expected.append(name + u' ' + QLatin1Char(c));
    }
    // With no interval several requests are under way at once and may arrive in another order than
    // planned. Both lists are therefore sorted, and what is compared is which queries were sent
    // and how often.
    QStringList received = receivedQueries(server);
    QCOMPARE(received.size(), 74);
    std::sort(received.begin(), received.end());
    QStringList sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    QCOMPARE(received, sortedExpected);
    // Printed in plan order, however the replies arrived.
    QCOMPARE(
        QString::fromUtf8(run.out), expected.join(QStringLiteral("!\n")) + QStringLiteral("!\n"));
}

// Takes non-ASCII text through each way in and out: arguments, names file, suffix file, output
// path, database path and the history listing. The folder's name also holds a space and an emoji,
// which needs a surrogate pair in UTF-16.
void TestCommandLine::chineseNamesAndPaths()
{
    // Every query answers with itself and "好".
    LoopbackServer server([](const ReceivedRequest &request) {
        return ScriptedReply::suggestions({{queryOf(request) + u'好', QStringLiteral("1")}});
    });
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("店铺 资料😀"));
    QVERIFY(QDir().mkpath(folder));
    // Returns false on a short write as well as on a failed open; qstrlen counts bytes, as
    // QFile::write does. The QFile is closed when the lambda returns, so the contents are on disk
    // before the program starts.
    const auto write = [](const QString &path, const char *text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
    };
    QVERIFY(write(folder + QStringLiteral("/名单.txt"), "枸杞\n"));
    QVERIFY(write(folder + QStringLiteral("/后缀.txt"), "子\n"));
    const QString output = folder + QStringLiteral("/结果.csv");
    const QString database = folder + QStringLiteral("/历史.sqlite3");

    // One name and one suffix give two queries, "枸杞" and, with the space as separator, "枸杞 子". The
    // handler adds "好" to each, which gives the two rows expected below, both at level 0 because
    // no --depth is given.
    const CliRun fromFiles = runCli({"--host", server.host(), "--interval", "0", "--input",
        folder + QStringLiteral("/名单.txt"), "-e", folder + QStringLiteral("/后缀.txt"),
        "--separator", " ", "-f", "csv", "-o", output, "--database", database});
    QVERIFY2(fromFiles.exitCode == 0, fromFiles.err);
    QCOMPARE(fromFiles.out, QByteArray());
    // The comparison covers the byte-order mark and the CRLF line ends too. A csv written to a
    // file starts with the mark, while csv on standard output has none.
    QCOMPARE(contentsOf(output),
        utf8("\xEF\xBB\xBF"
             "seed,query,level,position,keyword,count\r\n"
             "枸杞,枸杞,0,1,枸杞好,1\r\n"
             "枸杞,枸杞 子,0,1,枸杞 子好,1\r\n"));

    // Names outside the basic plane: an emoji and a rare Han character.
    const CliRun fromArguments = runCli({"--host", server.host(), "--database", database,
        QStringLiteral("手机壳😀"), QStringLiteral("\U00020BB7野家")});
    QVERIFY2(fromArguments.exitCode == 0, fromArguments.err);
    QCOMPARE(fromArguments.out, utf8("手机壳😀好\n\U00020BB7野家好\n"));
    // The server has counted the requests of both runs: two from the files and two from the
    // arguments. Sorting takes the arrival order out of the comparison.
    QStringList received = receivedQueries(server);
    std::sort(received.begin(), received.end());
    QStringList asked{"枸杞", "枸杞 子", "手机壳😀", QStringLiteral("\U00020BB7野家")};
    std::sort(asked.begin(), asked.end());
    QCOMPARE(received, asked);

    // Reads back the database that the two runs above recorded into, so it has to come after them.
    // The name is looked up as typed and must appear in the listing as readable UTF-8.
    const CliRun listed = runCli({"history", "--database", database, QStringLiteral("枸杞")});
    QVERIFY2(listed.exitCode == 0, listed.err);
    QVERIFY2(listed.out.contains("枸杞"), listed.out);
}

// Follows keywords found in one reply into queries of their own, two steps deep. A keyword already
// listed gets no second row, and a text already queried is not asked again, which is why "a",
// listed in its own reply, costs no further request.
void TestCommandLine::depthTwoListsEachKeywordOnce()
{
    LoopbackServer server(serve(smallGraph()));
    const CliRun run = runCli(
        {"--host", server.host(), "--depth", "2", "--format", "tsv", "--interval", "0", "a", "b"});
    QCOMPARE(run.exitCode, 0);
    // Rows come level by level: first those of the names "a" and "b", then those of their
    // keywords, then the next step. Positions are the places in the reply, so "abd" keeps position
    // 3 although it is the second row for "ab". The counts are the keywords' lengths, as serve
    // supplies them: "abc" has 3.
    QCOMPARE(run.out,
        QByteArray("seed\tquery\tlevel\tposition\tkeyword\tcount\n"
                   "a\ta\t0\t1\tab\t2\n"
                   "a\ta\t0\t2\tac\t2\n"
                   "a\ta\t0\t3\ta\t1\n"
                   "b\tb\t0\t1\tba\t2\n"
                   "a\tab\t1\t1\tabc\t3\n"
                   "a\tab\t1\t3\tabd\t3\n"
                   "a\tac\t1\t1\tacd\t3\n"
                   "b\tba\t1\t1\tbab\t3\n"
                   "a\tabc\t2\t1\tabcd\t4\n"));
    QStringList received = receivedQueries(server);
    QCOMPARE(received.size(), 9); // a, b, ab, ac, ba, abc, abd, acd, bab: each once
    // A set drops repeats, so its size equals the list's 9 only if no query was sent twice.
    QCOMPARE(QSet<QString>(received.cbegin(), received.cend()).size(), 9);
}

void TestCommandLine::sameBytesWhateverArrivalOrder()
{
    // Each query's keywords are its text plus one more letter, three levels deep; each reply is
    // held back by an amount that depends on the query, reversed in the second run.
    const auto delay = [](const QString &query, bool reversed) {
        // The fixed second argument of qHash makes the hash of a text the same in both runs, so
        // each query has a stable rank from 0 to 7. Rank 2 is held back 10 ms in the first run and
        // 5 * (7 - 2) = 25 ms in the second.
        const int rank = int(qHash(query, 7) % 8);
        return std::chrono::milliseconds(5 * (reversed ? 7 - rank : rank));
    };
    const auto handler = [delay](bool reversed) {
        // Captures by value, because the returned handler is called long after this outer lambda
        // has ended. The graph is built for the one query asked, so the tree has no end of its own
        // and --depth is what bounds it.
        return [delay, reversed](const ReceivedRequest &request) {
            const QString query = queryOf(request);
            Graph graph;
            for (const char *tail : {"x", "y", "z"})
                graph[query].append(query + QLatin1String(tail));
            return graphReply(graph, query, delay(query, reversed));
        };
    };
    // The order in which a server's replies were complete.
    const auto replyOrder = [delay](const LoopbackServer &server, bool reversed) {
        // Estimates when a reply was complete as the arrival of its request plus the delay it was
        // given. Pairs sort by time first and by text on a tie, so the order is well defined.
        QList<std::pair<std::chrono::steady_clock::time_point, QString>> done;
        for (const ReceivedRequest &request : server.requests())
            done.append({request.arrival + delay(queryOf(request), reversed), queryOf(request)});
        std::sort(done.begin(), done.end());
        QStringList order;
        for (const auto &entry : done)
            order.append(entry.second);
        return order;
    };
    const QStringList arguments = {"--depth", "2", "--expand", "digits", "--format", "jsonl",
        "--concurrency", "8", "--interval", "0", "p", "q"};
    LoopbackServer first(handler(false));
    const CliRun one = runCli(QStringList{"--host", first.host()} + arguments);
    LoopbackServer second(handler(true));
    const CliRun two = runCli(QStringList{"--host", second.host()} + arguments);
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(two.exitCode, 0);
    // Each of the 2 names is asked as itself and with ten digits, which makes 22 starting queries.
    // Each of those gives 3 keywords at level 0, 9 at level 1 and 27 at level 2, so 22 * 39 = 858
    // lines are expected.
    QCOMPARE(one.out.count('\n'), (2 * 11) * (3 + 9 + 27));
    QCOMPARE(two.out, one.out);
    // The replies did come back in other orders than the requests went out, and differently.
    QVERIFY(replyOrder(first, false) != receivedQueries(first));
    // Equal output proves little if the replies happened to come back in order. These checks make
    // the test fail when the delays no longer shuffle anything, for example after a change of pace
    // or concurrency.
    QVERIFY(replyOrder(second, true) != receivedQueries(second));
    QVERIFY(replyOrder(first, false) != replyOrder(second, true));
}

void TestCommandLine::concurrencyLimit()
{
    // Holding each reply for 40 ms keeps requests open long enough to overlap. With immediate
    // replies the peak could stay below the limit without the limit being at work.
    LoopbackServer server([](const ReceivedRequest &request) {
        return graphReply({{queryOf(request), {"k" + queryOf(request)}}}, queryOf(request), 40ms);
    });
    const CliRun run = runCli({"--host", server.host(), "--expand", "letters", "--concurrency", "3",
        "--interval", "0", "--format", "csv", "n"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(server.requestCount(), 27);
    // Exactly 3 is asked for, so the run must use the concurrency it was allowed and not just stay
    // under it. The 27 requests are the name and its 26 letters.
    QCOMPARE(server.peakRequestsInFlight(), 3);
    QVERIFY(server.peakOpenConnections() <= 3);
}

// Allows 8 requests at once so that the interval is what spaces the starts. The empty replies
// count as answers, which is why the run still ends with 0.
void TestCommandLine::intervalBetweenStarts()
{
    LoopbackServer server(serve({}));
    const CliRun run = runCli({"--host", server.host(), "--expand", "digits", "--concurrency", "8",
        "--interval", "200", "n"});
    QCOMPARE(run.exitCode, 0);
    const QList<ReceivedRequest> requests = server.requests();
    QCOMPARE(requests.size(), 11);
    // The program spaces the starts; the way through a worker thread and the kernel to the
    // server may shift one arrival by some milliseconds of scheduling, never all of them.
    const auto since = [&](qsizetype from, qsizetype to) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            requests[to].arrival - requests[from].arrival);
    };
    // Each gap may fall 40 ms short of the 200 ms asked for, to allow for scheduling. The loop
    // starts at 1 because the first request has none before it to measure from.
    for (qsizetype i = 1; i < requests.size(); ++i)
        QVERIFY2(since(i - 1, i) >= 160ms,
            qPrintable(QStringLiteral("gap %1 ms").arg(since(i - 1, i).count())));
    // Checks the ten gaps together, with the 40 ms allowed once: at least 1960 ms. Ten gaps of 160
    // ms would pass one by one in the loop but add up to 1600 ms and fail here.
    QVERIFY(since(0, 10) >= 10 * 200ms - 40ms);
}

// Four queries are spent in plan order: the names "a" and "b", then "ab" and "ac", found by "a".
// "ba" would be the fifth and is not sent. Being cut short by the limit is no failure: the exit
// code stays 0 and a notice on standard error names the limit.
void TestCommandLine::maxQueries()
{
    LoopbackServer server(serve(smallGraph()));
    const CliRun run = runCli({"--host", server.host(), "--depth", "2", "--max-queries", "4",
        "--interval", "0", "a", "b"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(server.requestCount(), 4);
    QStringList received = receivedQueries(server);
    std::sort(received.begin(), received.end());
    QCOMPARE(received, (QStringList{"a", "ab", "ac", "b"}));
    // The keywords of the queries sent are all listed.
    QCOMPARE(run.out, QByteArray("ab\nac\na\nba\nabc\nabd\nacd\n"));
    QVERIFY(run.err.contains("--max-queries 4"));
}

// With one retry "a" is asked once and "b" twice, three requests in all. Without retries the 503
// is final: two requests, and exit code 1 because one of the names was answered.
void TestCommandLine::retries_data()
{
    QTest::addColumn<QString>("retries");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("requests");
    QTest::newRow("retried") << "1" << 0 << 3;
    QTest::newRow("no retries") << "0" << 1 << 2;
}

void TestCommandLine::retries()
{
    QFETCH(QString, retries);
    QFETCH(int, exitCode);
    QFETCH(int, requests);
    // The first request for "b" gets a 503; every later one is answered.
    auto failedOnce = std::make_shared<std::atomic<bool>>(false);
    const Graph graph = smallGraph();
    LoopbackServer server([graph, failedOnce](const ReceivedRequest &request) {
        // The text is compared first, so requests for "a" do not use up the flag. exchange returns
        // the old value and sets the flag in one step, so exactly one request for "b" sees false
        // and gets the 503. The flag is shared and atomic because the handler outlives this
        // statement and may be called from another thread.
        if (queryOf(request) == u"b" && !failedOnce->exchange(true))
            return ScriptedReply::http(503, "text/plain", "busy");
        return graphReply(graph, queryOf(request));
    });
    const CliRun run = runCli({"--host", server.host(), "--retries", retries, "a", "b"});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(server.requestCount(), requests);
    // A failure that a retry mended leaves no trace on standard error. An unmended one is reported
    // with the query in quotes and the kind of failure, while the rows of the other name are still
    // printed.
    if (exitCode == 0) {
        QCOMPARE(run.out, QByteArray("ab\nac\na\nba\n"));
        QCOMPARE(run.err, QByteArray());
    } else {
        QCOMPARE(run.out, QByteArray("ab\nac\na\n"));
        QVERIFY2(run.err.contains("\"b\"") && run.err.contains("http-status"), run.err);
    }
}

// A cell holding a comma, a quote or a line break is put in quotes, and quotes inside it are
// doubled. Line breaks within a keyword are kept as they are, while the rows themselves end in
// CRLF.
void TestCommandLine::csvQuoting()
{
    LoopbackServer server(serve({{"q", {"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r\nlf"}}}));
    const CliRun run = runCli({"--host", server.host(), "--format", "csv", "q"});
    QCOMPARE(run.exitCode, 0);
    // The counts are the keywords' lengths before quoting, so say "hi" has 8 and not 12. The "cr"
    // row has 6, its CR and LF counted as one each.
    QCOMPARE(run.out,
        QByteArray("seed,query,level,position,keyword,count\r\n"
                   "q,q,0,1,plain,5\r\n"
                   "q,q,0,2,\"a,b\",3\r\n"
                   "q,q,0,3,\"say \"\"hi\"\"\",8\r\n"
                   "q,q,0,4,\"two\nlines\",9\r\n"
                   "q,q,0,5,\"cr\r\nlf\",6\r\n"));
}

// Parses the output again instead of comparing text, so the order of the keys and the choice of
// escapes are left open here. What has to survive is the value of each field.
void TestCommandLine::jsonlReadsBack()
{
    const QStringList keywords = {"枸杞子", "a \"quoted\" \\ term", "tab\there", "line\nbreak"};
    LoopbackServer server(serve({{"枸杞", keywords}}));
    const CliRun run = runCli({"--host", server.host(), "--format", "jsonl", "枸杞"});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // The output ends in a line break, so splitting gives one empty piece after the last object. A
    // keyword's own line break written raw would add a further piece and be caught here, before an
    // object is parsed.
    QCOMPARE(lines.size(), keywords.size() + 1);
    QCOMPARE(lines.constLast(), QByteArray());
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(lines[i], &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object.value("seed").toString(), QStringLiteral("枸杞"));
        QCOMPARE(object.value("query").toString(), QStringLiteral("枸杞"));
        // The default of -1 tells a missing level from a real 0; with the usual default of 0 the
        // two would look alike.
        QCOMPARE(object.value("level").toInt(-1), 0);
        QCOMPARE(object.value("position").toInt(), int(i + 1));
        QCOMPARE(object.value("keyword").toString(), keywords[i]);
        // Compares with the length in UTF-16 units, which is what serve gives as the count: 3 for
        // "枸杞子".
        QCOMPARE(object.value("count").toInt(), int(keywords[i].size()));
    }
}

void TestCommandLine::dotGraph()
{
    LoopbackServer server(serve(smallGraph()));
    const CliRun run = runCli(
        {"--host", server.host(), "--format", "dot", "--depth", "1", "--interval", "0", "a"});
    QCOMPARE(run.exitCode, 0);
    const QString out = QString::fromUtf8(run.out);
    QVERIFY(out.startsWith(u"digraph keywords {\n"));
    QVERIFY(out.endsWith(u"}\n"));
    // a -> ab, ac, a (itself); ab -> abc, abd; ac -> acd: six edges among six nodes.
    QCOMPARE(out.count(u"->"), 6);
    // Counting the labelled edges separately shows that each of the six arrows carries a label. A
    // label could hold an arrow of its own in other data; the names in this graph do not.
    QCOMPARE(out.count(QRegularExpression(QStringLiteral("-> n[0-9]+ \\[label="))), 6);
    // The first node is the name itself, and "a" is among its own suggestions, so the graph has to
    // keep that edge as a loop on n0.
    QVERIFY(out.contains(u"n0 -> n0"));
}

// The path already holds other text, so the run has to replace the contents and not append to
// them. Nothing goes to standard output when the rows go to a file.
void TestCommandLine::outputFile()
{
    LoopbackServer server(serve({{"q", {"k1", "k2"}}}));
    QTemporaryDir dir;
    const QString path = dir.filePath("out.tsv");
    QVERIFY(writeOldContents(path));
    const CliRun run = runCli({"--host", server.host(), "-f", "tsv", "-o", path, "q"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
        QByteArray("seed\tquery\tlevel\tposition\tkeyword\tcount\n"
                   "q\tq\t0\t1\tk1\t2\nq\tq\t0\t2\tk2\t2\n"));
    // Listing the folder shows that no helper file is left beside the finished output.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.tsv"});
}

void TestCommandLine::interruptedRunLeavesNoFile()
{
#ifdef Q_OS_WIN
    QSKIP("A process ended from outside leaves its unfinished output file behind on Windows, "
          "which has no unnamed file to give a name at the end");
#endif
    // "a" is answered, "b" never is; the program is killed while it waits for "b".
    const Graph graph = smallGraph();
    // The reply to "b" is withheld for good, which keeps the run unfinished for as long as the
    // test needs while rows for "a" are already known.
    LoopbackServer server([graph](const ReceivedRequest &request) {
        if (queryOf(request) == u"b")
            return ScriptedReply::silence();
        return graphReply(graph, queryOf(request));
    });
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.csv");
    const QString kept = dir.filePath("kept.csv");
    QVERIFY(writeOldContents(kept));
    for (const QString &path : {fresh, kept}) {
        // One server serves both rounds, so its count goes on growing. The wait is for two
        // requests more than before this round, which means both "a" and "b" have been sent.
        const int before = server.requestCount();
        QProcess process;
        process.start(cliProgram(),
            {"--host", server.host(), "-f", "csv", "-o", path, "--interval", "0", "a", "b"});
        QVERIFY(process.waitForStarted());
        // Gives the program an end of input at once, so that it cannot be left waiting on a pipe
        // that nobody writes to.
        process.closeWriteChannel();
        QVERIFY(server.waitForRequests(before + 2, 30s));
        QTest::qWait(200); // let "a"'s reply arrive
        // On POSIX systems kill sends SIGKILL, which the program cannot catch, so no clean-up code
        // of its own runs. The checks below therefore hold only if unfinished output has no name
        // in the folder at any time.
        process.kill();
        QVERIFY(process.waitForFinished());
    }
    // A path that did not exist must still not exist, and one that did must have its old bytes.
    // The folder listing adds that no partly written file lies there under another name.
    QVERIFY(!QFile::exists(fresh));
    QCOMPARE(contentsOf(kept), QByteArray(kOldContents));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.csv"});
}

// No query is answered because the port refuses connections, which is exit code 3, as against 1
// when some were answered. Both names are reported, and an existing output file is not replaced by
// an empty one.
void TestCommandLine::allFailedLeavesOutputAlone()
{
    RefusingPort refusing;
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(writeOldContents(path));
    const CliRun run = runCli(
        {"--host", refusing.host(), "--retries", "0", "--interval", "0", "-o", path, "a", "b"});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("\"a\"") && run.err.contains("\"b\"")
            && run.err.contains("connection-refused"),
        run.err);
    QCOMPARE(contentsOf(path), QByteArray(kOldContents));
}

// -f xlsx writes the workbook the window exports, made whole once the run has ended; a run
// with no answers leaves the file as it was.
void TestCommandLine::workbookOfTheWindow()
{
    // The file name is Chinese, so the path is covered together with the contents. The table is
    // read back cell by cell as text, which leaves the workbook's inner layout open.
    LoopbackServer server(serve(smallGraph()));
    QTemporaryDir dir;
    const QString path = dir.filePath("枸杞.xlsx");
    const CliRun run = runCli({"--host", server.host(), "--no-history", "--interval", "0",
        "--depth", "1", "-f", "xlsx", "-o", path, "a"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    // The last column is the query whose reply held the keyword, so "abc" names "ab" while "ab"
    // names "a". Levels count from 0 as in the text formats.
    QCOMPARE(xlsxCells(path),
        (QList<QStringList>{{"关键词", "次数", "层级", "来源"}, {"ab", "2", "0", "a"},
            {"ac", "2", "0", "a"}, {"a", "1", "0", "a"}, {"abc", "3", "1", "ab"},
            {"abd", "3", "1", "ab"}, {"acd", "3", "1", "ac"}}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"枸杞.xlsx"});

    RefusingPort refusing;
    // Replaces the finished workbook with known text, so that any write by the failing run would
    // show.
    QVERIFY(writeOldContents(path));
    const CliRun failed = runCli({"--host", refusing.host(), "--no-history", "--retries", "0", "-f",
        "xlsx", "-o", path, "a"});
    QCOMPARE(failed.exitCode, 3);
    QCOMPARE(contentsOf(path), QByteArray(kOldContents));

    // A workbook is not written to standard output, so the format without --output is refused as a
    // usage error, before a request is made.
    const CliRun toPipe = runCli({"--host", server.host(), "--no-history", "-f", "xlsx", "a"});
    QCOMPARE(toPipe.exitCode, 2);
    QVERIFY2(toPipe.err.contains("add --output FILE.xlsx"), toPipe.err);
    QCOMPARE(server.requestCount(), 3); // a, ab, ac: nothing for the refused command line
}

// A status such as 404 will not change on asking again, so it is final at once although no
// --retries 0 is given. One name failed and one was answered, hence exit code 1 and a single line
// on standard error.
void TestCommandLine::someFailed()
{
    const Graph graph = smallGraph();
    LoopbackServer server([graph](const ReceivedRequest &request) {
        if (queryOf(request) == u"b")
            return ScriptedReply::http(404, "text/plain", "no");
        return graphReply(graph, queryOf(request));
    });
    const CliRun run = runCli({"--host", server.host(), "--interval", "0", "a", "b"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray("ab\nac\na\n"));
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains("\"b\"") && run.err.contains("http-status"), run.err);
    QCOMPARE(server.requestCount(), 2); // a 404 is not retried
}

void TestCommandLine::retryAfterIsHonoured()
{
    // The first request for "a" gets a 503 asking for a second's wait; "b" waits too.
    auto failedOnce = std::make_shared<std::atomic<bool>>(false);
    const Graph graph = smallGraph();
    LoopbackServer server([graph, failedOnce](const ReceivedRequest &request) {
        if (queryOf(request) == u"a" && !failedOnce->exchange(true))
            return ScriptedReply::http(503, "text/plain", "busy", {{"Retry-After", "1"}});
        return graphReply(graph, queryOf(request));
    });
    // One request at a time, no interval and no retry delay: the Retry-After header is then the
    // one thing that can hold the later requests back.
    const CliRun run = runCli({"--host", server.host(), "--concurrency", "1", "--interval", "0",
        "--retry-delay", "0", "a", "b"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("ab\nac\na\nba\n"));
    const QList<ReceivedRequest> requests = server.requests();
    QCOMPARE(requests.size(), 3);
    // Wall-clock time only bounds the wait from below; its exact schedule is the miner's test.
    for (const qsizetype later : {1, 2}) {
        // Both later requests, the repeated "a" and the first "b", are measured from the first
        // request. 950 ms is the one second asked for with 50 ms allowed for timing.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            requests[later].arrival - requests[0].arrival);
        QVERIFY2(waited >= 950ms, qPrintable(QStringLiteral("%1 ms").arg(waited.count())));
    }
}

void TestCommandLine::retryAfterHoldsQueriesHandedAhead_data()
{
    // The two rows vary the status and the number at once, since both a 503 and a 429 can carry
    // the header and the number handed ahead depends on the concurrency.
    QTest::addColumn<int>("status"); // of the first reply to "a", with Retry-After: 1
    QTest::addColumn<int>("concurrency");
    QTest::newRow("503, 2 at once") << 503 << 2;
    QTest::newRow("429, 4 at once") << 429 << 4;
}

// With no interval, the queries lined up behind those in flight are handed to the transfers
// ahead of time; a Retry-After holds them all the same: only the requests sent before the
// refusal came reach the service before the wait has passed.
void TestCommandLine::retryAfterHoldsQueriesHandedAhead()
{
    QFETCH(int, status);
    QFETCH(int, concurrency);
    auto refusedOnce = std::make_shared<std::atomic<bool>>(false);
    LoopbackServer server([refusedOnce, status](const ReceivedRequest &request) {
        const QString query = queryOf(request);
        // The refusal is sent without delay while the other replies take 150 ms, so it arrives
        // with the rest of the first batch still open. The flag lets the second request for "a"
        // through to a normal answer.
        if (query == u"a" && !refusedOnce->exchange(true))
            return ScriptedReply::http(status, "text/plain", "busy", {{"Retry-After", "1"}});
        // The others are still in flight when the refusal comes.
        return graphReply(Graph{{query, {query + u'1'}}}, query, 150ms);
    });
    const QStringList names{"a", "b", "c", "d", "e", "f", "g", "h"};
    const CliRun run
        = runCli(QStringList{"--host", server.host(), "--concurrency", QString::number(concurrency),
                     "--interval", "0", "--retry-delay", "0"}
            + names);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("a1\nb1\nc1\nd1\ne1\nf1\ng1\nh1\n"));
    const QList<ReceivedRequest> requests = server.requests();
    // Eight names and one repetition of "a" make nine requests. One more would mean that a query
    // which was held back had been sent twice.
    QCOMPARE(requests.size(), names.size() + 1);
    const auto refused = std::find_if(requests.cbegin(), requests.cend(),
        [](const ReceivedRequest &request) { return queryOf(request) == u"a"; });
    QVERIFY(refused != requests.cend());
    // The requests that left with "a"'s are all that came before the wait had passed.
    QStringList early;
    for (const ReceivedRequest &request : requests) {
        // Requests that arrived before "a" give a negative difference and are counted too, as is
        // "a" itself with 0. With 2 at once the list is "a" and "b" in either order, and a third
        // entry would be a query that slipped past the wait.
        if (request.arrival - refused->arrival < 950ms)
            early.append(queryOf(request));
    }
    QVERIFY2(early.size() == concurrency, qPrintable(early.join(u' ')));
}

void TestCommandLine::serviceRefusingStopsTheRun_data()
{
    // Five refusals in a row end a run. When not even "a" is answered they go to "a", "a", "b",
    // "b" and "c": 5 requests, with 3 queries reported as done. An answered "a" adds one to both
    // numbers.
    QTest::addColumn<QByteArray>("refusal"); // what the service answers after "a"
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<bool>("firstAnswered");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("stoppedAfter"); // queries reported
    // Refused twice, a query waits for the others: "b", "b", "c", "c", "d", and "b" and "c"
    // fail with "d".
    QTest::newRow("429, standard output") << QByteArray("429") << false << true << 6 << 4;
    QTest::newRow("429, output file") << QByteArray("429") << true << true << 6 << 4;
    QTest::newRow("429, output file, nothing answered")
        << QByteArray("429") << true << false << 5 << 3;
    // The pages "b" and "c" get are their own failures; from the third on most queries get one.
    QTest::newRow("login page") << QByteArray("page") << false << true << 8 << 6;
    QTest::newRow("redirect to another host") << QByteArray("redirect") << false << true << 6 << 4;
}

void TestCommandLine::serviceRefusingStopsTheRun()
{
    QFETCH(QByteArray, refusal);
    QFETCH(bool, toFile);
    QFETCH(bool, firstAnswered);
    QFETCH(int, requests);
    QFETCH(int, stoppedAfter);
    // After "a", every request is refused. With no interval, one at a time and no slower pace
    // to go to, the pace is the slowest from the start: five refusals in a row stop the run
    // before any keyword of "a" is queried in turn.
    const Graph graph = smallGraph();
    LoopbackServer server([graph, firstAnswered, refusal](const ReceivedRequest &request) {
        // Answers "a" where the row asks for it and refuses everything after it in one of three
        // ways: a page with status 200, a redirect to another host, or a plain 429. The first has
        // a success status, so the program has to tell it by its contents.
        if (firstAnswered && queryOf(request) == u"a")
            return graphReply(graph, queryOf(request));
        if (refusal == "page")
            return ScriptedReply::http(200, "text/html; charset=utf-8", "<html>登录</html>");
        if (refusal == "redirect")
            return ScriptedReply::http(302, {}, {}, {{"Location", "http://login.example/"}});
        return ScriptedReply::http(429, "text/plain", "slow down");
    });
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(writeOldContents(path));
    // Seven names are more than the run gets through, so it has to stop by decision and not
    // because the names ran out. --depth 1 gives "a" keywords that would be queried next if it
    // went on.
    QStringList arguments{"--host", server.host(), "--concurrency", "1", "--interval", "0",
        "--max-interval", "0", "--retries", "0", "--depth", "1", "a", "b", "c", "d", "e", "f", "g"};
    if (toFile)
        arguments += QStringList{"-o", path};
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 5);
    QCOMPARE(server.requestCount(), requests);
    const QByteArray expected = firstAnswered ? QByteArray("ab\nac\na\n") : QByteArray();
    // Rows found before the stop are still delivered, to the file or to standard output. If
    // nothing was found, the file keeps what it held.
    QCOMPARE(
        toFile ? contentsOf(path) : run.out, firstAnswered ? expected : QByteArray(kOldContents));
    const QByteArray said = QByteArray("the service is refusing queries; stopped after ")
        + QByteArray::number(stoppedAfter) + "; try again later\n";
    QVERIFY2(run.err.contains(said), run.err);
    // Maps the scripted refusal to the word the program uses for that kind of failure. Kind and
    // query are checked together, so the report has to name the first query refused: "b", or "a"
    // when nothing was answered.
    const QByteArray kind = refusal == "page" ? "unexpected-reply"
        : refusal == "redirect"               ? "redirect"
                                              : "http-status";
    const QByteArray refused = firstAnswered ? "b" : "a";
    QVERIFY2(run.err.contains("query \"" + refused + "\" failed: " + kind), run.err);
}

// A refusal uses up no retry: the query is asked again, at a slower pace that the progress line
// shows while it lasts.
void TestCommandLine::refusedQueryIsAskedAgainMoreSlowly()
{
    // The flag makes the first request for "b" the refused one. With --retries 0 an ordinary
    // failure would be final, so the second request for "b" shows that a refusal is counted apart
    // from the retries.
    auto refusedOnce = std::make_shared<std::atomic<bool>>(false);
    LoopbackServer server([refusedOnce](const ReceivedRequest &request) {
        const QString query = queryOf(request);
        if (query == u"b" && !refusedOnce->exchange(true))
            return ScriptedReply::http(429, "text/plain", "slow down");
        // Slow answers keep the pace slowed for a few redraws of the progress line.
        return graphReply(Graph{{query, {query + u'1'}}}, query, 600ms);
    });
    const CliRun run = runCli({"--host", server.host(), "--interval", "0", "--retries", "0",
        "--progress", "a", "b", "c", "d"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("a1\nb1\nc1\nd1\n"));
    QStringList received = receivedQueries(server);
    received.sort();
    // "b" stands twice, once for the refusal and once for the answer, and the others once each.
    // The list is sorted because four requests can be under way together.
    QCOMPARE(received, (QStringList{"a", "b", "b", "c", "d"}));
    // Refused with four in flight: 100 ms apart (the least when no interval was asked for), two
    // at once.
    QVERIFY2(run.err.contains("  slowed to 1 per 0.1 s, 2 at once (rate limit)"), run.err);
    // The colon matters: the progress line itself shows a count after the word "failed", and only
    // a reported failure has the colon.
    QVERIFY2(!run.err.contains("failed:"), run.err);
}

// A login page instead of a suggestion list: a plain lookup lists what the window would list;
// mining takes it for the query's failure, asks again once (--retries 1), and queries none of
// its words.
void TestCommandLine::pageInsteadOfSuggestions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("requests");
    // The page's text holds a comma and a pair of brackets. The plain lookup cuts at the comma and
    // leaves the brackets out, which is why one body gives two lines.
    QTest::newRow("plain lookup") << QStringList{"a"} << 0
                                  << utf8("<html><body>请登录\n去登录</body></html>\n") << 1;
    // When mining, the page is a failure: asked once and then once more, nothing printed, and exit
    // code 3 because no query was answered.
    QTest::newRow("depth 1") << QStringList{"--depth", "1", "a"} << 3 << QByteArray() << 2;
    QTest::newRow("depth 1, no retries")
        << QStringList{"--depth", "1", "--retries", "0", "a"} << 3 << QByteArray() << 1;
    // The expansions are answered: one name's page is no refusal of the run.
    QTest::newRow("expanded") << QStringList{"-e", "digits", "a"} << 1 << QByteArray() << 12;
}

void TestCommandLine::pageInsteadOfSuggestions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(int, requests);
    // Only the name itself gets the page; its expansions get empty lists.
    LoopbackServer server([](const ReceivedRequest &request) {
        // An empty list is a proper answer, so the ten digits succeed without a keyword. In the
        // expanded row that gives 10 requests and 2 for "a" itself, 12 in all, and exit code 1
        // instead of 3.
        if (queryOf(request) != u"a")
            return ScriptedReply::http(200, "application/json", R"({"result":[]})");
        return ScriptedReply::http(
            200, "text/html", utf8("<html><body>请登录, [去登录]</body></html>"));
    });
    const CliRun run = runCli(
        QStringList{"--host", server.host(), "--interval", "0", "--max-interval", "0"} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // Compares two truth values, so the message has to be there when the row expects a failure and
    // must be absent when it does not.
    QCOMPARE(run.err.contains("query \"a\" failed: unexpected-reply"), exitCode != 0);
    QCOMPARE(server.requestCount(), requests);
}

void TestCommandLine::oneNameWithoutSuggestionsFailsAlone_data()
{
    // The rows are replies with status 200 that hold no suggestion list: nothing at all, null, an
    // object where the list belongs, and a page. The place among the names varies because a
    // failure at the start could affect what follows, and one at the end what came before.
    QTest::addColumn<QByteArray>("contentType"); // of the reply to "broken"
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("brokenLast");
    QTest::addColumn<QString>("retries");
    const QByteArray json = "application/json";
    QTest::newRow("empty, first") << json << QByteArray() << false << QStringLiteral("1");
    QTest::newRow("null, last") << json << QByteArray("null") << true << QStringLiteral("1");
    QTest::newRow("result not a list")
        << json << QByteArray(R"({"result":{"a":1}})") << false << QStringLiteral("1");
    QTest::newRow("HTML page, last, no retries")
        << QByteArray("text/html") << QByteArray("<html>登录</html>") << true
        << QStringLiteral("0");
}

// One name whose replies are not suggestions fails on its own, after its retries: the other
// names and their keywords are asked as if it were not there, at the pace asked for.
void TestCommandLine::oneNameWithoutSuggestionsFailsAlone()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, brokenLast);
    QFETCH(QString, retries);
    // Each good name leads to one keyword, and that keyword is queried in turn at depth 1. The
    // last entry is an empty list, so one of the two branches ends without a further row.
    const Graph graph{{QStringLiteral("连衣裙"), {QStringLiteral("连衣裙女")}},
        {QStringLiteral("手机壳"), {QStringLiteral("手机壳硅胶")}},
        {QStringLiteral("连衣裙女"), {QStringLiteral("连衣裙女夏")}},
        {QStringLiteral("手机壳硅胶"), {}}};
    LoopbackServer server([graph, contentType, body](const ReceivedRequest &request) {
        if (queryOf(request) == u"broken")
            return ScriptedReply::http(200, contentType, body);
        return graphReply(graph, queryOf(request));
    });
    QStringList names{QStringLiteral("broken"), QStringLiteral("连衣裙"), QStringLiteral("手机壳")};
    // Moves "broken" from the front to the back and leaves the other two in their order, so the
    // expected output is the same for both placings.
    if (brokenLast)
        names.move(0, 2);
    // No --interval is given, so the run keeps its default pace, and a slowdown caused by the bad
    // replies would show in the progress text.
    const CliRun run = runCli(
        QStringList{"--host", server.host(), "--depth", "1", "--retries", retries, "--progress"}
        + names);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, utf8("连衣裙女\n手机壳硅胶\n连衣裙女夏\n"));
    QVERIFY2(run.err.contains("query \"broken\" failed: unexpected-reply"), run.err);
    QVERIFY2(!run.err.contains("refusing") && !run.err.contains("slowed"), run.err);
    QCOMPARE(receivedQueries(server).count(QStringLiteral("broken")), retries.toInt() + 1);
    // The four good queries, two names and the keyword of each, are asked once. "broken" takes one
    // request and its retries, so there are 4 + 1 + retries: 6 with one retry and 5 without.
    QCOMPARE(server.requestCount(), retries.toInt() + 5);
}

// While the service's Retry-After holds the run, the progress line says so.
void TestCommandLine::serviceWaitIsShown()
{
    auto refusedOnce = std::make_shared<std::atomic<bool>>(false);
    LoopbackServer server([refusedOnce](const ReceivedRequest &request) {
        const QString query = queryOf(request);
        // Refuses the first request for "a" and asks for one second. That is long enough for the
        // progress line to be drawn during the wait, and the message must show both the time asked
        // for and the time left.
        if (query == u"a" && !refusedOnce->exchange(true))
            return ScriptedReply::http(429, "text/plain", "slow down", {{"Retry-After", "1"}});
        return graphReply(Graph{{query, {query + u'1'}}}, query);
    });
    const CliRun run = runCli(
        {"--host", server.host(), "--interval", "0", "--no-history", "--progress", "a", "b"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("a1\nb1\n"));
    QVERIFY2(run.err.contains("  the service asked to wait 1 s, 1 s left"), run.err);
}

// Counts in the reply come out as written: whole numbers as JSON numbers digit for digit, at
// -2^63 and beyond 64 bits, other numbers as their text.
void TestCommandLine::countsAsTheServiceGaveThem()
{
    // The values are chosen for where common number types give way: 18446744073709551617 is 2^64 +
    // 1, and 9007199254740993 is 2^53 + 1, which a double would round to an even neighbour. The
    // body is written by hand so that no JSON writer changes the digits first.
    LoopbackServer server([](const ReceivedRequest &) {
        return ScriptedReply::http(200, "application/json",
            R"({"result":[["a",-9223372036854775808],["b",18446744073709551617],)"
            R"(["c",9007199254740993],["d",1e300],["e","12"]]})");
    });
    const CliRun run = runCli({"--host", server.host(), "--format", "jsonl", "q"});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // Five objects and the empty piece after the last line break. The lines are compared as text
    // and not parsed, since a parser could round the very digits under test.
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[0].startsWith(R"({"count":-9223372036854775808,"keyword":"a",)"));
    QVERIFY(lines[1].startsWith(R"({"count":18446744073709551617,"keyword":"b",)"));
    QVERIFY(lines[2].startsWith(R"({"count":9007199254740993,"keyword":"c",)"));
    // 1e300 is a number but not written as a whole one, so it comes out as a string. The other way
    // round, the string "12" holds a whole number and comes out as a plain 12.
    QVERIFY(lines[3].startsWith(R"({"count":"1e300","keyword":"d",)"));
    QVERIFY(lines[4].startsWith(R"({"count":12,"keyword":"e",)"));
}

void TestCommandLine::largeReplySameWithAndWithoutHistory_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("lines") << "lines";
    QTest::newRow("jsonl") << "jsonl";
}

// Without the history a large reply's keywords are made as they are written, with it they are
// made whole for the recorder: the rows come out the same bytes, escapes, counts as written and
// a lone surrogate (as U+FFFD) included.
void TestCommandLine::largeReplySameWithAndWithoutHistory()
{
    QFETCH(QString, format);
    QByteArray reply = R"({"result":[["甲\u00e9","1.50"],["\ud800",2.50],[7],["乙\n",1e2])";
    // Keyword numbers run from 0 to 2499 and then start again, so the last 500 entries repeat
    // earlier keywords with other counts. Both ways of writing have to drop the same repeats.
    for (int i = 0; i < 3'000; ++i)
        reply += R"(,["keyword )" + QByteArray::number(i % 2'500) + QByteArray(20, 'x') + R"(",)"
            + QByteArray::number(i) + "]";
    reply += "]}";
    // Keeps the reply large if the generator above is ever changed; a small one might not show a
    // difference between the two ways.
    QVERIFY(reply.size() > 64 * 1024);
    LoopbackServer server([&](const ReceivedRequest &) {
        return ScriptedReply::http(200, "application/json", reply);
    });
    QTemporaryDir dir;
    // The same arguments serve both runs, which differ in the history option alone. The second run
    // gets a fresh database, so nothing recorded earlier plays a part.
    const QStringList common{"--host", server.host(), "--format", format, "--interval", "0", "q"};
    const CliRun alone = runCli(QStringList{"--no-history"} + common);
    const CliRun recording = runCli(QStringList{"--database", dir.filePath("h.sqlite3")} + common);
    QCOMPARE(alone.exitCode, 0);
    QCOMPARE(recording.exitCode, 0);
    // 2500 different generated keywords and 3 of the odd entries, since [7] gives no row. The
    // keyword with the line break still fills one line, or the number would be higher.
    QCOMPARE(alone.out.count('\n'), 2'503);
    QVERIFY(alone.out.contains("\xEF\xBF\xBD"));
    QCOMPARE(alone.out, recording.out);
}

// Each row pairs a command line with a text that must stand in the first line of the error,
// usually the option or path at fault. The numbers tried include both ends of the concurrency
// range: 0 is too low and 33 too high.
void TestCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "a"} << QByteArray("frobnicate");
    QTest::newRow("bad number") << QStringList{"--depth", "two", "a"} << QByteArray("--depth");
    QTest::newRow("negative number")
        << QStringList{"--interval", "-5", "a"} << QByteArray("--interval");
    QTest::newRow("concurrency too high")
        << QStringList{"-c", "33", "a"} << QByteArray("--concurrency");
    QTest::newRow("concurrency zero") << QStringList{"-c", "0", "a"} << QByteArray("--concurrency");
    QTest::newRow("bad timeout") << QStringList{"--timeout", "0", "a"} << QByteArray("--timeout");
    QTest::newRow("bad format") << QStringList{"--format", "xml", "a"} << QByteArray("--format");
    QTest::newRow("bad host") << QStringList{"--host", "a/b", "a"} << QByteArray("--host");
    QTest::newRow("missing value") << QStringList{"a", "--depth"} << QByteArray("depth");
    QTest::newRow("unreadable suffix file") << QStringList{"--expand", "/nonexistent/suffixes.txt",
        "a"} << QByteArray("/nonexistent/suffixes.txt");
    QTest::newRow("unreadable name file")
        << QStringList{"--input", "/nonexistent/names.txt"} << QByteArray("/nonexistent/names.txt");
    // Names come either from --input or as arguments; giving both is an error and not a union of
    // the two.
    QTest::newRow("names twice") << QStringList{"--input", "-", "a"} << QByteArray("--input");
    QTest::newRow("no names") << QStringList{} << QByteArray("no names");
    QTest::newRow("unwritable output")
        << QStringList{"-o", "/nonexistent/out.txt", "a"} << QByteArray("/nonexistent/out.txt");
    QTest::newRow("resume without history")
        << QStringList{"--resume", "--no-history", "a"} << QByteArray("--no-history");
    QTest::newRow("empty database name")
        << QStringList{"--database", "", "a"} << QByteArray("--database");
#ifdef Q_OS_WIN
    // A Windows command line is UTF-16 and can hold what no text may: it is refused as bytes that
    // are not UTF-8 are on other systems.
    QTest::newRow("lone surrogate in a name")
        << QStringList{"a", QStringLiteral("b") + QChar(0xD800)} << QByteArray("is not UTF-8 text");
#endif
}

// A usage error is two lines, the reason and a pointer to --help, with exit code 2 and nothing on
// standard output. The loopback host is given in each case, so a command line accepted by mistake
// would reach the test's server and be counted.
void TestCommandLine::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, reason);
    LoopbackServer server;
    const CliRun run = runCli(QStringList{"--host", server.host()} + arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(reason), lines[0]);
    QVERIFY2(lines[1].contains("--help"), lines[1]);
    QCOMPARE(server.requestCount(), 0);
}

// The limit of 3 applies to the printed list as it does to a run: "枸杞", "枸杞 0" and "枸杞 1". The
// second name is not reached. The server has no handler, as none should be needed.
void TestCommandLine::printUrlSendsNothing()
{
    LoopbackServer server;
    const CliRun run = runCli({"--host", server.host(), "--print-url", "--expand", "digits",
        "--separator", " ", "--max-queries", "3", "枸杞", "x"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
        buildRequestAddress("枸杞", server.host()) + '\n'
            + buildRequestAddress("枸杞 0", server.host()) + '\n'
            + buildRequestAddress("枸杞 1", server.host()) + '\n');
    // A connection opened just before the program ended may reach the server late, so a short wait
    // comes first. Connections are counted and not requests, which also catches one that sends
    // nothing.
    QTest::qWait(100);
    QCOMPARE(server.connectionCount(), 0);
}

void TestCommandLine::progressStaysOnStandardError()
{
    LoopbackServer server(serve({{"q", {"k1", "k2"}}}));
    const CliRun run = runCli({"--host", server.host(), "--progress", "q"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("k1\nk2\n"));
    // Each drawing of the progress line starts with a carriage return so that it overwrites the
    // one before. The final state must be among them: one query of one done, two keywords, no
    // failure.
    QVERIFY2(run.err.contains("\rqueries 1/1  keywords 2  failed 0"), run.err);
    // A line break at the end keeps the shell's next prompt from landing on the progress line.
    QVERIFY(run.err.endsWith('\n'));
}

void TestCommandLine::helpAndVersion()
{
    const CliRun help = runCli({"--help"});
    QCOMPARE(help.exitCode, 0);
    // Looks for texts and not for the layout, so the help can be rearranged freely. The entries
    // beginning with a line break and two spaces are the exit codes in their own column, which
    // keeps a stray 4 or 130 elsewhere from matching.
    for (const char *option :
        {"--expand", "--separator", "--depth", "--concurrency", "--interval", "--max-interval",
            "--max-queries", "Pace:", "--timeout", "--retries", "--format", "--output", "--input",
            "--host", "--print-url", "--progress", "--no-progress", "--version", "--csv-safe",
            "--database", "--no-history", "--resume", "history [NAME...]", "diff NAME",
            "roots NAME", "title NAME", "Examples:", "\n  4 ", "\n  130 ", "U+FFFD"})
        QVERIFY2(help.out.contains(option), option);
    // Each command has a help text of its own, reached by putting --help after the command word.
    // Its first line must name that command, so a fall back to the general help would be noticed.
    for (const char *command : {"history", "diff", "roots", "title"}) {
        const CliRun commandHelp = runCli({command, "--help"});
        QCOMPARE(commandHelp.exitCode, 0);
        QVERIFY2(commandHelp.out.startsWith(QByteArray("Usage: queyuxingpan-cli ") + command),
            commandHelp.out);
        QVERIFY2(commandHelp.out.contains("--database"), commandHelp.out);
    }
    const CliRun version = runCli({"--version"});
    QCOMPARE(version.exitCode, 0);
    // Compares with the constant and not with a number written here, so a new version needs no
    // change to this test.
    QCOMPARE(version.out, QByteArray("queyuxingpan-cli ") + kProgramVersion + '\n');
}

// A few texts as a Chinese seller reads them; every other case reads the English.
void TestCommandLine::chineseMessages_data()
{
    // The error text is compared whole but the output just for a part, because the help is long
    // and often changed. An empty out therefore checks nothing about standard output, as every
    // text contains the empty one.
    QTest::addColumn<QStringList>("variables"); // NAME=value, over the test's environment
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // what it holds
    QTest::addColumn<QByteArray>("err"); // all of it

    const QStringList chinese{"QUEYU_LANG=zh_CN"};
    const QByteArray tryHelp
        = utf8("queyuxingpan-cli: 运行 \"queyuxingpan-cli --help\" 查看更多说明\n");
    QTest::newRow("help") << chinese << QStringList{"--help"} << 0
                          << utf8("\n选项：\n  -e, --expand <set>      另外查询每个名称后接")
                          << QByteArray();
    QTest::newRow("help of diff") << chinese << QStringList{"diff", "--help"} << 0
                                  << utf8("\n退出状态：0 已比较；") << QByteArray();
    QTest::newRow("bad number")
        << chinese << QStringList{"--depth", "two", "a"} << 2 << QByteArray()
        << utf8("queyuxingpan-cli: --depth 需要 0 到 100 之间的整数，而不是 \"two\"\n") + tryHelp;
    QTest::newRow("unknown option")
        << chinese << QStringList{"--frobnicate", "a"} << 2 << QByteArray()
        << utf8("queyuxingpan-cli: 未知选项“frobnicate”。\n") + tryHelp;
    QTest::newRow("no names") << chinese << QStringList{} << 2 << QByteArray()
                              << utf8("queyuxingpan-cli: 没有要查询的宝贝名称\n") + tryHelp;
    // The program's own variable wins over the system's language settings: with QUEYU_LANG=en the
    // message is English although LANG and LC_ALL are Chinese.
    QTest::newRow("QUEYU_LANG=en over a Chinese system")
        << QStringList{"QUEYU_LANG=en", "LANG=zh_CN.UTF-8", "LC_ALL=zh_CN.UTF-8"}
        << QStringList{"--depth", "two", "a"} << 2 << QByteArray()
        << QByteArray("queyuxingpan-cli: --depth takes a whole number from 0 to 100, not \"two\"\n"
                      "queyuxingpan-cli: try \"queyuxingpan-cli --help\" for more information\n");
#ifndef Q_OS_WIN
    // Windows asks the user's UI language instead.
    QTest::newRow("LANG=zh_CN.UTF-8")
        << QStringList{"QUEYU_LANG=", "LC_ALL=", "LC_MESSAGES=", "LANG=zh_CN.UTF-8"}
        << QStringList{"--depth", "two", "a"} << 2 << QByteArray()
        << utf8("queyuxingpan-cli: --depth 需要 0 到 100 之间的整数，而不是 \"two\"\n") + tryHelp;
#endif
}

void TestCommandLine::chineseMessages()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // Starts from the test's own environment, so that the search paths and the data folder are
    // kept, and then sets the row's variables over it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : variables) {
        // Splits at the first equals sign, so a value may hold more of them. "LC_ALL=" gives an
        // empty value, which the LANG row uses to clear the variables that would be asked before
        // LANG.
        const qsizetype equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    const CliRun run = runCli(arguments, {}, environment);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.contains(out), run.out);
    // Decoded to QString first, because Qt Test then prints readable characters when the two
    // differ and not escaped bytes.
    QCOMPARE(QString::fromUtf8(run.err), QString::fromUtf8(err));
}

// diff's text report in Chinese; its tsv stays as it is in every language.
void TestCommandLine::chineseDiffSummary()
{
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    // Two runs of the same name are recorded into one database with different answers, and they
    // get the ids 1 and 2 that the report names. Reordering these steps would turn the changes
    // round.
    LoopbackServer server(serve({{"a", {"a1", "a2", "a3"}}}));
    const QStringList mining{
        "--host", server.host(), "--database", database, "--interval", "0", "a"};
    QCOMPARE(runCli(mining).exitCode, 0);
    // Swaps the replies while the server keeps running, so the same arguments and host serve for
    // the second run. a2 and a1 change places, a4 takes the third place and a3 is gone.
    server.setHandler([](const ReceivedRequest &) {
        return ScriptedReply::suggestions({{"a2", "2"}, {"a1", "2"}, {"a4", "2"}});
    });
    QCOMPARE(runCli(mining).exitCode, 0);

    QProcessEnvironment chinese = QProcessEnvironment::systemEnvironment();
    chinese.insert("QUEYU_LANG", "zh_CN");
    const CliRun text = runCli({"diff", "--database", database, "a"}, {}, chinese);
    QCOMPARE(text.exitCode, 0);
    QVERIFY2(text.out.contains(utf8(" 的运行 1 → ")), text.out);
    // The second run gives each count as 2, the same as the keywords' lengths in the first, so the
    // summary has no changed counts. Only the end of the report is compared, since the heading has
    // parts of its own.
    QVERIFY2(text.out.endsWith(
                 utf8("\na\n"
                      "  ~ a2 2→1\n"
                      "  ~ a1 1→2\n"
                      "  + a4 (3，次数 2)\n"
                      "  - a3 (原第 3 名)\n"
                      "\n新 1 个，不再出现 1 个，名次变化 2 个，次数变化 0 个，共 1 次查询\n")),
        text.out);
    const CliRun tsv = runCli({"diff", "--database", database, "-f", "tsv", "a"}, {}, chinese);
    QVERIFY2(tsv.out.startsWith("query\tchange\tkeyword\told_position\tnew_position\t"), tsv.out);
    // A new keyword has no old position and no old count, so those two cells stay empty between
    // their tabs.
    QVERIFY2(tsv.out.contains("a\tnew\ta4\t\t3\t\t2\n"), tsv.out);
}

// --csv-safe puts an apostrophe before "=1+1" and "@x", which a spreadsheet would take for
// formulas. "-2" is a plain number and stays as it is. The counts are those of the reply, so the
// apostrophe is not counted in.
void TestCommandLine::csvSafe()
{
    LoopbackServer server(serve({{"q", {"=1+1", "-2", "@x"}}}));
    const CliRun run = runCli({"--host", server.host(), "-f", "csv", "--csv-safe", "q"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
        QByteArray("seed,query,level,position,keyword,count\r\n"
                   "q,q,0,1,'=1+1,4\r\n"
                   "q,q,0,2,-2,2\r\n"
                   "q,q,0,3,'@x,2\r\n"));
}

// A csv or tsv file is opened by a spreadsheet: its cells are guarded against formulas, a csv
// file starts with a byte-order mark, and the program says where the rows went. Standard output
// is read by scripts and gets the text as it is.
void TestCommandLine::spreadsheetFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<QByteArray>("written");
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray csvHeader = "seed,query,level,position,keyword,count\r\n";
    const QByteArray tsvHeader = "seed\tquery\tlevel\tposition\tkeyword\tcount\n";
    const QByteArray guardedCsv = "q,q,0,1,'=1+1,4\r\nq,q,0,2,-2,2\r\nq,q,0,3,'@x,2\r\n";
    const QByteArray rawCsv = "q,q,0,1,=1+1,4\r\nq,q,0,2,-2,2\r\nq,q,0,3,@x,2\r\n";
    const QByteArray guardedTsv = "q\tq\t0\t1\t'=1+1\t4\nq\tq\t0\t2\t-2\t2\nq\tq\t0\t3\t'@x\t2\n";
    // The five kinds of result follow from three choices: to a file or not, the format, and an
    // explicit option that overrides the default. Just the csv file has the byte-order mark; the
    // tsv file is guarded but has none.
    QTest::newRow("csv file") << QStringList{"-f", "csv"} << true << bom + csvHeader + guardedCsv;
    QTest::newRow("csv file, --csv-raw")
        << QStringList{"-f", "csv", "--csv-raw"} << true << bom + csvHeader + rawCsv;
    QTest::newRow("csv on standard output")
        << QStringList{"-f", "csv"} << false << csvHeader + rawCsv;
    QTest::newRow("tsv file") << QStringList{"-f", "tsv"} << true << tsvHeader + guardedTsv;
    QTest::newRow("tsv on standard output, --csv-safe")
        << QStringList{"-f", "tsv", "--csv-safe"} << false << tsvHeader + guardedTsv;
    // The plain format has no header, no mark and no guard even in a file, as it is not a table
    // for a spreadsheet.
    QTest::newRow("lines file") << QStringList{} << true << QByteArray("=1+1\n-2\n@x\n");
}

void TestCommandLine::spreadsheetFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, toFile);
    QFETCH(QByteArray, written);
    LoopbackServer server(serve({{"q", {"=1+1", "-2", "@x"}}}));
    QTemporaryDir dir;
    // The name ends in ".out", so the format has to come from -f, and the lines row from the
    // default, not from the file's ending.
    const QString path = dir.filePath(QStringLiteral("保温杯.out"));
    arguments = QStringList{"--host", server.host(), "--no-history", "q"} + arguments;
    if (toFile)
        arguments += {"-o", path};
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(toFile ? contentsOf(path) : run.out, written);
    // The notice about the rows goes to standard error and appears just for a file; otherwise
    // standard error must be empty. Header lines are not counted: 3 rows for 3 keywords in each
    // format.
    QCOMPARE(QString::fromUtf8(run.err),
        toFile ? "queyuxingpan-cli: wrote 3 rows to " + QDir::toNativeSeparators(path) + u'\n'
               : QString());
    if (!toFile)
        return;
    // Runs the same command again over the file just written, this time in Chinese, to check the
    // translated notice and that an existing file is replaced without complaint.
    QProcessEnvironment chinese = QProcessEnvironment::systemEnvironment();
    chinese.insert("QUEYU_LANG", "zh_CN");
    const CliRun inChinese = runCli(arguments, {}, chinese);
    QCOMPARE(inChinese.exitCode, 0);
    QCOMPARE(QString::fromUtf8(inChinese.err),
        u"queyuxingpan-cli: 已写入 3 行到 "_s + QDir::toNativeSeparators(path) + u'\n');
}

// An output that is one of the run's inputs would replace it: the command line is refused before
// anything is read or sent. N is a names file, S a suffix file, R rows of ours, W a word list, D
// their folder; "<N" gives N as standard input.
void TestCommandLine::outputThatIsAnInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input"); // the option named in the error, or "standard input"
    // The plain case first, then the same file under another spelling, since comparing the two
    // texts would miss "D/./sub/../n.txt". Later rows put the input behind each option that can
    // name one, and on standard input, where no option tells the path.
    QTest::newRow("--input") << QStringList{"--input", "N", "-o", "N"} << "--input";
    QTest::newRow("--input, output spelt otherwise")
        << QStringList{"--input", "N", "-o", "D/./sub/../n.txt"} << "--input";
    QTest::newRow("--expand file") << QStringList{"-e", "S", "-o", "S", "q"} << "--expand";
    QTest::newRow("--expand file among sets")
        << QStringList{"-e", "digits", "-e", "S", "--output", "S", "q"} << "--expand";
    QTest::newRow("standard input") << QStringList{"-o", "N", "<N"} << "standard input";
    QTest::newRow("--input -") << QStringList{"--input", "-", "-o", "N", "<N"} << "standard input";
    QTest::newRow("printing addresses")
        << QStringList{"--print-url", "--input", "N", "-o", "N"} << "--input";
    QTest::newRow("roots --from") << QStringList{"roots", "--from", "R", "-o", "R"} << "--from";
    QTest::newRow("roots --user-dict")
        << QStringList{"roots", "--from", "R", "--user-dict", "W", "-o", "W"} << "--user-dict";
    QTest::newRow("roots --stop-words") << QStringList{"roots", "--from", "R", "--stop-words", "W",
        "-f", "csv", "-o", "W"} << "--stop-words";
}

void TestCommandLine::outputThatIsAnInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    LoopbackServer server(serve({{"n", {"n1"}}, {"q", {"q1"}}, {"q1", {"q11"}}}));
    QTemporaryDir dir;
    // The folder has to exist for the roundabout path to lead anywhere, because the system
    // resolves "sub/.." by going through it.
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    // The contents are valid for each use, so that a refusal can be due to the clash alone and not
    // to an unreadable file. They are kept here to be compared with the files at the end.
    const QHash<QString, QByteArray> files{{"n.txt", "n\n"}, {"s.txt", "1\n"},
        {"rows.tsv", "seed\tquery\tlevel\tposition\tkeyword\tcount\nq\tq\t0\t1\tq1\t2\n"},
        {"words.txt", "q1\n"}};
    for (auto file = files.begin(); file != files.end(); ++file) {
        QFile out(dir.filePath(file.key()));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file.value()) == file.value().size());
    }
    const QHash<QChar, QString> names{
        {u'N', "n.txt"}, {u'S', "s.txt"}, {u'R', "rows.tsv"}, {u'W', "words.txt"}};
    QString stdinFile;
    QStringList given;
    // Turns the placeholders into real paths, which are known only now that the folder exists. A
    // single letter counts as a placeholder only if it is in the table, so the name "q" passes
    // through, as do options and "-".
    for (const QString &argument : std::as_const(arguments)) {
        if (argument.startsWith(u'<'))
            stdinFile = dir.filePath(names.value(argument.at(1)));
        else if (argument.size() == 1 && names.contains(argument.at(0)))
            given.append(dir.filePath(names.value(argument.at(0))));
        else if (argument.startsWith(u"D/"))
            given.append(dir.path() + argument.mid(1));
        else
            given.append(argument);
    }
    // The roots rows take no mining options, and --host would be refused there for another reason.
    // The other rows get the loopback host and no history.
    if (given.first() != u"roots")
        given = QStringList{"--host", server.host(), "--no-history"} + given;

    // Uses QProcess directly because the standard input must be the file itself: the clash can be
    // seen only from the open file, not from bytes sent through a pipe.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The error is compared with English text, so the language is fixed whatever the machine's
    // settings are.
    environment.insert("QUEYU_LANG", "en");
    process.setProcessEnvironment(environment);
    if (!stdinFile.isEmpty())
        process.setStandardInputFile(stdinFile);
    process.start(cliProgram(), given);
    QVERIFY(process.waitForStarted());
    // Without an input file the program has a pipe, which is closed at once to mark the end of
    // input. With a file there is no pipe to close.
    if (stdinFile.isEmpty())
        process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60'000));
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(process.exitCode(), 2);
    QVERIFY2(
        err.contains("would replace an input of this run") && err.contains(input.toUtf8()), err);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(server.requestCount(), 0);
    // After the refusal each input must hold its first contents, and nothing was printed or sent.
    // Opening the output before checking for the clash would have emptied the file by now.
    for (auto file = files.begin(); file != files.end(); ++file)
        QCOMPARE(contentsOf(dir.filePath(file.key())), file.value());
}

// A name with ten digits makes 11 addresses. A limit of 3 cuts the list and says so; a limit of
// exactly 11 cuts nothing, and then standard error must be empty. The second case guards against
// being off by one.
void TestCommandLine::printUrlSaysWhenCut()
{
    const CliRun cut = runCli({"--print-url", "-e", "digits", "-m", "3", "a"});
    QCOMPARE(cut.exitCode, 0);
    QCOMPARE(cut.out.count('\n'), 3);
    QVERIFY2(cut.err.contains("--max-queries 3"), cut.err);
    const CliRun whole = runCli({"--print-url", "-e", "digits", "-m", "11", "a"});
    QCOMPARE(whole.out.count('\n'), 11);
    QCOMPARE(whole.err, QByteArray());
}

void TestCommandLine::terminalControlsInMessages()
{
    // A failure message holds the query's text; its line breaks cannot split the message.
    LoopbackServer server(
        [](const ReceivedRequest &) { return ScriptedReply::http(404, "text/plain", "no"); });
    // The name holds a real line break. In the message it must appear as a backslash and an n, so
    // the failure stays on one line and the count of line breaks is 1.
    const CliRun run = runCli({"--host", server.host(), "a\nb"});
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains("\"a\\nb\""), run.err);
}

// The variable is set in the test's own process, and the programs started later inherit it, also
// through the copies made with systemEnvironment. If the folder could not be made, the test
// program stops here and does not fall back to the user's own history.
void TestCommandLine::initTestCase()
{
    QVERIFY(m_dataHome.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
}

void TestCommandLine::recordsIntoTheDefaultHistory()
{
#ifdef Q_OS_WIN
    QSKIP("The default history is in the user's local application data, a known folder that no "
          "environment variable moves on Windows");
#endif
    // A data folder of its own is needed here: other tests may already have recorded into the
    // shared one, and this test starts from no history at all.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    LoopbackServer server(serve({{"q", {"k1", "k2"}}}));
    // Searches the whole folder for the database's file name, so the test does not depend on which
    // subfolder the program chooses.
    const auto historyFiles = [&] {
        QStringList files;
        QDirIterator it(
            home.path(), {"history.sqlite3"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    };
    // Neither a run with --no-history nor one that prints addresses may create the database, not
    // even an empty one. Both come before the recorded run, as the file would exist afterwards.
    const CliRun quiet = runCli({"--host", server.host(), "--no-history", "q"});
    const CliRun addresses = runCli({"--host", server.host(), "--print-url", "q"});
    QCOMPARE(quiet.exitCode, 0);
    QCOMPARE(addresses.exitCode, 0);
    QCOMPARE(historyFiles(), QStringList());
    const CliRun recorded = runCli({"--host", server.host(), "q"});
    QCOMPARE(recorded.exitCode, 0);
    QCOMPARE(recorded.out, QByteArray("k1\nk2\n"));
    QCOMPARE(historyFiles().size(), 1);
    const CliRun listed = runCli({"history", "q"});
    // The shared folder is set again once the last program that needs the private one has ended.
    // Later tests rely on it, and the private folder is deleted when this function returns.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    QCOMPARE(listed.exitCode, 0);
    const QList<QByteArray> lines = listed.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2); // header and the one recorded run
    // simplified turns runs of spaces into one, so the comparison does not depend on the widths of
    // the columns. The start time stands between the two parts compared and is left out because it
    // differs each time.
    QVERIFY2(lines[1].simplified().startsWith("1 "), lines[1]);
    QVERIFY2(lines[1].simplified().endsWith("mining finished 1 1 2 0 q"), lines[1]);
}

// A null array stands for a folder in place of the file, which isNull tells apart from an array
// that is merely empty.
void TestCommandLine::historyThatCannotBeOpened_data()
{
    QTest::addColumn<QByteArray>("contents"); // of the file given to --database; null: a folder
    QTest::newRow("a folder") << QByteArray();
    QTest::newRow("not a database") << QByteArray("just some text\n");
}

void TestCommandLine::historyThatCannotBeOpened()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath("history");
    if (contents.isNull()) {
        QVERIFY(QDir(dir.path()).mkdir("history"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    LoopbackServer server(serve({{"q", {"k"}}}));
    const CliRun run
        = runCli({"--host", server.host(), "--database", path, "-o", dir.filePath("out.txt"), "q"});
    // The history is opened before anything is sent, so the failure costs no request and creates
    // no output file. The message names the path and offers --no-history as the way to go on.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QFile::encodeName(path)), run.err);
    QVERIFY2(run.err.contains("--no-history"), run.err);
    QCOMPARE(server.requestCount(), 0);
    QVERIFY(!QFile::exists(dir.filePath("out.txt")));
    // A file that is not a database must not be overwritten with a new one: it may be something
    // else that was named by mistake.
    if (!contents.isNull())
        QCOMPARE(contentsOf(path), contents);
}

// Records two runs with known differences and then reads the comparison in its several forms. The
// run ids 1 and 2 hold because the database is new and nothing else records into it.
void TestCommandLine::recordThenDiff()
{
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    LoopbackServer server(serve({{"a", {"a1", "a2", "a3"}}, {"b", {"b1", "b2"}}}));
    const QStringList mining{
        "--host", server.host(), "--database", database, "--interval", "0", "a", "b"};
    QCOMPARE(runCli(mining).exitCode, 0);
    // Later the service moves a2 up, drops a3, lists a4 and changes b's counts by the length.
    server.setHandler([](const ReceivedRequest &request) {
        const QString query = queryOf(request);
        if (query == u"a")
            return ScriptedReply::suggestions({{"a2", "2"}, {"a1", "2"}, {"a4", "2"}});
        return ScriptedReply::suggestions({{"b1", "2"}, {"b2", "3"}});
    });
    QCOMPARE(runCli(mining).exitCode, 0);
    // The latest runs, with the options before the command word.
    const CliRun latest = runCli({"--database", database, "history", "--limit", "1"});
    QCOMPARE(latest.exitCode, 0);
    // Two lines are the header and one run. With --limit 1 that has to be the newest, number 2.
    QCOMPARE(latest.out.count('\n'), 2);
    QVERIFY2(latest.out.split('\n').value(1).trimmed().startsWith("2 "), latest.out);

    const CliRun text = runCli({"diff", "--database", database, "a", "b"});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.err, QByteArray());
    // The first line is cut off and checked apart by its beginning; the rest is the same each time
    // and is compared whole.
    const QByteArray body = text.out.mid(text.out.indexOf('\n') + 1);
    QVERIFY2(text.out.startsWith("run 1 of "), text.out);
    // For "b" the count of b2 goes from 2 to 3, which is 1 / 2 = +50.0%. b1 keeps its place and
    // its count and is therefore not listed. Both arrows are one character, so the file must be
    // read as UTF-8.
    QCOMPARE(body,
        QByteArray("\na\n"
                   "  ~ a2 2→1\n"
                   "  ~ a1 1→2\n"
                   "  + a4 (3, count 2)\n"
                   "  - a3 (was 3)\n"
                   "\nb\n"
                   "  * b2 count 2→3 (+50.0%)\n"
                   "\n1 new, 1 dropped, 2 moved, 1 count changed in 2 queries\n"));

    // The change of b2 is 50%, under the 60 asked for, so "b" drops out of the table altogether.
    // The moves, the new and the dropped keyword of "a" are not changes of count and stay.
    const CliRun tsv = runCli({"diff", "--database", database, "--format", "tsv", "--runs", "1",
        "2", "--min-change", "60"});
    QCOMPARE(tsv.exitCode, 0);
    QCOMPARE(tsv.out,
        QByteArray("query\tchange\tkeyword\told_position\tnew_position\told_count\tnew_count\n"
                   "a\tmoved\ta2\t2\t1\t2\t2\n"
                   "a\tmoved\ta1\t1\t2\t2\t2\n"
                   "a\tnew\ta4\t\t3\t\t2\n"
                   "a\tdropped\ta3\t3\t\t2\t\n"));
    // The runs reversed, and through --since.
    const CliRun reversed = runCli({"diff", "--database", database, "-f", "csv", "--runs", "2", "1",
        "-o", dir.filePath("d.csv")});
    QCOMPARE(reversed.exitCode, 0);
    // Seen from run 2 to run 1, a3 is the one that appears: third place, count 2, with the cells
    // for the old values empty.
    QVERIFY(contentsOf(dir.filePath("d.csv")).contains("a,new,a3,,3,,2\r\n"));
    // The time lies an hour ahead, so both runs started before it and no later run is there to
    // compare with. That is a usage error and not an empty report.
    const CliRun since = runCli({"diff", "--database", database, "-f", "jsonl", "--since",
        QDateTime::currentDateTime().addSecs(3600).toString(Qt::ISODate), "a", "b"});
    QCOMPARE(since.exitCode, 2);
    QVERIFY2(since.err.contains("nothing to compare"), since.err);

    // One query is one query; a name neither run planned is refused however the runs are chosen.
    const CliRun one = runCli({"diff", "--database", database, "--runs", "1", "2", "b"});
    QCOMPARE(one.exitCode, 0);
    // "b" alone has no new, dropped or moved keyword but one changed count. The summary must also
    // use the singular for one query.
    QVERIFY2(one.out.endsWith("0 new, 0 dropped, 0 moved, 1 count changed in 1 query\n"), one.out);
    // The second list mixes a known name with an unknown one: the known one must not hide the
    // mistake, so nothing is printed for it either.
    for (const QStringList &names : {QStringList{"--runs", "1", "2", "notaname"},
             QStringList{"--runs", "1", "2", "a", "notaname"}}) {
        const CliRun unplanned = runCli(QStringList{"diff", "--database", database} + names);
        QCOMPARE(unplanned.exitCode, 2);
        QCOMPARE(unplanned.out, QByteArray());
        QVERIFY2(
            unplanned.err.contains("neither run 1 nor run 2 planned \"notaname\""), unplanned.err);
    }
}

void TestCommandLine::diffErrors_data()
{
    // Each row is run against a database holding a single run of "a". That makes run 1 valid, run
    // 9 unknown, and a comparison by the name "a" impossible for want of a second run.
    QTest::addColumn<QStringList>("arguments"); // after "diff --database <file>"
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("only one run") << QStringList{"a"} << QByteArray("nothing to compare: only one");
    QTest::newRow("no runs") << QStringList{"zzz"} << QByteArray("no runs of these names");
    QTest::newRow("unknown run") << QStringList{"--runs", "1", "9"} << QByteArray("no run 9");
    QTest::newRow("one run twice")
        << QStringList{"--runs", "1", "1"} << QByteArray("--runs takes two different runs");
    QTest::newRow("bad run id") << QStringList{"--runs", "1", "x"} << QByteArray("--runs");
    QTest::newRow("bad date") << QStringList{"--since", "2026-13-01", "a"} << QByteArray("--since");
    QTest::newRow("date in words")
        << QStringList{"--since", "yesterday", "a"} << QByteArray("--since");
    QTest::newRow("before every run")
        << QStringList{"--since", "2000-01-01", "a"} << QByteArray("started before 2000-01-01");
    // --since and --runs are two ways of choosing the same runs, so giving both is refused and
    // neither takes precedence.
    QTest::newRow("both choices") << QStringList{"--since", "2000-01-01", "--runs", "1", "2", "a"}
                                  << QByteArray("--since and --runs");
    QTest::newRow("bad format") << QStringList{"-f", "dot", "a"} << QByteArray("--format");
    QTest::newRow("no names") << QStringList{} << QByteArray("names");
}

void TestCommandLine::diffErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, reason);
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    // Builds the database anew for each row, which keeps the run's id at 1 whatever rows came
    // before.
    LoopbackServer server(serve({{"a", {"a1"}}}));
    QCOMPARE(runCli({"--host", server.host(), "--database", database, "a"}).exitCode, 0);
    const CliRun run = runCli(QStringList{"diff", "--database", database} + arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(reason), run.err);
    QCOMPARE(run.err.count('\n') <= 2, true);
}

void TestCommandLine::resumeRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("reason");
    // The same name with an added suffix set is another plan, so it must not go on from the old
    // run; the message then points to the last run of the name. For a name that was not run at all
    // there is nothing to point to.
    QTest::newRow("other options")
        << QStringList{"-e", "digits", "a"} << QByteArray("the last one was run 1 of");
    QTest::newRow("other names") << QStringList{"b"}
                                 << QByteArray("there is no run of these names");
}

void TestCommandLine::resumeRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, reason);
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    // No request is answered, so the first run cannot finish by itself and is sure to be still
    // open when it is interrupted.
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::silence(); });
    // An interrupted run of "a".
    QProcess process;
    process.start(cliProgram(), {"--host", server.host(), "--database", database, "a"});
    QVERIFY(process.waitForStarted());
    // Waits until the query has reached the server. Interrupting earlier could hit the program
    // before it had recorded the run, and then there would be nothing to refuse.
    QVERIFY(server.waitForRequests(1, 30s));
#ifdef Q_OS_WIN
    // Windows has no SIGINT to send to another console's program; a run ended from outside is
    // interrupted all the same.
    process.kill();
    QVERIFY(process.waitForFinished(10'000));
#else
    // SIGINT is what Ctrl+C sends. The program catches up with it and ends with 130, the shells'
    // convention of 128 plus the signal's number 2.
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(10'000));
    QCOMPARE(process.exitCode(), 130);
#endif

    const CliRun run = runCli(
        QStringList{"--host", server.host(), "--database", database, "--resume"} + arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(
        run.err.contains("no interrupted run with these names and options to resume"), run.err);
    QVERIFY2(run.err.contains(reason), run.err);
    // Still the one request of the interrupted run: a refused resume sends nothing and does not
    // quietly start a new run.
    QCOMPARE(server.requestCount(), 1);
}

// The words history and diff are also commands. After "--" they are taken as names to look up,
// which is the way to ask for a name that is spelled like a command.
void TestCommandLine::commandWordAsName()
{
    LoopbackServer server(serve({{"history", {"history book"}}, {"diff", {"diff lock"}}}));
    const CliRun run = runCli({"--host", server.host(), "--no-history", "--", "history", "diff"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("history book\ndiff lock\n"));
    // The first argument that is no option nor an option's value is the command word: the
    // options before it are the command's, and a mining option there is refused, nothing sent.
    const CliRun command = runCli({"--host", server.host(), "--no-history", "diff"});
    QCOMPARE(command.exitCode, 2);
    QVERIFY2(command.err.contains("Unknown options: host, no-history."), command.err);
    QVERIFY2(command.err.contains("\"queyuxingpan-cli diff --help\""), command.err);
    const CliRun mined
        = runCli({"--host", server.host(), "--no-history", "-i", "0", "--", "diff", "history"});
    QCOMPARE(mined.exitCode, 0);
    QCOMPARE(mined.out, QByteArray("diff lock\nhistory book\n"));
    // Two requests each from the first and the last run. The refused command line in the middle
    // adds none.
    QCOMPARE(server.requestCount(), 4);
}

void TestCommandLine::rootsOfOneName()
{
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    const QString suffixes = dir.filePath("suffixes.txt");
    QFile file(suffixes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(utf8("推荐\n"));
    file.close();
    // No separator is given, so name and suffix are joined directly and the second query is
    // "连衣裙推荐". The two names have keywords that do not overlap, so a mix-up between them would
    // show in the tables.
    LoopbackServer server(serve({
        {"连衣裙", {"连衣裙 女", "连衣裙 推荐"}},
        {"连衣裙推荐", {"连衣裙 推荐 女", "连衣裙 推荐 平价"}},
        {"猫粮", {"猫粮 成猫"}},
        {"猫粮推荐", {"猫粮 推荐 幼猫"}},
    }));
    const CliRun mined = runCli({"--host", server.host(), "--database", database, "--interval", "0",
        "-e", suffixes, "-f", "tsv", "-o", dir.filePath("rows.tsv"), "连衣裙", "猫粮"});
    QCOMPARE(mined.exitCode, 0);
    // The first name's keywords by default; 推荐 gets heat only from 连衣裙's own answer (its
    // second place, 1 / √2), none from the answers to 连衣裙推荐. The counts are the keywords'
    // lengths.
    const CliRun first = runCli({"roots", "--database", database, "-f", "tsv", "连衣裙", "猫粮"});
    QCOMPARE(first.exitCode, 0);
    // 连衣裙 is in all four keywords of its name, at places 1, 2, 1 and 2: 1 + 0.7071 + 1 + 0.7071 =
    // 3.4142. Their lengths are 5, 6, 8 and 9, which add up to 28. 推荐 counts in three keywords, 6
    // + 8 + 9 = 23, though its heat comes from one.
    QCOMPARE(first.out,
        utf8("word\tkeywords\theat\tcount\tbest_position\tbanned\tkinds\n"
             "连衣裙\t4\t3.4142\t28\t1\t\t品类\n"
             "女\t2\t2.0000\t13\t1\t\t属性\n"
             "平价\t1\t0.7071\t9\t2\t\t修饰\n"
             "推荐\t3\t0.7071\t23\t1\t\t修饰\n"));
    // --seed chooses another of the run's names. The result must hold 猫粮 with its two keywords and
    // nothing of 连衣裙, although both names are given to find the run.
    const CliRun other = runCli(
        {"roots", "--database", database, "-f", "tsv", "--seed", "猫粮", "连衣裙", "猫粮"});
    QCOMPARE(other.exitCode, 0);
    QVERIFY2(
        other.out.contains(utf8("\n猫粮\t2\t")) && !other.out.contains(utf8("连衣裙")), other.out);
    // Reads the rows written by the mining run, so that run's -o has to come first. --whole-run
    // lifts the limit to one name, and root words of both must appear.
    const CliRun whole
        = runCli({"roots", "-f", "tsv", "--whole-run", "--from", dir.filePath("rows.tsv")});
    QVERIFY2(whole.exitCode == 0, whole.err);
    QVERIFY2(
        whole.out.contains(utf8("\n猫粮\t")) && whole.out.contains(utf8("\n连衣裙\t")), whole.out);
    // A seed that the run does not contain is an error which names it. Asking for one name and for
    // the whole run together is refused as well.
    const CliRun none
        = runCli({"roots", "--database", database, "--seed", "手机壳", "连衣裙", "猫粮"});
    QCOMPARE(none.exitCode, 2);
    QVERIFY2(none.err.contains(utf8("no keywords of the name \"手机壳\"")), none.err);
    QCOMPARE(
        runCli({"roots", "--database", database, "--seed", "猫粮", "--whole-run", "猫粮"}).exitCode,
        2);
}

void TestCommandLine::cutCommand()
{
    QTemporaryDir dir;
    const QString rows = dir.filePath("rows.tsv");
    QFile file(rows);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One keyword in Chinese that ends in a mixed word, "T恤", and one that mixes Latin, digits, a
    // plus sign and Chinese. The second row has an empty count, which must not keep it from being
    // read.
    file.write(utf8("seed\tquery\tlevel\tposition\tkeyword\tcount\n"
                    "连衣裙\t连衣裙\t0\t1\t连衣裙女大码T恤\t5\n"
                    "连衣裙\t连衣裙\t0\t2\tiPhone15 SPF30+防晒的\t\n"));
    file.close();
    // The words as the roots count them (的 is a stop word), spelled as in the keyword.
    const CliRun text = runCli({"cut", "--from", rows});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out,
        utf8("连衣裙女大码T恤\t连衣裙 | 女 | 大码 | T恤\n"
             "iPhone15 SPF30+防晒的\tiPhone15 | SPF30+ | 防晒\n"));
    // In the tables the words share one cell, joined by spaces, while the text form puts bars
    // between them. A word that held a space would be ambiguous in the table but not in the jsonl
    // list.
    const CliRun tsv = runCli({"cut", "--from", rows, "-f", "tsv"});
    QCOMPARE(tsv.out,
        utf8("keyword\twords\n连衣裙女大码T恤\t连衣裙 女 大码 T恤\n"
             "iPhone15 SPF30+防晒的\tiPhone15 SPF30+ 防晒\n"));
    const CliRun jsonl = runCli({"cut", "--from", rows, "-f", "jsonl"});
    QCOMPARE(jsonl.out,
        utf8("{\"keyword\":\"连衣裙女大码T恤\",\"words\":[\"连衣裙\",\"女\",\"大码\",\"T恤\"]}\n"
             "{\"keyword\":\"iPhone15 SPF30+防晒的\",\"words\":[\"iPhone15\",\"SPF30+\","
             "\"防晒\"]}\n"));
    const QString book = dir.filePath("分词.xlsx");
    QCOMPARE(runCli({"cut", "--from", rows, "-f", "xlsx", "-o", book}).exitCode, 0);
    QCOMPARE(xlsxCells(book),
        (QList<QStringList>{{"关键词", "分词"}, {"连衣裙女大码T恤", "连衣裙 女 大码 T恤"},
            {"iPhone15 SPF30+防晒的", "iPhone15 SPF30+ 防晒"}}));
    // The user's words stay whole.
    const QString userDict = dir.filePath("dict.txt");
    QFile dict(userDict);
    QVERIFY(dict.open(QIODevice::WriteOnly));
    dict.write(utf8("女大码\n"));
    dict.close();
    QVERIFY(runCli({"cut", "--from", rows, "--user-dict", userDict})
                .out.startsWith(utf8("连衣裙女大码T恤\t连衣裙 | 女大码 | T恤\n")));
    const CliRun wrong = runCli({"cut", "--from", rows, "-f", "html"});
    QCOMPARE(wrong.exitCode, 2);
    QVERIFY2(wrong.err.contains("--format takes one of"), wrong.err);
    // A csv file as the other commands write one: marked for spreadsheets, a formula guarded,
    // where it went said; its own input is never the output.
    QFile formula(rows);
    // Appends a third row to the file the earlier checks have read, so it must stay behind them.
    // From here on the counts are of 3 rows.
    QVERIFY(formula.open(QIODevice::Append));
    formula.write(utf8("连衣裙\t连衣裙\t0\t3\t=1+1连衣裙\t\n"));
    formula.close();
    const QString csv = dir.filePath("分词.csv");
    const CliRun toCsv = runCli({"cut", "--from", rows, "-f", "csv", "-o", csv});
    QCOMPARE(toCsv.exitCode, 0);
    QVERIFY2(toCsv.err.contains(utf8("wrote 3 rows to")), toCsv.err);
    const QByteArray written = contentsOf(csv);
    QVERIFY(written.startsWith("\xEF\xBB\xBFkeyword,words\r\n"));
    QVERIFY2(written.contains(utf8("'=1+1连衣裙,")), written);
    // Writes over the same csv file, now with --csv-raw, and the check below expects the formula
    // without its apostrophe.
    QVERIFY(!runCli({"cut", "--from", rows, "-f", "csv", "--csv-raw", "-o", csv})
                 .err.contains("error"));
    QVERIFY(contentsOf(csv).contains(utf8("\n=1+1连衣裙,")));
    // Takes the bytes just before the command, since the file was extended above, and compares
    // them afterwards: refusing must come before the output is opened.
    const QByteArray before = contentsOf(rows);
    const CliRun overInput = runCli({"cut", "--from", rows, "-f", "csv", "-o", rows});
    QCOMPARE(overInput.exitCode, 2);
    QCOMPARE(contentsOf(rows), before);
    QCOMPARE(runCli({"cut"}).exitCode, 2);
}

void TestCommandLine::largeFileInBatches()
{
    // A file is read some thousands of lines at a time: rows past the first batches count, the
    // name is the first row's, and a csv cell holding a line break still reads.
    QTemporaryDir dir;
    const QString rows = dir.filePath("rows.tsv");
    QFile file(rows);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("seed\tquery\tlevel\tposition\tkeyword\tcount\n");
    // Even numbers give 连衣裙 and odd ones 猫粮, 20000 rows each, so both names are found in every
    // stretch of the file. The first arg fills all three places marked %1, the second the number
    // that keeps the keywords different.
    for (int i = 0; i < 40000; ++i)
        file.write(QStringLiteral("%1\t%1\t0\t1\t%1 k%2\t\n")
                       .arg(i % 2 ? QStringLiteral("猫粮") : QStringLiteral("连衣裙"))
                       .arg(i)
                       .toUtf8());
    file.close();
    const CliRun roots = runCli({"roots", "--from", rows, "-f", "tsv", "--top", "1"});
    QCOMPARE(roots.exitCode, 0);
    // Each keyword stands at place 1 and so adds a heat of 1, which gives 20000 exactly. The count
    // column is empty in the file and sums to 0. A batch lost or read twice would change both of
    // the first numbers.
    QCOMPARE(roots.out,
        utf8("word\tkeywords\theat\tcount\tbest_position\tbanned\tkinds\n"
             "连衣裙\t20000\t20000.0000\t0\t1\t\t品类\n"));
    const CliRun cats
        = runCli({"roots", "--from", rows, "-f", "tsv", "--top", "1", "--seed", "猫粮"});
    QVERIFY(cats.out.endsWith(utf8("猫粮\t20000\t20000.0000\t0\t1\t\t品类\n")));
    const CliRun all = runCli({"cut", "--from", rows, "--whole-run", "-f", "tsv"});
    // The header and all 40000 keywords of both names.
    QCOMPARE(all.out.count('\n'), 40001);

    const QString csv = dir.filePath("rows.csv");
    QFile quoted(csv);
    QVERIFY(quoted.open(QIODevice::WriteOnly));
    quoted.write("seed,query,level,position,keyword,count\r\n");
    // Puts 16383 plain rows ahead of the quoted cell, whose line break makes its record span two
    // lines deep inside the file. A reader that ended a batch between those two lines would see a
    // broken row.
    for (int i = 0; i < 16383; ++i)
        quoted.write(QStringLiteral("连衣裙,连衣裙,0,1,连衣裙 k%1,\r\n").arg(i).toUtf8());
    quoted.write(utf8("连衣裙,连衣裙,0,1,\"连衣裙\n雪纺\",\r\n"));
    quoted.close();
    const CliRun broken = runCli({"cut", "--from", csv, "-f", "tsv"});
    QCOMPARE(broken.exitCode, 0);
    // The header and 16384 records. The record on two lines counts once, and in the words its line
    // break has become the space between 连衣裙 and 雪纺.
    QCOMPARE(broken.out.count('\n'), 16385);
    QVERIFY(broken.out.contains(utf8("\t连衣裙 雪纺\n")));
}

void TestCommandLine::windowsWordLists()
{
#ifdef Q_OS_WIN
    QSKIP("the window's settings folder is the user's application data folder there");
#else
    // Without --user-dict and --stop-words the command line reads the lists beside the
    // window's settings, as the window does.
    QTemporaryDir dir;
    // One keyword is enough: 宁夏中宁 should stay whole through the user's list and 特级 disappear
    // through the stop words, so each list has an effect of its own to look for.
    const QString rows = dir.filePath("rows.tsv");
    QFile file(rows);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(utf8("seed\tquery\tlevel\tposition\tkeyword\tcount\n"
                    "枸杞\t枸杞\t0\t1\t枸杞 宁夏中宁 特级\t\n"));
    file.close();
    QDir(dir.path()).mkpath("config/queyuxingpan");
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile list(dir.filePath("config/queyuxingpan/" + name));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(text);
    };
    write("user-dict.txt", utf8("宁夏中宁\n"));
    write("stop-words.txt", utf8("特级\n"));
    // XDG_CONFIG_HOME is set for the started program alone, so the test's own process and later
    // tests do not see it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    const CliRun windows = runCli({"roots", "--from", rows, "-f", "tsv"}, {}, environment);
    QCOMPARE(windows.exitCode, 0);
    QVERIFY2(windows.out.contains(utf8("\n宁夏中宁\t")), windows.out);
    QVERIFY2(!windows.out.contains(utf8("特级")), windows.out);
    // Lists named on the command line instead.
    const QString stop = dir.filePath("stop.txt");
    QFile other(stop);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(utf8("枸杞\n"));
    other.close();
    // The named stop list takes the place of the one beside the settings and is not added to it:
    // 特级 comes back and 枸杞 goes. The environment is the same as before, so the option alone makes
    // the difference.
    const CliRun told
        = runCli({"roots", "--from", rows, "-f", "tsv", "--stop-words", stop}, {}, environment);
    QCOMPARE(told.exitCode, 0);
    QVERIFY2(told.out.contains(utf8("\n特级\t")) && !told.out.contains(utf8("\n枸杞\t")), told.out);
#endif
}

void TestCommandLine::recordThenAnalyse()
{
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    const QString rows = dir.filePath("rows.tsv");
    // The three answers overlap on purpose: 枸杞子 is listed in two of them, and 宁夏 and 特级 occur
    // under different queries. The expected sums below all follow from these places and lengths.
    LoopbackServer server(serve({
        {"枸杞", {"枸杞子", "枸杞 宁夏 特级", "黑枸杞"}},
        {"枸杞子", {"枸杞子 宁夏", "枸杞子"}},
        {"黑枸杞", {"黑枸杞 特级"}},
    }));
    const CliRun mined = runCli({"--host", server.host(), "--database", database, "--interval", "0",
        "--depth", "1", "-f", "tsv", "-o", rows, "枸杞"});
    QCOMPARE(mined.exitCode, 0);

    // From the history every answer counts, each listing 1 / √place: 枸杞子 is first for 枸杞
    // and second for 枸杞子 (1 + 0.7071), and 枸杞子 宁夏 first for 枸杞子 (1); the counts are
    // the keywords' lengths; the kinds come last.
    const CliRun roots = runCli({"roots", "--database", database, "-f", "tsv", "枸杞"});
    QCOMPARE(roots.exitCode, 0);
    QCOMPARE(roots.err, QByteArray());
    // 宁夏 is at place 2 for 枸杞 and at place 1 for 枸杞子, 0.7071 + 1 = 1.7071, and its two keywords
    // have lengths 8 and 6, together 14. 黑枸杞 is third once, 1 / √3 = 0.5774, and first once. 枸杞
    // counts where it is a word by itself, not inside 枸杞子.
    QCOMPARE(roots.out,
        utf8("word\tkeywords\theat\tcount\tbest_position\tbanned\tkinds\n"
             "枸杞子\t2\t2.7071\t9\t1\t\t品类\n"
             "宁夏\t2\t1.7071\t14\t1\t\t属性\n"
             "特级\t2\t1.7071\t14\t1\t\t属性\n"
             "黑枸杞\t2\t1.5774\t9\t1\t\t品类\n"
             "枸杞\t1\t0.7071\t8\t2\t\t品类\n"));

    // The file holds each keyword once, with the place of the answer that found it first.
    const CliRun fromFile = runCli({"roots", "--from", rows, "-f", "tsv", "--top", "2"});
    QCOMPARE(fromFile.exitCode, 0);
    // 枸杞子 has 2.0000 here and 2.7071 from the history: its second listing, in its own answer, was
    // a repeat and is not in the file. 宁夏 is the same in both, as neither of its keywords was
    // listed twice.
    QCOMPARE(fromFile.out,
        utf8("word\tkeywords\theat\tcount\tbest_position\tbanned\tkinds\n"
             "枸杞子\t2\t2.0000\t9\t1\t\t品类\n"
             "宁夏\t2\t1.7071\t14\t1\t\t属性\n"));

    // From a root word to its keywords, hottest first, with the counts the service gave.
    const CliRun word
        = runCli({"roots", "--database", database, "-f", "tsv", "--word", "宁夏", "枸杞"});
    QCOMPARE(word.exitCode, 0);
    QCOMPARE(word.out,
        utf8("keyword\theat\tcount\tbest_position\tappearances\n"
             "枸杞子 宁夏\t1.0000\t6\t1\t1\n"
             "枸杞 宁夏 特级\t0.5000\t8\t2\t1\n"));
    // A csv file for a spreadsheet: the byte-order mark, and where the rows went.
    const QString rootsCsv = dir.filePath("词根.csv");
    const CliRun toCsv
        = runCli({"roots", "--from", rows, "-f", "csv", "--top", "2", "-o", rootsCsv});
    QCOMPARE(toCsv.exitCode, 0);
    QCOMPARE(contentsOf(rootsCsv),
        utf8("\xEF\xBB\xBFword,keywords,heat,count,best_position,banned,kinds\r\n"
             "枸杞子,2,2.0000,9,1,,品类\r\n"
             "宁夏,2,1.7071,14,1,,属性\r\n"));
    // Two rows, because --top 2 cuts the table before it is written. The header is not counted.
    QCOMPARE(QString::fromUtf8(toCsv.err),
        "queyuxingpan-cli: wrote 2 rows to " + QDir::toNativeSeparators(rootsCsv) + u'\n');
    // The total in the heading is the root heat of the file's five keywords: 1 + 0.7071 + 0.5774 +
    // 1 + 1 = 4.2845. Two of them hold 枸杞子, each at place 1, which makes 2.0000.
    const CliRun wordText = runCli({"roots", "--from", rows, "-w", "枸杞子"});
    QCOMPARE(wordText.exitCode, 0);
    // The heading writes the file's name as a keyword is written, backslashes escaped (Windows).
    QVERIFY2(wordText.out.startsWith(queyu::oneLineText(QDir::toNativeSeparators(rows)).toUtf8()
                 + utf8(": 2 of 5 keywords hold 枸杞子, heat 2.0000 of 4.2845\n\n"
                        "      heat         count  best  keyword\n"
                        "    1.0000             3     1  枸杞子\n")),
        wordText.out);
    // A word that no keyword holds is an error and not an empty table, so a typing mistake is
    // noticed.
    const CliRun noSuchWord = runCli({"roots", "--from", rows, "--word", "连衣裙"});
    QCOMPARE(noSuchWord.exitCode, 2);
    QVERIFY2(noSuchWord.err.contains(utf8("holds the root word \"连衣裙\"")), noSuchWord.err);

    // The root words and a word's keywords as workbooks, for Excel and WPS.
    const QString book = dir.filePath("词根.xlsx");
    QCOMPARE(runCli({"roots", "--from", rows, "-f", "xlsx", "-o", book, "--top", "2"}).exitCode, 0);
    // Numbers in a workbook are values and not fixed text, so 2.0000 reads back as 2. The headings
    // are Chinese although the messages are in English.
    QCOMPARE(xlsxCells(book),
        (QList<QStringList>{{"词根", "关键词数", "热度", "次数", "最佳位置", "违禁词", "类型"},
            {"枸杞子", "2", "2", "9", "1", "", "品类"},
            {"宁夏", "2", "1.7071", "14", "1", "", "属性"}}));
    // Writes to the same path as the workbook above, so the cells read next also show that the old
    // table was replaced completely.
    QCOMPARE(
        runCli({"roots", "--from", rows, "-f", "xlsx", "-o", book, "--word", "宁夏"}).exitCode, 0);
    QCOMPARE(xlsxCells(book),
        (QList<QStringList>{{"关键词", "热度", "次数", "最佳位置", "出现次数"},
            {"枸杞子 宁夏", "1", "6", "1", "1"}, {"枸杞 宁夏 特级", "0.5", "8", "2", "1"}}));
    const CliRun noFile = runCli({"roots", "--from", rows, "-f", "xlsx"});
    QCOMPARE(noFile.exitCode, 2);
    QVERIFY2(noFile.err.contains("add --output FILE.xlsx"), noFile.err);

    const CliRun title = runCli({"title", "--database", database, "枸杞"});
    QCOMPARE(title.exitCode, 0);
    const QList<QByteArray> lines = title.out.split('\n');
    // 枸杞 is in the title already, inside 枸杞子; 黑枸杞 and 特级 come with no keyword of 枸杞子.
    QCOMPARE(lines.value(0), utf8("枸杞子宁夏"));
    // Five Chinese characters at 2 units each make 10. A keyword's heat is 1 / place here and not
    // 1 / √place: 枸杞子 has 1 + 1/2 and 枸杞子 宁夏 has 1, so 2.5 is covered of 1.5 + 0.5 + 0.3333 + 1 +
    // 1 = 4.3333, which is 57.7%.
    QVERIFY2(lines.value(1).startsWith("10 of 60 units, coverage 57.7% of the heat of 5 keywords"),
        lines.value(1));
    QVERIFY2(title.out.contains("    2.7071  枸杞子\n"), title.out);
    // Chooses the run by number and not by name. The word that must be used takes 4 of the 10
    // units.
    const CliRun shortTitle = runCli({"title", "--run", "1", "--database", database, "--budget",
        "10", "--must", "特级", "--avoid", "枸杞"});
    QCOMPARE(shortTitle.exitCode, 0);
    // Every keyword holds 枸杞: the must word alone.
    QVERIFY2(shortTitle.out.startsWith(utf8("特级\n4 of 10 units")), shortTitle.out);

    // A listing's title read against the run: 宁夏 twice, 官方 a store word; no room for a word
    // more, so 官方 out and 特级 in, which covers 枸杞 宁夏 特级 (枸杞 is inside 枸杞子).
    const CliRun check = runCli({"title", "--database", database, "--check", "枸杞子宁夏宁夏官方",
        "--budget", "20", "枸杞"});
    QCOMPARE(check.exitCode, 0);
    // Nine characters make 18 units, and the 2 left are too few for another word of two
    // characters. Repeating 宁夏 adds nothing, so the coverage is the same 57.7% as for the short
    // title.
    QVERIFY2(check.out.startsWith(utf8("枸杞子宁夏宁夏官方\n18 of 20 units, coverage 57.7%")),
        check.out);
    QVERIFY2(check.out.contains(utf8("repeated words: 宁夏\n")), check.out);
    QVERIFY2(check.out.contains(utf8("store words: 官方\n")), check.out);
    // Bringing in 特级 covers 枸杞 宁夏 特级 as well, which adds 0.5: 3.0 of 4.3333 is 69.2%. 黑枸杞 特级 stays
    // uncovered, as 黑 is not in the title, and is listed with its heat of 1.
    QVERIFY2(check.out.contains(utf8("best swap: 官方 out, 特级 in, coverage 69.2%\n")), check.out);
    QVERIFY2(check.out.contains(utf8("    1.0000  黑枸杞 特级\n")), check.out);
    // Asking for several titles changes the layout: they are numbered and the line with the units
    // is indented. The best one comes first and is the same as when a single title is asked for.
    const CliRun offered = runCli({"title", "--database", database, "-n", "3", "枸杞"});
    QCOMPARE(offered.exitCode, 0);
    QVERIFY2(offered.out.startsWith(utf8("1. 枸杞子宁夏\n   10 of 60 units")), offered.out);

    // The database exists but has no run of this name, which is told apart from a file that cannot
    // be read, below. Both end with exit code 2.
    const CliRun noRun = runCli({"roots", "--database", database, "连衣裙"});
    QCOMPARE(noRun.exitCode, 2);
    QVERIFY2(noRun.err.contains("no run of these names answered a query"), noRun.err);
    const CliRun missing = runCli({"roots", "--from", dir.filePath("missing.tsv")});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(missing.err.contains("missing.tsv"), missing.err);
    // The two words are not equal, but the one to use contains the one to avoid, so no title could
    // satisfy both. The command says so and does not drop one of the wishes.
    const CliRun clash
        = runCli({"title", "--database", database, "--must", "枸杞子", "--avoid", "枸杞", "枸杞"});
    QCOMPARE(clash.exitCode, 2);
    QVERIFY2(clash.err.contains("both a word to use and one to avoid"), clash.err);
}

// Makes a main function with a QCoreApplication, so the tests need no display. The moc file has to
// be included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
