#pragma once

#include "HistoryRun.h"
#include "MinedKeyword.h"
#include "QueryResult.h"
#include "RunLock.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QThread>

namespace queyu {

class KeywordMiner;
class RecorderWorker;
struct MiningOptions;
struct QueryOptions;

// Records a mining run into the keyword history while it goes, off the path of the rows: a
// thread of the recorder's own, with its own connection (HistoryWriter), commits each answer
// and failure as it arrives, at most one commit every 200 ms; answers that arrive meanwhile go
// into the next one together. No query waits for a commit, and a killed process loses only the
// answers that had not reached a commit yet, those of the last 200 ms at most. end() waits for
// the last commit.
//
// For the run's lifetime the recorder holds its RunLock, so that no other process resumes it
// meanwhile, and readers tell it from a killed run.
//
// The first write that fails stops the recording (the run itself goes on) and writeFailed() says
// why, once. Lives on the thread that created it, which must run an event loop for
// writeFailed().
class RunRecorder : public QObject
{
    Q_OBJECT
public:
    // Records into the history file at historyPath, opened when the run begins.
    explicit RunRecorder(const QString &historyPath, QObject *parent = nullptr);
    // Commits what was handed over, then stops the thread. A run not ended stays "running" in
    // the file, and readers see it interrupted once the lock is gone.
    ~RunRecorder() override;

    // Starts a new run of these options, recorded with the seed names it plans, or continues
    // the run resumeRunId. False when the file cannot be written, or resumeRunId is held by
    // another process ("run N is still running in another process"), with error() saying why.
    bool begin(const MiningOptions &mining, const QueryOptions &query, qint64 resumeRunId = 0);
    // Records what miner reports from now on: each answer as it arrives, each failure as it
    // reports, each with the times the service refused it before. Call after begin() and before
    // the miner starts.
    void attach(KeywordMiner *miner);
    // Counts a refusal of query, recorded with its outcome (what attach() connects).
    void countRefusal(const MinedQuery &query);
    // Records one query's outcome with the refusals counted for it (what attach() connects).
    void record(const MinedQuery &query, const QueryResult &result);
    // Waits until what was handed over is committed; false when the recording failed.
    bool waitForCommits();
    // Commits what is left and marks the run ended with status; false when that failed or the
    // recording had stopped, with error() saying why. Releases the run's lock.
    bool end(RunStatus status);

    qint64 runId() const { return m_runId; }
    bool isRecording() const { return m_runId != 0 && m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_path; }

signals:
    void writeFailed(const QString &message);

private:
    void fail(const QString &message);

    QString m_path;
    QThread m_thread;
    RecorderWorker *m_worker = nullptr; // lives on m_thread; deleted when it finishes
    RunLock m_lock;
    qint64 m_runId = 0;
    QString m_error;
    QHash<int, int> m_refusals; // by plan index, for the queries not recorded yet
};

} // namespace queyu
