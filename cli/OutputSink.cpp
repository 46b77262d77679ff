#include "OutputSink.h"

#include "Terminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#endif

namespace queyu {

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(OutputSink)
};

constexpr int kMaxLinks = 40; // as the kernel allows
// Bytes gathered before they are passed on when the output is not a terminal.
constexpr qsizetype kHeldAtMost = 64 * 1024;

// The path with its symbolic links followed, also to a target that does not exist yet.
QString followLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < kMaxLinks; ++i) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            break;
        current = info.symLinkTarget();
    }
    return current;
}

#ifdef Q_OS_UNIX
// The descriptor that a path names, for the paths that stand for one of ours; -1 for others.
int descriptorOf(const QString &path)
{
    if (path == u"/dev/stdout")
        return 1;
    if (path == u"/dev/stderr")
        return 2;
    static const QRegularExpression pattern(
        QStringLiteral("^/(?:dev|proc/(self|thread-self|[0-9]+))/fd/([0-9]{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(path);
    if (!match.hasMatch())
        return -1;
    const QString process = match.captured(1);
    if (!process.isEmpty() && process != u"self" && process != u"thread-self"
        && process.toLongLong() != QCoreApplication::applicationPid())
        return -1;
    return match.captured(2).toInt();
}
#endif

// Why a new file cannot be made in the folder of path; empty when it can.
QString folderProblem(const QString &path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists())
        return Tr::tr("the folder \"%1\" does not exist").arg(folder.filePath());
    if (!folder.isDir())
        return Tr::tr("\"%1\" is not a folder").arg(folder.filePath());
    if (!folder.isWritable())
        return Tr::tr("no permission to write in the folder \"%1\"").arg(folder.filePath());
    return {};
}

} // namespace

OutputTarget inspectOutput(const QString &path)
{
    OutputTarget target;
    if (path.isEmpty())
        return target;
    target.kind = OutputTarget::Kind::File;
    target.path = path;
#ifdef Q_OS_UNIX
    // Reopening one of our own descriptors by its name would start at offset 0 even where the
    // shell opened it to append (>> log); it is written through itself instead.
    target.descriptor = descriptorOf(QDir::cleanPath(path));
    if (target.descriptor >= 0) {
        target.kind = OutputTarget::Kind::Stream;
        if (::fcntl(target.descriptor, F_GETFD) == -1)
            target.problem = QString::fromLocal8Bit(std::strerror(errno));
        return target;
    }
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            target.problem = Tr::tr("it is a folder");
            return target;
        }
        if (!S_ISREG(status.st_mode)) {
            target.kind = OutputTarget::Kind::Stream;
            if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
                target.problem = QString::fromLocal8Bit(std::strerror(errno));
            return target;
        }
    }
#endif
    if (QFileInfo(path).isDir()) {
        target.problem = Tr::tr("it is a folder");
        return target;
    }
    target.path = followLinks(path);
    target.problem = folderProblem(target.path);
    return target;
}

OutputSink::OutputSink(const OutputTarget &target)
    : m_target(target)
{ }

OutputSink::~OutputSink()
{
    discard();
}

bool OutputSink::open()
{
    const bool opened = openTarget();
    // A regular file is flushed at every write, so that a full disk or a size limit stops the
    // run at the rows that did not fit; pipes and devices gather their rows.
    m_holdBack = opened && m_target.kind != OutputTarget::Kind::File && !isTerminal();
    return opened;
}

bool OutputSink::openTarget()
{
    switch (m_target.kind) {
    case OutputTarget::Kind::StandardOutput:
        return true;
    case OutputTarget::Kind::Stream:
#ifdef Q_OS_UNIX
        if (m_target.descriptor >= 0) {
            m_fd = ::fcntl(m_target.descriptor, F_DUPFD_CLOEXEC, 3);
            if (m_fd < 0) {
                m_error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            return true;
        }
        // No O_CREAT, no O_TRUNC: the device or FIFO is there and stays what it is.
        do {
            m_fd = ::open(QFile::encodeName(m_target.path).constData(), O_WRONLY | O_CLOEXEC);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        return true;
#else
        break;
#endif
    case OutputTarget::Kind::File:
        break;
    }
    m_file = std::make_unique<QSaveFile>(m_target.path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        m_file.reset();
        return false;
    }
    keepGroup();
    return true;
}

void OutputSink::keepGroup()
{
#ifdef Q_OS_UNIX
    // QSaveFile gives the new file the old one's permissions, but the group and the set-group-ID
    // bit of the process or the folder. The group is kept where the system lets this process
    // give it (its own groups; any for root), else the file keeps the one it got; chown clears
    // the set-group-ID bit, so that is set again after it.
    struct stat old;
    if (::stat(QFile::encodeName(m_target.path).constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return;
    const int fd = m_file->handle();
    struct stat fresh;
    if (fd < 0 || ::fstat(fd, &fresh) != 0)
        return;
    if (fresh.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
        return; // EPERM: not one of this process's groups
    if ((old.st_mode & S_ISGID) != 0)
        ::fchmod(fd, old.st_mode & 07777);
#endif
}

bool OutputSink::write(QByteArrayView bytes)
{
    if (!m_holdBack)
        return pass(bytes);
    if (m_held.size() + bytes.size() < kHeldAtMost) {
        m_held.append(bytes);
        return true;
    }
    return flush() && pass(bytes); // what fills the buffer goes on as it is, without a copy
}

bool OutputSink::flush()
{
    const QByteArray held = std::exchange(m_held, {});
    return pass(held);
}

bool OutputSink::pass(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    if (m_target.kind == OutputTarget::Kind::StandardOutput)
        return writeDescriptor(-1, bytes);
    if (m_fd >= 0)
        return writeDescriptor(m_fd, bytes);
    if (!m_file) {
        m_error = Tr::tr("not open");
        return false;
    }
    // Flushed at once, so that a full disk stops the run now and not at the end. The system's
    // reason is taken when there is one: QFile's text can lose it after a partial write.
    errno = 0;
    if (m_file->write(bytes.data(), bytes.size()) != bytes.size() || !m_file->flush()) {
        m_error = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : m_file->errorString();
        return false;
    }
    return true;
}

bool OutputSink::writeDescriptor(int fd, QByteArrayView bytes)
{
    const int error = fd < 0 ? Terminal::writeStdout(bytes) : Terminal::writeAll(fd, bytes);
    if (error == 0)
        return true;
#ifdef Q_OS_UNIX
    m_brokenPipe = error == EPIPE;
#endif
    m_error = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

bool OutputSink::finish()
{
    if (!flush())
        return false;
    if (m_fd >= 0) {
#ifdef Q_OS_UNIX
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0 && errno != EINTR) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
#endif
        return true;
    }
    if (!m_file)
        return m_target.kind == OutputTarget::Kind::StandardOutput;
    const bool committed = m_file->commit();
    if (!committed)
        m_error = m_file->errorString();
    m_file.reset();
    return committed;
}

void OutputSink::discard()
{
    if (m_target.kind == OutputTarget::Kind::File)
        m_held.clear();
    else
        flush(); // a stream keeps what it was given; a failure was reported on the way, or is moot
#ifdef Q_OS_UNIX
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
#endif
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset(); // a QSaveFile that is not committed removes its temporary file
    }
}

bool OutputSink::isTerminal() const
{
    switch (m_target.kind) {
    case OutputTarget::Kind::StandardOutput:
        return Terminal::stdoutIsTerminal();
    case OutputTarget::Kind::Stream:
#ifdef Q_OS_UNIX
        return m_fd >= 0 && ::isatty(m_fd);
#else
        return false;
#endif
    case OutputTarget::Kind::File:
        break;
    }
    return false;
}

QString OutputSink::displayName() const
{
    return isStandardOutput() ? Tr::tr("standard output") : m_target.path;
}

bool OutputSink::isStandardOutput() const
{
    return m_target.kind == OutputTarget::Kind::StandardOutput;
}

} // namespace queyu
