/*
 * Passes each outcome a miner reports on to the history store and has a repeating timer commit
 * what the store has queued. Every write is guarded by m_recording, which starts true and is
 * cleared by fail(); after that the connected signals still arrive but change nothing. end() stops
 * the timer first, then closes the run in the store.
 */
#include "MiningRecorder.h"

#include "KeywordMiner.h"

namespace queyu {

MiningRecorder::MiningRecorder(HistoryStore *store, qint64 runId, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_runId(runId)
{
    m_flushTimer.setInterval(kFlushInterval);
    connect(&m_flushTimer, &QTimer::timeout, this, &MiningRecorder::flush);
    m_flushTimer.start();
}

void MiningRecorder::attach(KeywordMiner *miner)
{
    connect(miner, &KeywordMiner::queryAnswered, this, &MiningRecorder::record);
    connect(miner, &KeywordMiner::queryFailed, this, &MiningRecorder::record);
}

void MiningRecorder::setFlushInterval(std::chrono::milliseconds interval)
{
    m_flushTimer.setInterval(interval);
}

bool MiningRecorder::end(RunStatus status)
{
    m_flushTimer.stop();
    if (!m_recording)
        return false;
    if (!m_store->endRun(m_runId, status)) {
        fail();
        return false;
    }
    return true;
}

QHash<QString, QueryResult> MiningRecorder::priorAnswers(const QList<RecordedAnswer> &answers)
{
    QHash<QString, QueryResult> prior;
    prior.reserve(answers.size());
    for (const RecordedAnswer &answer : answers) {
        QueryResult result;
        result.httpStatus = answer.httpStatus;
        result.suggestions = answer.suggestions;
        // Keyed by query text, so if the list holds a text twice, the later answer replaces the
        // earlier one.
        prior.insert(answer.query.query, std::move(result));
    }
    return prior;
}

void MiningRecorder::record(const MinedQuery &query, const QueryResult &result)
{
    if (m_recording && !m_store->recordQuery(m_runId, query, result))
        fail();
}

void MiningRecorder::flush()
{
    if (m_recording && !m_store->flush())
        fail();
}

void MiningRecorder::fail()
{
    if (!m_recording)
        return;
    // Cleared before the signal goes out, so a receiver that calls back into the recorder already
    // finds it stopped.
    m_recording = false;
    m_flushTimer.stop();
    emit writeFailed(m_store->lastError());
}

} // namespace queyu
