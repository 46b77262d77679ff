#pragma once

#include "LoopbackServer.h"

#include <QByteArray>
#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>

// What the command-line tests share: running the real program, and a stand-in service that
// answers from a graph of keywords.
namespace queyu::test {

struct CliRun
{
    int exitCode = -1; // -1 when the program crashed or was killed
    QByteArray out;
    QByteArray err;
};

// The queyuxingpan-cli under test: the one built beside the test program.
QString cliProgram();

// Runs program to its end as runCli() runs queyuxingpan-cli.
CliRun runProgram(const QString &program, const QStringList &arguments,
    const QByteArray &input = {}, const QProcessEnvironment &environment = {},
    std::chrono::milliseconds timeout = std::chrono::minutes(2));

// Runs queyuxingpan-cli to its end with these arguments and standard input, in the test's
// environment or in environment when it is not empty; in English (QUEYU_LANG=en) unless that
// environment sets QUEYU_LANG. A run that takes longer than timeout is
// killed and counts as failed (exitCode -1); at the default, two minutes, the test stops.
CliRun runCli(const QStringList &arguments, const QByteArray &input = {},
    const QProcessEnvironment &environment = {},
    std::chrono::milliseconds timeout = std::chrono::minutes(2));

// The item name that a request asked about.
QString queryOf(const ReceivedRequest &request);

using Graph = QHash<QString, QStringList>;

// The service's reply to a query of the graph: its keywords, each counted by its length.
ScriptedReply graphReply(const Graph &graph, const QString &query,
    std::chrono::milliseconds delay = std::chrono::milliseconds(0));

// Answers every request from the graph.
ReplyHandler serve(const Graph &graph);

// Duplicates within and across levels: "a" finds itself, "ab" is found by "a" and by "b".
Graph smallGraph();

// Every query answers with ten keywords of its own, so each reply gives rows to write.
ReplyHandler tenEach(std::chrono::milliseconds delay = std::chrono::milliseconds(0));

QStringList receivedQueries(const LoopbackServer &server);

// What an output file holds before a run that must leave it alone.
inline constexpr char kOldContents[] = "old contents\n";
bool writeOldContents(const QString &path);

// The file's bytes; empty when it cannot be read.
QByteArray contentsOf(const QString &path);

} // namespace queyu::test
