#pragma once

#include "HistoryDiff.h"
#include "MinedKeyword.h"
#include "QueryResult.h"
#include "RecordedAnswer.h"
#include "Suggestion.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <memory>
#include <optional>

namespace queyu {

class SqliteDatabase;

// What started a run: the window's single query, or a mining run.
enum class RunKind { Lookup, Mining };

// Where a run stands. A run is Running from beginRun() until endRun(); a run still Running
// while no program records it was killed.
enum class RunStatus { Running, Finished, Interrupted, Refused, OutputFailed };

// The names kept in the file: "lookup", "mining"; "running", "finished", "interrupted",
// "refused", "output-failed".
QString runKindName(RunKind kind);
QString runStatusName(RunStatus status);
std::optional<RunKind> runKindFromName(const QString &name);
std::optional<RunStatus> runStatusFromName(const QString &name);

// One run as kept, with what it holds.
struct RunInfo
{
    qint64 id = 0;
    RunKind kind = RunKind::Lookup;
    RunStatus status = RunStatus::Running;
    QDateTime started;   // UTC
    QDateTime ended;     // UTC; invalid while the run has not ended
    QStringList names;   // the seed names, in order
    QString options;     // the options as JSON text
    QString digest;      // MiningDigest of the run; empty for a lookup
    int queries = 0;     // distinct query texts recorded
    int answered = 0;    // of those, the ones answered at least once
    qint64 keywords = 0; // keywords listed by the answers (per text, its latest answer)
};

// What the latest earlier run that asked a query text listed for it.
struct PreviousKeywords
{
    bool asked = false; // false when no earlier run answered the text: then nothing is "new"
    qint64 runId = 0;   // the run whose answer this is; 0 when not asked
    QSet<QString> keywords;
};

// The keyword history: one SQLite file holding every run, every query sent and every keyword
// of every answer. Several processes may record into the same file at once; each waits for the
// others' short write transactions (busy timeout, 5 s by default).
//
// Writes are batched: recordQuery() queues, and the queue is committed in one transaction when
// it holds batchSize() queries or when flush() or endRun() is called. What a commit wrote
// survives a crash or kill of the process at any moment.
//
// Errors are values: writes return false and reads an empty result, and lastError() then holds
// a one-line message; a successful call clears it. Nothing throws. A HistoryStore is used by
// one thread at a time; other threads open their own.
class HistoryStore
{
public:
    // The newest file format this program reads and writes.
    static int schemaVersion();
    // Where the window and the command line keep their history, both the same file:
    // queyuxingpan/history.sqlite3 in the user's data folder (~/.local/share, %LOCALAPPDATA%).
    static QString defaultPath();

    // Opens the history file at path, creating it (and its folder) when missing; a 0-byte file
    // is taken as a new, empty history. Brings an older format up to date. Refuses, without
    // changing the file, a file that is not a history database, one written by a newer version
    // of the program, a folder, or a place that cannot be written: then returns nullptr and,
    // when error is given, a one-line message naming the file.
    static std::unique_ptr<HistoryStore> open(const QString &path, QString *error = nullptr);

    // Flushes what is queued; a failure then goes unreported, so callers flush first.
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    QString path() const;
    QString lastError() const;

    // Queries queued before a commit (64 by default; at least 1).
    void setBatchSize(int queries);
    int batchSize() const;
    // How long a write waits for another connection's lock before failing.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    // Queries queued and not committed yet.
    int pendingQueries() const;

    // ------------------------------------------------------------ writing

    // Records the start of a run (committed at once, after any queued queries) and returns its
    // id, or 0 on failure. started defaults to now.
    qint64 beginRun(RunKind kind, const QStringList &names, const QString &optionsJson,
        const QString &digest, const QDateTime &started = {});
    // Queues one query of run runId and its outcome: "answered" with every suggestion of the
    // reply, or the failure's name (failureName()). sent defaults to now. Returns false only
    // when this call committed the queue and the commit failed.
    bool recordQuery(qint64 runId, const MinedQuery &query, const QueryResult &result,
        const QDateTime &sent = {});
    // Commits the queued queries in one transaction. On failure they stay queued, so a later
    // flush() tries them again, and false is returned; only the queries of a run id that is
    // not in the file are dropped (lastError() says so), as they could never be recorded.
    bool flush();
    // Flushes, then marks the run ended with status (not Running) at ended (default now).
    bool endRun(qint64 runId, RunStatus status, const QDateTime &ended = {});
    // Marks an ended run Running again, with no end time, so that a resumed run records into
    // the same run id and ends it once more. Returns false when there is no such run.
    bool reopenRun(qint64 runId);

    // ------------------------------------------------------------ reading

    // The runs whose names include any of names, newest first.
    QList<RunInfo> runsFor(const QStringList &names);
    // The newest run of exactly this set of names (order and repeats do not matter), of kind
    // when given.
    std::optional<RunInfo> latestRunFor(
        const QStringList &names, std::optional<RunKind> kind = std::nullopt);
    // The newest run of the same set of names and of the same kind started before it.
    std::optional<RunInfo> previousRun(qint64 runId);
    // The newest run of exactly this set of names started before moment, of kind when given.
    std::optional<RunInfo> runBefore(const QStringList &names, const QDateTime &moment,
        std::optional<RunKind> kind = std::nullopt);
    std::optional<RunInfo> runById(qint64 runId);
    // The newest run with this digest that did not finish (interrupted, refused, failed output,
    // or still marked running because it was killed).
    std::optional<RunInfo> unfinishedRun(const QString &digest);

    // Every answered query of the run in plan order, each with its answer's suggestions in
    // order. A text answered more than once in the run (a resumed run) appears once, with its
    // latest answer.
    QList<RecordedAnswer> answers(qint64 runId);

    // The keywords that the newest run before beforeRunId that answered queryText listed for it.
    PreviousKeywords previousKeywords(const QString &queryText, qint64 beforeRunId);

    // What changed from run oldRun to run newRun (see HistoryDiff.h); nullopt on a read error.
    std::optional<HistoryDiff> diff(
        qint64 oldRun, qint64 newRun, const HistoryDiffOptions &options = {});

private:
    struct Private;
    explicit HistoryStore(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace queyu
