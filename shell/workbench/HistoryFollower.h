#pragma once

#include "HistoryRun.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

namespace queyu {

class HistoryWatch;
class WorkbenchTasks;

// Follows the history file while the workbench is open, so that runs that start, grow and end
// show without asking, whether this program or another one writes them. Every poll interval it
// asks, on the workbench's thread, whether the file was committed to (HistoryWatch) or a run
// listed as running lost its lock (its process was killed); then it lists the runs again and
// says when the list changed (runsChanged()). The run shown is worth reading again when the
// list says something else of it than what was read (shownRunChanged()): at once when it ended
// or left the history, and at most once every growing interval while it grows. One poll at a
// time; none while stopped.
class HistoryFollower : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{2000};
    static constexpr std::chrono::milliseconds kGrowingInterval{5000};

    // Follows the history at path, reading on tasks' thread (tasks must outlive the follower).
    HistoryFollower(const QString &path, WorkbenchTasks *tasks, QObject *parent = nullptr);
    ~HistoryFollower() override;

    void setIntervals(std::chrono::milliseconds poll, std::chrono::milliseconds growing);
    void start();
    void stop();
    bool isFollowing() const { return m_timer.isActive(); }

    // The runs as the workbench listed them itself.
    void setRuns(const QList<RunInfo> &runs);
    // The run the workbench shows, as it read it; an id of 0 for none.
    void setShownRun(const RunInfo &run);
    // Looks at the file now (unless a look is under way).
    void poll();

signals:
    // The runs listed again, when they differ from those listed before.
    void runsChanged(const QList<RunInfo> &runs);
    // The run shown changed in the history (grew, ended or was deleted): worth reading again.
    void shownRunChanged(qint64 runId);

private:
    void takeRuns(const QList<RunInfo> &runs);
    void checkShownRun();

    QString m_path;
    WorkbenchTasks *m_tasks;
    std::shared_ptr<HistoryWatch> m_watch; // used on the tasks' thread only
    QTimer m_timer;
    std::chrono::milliseconds m_growing = kGrowingInterval;
    bool m_polling = false;
    bool m_pollAgain = false; // poll() was called while a look was under way
    bool m_readAgain = false; // the last look saw a change it could not read
    QList<RunInfo> m_runs;
    RunInfo m_shown;
    QElapsedTimer m_shownSince; // since the run shown was read
    bool m_asked = false;       // shownRunChanged() said, the run not read again yet
};

} // namespace queyu
