#pragma once

#include "HistoryFile.h"
#include "HistoryRun.h"
#include "MinedKeyword.h"
#include "QueryResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace queyu {

// One query of a run and its outcome, as the writer records it.
struct QueryRecord
{
    MinedQuery query;
    // Answered with every suggestion of the reply, whole or pending (QueryResult::pending), or
    // failed.
    QueryResult result;
    QDateTime sent;   // invalid: when recorded
    int refusals = 0; // times the service refused the query before this outcome
};

// Writes runs into the keyword history; reads nothing back. Several processes may record into
// the same file at once; each waits for the others' short write transactions (busy timeout, 5 s
// by default). Every call commits before it returns: what it wrote survives a crash or kill of
// the process at any moment after.
//
// Errors are values: a call returns false (or 0) and lastError() then holds a one-line message
// naming the file; a call that succeeds clears it. Nothing throws. Used by one thread at a time:
// RunRecorder keeps one on a thread of its own.
class HistoryWriter
{
public:
    // Opens the file at path to record (HistoryFile::open, HistoryAccess::Write), on a
    // connection of the writer's own. nullptr and refusal when the file is refused.
    static std::unique_ptr<HistoryWriter> open(const QString &path, HistoryFileRefusal *refusal);
    // Writes through db, a connection that HistoryFile opened to write, which stays open while
    // the writer lives.
    HistoryWriter(SqliteDatabase &db, const QString &path);
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter &) = delete;
    HistoryWriter &operator=(const HistoryWriter &) = delete;

    // A writer on a shared connection that finds its file removed, moved or replaced calls
    // close once, after finalizing its own statements: it closes the connection. (A writer
    // opened on its own closes its connection itself.)
    void setCloseShared(std::function<void()> close);

    QString path() const;
    QString lastError() const;
    // How long a write waits for another connection's lock before failing.
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // Records the start of a run of the seed names it planned and returns its id, or 0 on
    // failure. started defaults to now.
    qint64 beginRun(RunKind kind, const QStringList &names, const QString &optionsJson,
        const QString &digest, const QDateTime &started = {});
    // Records queries of run runId in one transaction: all of them or, on failure, none. A run
    // id that is not in the file fails ("there is no run N").
    bool recordQueries(qint64 runId, const QList<QueryRecord> &queries);
    bool recordQuery(qint64 runId, const MinedQuery &query, const QueryResult &result,
        const QDateTime &sent = {}, int refusals = 0);
    // Marks the run ended with status (not Running) at ended (default now).
    bool endRun(qint64 runId, RunStatus status, const QDateTime &ended = {});
    // Marks an ended run Running again, with no end time, so that a resumed run records into
    // the same run id and ends it once more. Returns false when there is no such run.
    bool reopenRun(qint64 runId);
    // Removes run runId with its names, queries and answers, and the keyword texts that no other
    // run lists, in one transaction: all of it or, on failure, nothing. Cannot be undone. Refused
    // ("run N is still running") while a RunLock holds the run, in this process or another; false
    // too when there is no such run.
    bool deleteRun(qint64 runId);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace queyu
