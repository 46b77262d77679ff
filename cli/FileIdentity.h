#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace queyu {

// Which regular file a path or standard input is, whatever name reaches it: another spelling of
// the path, a symbolic link or a hard link all give the same identity. On POSIX systems the
// device and inode number, on Windows the volume's serial number and the file's index.
class FileIdentity
{
public:
    // The regular file at path, following symbolic links; nullopt when there is none (no such
    // file yet, a folder, a device, a FIFO) or it cannot be looked at.
    static std::optional<FileIdentity> ofPath(const QString &path);
    // The regular file that standard input reads (a shell's < file); nullopt for a terminal, a
    // pipe, a device or a closed standard input.
    static std::optional<FileIdentity> ofStandardInput();

    bool operator==(const FileIdentity &) const = default;

private:
    FileIdentity(quint64 device, quint64 file)
        : m_device(device)
        , m_file(file)
    { }

    quint64 m_device = 0;
    quint64 m_file = 0;
};

} // namespace queyu
