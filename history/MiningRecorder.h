#pragma once

#include "HistoryStore.h"
#include "QueryResult.h"
#include "RecordedAnswer.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace queyu {

class KeywordMiner;

// Keeps a mining run in the history while it goes: every query a KeywordMiner reports, answered
// or failed, is queued in the store as it reports, and the queue is committed on a timer (once a
// second by default) and at end(). A write that fails stops the recording for the rest of the
// run and is told once through writeFailed(); the run itself goes on. What was committed stays
// there, so a run that ends without end() (killed) is found by HistoryStore::unfinishedRun().
class MiningRecorder : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFlushInterval{1000};

    // Records into run runId, begun (beginRun) or reopened (reopenRun) by the caller. The store
    // must outlive the recorder.
    MiningRecorder(HistoryStore *store, qint64 runId, QObject *parent = nullptr);

    // Records what miner reports from now on. The miner must outlive the recorder or be
    // destroyed first.
    void attach(KeywordMiner *miner);
    void setFlushInterval(std::chrono::milliseconds interval);

    // Commits what is queued and marks the run ended with status. Returns false when the
    // recording had stopped already or the write fails now (writeFailed() is emitted then).
    bool end(RunStatus status);

    qint64 runId() const { return m_runId; }
    bool isRecording() const { return m_recording; }

    // The answers of an earlier run by query text, as KeywordMiner::setPriorAnswers() takes
    // them.
    static QHash<QString, QueryResult> priorAnswers(const QList<RecordedAnswer> &answers);

signals:
    // The first write that failed, with the store's message; nothing is recorded after it.
    void writeFailed(const QString &message);

private:
    void record(const MinedQuery &query, const QueryResult &result);
    void flush();
    void fail();

    HistoryStore *m_store;
    qint64 m_runId;
    bool m_recording = true;
    QTimer m_flushTimer;
};

} // namespace queyu
