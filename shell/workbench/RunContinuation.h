#pragma once

#include "MiningPage.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace queyu {

class HistoryStore;
class MiningRun;

// 继续 in the workbench: continues an interrupted mining run of the history as --resume does,
// with the run's own recorded options, through the miner of the 长尾挖掘 page (MiningRun): what
// was answered is not asked again, and the run is recorded into the same run of the history.
// One run at a time.
class RunContinuation : public QObject
{
    Q_OBJECT
public:
    // Records into store, which must outlive the continuation; asks what makeSource makes.
    RunContinuation(
        HistoryStore *store, MiningPage::QuerySourceFactory makeSource, QObject *parent = nullptr);
    ~RunContinuation() override;

    // Continues run runId. False, with *error saying why in Chinese, when a run goes on already,
    // the run is no interrupted mining run, or another process continues it.
    bool start(qint64 runId, QString *error);
    bool isRunning() const { return m_running; }
    void stop();

signals:
    // What the run found so far, a few times a second.
    void progressed(const QString &text);
    // It ended: every query reported, or it was stopped.
    void finished(qint64 runId, const QString &text);

private:
    HistoryStore *m_store;
    MiningPage::QuerySourceFactory m_makeSource;
    std::unique_ptr<MiningRun> m_run;
    qint64 m_runId = 0;
    int m_maxQueries = 0;
    bool m_running = false;
    QTimer m_progress;
};

} // namespace queyu
