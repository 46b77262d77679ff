/*
 * Marks a run as being recorded by locking one byte of a file beside the history, at the offset
 * equal to the run's id, so that runs of one history share a lock file without blocking each
 * other. acquire() opens the file and takes the byte without waiting; the open descriptor or
 * handle then stands for the lock until release() closes it. isTaken() asks about the same byte
 * through a descriptor of its own and leaves no lock behind. The file's contents are never read or
 * written.
 */
#include "RunLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(RunLock)
};
} // namespace

namespace queyu {

namespace {

#ifndef Q_OS_WIN
// Open-file-description locks belong to the descriptor, not to the process: a second descriptor
// of the same process conflicts with the first, and closing another descriptor of the file does
// not release them. Where the system lacks them, process locks stand in.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
constexpr int kGetLock = F_OFD_GETLK;
#else
constexpr int kSetLock = F_SETLK;
constexpr int kGetLock = F_GETLK;
#endif

struct flock byteOf(qint64 runId, short type)
{
    struct flock lock;
    // Zeroing also clears l_pid, which the open-file-description commands require to be 0;
    // otherwise they fail with EINVAL.
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    // A lock may lie past the end of the file, so run 500 locks byte 500 of an empty file.
    lock.l_start = off_t(runId);
    lock.l_len = 1;
    return lock;
}
#else
OVERLAPPED byteOf(qint64 runId)
{
    OVERLAPPED place{};
    // The 64-bit offset is split into 32-bit halves: run 4294967298 (2^32 + 2) gives Offset 2 and
    // OffsetHigh 1.
    place.Offset = DWORD(quint64(runId) & 0xffffffffu);
    place.OffsetHigh = DWORD(quint64(runId) >> 32);
    return place;
}

HANDLE openLockFile(const QString &path, bool create)
{
    return CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()),
        GENERIC_READ | (create ? GENERIC_WRITE : 0),
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

} // namespace

QString RunLock::lockPath(const QString &historyPath)
{
    // The same file, whatever path or link leads to the history.
    const QFileInfo info(historyPath);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty while the history does not exist, so the absolute path stands
    // in. /data/h.db gives /data/h.db-lock.
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical) + QStringLiteral("-lock");
}

RunLock::~RunLock()
{
    release();
}

RunLock::RunLock(RunLock &&other) noexcept
#ifdef Q_OS_WIN
    : m_handle(std::exchange(other.m_handle, nullptr))
#else
    : m_fd(std::exchange(other.m_fd, -1))
#endif
    , m_runId(std::exchange(other.m_runId, 0))
{ }

RunLock &RunLock::operator=(RunLock &&other) noexcept
{
    if (this != &other) {
        // Lets go of the lock held so far; overwriting the descriptor alone would leave it open
        // and its byte locked.
        release();
#ifdef Q_OS_WIN
        m_handle = std::exchange(other.m_handle, nullptr);
#else
        m_fd = std::exchange(other.m_fd, -1);
#endif
        m_runId = std::exchange(other.m_runId, 0);
    }
    return *this;
}

bool RunLock::isLocked() const
{
#ifdef Q_OS_WIN
    return m_handle != nullptr;
#else
    return m_fd >= 0;
#endif
}

bool RunLock::acquire(const QString &historyPath, qint64 runId, QString *error)
{
    release();
    const QString path = lockPath(historyPath);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = Tr::tr("cannot lock run %1 in %2: %3").arg(runId).arg(path, why);
        return false;
    };
#ifdef Q_OS_WIN
    HANDLE handle = openLockFile(path, true);
    if (handle == INVALID_HANDLE_VALUE)
        return fail(Tr::tr("error %1").arg(GetLastError()));
    OVERLAPPED place = byteOf(runId);
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) {
        const DWORD code = GetLastError();
        CloseHandle(handle);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
            if (error)
                error->clear();
            return false;
        }
        return fail(Tr::tr("error %1").arg(code));
    }
    m_handle = handle;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct flock lock = byteOf(runId, F_WRLCK);
    if (::fcntl(fd, kSetLock, &lock) != 0) {
        // Saved first, because close() may overwrite errno.
        const int code = errno;
        ::close(fd);
        // POSIX allows either code for a conflicting lock. The cleared error tells the caller that
        // the run is held elsewhere, not that locking failed.
        if (code == EAGAIN || code == EACCES) {
            if (error)
                error->clear();
            return false;
        }
        return fail(QString::fromLocal8Bit(std::strerror(code)));
    }
    m_fd = fd;
#endif
    m_runId = runId;
    return true;
}

void RunLock::release()
{
#ifdef Q_OS_WIN
    if (m_handle) {
        // m_runId is still needed here to find the locked byte, so it is reset only at the end.
        OVERLAPPED place = byteOf(m_runId);
        UnlockFileEx(m_handle, 0, 1, 0, &place);
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
#else
    if (m_fd >= 0) {
        ::close(m_fd); // releases the lock
        m_fd = -1;
    }
#endif
    m_runId = 0;
}

bool RunLock::isTaken(const QString &historyPath, qint64 runId)
{
    const QString path = lockPath(historyPath);
#ifdef Q_OS_WIN
    HANDLE handle = openLockFile(path, false);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // A shared lock is refused while anyone holds the exclusive one; it is let go at once.
    OVERLAPPED place = byteOf(runId);
    const bool free = LockFileEx(handle, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place);
    if (free)
        UnlockFileEx(handle, 0, 1, 0, &place);
    CloseHandle(handle);
    return !free;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = byteOf(runId, F_WRLCK);
    // Asks whether an exclusive lock could be placed, without placing it: l_type comes back as
    // F_UNLCK if so, else it describes the conflicting lock. A request that fails counts as not
    // taken.
    const bool asked = ::fcntl(fd, kGetLock, &lock) == 0;
    ::close(fd);
    return asked && lock.l_type != F_UNLCK;
#endif
}

} // namespace queyu
