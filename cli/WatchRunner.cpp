/*
 * Runs watches by building a mining command line for each, executing it in this process through
 * MineCommand and writing the outcome back to the store. runNow() claims one named watch, while
 * runDue() goes through the listed watches, waits for other runs to end and then claims; both hand
 * the claim to runClaimed(). The claim comes before the run, so that a watch two processes want at
 * once is run by one of them. Alerts are handled after a run, or by runDue() itself when no watch
 * ran.
 */
#include "WatchRunner.h"

#include "Messages.h"
#include "MineCommand.h"
#include "MineSettings.h"
#include "WatchAlerts.h"
#include "WatchSettings.h"
#include "WatchTexts.h"
#include "WebhookDelivery.h"

#include <QElapsedTimer>
#include <QThread>

namespace queyu {

// An empty delivery is replaced by webhookDeliveryFromSettings(). The store is held by reference
// and must outlive the runner.
WatchRunner::WatchRunner(WatchStore &store, AlertDelivery delivery)
    : m_store(store)
    , m_delivery(delivery ? std::move(delivery) : webhookDeliveryFromSettings())
{ }

WatchRunner::Result WatchRunner::runNow(const QString &name)
{
    WatchClaimRefusal refusal;
    // The false asks for the claim whatever the schedule says, where runDue() passes true. There
    // is no wait for other runs here.
    const std::optional<WatchClaim> claim = m_store.claim(
        name, QDateTime::currentDateTimeUtc(), false, QTimeZone::systemTimeZone(), &refusal);
    if (claim)
        return runClaimed(*claim);
    // A busy watch gets its own message; for another refusal the store's last error says why. Both
    // end in SomeNotRun.
    if (refusal == WatchClaimRefusal::Busy)
        reportLine(tr("watch \"%1\" is running elsewhere already").arg(name));
    else
        reportLine(m_store.lastError());
    return SomeNotRun;
}

WatchRunner::Result WatchRunner::runDue()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QList<Watch> watches = m_store.list();
    // An empty list can also mean that there are no watches, so the store's error text is what
    // tells a failed read.
    if (!m_store.lastError().isEmpty()) {
        reportLine(m_store.lastError());
        return SomeNotRun;
    }
    // Once this is SomeNotRun it stays so: a later watch that runs well does not set it back to
    // AllRan.
    Result result = AllRan;
    bool ran = false;
    for (const Watch &listed : watches) {
        // The time is taken anew for each watch, since the runs and waits before it may have
        // lasted long enough to make it due.
        if (!listed.isDue(QDateTime::currentDateTimeUtc(), zone))
            continue;
        // The wait comes before the claim, so a watch given up here was not claimed and is still
        // due at the next check.
        if (!waitForOtherRuns(listed.name)) {
            result = SomeNotRun;
            continue;
        }
        WatchClaimRefusal refusal;
        // The claim tests the watch again at the present time, because the listed copy may be many
        // minutes old after a wait.
        const std::optional<WatchClaim> claim
            = m_store.claim(listed.name, QDateTime::currentDateTimeUtc(), true, zone, &refusal);
        if (!claim) {
            // Another process has it, or has just run it: either way it runs once.
            if (refusal == WatchClaimRefusal::Error) {
                reportLine(m_store.lastError());
                result = SomeNotRun;
            }
            continue;
        }
        ran = true;
        const Result outcome = runClaimed(*claim);
        if (outcome == Interrupted)
            return Interrupted;
        if (outcome != AllRan)
            result = outcome;
    }
    // Alerts that wait for a robot are tried at every check, whether a watch ran or not.
    if (!ran && !watches.isEmpty()) {
        // A run already sends waiting alerts through afterRun(), so this is for a check in which
        // none ran.
        for (const QString &line : WatchAlerts(m_store.path(), m_delivery).deliverWaiting())
            reportLine(line);
    }
    return result;
}

bool WatchRunner::waitForOtherRuns(const QString &watchName)
{
    QElapsedTimer waited;
    waited.start();
    bool said = false;
    while (m_store.anotherRunIsAsking()) {
        // Both sides are in milliseconds: 14 * 60 seconds is 840000.
        if (waited.elapsed() >= std::chrono::milliseconds(kLongestWait).count()) {
            reportLine(tr("watch \"%1\" waited %n minutes for another run to end; it runs at the "
                          "next check",
                nullptr, int(kLongestWait.count() / 60))
                           .arg(watchName));
            return false;
        }
        if (!said) {
            reportLine(tr("watch \"%1\" waits for another run to end").arg(watchName));
            said = true;
        }
        QThread::msleep(std::chrono::milliseconds(kPoll).count());
    }
    return true;
}

WatchRunner::Result WatchRunner::runClaimed(const WatchClaim &claim)
{
    const Watch &watch = claim.watch;
    CommandInput input;
    input.arguments = watchMiningArguments(watch.options, watch.names, m_store.path());
    input.stdinIsTerminal = true; // the names are all given: nothing is read from standard input
    input.openStdin = [] { return std::unique_ptr<QIODevice>(); };
    MineSettingsReading reading = readMineSettings(input);
    // These starting values stand when the settings cannot be read: nothing started and no run was
    // recorded, which is run id 0.
    WatchOutcome outcome = WatchOutcome::NotStarted;
    qint64 runId = 0;
    int exitCode = MineCommand::UsageError;
    if (reading.settings) {
        reading.settings->historyOnly = true;
        MineCommand command(*reading.settings);
        exitCode = command.execute();
        runId = command.recordedRunId();
        switch (exitCode) {
        case MineCommand::AllAnswered:
            outcome = WatchOutcome::Answered;
            break;
        case MineCommand::SomeFailed:
            outcome = WatchOutcome::SomeFailed;
            break;
        case MineCommand::AllFailed:
            outcome = WatchOutcome::Failed;
            break;
        case MineCommand::Refused:
            outcome = WatchOutcome::Refused;
            break;
        case MineCommand::Interrupted:
            outcome = WatchOutcome::Interrupted;
            break;
        default:
            // For an exit status not listed above, the recorded run decides: id 7 gives Failed, id
            // 0 gives NotStarted.
            outcome = runId != 0 ? WatchOutcome::Failed : WatchOutcome::NotStarted;
            break;
        }
    } else {
        reportLine(tr("watch \"%1\" cannot run: %2").arg(watch.name, reading.error));
    }
    // The outcome is kept before the return for an interrupted run, so that ending is recorded
    // too.
    if (!m_store.recordOutcome(claim, outcome, runId))
        reportLine(m_store.lastError());
    reportLine(runId != 0 ? tr("watch \"%1\": run %2: %3")
                                .arg(watch.name)
                                .arg(runId)
                                .arg(watchOutcomeText(outcome))
                          : tr("watch \"%1\": %2").arg(watch.name, watchOutcomeText(outcome)));
    if (outcome == WatchOutcome::Interrupted)
        return Interrupted;
    // Alerts are raised of a run that ran; those waiting from earlier runs are sent either way.
    const QStringList alertLines = WatchAlerts(m_store.path(), m_delivery)
                                       .afterRun(watch, watchOutcomeRan(outcome) ? runId : 0);
    for (const QString &line : alertLines)
        reportLine(line);
    return watchOutcomeRan(outcome) ? AllRan : SomeNotRun;
}

} // namespace queyu
