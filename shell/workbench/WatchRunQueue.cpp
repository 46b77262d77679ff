#include "WatchRunQueue.h"

#include "HistoryStore.h"
#include "MineSettings.h"
#include "MiningRun.h"
#include "QuerySource.h"
#include "RunResumption.h"
#include "WatchAlerts.h"
#include "WatchSettings.h"
#include "WatchStore.h"
#include "WebhookDelivery.h"

#include <QTimeZone>

namespace queyu {

WatchRunQueue::WatchRunQueue(WatchStore *store, HistoryStore *history,
    MiningPage::QuerySourceFactory makeSource, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_history(history)
    , m_makeSource(std::move(makeSource))
{
    m_timer.setInterval(kCheckInterval);
    connect(&m_timer, &QTimer::timeout, this, &WatchRunQueue::check);
}

// A run cut short by closing the window stays in the history as interrupted, and so does the
// watch's last run; it runs again at its next time.
WatchRunQueue::~WatchRunQueue()
{
    if (!m_run)
        return;
    const qint64 runId = m_run->runId();
    m_run.reset();
    m_store->recordOutcome(*m_claim, WatchOutcome::Interrupted, runId);
}

void WatchRunQueue::start()
{
    m_timer.start();
    check();
}

void WatchRunQueue::check()
{
    if (m_run || m_store->anotherRunIsAsking())
        return;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const Watch &watch : m_store->list()) {
        if (!watch.isDue(QDateTime::currentDateTimeUtc(), zone))
            continue;
        WatchClaimRefusal refusal;
        std::optional<WatchClaim> claim
            = m_store->claim(watch.name, QDateTime::currentDateTimeUtc(), true, zone, &refusal);
        QString error;
        if (claim && run(std::move(*claim), &error))
            return; // the next one when this one has ended
    }
}

bool WatchRunQueue::runNow(const QString &name, QString *error)
{
    if (m_run) {
        *error = QStringLiteral("监控“%1”正在运行，请等它结束").arg(m_running);
        return false;
    }
    WatchClaimRefusal refusal;
    std::optional<WatchClaim> claim = m_store->claim(
        name, QDateTime::currentDateTimeUtc(), false, QTimeZone::systemTimeZone(), &refusal);
    if (!claim) {
        *error = refusal == WatchClaimRefusal::Busy
            ? QStringLiteral("监控“%1”已在别处运行").arg(name)
            : m_store->lastError();
        return false;
    }
    return run(std::move(*claim), error);
}

bool WatchRunQueue::run(WatchClaim claim, QString *error)
{
    const Watch &watch = claim.watch;
    // The watch's options are read as the command line reads them, so both run it alike.
    CommandInput input;
    input.arguments = watchMiningArguments(watch.options, watch.names, m_history->path());
    input.stdinIsTerminal = true;
    input.openStdin = [] { return std::unique_ptr<QIODevice>(); };
    const MineSettingsReading reading = readMineSettings(input);
    if (!reading.settings) {
        m_store->recordOutcome(claim, WatchOutcome::NotStarted, 0);
        *error = QStringLiteral("监控“%1”无法运行：%2").arg(watch.name, reading.error);
        emit finished(watch.name, WatchOutcome::NotStarted);
        return false;
    }
    QueryOptions query = reading.settings->query;
    auto run
        = std::make_unique<MiningRun>(reading.settings->mining, m_makeSource(query), m_history);
    QString problem;
    run->begin(query, std::nullopt, &problem);
    m_running = watch.name;
    m_claim = std::make_unique<WatchClaim>(std::move(claim)); // watch goes with it
    m_run = std::move(run);
    connect(m_run.get(), &MiningRun::finished, this, [this] {
        QList<bool> marks;
        m_run->takeRows(&marks); // kept in the history; the workbench reads them there
        const MiningProgress progress = m_run->progress();
        const WatchOutcome outcome = m_run->isBlocked() ? WatchOutcome::Refused
            : progress.failed == 0                      ? WatchOutcome::Answered
            : progress.answered == 0                    ? WatchOutcome::Failed
                                                        : WatchOutcome::SomeFailed;
        m_store->recordOutcome(*m_claim, outcome, m_run->runId());
        // The alert it raises waits in the outbox for the next scheduled check to send it; the
        // 提醒 tab shows it.
        if (watchOutcomeRan(outcome))
            WatchAlerts(m_store->path(), webhookDeliveryFromSettings())
                .raise(m_claim->watch, m_run->runId());
        const QString name = m_running;
        m_run.release()->deleteLater();
        m_claim.reset();
        m_running.clear();
        emit finished(name, outcome);
        check();
    });
    emit started(m_running);
    m_run->start();
    return true;
}

} // namespace queyu
