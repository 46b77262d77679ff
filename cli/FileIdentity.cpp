/*
 * Tells which regular file a path or standard input leads to, as a pair of numbers that the system
 * gives the file itself, so two names for one file compare equal. Windows and POSIX each have
 * their own pair of lookups, chosen when compiling. Anything but a regular file, and every failed
 * lookup, ends as nullopt, so a caller must test for a value before comparing.
 */
#include "FileIdentity.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#endif

namespace queyu {

#ifdef Q_OS_WIN

namespace {

// The identity of an open handle to a file on a disk; nullopt for anything else.
std::optional<std::pair<quint64, quint64>> handleIdentity(HANDLE handle)
{
    // A pipe or a console has no lasting index on a volume, so only disk handles go further.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE
        || GetFileType(handle) != FILE_TYPE_DISK)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    // Folders are refused here because FILE_FLAG_BACKUP_SEMANTICS in ofPath() lets CreateFileW
    // open them too.
    if (!GetFileInformationByHandle(handle, &information)
        || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    return std::pair{quint64(information.dwVolumeSerialNumber),
        (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

} // namespace

std::optional<FileIdentity> FileIdentity::ofPath(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    // No access asked for: the file is only looked at, also while another program holds it.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto identity = handleIdentity(handle);
    // Closed before the result is looked at, so that neither outcome leaks the handle.
    CloseHandle(handle);
    if (!identity)
        return std::nullopt;
    return FileIdentity(identity->first, identity->second);
}

std::optional<FileIdentity> FileIdentity::ofStandardInput()
{
    // This handle belongs to the process and is not closed here, unlike the one ofPath() opens.
    const auto identity = handleIdentity(GetStdHandle(STD_INPUT_HANDLE));
    if (!identity)
        return std::nullopt;
    return FileIdentity(identity->first, identity->second);
}

#else

std::optional<FileIdentity> FileIdentity::ofPath(const QString &path)
{
    struct stat status;
    // stat() follows symbolic links and does not open the file, so a FIFO at path cannot block the
    // call.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0
        || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileIdentity(quint64(status.st_dev), quint64(status.st_ino));
}

std::optional<FileIdentity> FileIdentity::ofStandardInput()
{
    struct stat status;
    // A closed standard input makes fstat() fail, which gives nullopt as a pipe or terminal does.
    if (::fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileIdentity(quint64(status.st_dev), quint64(status.st_ino));
}

#endif

} // namespace queyu
