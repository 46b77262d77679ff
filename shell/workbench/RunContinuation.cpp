/*
 * Picks up a mining run that was cut short and drives it to its end, one run at a time. Starting
 * looks the run up in the history, checks that it may be continued, rebuilds its options from what
 * was recorded, and hands both to a new MiningRun. From then on a timer reports progress until the
 * run signals its end, which stops the timer and passes the closing text on. The running flag
 * guards the whole cycle: a second start is turned down while it is set, and a stop does nothing
 * when it is not.
 */
#include "RunContinuation.h"

#include "HistoryStore.h"
#include "MiningDigest.h"
#include "MiningRun.h"
#include "QuerySource.h"
#include "RunResumption.h"

namespace queyu {

RunContinuation::RunContinuation(
    HistoryStore *store, MiningPage::QuerySourceFactory makeSource, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_makeSource(std::move(makeSource))
{
    m_progress.setInterval(MiningPage::kRefreshInterval * 5);
    connect(&m_progress, &QTimer::timeout, this, [this] {
        QList<bool> marks;
        m_run->takeRows(&marks); // the workbench reads the run from the history when it ends
        emit progressed(
            QStringLiteral("正在继续第 %1 次运行：%2").arg(m_runId).arg(m_run->progressText()));
    });
}

// A run cut short goes with the continuation, and stays in the history as interrupted.
RunContinuation::~RunContinuation() = default;

bool RunContinuation::start(qint64 runId, QString *error)
{
    if (m_running) {
        *error = QStringLiteral("已经在继续第 %1 次运行，请等它结束").arg(m_runId);
        return false;
    }
    std::optional<RunResumption> resumption = runToResume(m_store->reader(), runId);
    if (!resumption || resumption->run.status != RunStatus::Interrupted
        || resumption->run.kind != RunKind::Mining) {
        *error = QStringLiteral("第 %1 次运行不是中断的挖掘，无法继续").arg(runId);
        return false;
    }
    const std::optional<RecordedMiningOptions> options
        = miningOptionsFromJson(resumption->run.options);
    if (!options) {
        *error = QStringLiteral("第 %1 次运行的选项无法读取，无法继续").arg(runId);
        return false;
    }
    QueryOptions query = options->query;
    auto run = std::make_unique<MiningRun>(options->mining, m_makeSource(query), m_store);
    QString problem;
    // The new run is still a local here, so a refusal leaves m_run, m_runId and m_maxQueries as
    // the last run left them. Those members change only once nothing more can fail.
    if (!run->begin(query, std::move(resumption), &problem)) {
        *error = QStringLiteral("无法继续第 %1 次运行：%2").arg(runId).arg(problem);
        return false;
    }
    m_run = std::move(run);
    m_runId = runId;
    m_maxQueries = options->mining.maxQueries;
    m_running = true;
    // Connected before start(), so that an end signalled early is not missed.
    connect(m_run.get(), &MiningRun::finished, this, [this] {
        m_progress.stop();
        m_running = false;
        emit finished(m_runId, m_run->endText(m_maxQueries));
    });
    m_run->start();
    m_progress.start();
    return true;
}

void RunContinuation::stop()
{
    if (m_running)
        m_run->stop();
}

} // namespace queyu
