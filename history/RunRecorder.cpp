#include "RunRecorder.h"

#include "HistoryWriter.h"
#include "KeywordMiner.h"
#include "MiningDigest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>

#include <chrono>
#include <functional>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(RunRecorder)
};
} // namespace

namespace queyu {

// The recorder's half on its own thread: the writer and the queries waiting for a commit.
class RecorderWorker : public QObject
{
public:
    std::unique_ptr<HistoryWriter> writer;
    qint64 runId = 0;
    QString error;                               // the first failure; nothing is written after it
    std::function<void(const QString &)> failed; // reports the first failure to the recorder

    RecorderWorker()
    {
        m_nextCommit.setSingleShot(true);
        connect(&m_nextCommit, &QTimer::timeout, this, [this] { drain(); });
    }

    // Takes one query, on the recorder's own thread (not the worker's). The commit comes once
    // the queries handed over before it are taken too; while a commit is under way, the queries
    // handed over wait for the next one, which one event starts. Commits come at most every
    // kCommitSpacing: a burst of answers shares one, where a commit each would write most of
    // the texts' pages to the log again and again.
    void take(QueryRecord record)
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_waiting.append(std::move(record));
            if (m_drainPosted)
                return;
            m_drainPosted = true;
        }
        QMetaObject::invokeMethod(
            this, [this] { drainInTurn(); }, Qt::QueuedConnection);
    }

    // Commits every query waiting, in one transaction; true when it did. On the worker's thread.
    bool drain()
    {
        m_nextCommit.stop();
        m_sinceCommit.start();
        QList<QueryRecord> batch;
        {
            const QMutexLocker lock(&m_mutex);
            batch.swap(m_waiting);
            m_drainPosted = false;
        }
        if (!error.isEmpty() || !writer)
            return false;
        if (batch.isEmpty())
            return true;
        if (writer->recordQueries(runId, batch))
            return true;
        error = writer->lastError();
        failed(error);
        return false;
    }

private:
    // Drains now, or when kCommitSpacing has passed since the last commit began.
    void drainInTurn()
    {
        const qint64 left
            = m_sinceCommit.isValid() ? kCommitSpacing.count() - m_sinceCommit.elapsed() : 0;
        if (left <= 0) {
            drain();
            return;
        }
        if (!m_nextCommit.isActive())
            m_nextCommit.start(int(left));
    }

    static constexpr std::chrono::milliseconds kCommitSpacing{200};
    QElapsedTimer m_sinceCommit; // since the last commit began; the worker's alone
    QTimer m_nextCommit{this};   // the commit put off until kCommitSpacing has passed
    QMutex m_mutex;              // guards the two below, which both threads use
    QList<QueryRecord> m_waiting;
    bool m_drainPosted = false;
};

RunRecorder::RunRecorder(const QString &historyPath, QObject *parent)
    : QObject(parent)
    , m_path(historyPath)
{
    m_thread.setObjectName(QStringLiteral("history recorder"));
}

RunRecorder::~RunRecorder()
{
    // What was handed over is committed; a failure now is no one's to hear.
    blockSignals(true);
    if (m_worker)
        waitForCommits();
    m_thread.quit();
    m_thread.wait();
}

bool RunRecorder::begin(const MiningOptions &mining, const QueryOptions &query, qint64 resumeRunId)
{
    if (resumeRunId != 0 && !m_lock.acquire(m_path, resumeRunId, &m_error)) {
        if (m_error.isEmpty())
            m_error = Tr::tr("run %1 is still running in another process").arg(resumeRunId);
        return false;
    }
    // The names kept are the seeds the run plans, not every name given (--max-queries may cut
    // the plan short).
    QStringList names;
    for (const MinedQuery &planned : KeywordMiner::planFirstLevel(mining)) {
        if (names.isEmpty() || names.constLast() != planned.seed)
            names.append(planned.seed);
    }
    names.removeDuplicates();
    const QString options = miningOptionsJson(mining, query);
    const QString digest = miningDigest(mining, query);

    m_worker = new RecorderWorker;
    // Posted to this thread; a recorder destroyed meanwhile drops it.
    m_worker->failed = [this](const QString &message) {
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                if (m_error.isEmpty())
                    fail(message);
            },
            Qt::QueuedConnection);
    };
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    qint64 runId = 0;
    QString error;
    QMetaObject::invokeMethod(
        m_worker,
        [&, worker = m_worker] {
            HistoryFileRefusal refusal;
            worker->writer = HistoryWriter::open(m_path, &refusal);
            if (!worker->writer) {
                error = refusal.message;
                return;
            }
            if (resumeRunId != 0) {
                if (worker->writer->reopenRun(resumeRunId))
                    runId = resumeRunId;
            } else {
                runId = worker->writer->beginRun(RunKind::Mining, names, options, digest);
            }
            if (runId == 0)
                error = worker->writer->lastError();
            worker->runId = runId;
        },
        Qt::BlockingQueuedConnection);
    if (runId == 0) {
        m_error = error;
        m_lock.release();
        return false;
    }
    m_runId = runId;
    if (resumeRunId == 0) {
        QString lockError;
        if (!m_lock.acquire(m_path, runId, &lockError)) {
            m_error = lockError.isEmpty()
                ? Tr::tr("run %1 is already locked by another process").arg(runId)
                : lockError;
            return false;
        }
    }
    return true;
}

void RunRecorder::attach(KeywordMiner *miner)
{
    // Answers are recorded as they arrive, so that a killed run loses none that waited for a
    // slower query ahead of them to report. A large answer comes pending, as its reply's bytes:
    // its keywords go from there into the history without being made strings first.
    connect(miner, &KeywordMiner::queryArrived, this, &RunRecorder::record);
    connect(miner, &KeywordMiner::queryFailed, this, &RunRecorder::record);
    connect(miner, &KeywordMiner::queryRefused, this, &RunRecorder::countRefusal);
}

void RunRecorder::countRefusal(const MinedQuery &query)
{
    if (isRecording())
        ++m_refusals[query.index];
}

void RunRecorder::record(const MinedQuery &query, const QueryResult &result)
{
    if (!isRecording())
        return;
    m_worker->take(
        QueryRecord{query, result, QDateTime::currentDateTimeUtc(), m_refusals.take(query.index)});
}

bool RunRecorder::waitForCommits()
{
    if (!m_worker)
        return false;
    QString error;
    QMetaObject::invokeMethod(
        m_worker,
        [&, worker = m_worker] {
            worker->drain();
            error = worker->error;
        },
        Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this); // the failure the thread reported, if any
    if (!error.isEmpty() && m_error.isEmpty())
        fail(error);
    return error.isEmpty();
}

bool RunRecorder::end(RunStatus status)
{
    if (!isRecording()) {
        m_lock.release();
        return false;
    }
    QString error;
    QMetaObject::invokeMethod(
        m_worker,
        [&, worker = m_worker] {
            if (!worker->drain() && !worker->error.isEmpty()) {
                error = worker->error;
                return;
            }
            if (!worker->writer->endRun(worker->runId, status))
                error = worker->writer->lastError();
        },
        Qt::BlockingQueuedConnection);
    m_lock.release();
    QCoreApplication::sendPostedEvents(this);
    if (!error.isEmpty() && m_error.isEmpty())
        fail(error);
    return error.isEmpty();
}

void RunRecorder::fail(const QString &message)
{
    m_error = message.isEmpty() ? Tr::tr("%1 could not be written").arg(m_path) : message;
    emit writeFailed(m_error);
}

} // namespace queyu
