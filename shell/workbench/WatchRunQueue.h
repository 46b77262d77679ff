#pragma once

#include "MiningPage.h"
#include "Watch.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace queyu {

class HistoryStore;
class MiningRun;
class WatchStore;
struct WatchClaim;

// The watches that run while the workbench is open: every kCheckInterval (and at check()) the
// due watches of the history are run one after the other in the background, each claimed first
// so that a scheduled `watch run --due` never runs it too, through the 长尾挖掘 page's miner
// (MiningRun) with the watch's own options, recorded into the history. A due watch waits while
// another mining run records into the history. The window stays usable meanwhile.
class WatchRunQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kCheckInterval{60};

    // Works on the watches of store, recording into history; both must outlive the queue.
    WatchRunQueue(WatchStore *store, HistoryStore *history,
        MiningPage::QuerySourceFactory makeSource, QObject *parent = nullptr);
    ~WatchRunQueue() override;

    // Starts the checks: one now, then every kCheckInterval.
    void start();
    // Runs the due watches now, unless a watch runs already.
    void check();
    // Runs the watch called name now, whatever its schedule. False, with *error in Chinese,
    // when a watch runs already, or this one runs elsewhere.
    bool runNow(const QString &name, QString *error);
    // The watch running now; empty when none.
    QString running() const { return m_running; }

signals:
    // A watch began, or ended (its outcome kept in the history).
    void started(const QString &name);
    void finished(const QString &name, WatchOutcome outcome);

private:
    bool run(WatchClaim claim, QString *error);

    WatchStore *m_store;
    HistoryStore *m_history;
    MiningPage::QuerySourceFactory m_makeSource;
    QTimer m_timer;
    std::unique_ptr<WatchClaim> m_claim;
    std::unique_ptr<MiningRun> m_run;
    QString m_running;
};

} // namespace queyu
