#pragma once

#include "AlertOutbox.h"
#include "WatchStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <chrono>

namespace queyu {

// Runs watches through the mining command's own run: each run records into the history as a
// mining run does, and its keywords go only there. Says on standard error what each run did.
class WatchRunner
{
    Q_DECLARE_TR_FUNCTIONS(WatchRunner)

public:
    // How the runs went, as the watch command's exit status.
    enum Result {
        AllRan = 0,        // every watch asked for ran, whatever it found
        SomeNotRun = 1,    // at least one could not run or its run failed
        Interrupted = 130, // a signal stopped a run; the watches after it were left
    };

    // How long a due watch waits for another run to end, asking every poll.
    static constexpr std::chrono::seconds kLongestWait{14 * 60};
    static constexpr std::chrono::seconds kPoll{1};

    // delivery sends the alerts' robot requests; by default none is sent and they wait in the
    // outbox.
    explicit WatchRunner(queyu::WatchStore &store, queyu::AlertDelivery delivery = {});

    // Runs the watch called name now, whatever its schedule.
    Result runNow(const QString &name);
    // Runs every watch due now, once each, in the order of their names.
    Result runDue();

private:
    // Runs a claimed watch and keeps how it ended.
    Result runClaimed(const queyu::WatchClaim &claim);
    // Waits while another run records into the history; false when it still does at the end.
    bool waitForOtherRuns(const QString &watchName);

    queyu::WatchStore &m_store;
    queyu::AlertDelivery m_delivery;
};

} // namespace queyu
