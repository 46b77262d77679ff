#pragma once

#include "HistoryStore.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace queyu {

class KeywordMiner;
struct MiningOptions;
struct QueryOptions;

// Records a mining run into the keyword history while it goes: every query that reports, answered
// or failed, queued in the store and committed at least every flushInterval, and the run's end.
// The first write that fails stops the recording (the run itself goes on) and writeFailed()
// says why, once.
class RunRecorder : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultFlushInterval{1000};

    // Records into store, which must outlive the recorder.
    explicit RunRecorder(HistoryStore *store, QObject *parent = nullptr);

    // Starts a new run of these options, or continues the run resumeRunId (which must exist);
    // false when the store cannot write, with error() saying why.
    bool begin(const MiningOptions &mining, const QueryOptions &query, qint64 resumeRunId = 0);
    // Records what miner reports from now on: each answer as it arrives, each failure as it
    // reports. Call after begin() and before the miner starts.
    void attach(KeywordMiner *miner);
    // Commits what is queued and marks the run ended with status; false when that failed or the
    // recording had stopped, with error() saying why.
    bool end(RunStatus status);

    qint64 runId() const { return m_runId; }
    bool isRecording() const { return m_runId != 0 && m_error.isEmpty(); }
    QString error() const { return m_error; }
    HistoryStore *store() const { return m_store; }

    void setFlushInterval(std::chrono::milliseconds interval);

signals:
    void writeFailed(const QString &message);

private:
    void record(const MinedQuery &query, const QueryResult &result);
    void flush();
    void fail();

    HistoryStore *m_store;
    qint64 m_runId = 0;
    QString m_error;
    QTimer m_flushTimer;
};

} // namespace queyu
