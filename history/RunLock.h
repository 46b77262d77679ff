#pragma once

#include <QString>
#include <QtGlobal>

namespace queyu {

// The lock a process holds on one run of a history file for as long as it records that run, so
// that another process neither continues the run at the same time nor takes it for a killed
// one. It is a lock of the operating system on one byte (at the run's id) of a lock file beside
// the history (its path, links followed, + "-lock"): fcntl() open-file-description locks on Linux,
// LockFileEx() on Windows. The system releases it when the process ends in any way, a kill or a
// crash included, so a killed run can be continued at once. Locks of the same process on other
// RunLocks count as well. Move-only; released when destroyed.
class RunLock
{
public:
    RunLock() = default;
    ~RunLock();
    RunLock(RunLock &&other) noexcept;
    RunLock &operator=(RunLock &&other) noexcept;
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // Takes the lock of run runId of the history at historyPath, creating the lock file when
    // missing, without waiting. False when another holder has it (then error is empty) or the
    // lock file cannot be opened (then error says why). A lock held before is released first.
    bool acquire(const QString &historyPath, qint64 runId, QString *error = nullptr);
    void release();
    bool isLocked() const;

    // Whether some RunLock, in this process or another, holds the lock of run runId. False when
    // there is no lock file (nothing ever held a lock) or it cannot be read. Changes nothing.
    static bool isTaken(const QString &historyPath, qint64 runId);
    // The lock file of the history at historyPath, the same through any path or link to it.
    static QString lockPath(const QString &historyPath);

private:
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    qint64 m_runId = 0;
};

} // namespace queyu
