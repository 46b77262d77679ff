#include "CliTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>

namespace queyu::test {

QString cliProgram()
{
#ifdef Q_OS_WIN
    // The Windows build puts every program at the top of its build folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/queyuxingpan-cli.exe");
#else
    // QStringLiteral takes only a literal, so the build has to define this macro as a quoted path.
    return QStringLiteral(QUEYU_CLI_PATH);
#endif
}

CliRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input,
    const QProcessEnvironment &environment, std::chrono::milliseconds timeout)
{
    QProcess process;
    // The tests read the program's English; a run that asks for a language says so.
    QProcessEnvironment pinned
        = environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : environment;
    if (!pinned.contains(QStringLiteral("QUEYU_LANG")))
        pinned.insert(QStringLiteral("QUEYU_LANG"), QStringLiteral("en"));
    // The command line reads the window's word lists beside its settings: a run that gives no
    // environment of its own reads none (the other tests' window may have left some).
    static const QTemporaryDir noSettings;
    // Tests the environment that was passed in, not pinned, which by now holds at least
    // QUEYU_LANG. The folder is static so that it outlives each run and is shared by them.
    if (environment.isEmpty())
        pinned.insert(QStringLiteral("XDG_CONFIG_HOME"), noSettings.path());
    process.setProcessEnvironment(pinned);
    process.start(program, arguments);
    if (!process.waitForStarted())
        qFatal("cannot start %s", qPrintable(program));
    process.write(input);
    // Without this, a program that reads its standard input to the end would wait for more until
    // the timeout.
    process.closeWriteChannel();
    CliRun run;
    if (!process.waitForFinished(int(timeout.count()))) {
        // A timeout of two minutes or more ends the whole test program. A shorter one, say 500 ms,
        // kills the child and returns with exitCode still -1 and out empty; only err is filled.
        if (timeout >= std::chrono::minutes(2))
            qFatal("%s did not finish", qPrintable(program));
        process.kill(); // a run given a short time that blocks counts as failed
        // kill() only asks for the end; waiting lets the process go and its last error output
        // arrive.
        process.waitForFinished();
        run.err = process.readAllStandardError();
        return run;
    }
    // After a crash exitCode() has no meaning, so -1 stands in for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

CliRun runCli(const QStringList &arguments, const QByteArray &input,
    const QProcessEnvironment &environment, std::chrono::milliseconds timeout)
{
    return runProgram(cliProgram(), arguments, input, environment, timeout);
}

QString queryOf(const ReceivedRequest &request)
{
    // Finds q only after an &, not as the first parameter, and takes everything up to the end of
    // the target, so q has to come last. Without q the result is empty.
    const qsizetype at = request.target.indexOf("&q=");
    QByteArray value = at < 0 ? QByteArray() : request.target.mid(at + 3);
    // Must come before the percent decoding, or a real plus would turn into a space: a+b%2Bc gives
    // "a b+c".
    value.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

ScriptedReply graphReply(const Graph &graph, const QString &query, std::chrono::milliseconds delay)
{
    QList<std::pair<QString, QString>> terms;
    // A query that is not in the graph gives an empty list, and so a reply without suggestions.
    for (const QString &keyword : graph.value(query))
        terms.append({keyword, QString::number(keyword.size())});
    ScriptedReply reply;
    if (delay.count() > 0)
        reply.wait(delay);
    // The finished answer is built apart and its bytes copied over, so that the wait comes before
    // the first of them.
    const ScriptedReply answer = ScriptedReply::suggestions(terms);
    for (const ScriptedReply::Step &step : answer.steps())
        reply.write(step.bytes);
    return reply;
}

ReplyHandler serve(const Graph &graph)
{
    // Captures the graph by value, because the handler is called after serve() has returned.
    return [graph](const ReceivedRequest &request) { return graphReply(graph, queryOf(request)); };
}

Graph smallGraph()
{
    // "ab" and "ac" also find each other, so a search that forgot what it had asked would go round
    // for ever. "abd", "acd", "bab" and "abcd" have no entry and end the search.
    return {
        {"a", {"ab", "ac", "a"}},
        {"b", {"ba", "ab"}},
        {"ab", {"abc", "ac", "abd"}},
        {"ac", {"acd", "ab"}},
        {"ba", {"bab", "a"}},
        {"abc", {"abcd"}},
    };
}

ReplyHandler tenEach(std::chrono::milliseconds delay)
{
    return [delay](const ReceivedRequest &request) {
        const QString query = queryOf(request);
        Graph graph;
        // "x" is answered with x0 to x9, and each of those, when asked, with ten more: the search
        // never runs dry by itself.
        for (int i = 0; i < 10; ++i)
            graph[query].append(query + QString::number(i));
        return graphReply(graph, query, delay);
    };
}

QStringList receivedQueries(const LoopbackServer &server)
{
    QStringList queries;
    for (const ReceivedRequest &request : server.requests())
        queries.append(queryOf(request));
    return queries;
}

bool writeOldContents(const QString &path)
{
    // kOldContents ends in a NUL that write() doesn't send, so the count to compare with is
    // strlen, not sizeof.
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(kOldContents) == qint64(std::strlen(kOldContents));
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace queyu::test
