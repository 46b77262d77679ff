#include "RunRecorder.h"

#include "KeywordMiner.h"
#include "MiningDigest.h"

namespace queyu {

RunRecorder::RunRecorder(HistoryStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    m_flushTimer.setInterval(kDefaultFlushInterval);
    connect(&m_flushTimer, &QTimer::timeout, this, &RunRecorder::flush);
}

void RunRecorder::setFlushInterval(std::chrono::milliseconds interval)
{
    m_flushTimer.setInterval(interval);
}

bool RunRecorder::begin(const MiningOptions &mining, const QueryOptions &query, qint64 resumeRunId)
{
    if (resumeRunId != 0) {
        if (!m_store->reopenRun(resumeRunId)) {
            m_error = m_store->lastError();
            if (m_error.isEmpty())
                m_error
                    = QStringLiteral("run %1 is not in %2").arg(resumeRunId).arg(m_store->path());
            return false;
        }
        m_runId = resumeRunId;
    } else {
        m_runId = m_store->beginRun(RunKind::Mining, mining.names, miningOptionsJson(mining, query),
            miningDigest(mining, query));
        if (m_runId == 0) {
            m_error = m_store->lastError();
            return false;
        }
    }
    m_flushTimer.start();
    return true;
}

void RunRecorder::attach(KeywordMiner *miner)
{
    // Answers are recorded as they arrive, so that a killed run loses none that waited for a
    // slower query ahead of them to report.
    connect(miner, &KeywordMiner::queryReceived, this, &RunRecorder::record);
    connect(miner, &KeywordMiner::queryFailed, this, &RunRecorder::record);
}

bool RunRecorder::end(RunStatus status)
{
    m_flushTimer.stop();
    if (!isRecording())
        return false;
    if (!m_store->endRun(m_runId, status)) {
        fail();
        return false;
    }
    return true;
}

void RunRecorder::record(const MinedQuery &query, const QueryResult &result)
{
    if (isRecording() && !m_store->recordQuery(m_runId, query, result))
        fail();
}

void RunRecorder::flush()
{
    if (isRecording() && m_store->pendingQueries() > 0 && !m_store->flush())
        fail();
}

void RunRecorder::fail()
{
    m_flushTimer.stop();
    m_error = m_store->lastError();
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 could not be written").arg(m_store->path());
    emit writeFailed(m_error);
}

} // namespace queyu
