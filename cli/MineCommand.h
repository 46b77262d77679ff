#pragma once

#include "MineSettings.h"

#include "HistoryStore.h"
#include "QueryResult.h"
#include "RunRecorder.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <memory>

namespace queyu {

class OutputSink;
class ProgressLine;

// Runs what the command line asked for: mines with a KeywordMiner over the network and writes the
// keywords as they come, or prints the request addresses. All the planning and scheduling is the
// miner's; this only moves rows to the output and messages to standard error.
class MineCommand
{
    Q_DECLARE_TR_FUNCTIONS(MineCommand)

public:
    enum ExitCode {
        AllAnswered = 0,   // every query got a reply
        SomeFailed = 1,    // some queries failed; the others' keywords were written
        UsageError = 2,    // bad option, bad value, unreadable file or no names; nothing was sent
        AllFailed = 3,     // every query failed
        OutputFailed = 4,  // the output could not be written; the run stopped there
        Refused = 5,       // the service kept refusing queries; the run stopped, answers written
        Interrupted = 130, // SIGINT or SIGTERM; a regular output file was left as it was
    };

    explicit MineCommand(const MineSettings &settings);

    // Runs the settings' action and returns the exit code. Needs a QCoreApplication; reads
    // nothing from standard input.
    int execute();

    // The run that execute() recorded in the history; 0 when it recorded none.
    qint64 recordedRunId() const { return m_runId; }

    // Writes a usage error and the hint to --help to standard error; returns UsageError.
    static int usageError(const QString &reason);

private:
    // Where this run is recorded: nothing (--no-history), or the store (read for --resume) and
    // the recorder of the run, begun or, with --resume, reopened with the answers it had.
    struct History
    {
        std::unique_ptr<queyu::HistoryStore> store;
        std::unique_ptr<queyu::RunRecorder> recorder; // destroyed before the store
        QHash<QString, queyu::QueryResult> priorAnswers;
        QString error; // why the run cannot start; nothing was sent
    };

    History openHistory();
    int printAddresses();
    int mine();
    // A line on standard error, prefixed with the program's name; control characters are shown
    // escaped when standard error is a terminal.
    static void report(const QString &text);

    MineSettings m_settings;
    qint64 m_runId = 0;
};

} // namespace queyu
