#include "HistoryFollower.h"

#include "HistoryReader.h"
#include "HistoryWatch.h"
#include "RunListModel.h"
#include "RunLock.h"
#include "WorkbenchTasks.h"

#include <algorithm>
#include <utility>

namespace queyu {

namespace {

// The runs read again, or nothing when the file did not change.
struct Look
{
    bool changed = false; // and runs were read
    bool failed = false;  // it changed, but the runs could not be read
    QList<RunInfo> runs;
};

} // namespace

HistoryFollower::HistoryFollower(const QString &path, WorkbenchTasks *tasks, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_tasks(tasks)
    , m_watch(std::make_shared<HistoryWatch>(path))
{
    m_timer.setInterval(kPollInterval);
    connect(&m_timer, &QTimer::timeout, this, &HistoryFollower::poll);
}

// The watch goes with the last task holding it, on whichever thread.
HistoryFollower::~HistoryFollower() = default;

void HistoryFollower::setIntervals(
    std::chrono::milliseconds poll, std::chrono::milliseconds growing)
{
    m_timer.setInterval(poll);
    m_growing = growing;
}

void HistoryFollower::start()
{
    m_timer.start();
}

void HistoryFollower::stop()
{
    m_timer.stop();
}

void HistoryFollower::setRuns(const QList<RunInfo> &runs)
{
    m_runs = runs;
}

void HistoryFollower::setShownRun(const RunInfo &run)
{
    m_shown = run;
    m_shownSince.start();
    m_asked = false;
}

void HistoryFollower::poll()
{
    // A look asked for while one is under way comes after it: the one under way may have looked
    // before what the asker knows of was committed.
    if (m_polling) {
        m_pollAgain = true;
        return;
    }
    m_polling = true;
    QList<qint64> running;
    for (const RunInfo &run : std::as_const(m_runs)) {
        if (run.status == RunStatus::Running)
            running.append(run.id);
    }
    m_tasks->post(
        this,
        [path = m_path, watch = m_watch, running, again = m_readAgain] {
            Look look;
            // The watch first, every time; it sees commits only, not a process that died.
            const bool changed = watch->changed() || again
                || std::any_of(running.cbegin(), running.cend(),
                    [&](qint64 id) { return !RunLock::isTaken(path, id); });
            if (!changed)
                return look;
            HistoryFileRefusal refusal;
            const std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
            if (reader)
                look.runs = reader->runs(RunFilter{});
            look.changed = reader && reader->lastError().isEmpty();
            look.failed = !look.changed;
            return look;
        },
        [this](Look look) {
            m_polling = false;
            // A change that could not be read is read at the next look.
            m_readAgain = look.failed;
            if (look.changed)
                takeRuns(look.runs);
            checkShownRun();
            if (std::exchange(m_pollAgain, false))
                poll();
        });
}

void HistoryFollower::takeRuns(const QList<RunInfo> &runs)
{
    const bool same = runs.size() == m_runs.size()
        && std::equal(runs.cbegin(), runs.cend(), m_runs.cbegin(), sameRunInfo);
    if (same)
        return;
    m_runs = runs;
    emit runsChanged(runs);
}

void HistoryFollower::checkShownRun()
{
    if (m_shown.id == 0 || m_asked)
        return;
    const auto listed = std::find_if(m_runs.cbegin(), m_runs.cend(),
        [this](const RunInfo &run) { return run.id == m_shown.id; });
    if (listed != m_runs.cend() && sameRunInfo(*listed, m_shown))
        return;
    const bool growing = listed != m_runs.cend() && listed->status == RunStatus::Running
        && m_shown.status == RunStatus::Running;
    if (growing && m_shownSince.isValid() && m_shownSince.elapsed() < m_growing.count())
        return;
    m_asked = true;
    emit shownRunChanged(m_shown.id);
}

} // namespace queyu
