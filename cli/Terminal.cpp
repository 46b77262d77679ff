#include "Terminal.h"

#include <QFile>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define QUEYU_ISATTY _isatty
#define QUEYU_FILENO _fileno
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#define QUEYU_ISATTY isatty
#define QUEYU_FILENO fileno
#endif

namespace Terminal {

bool stdinIsTerminal()
{
    return QUEYU_ISATTY(QUEYU_FILENO(stdin));
}

bool stdoutIsTerminal()
{
    return QUEYU_ISATTY(QUEYU_FILENO(stdout));
}

bool stderrIsTerminal()
{
    return QUEYU_ISATTY(QUEYU_FILENO(stderr));
}

int writeAll(int fd, QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    std::FILE *stream = fd == 2 ? stderr : stdout;
    const bool written
        = std::fwrite(bytes.data(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written ? 0 : (errno ? errno : EIO);
#else
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        at += written;
        left -= written;
    }
    return 0;
#endif
}

int writeStdout(QByteArrayView bytes)
{
    return writeAll(1, bytes);
}

int writeStderr(QByteArrayView bytes)
{
    return writeAll(2, bytes);
}

void holdStandardStreams()
{
#ifndef Q_OS_WIN
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free descriptor, which is this one.
        const int standIn = ::open("/dev/null", O_RDONLY);
        if (standIn >= 0 && standIn != fd)
            ::close(standIn);
    }
#endif
}

void ignoreBrokenPipeSignal()
{
#ifndef Q_OS_WIN
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

QByteArray readStdin()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

} // namespace Terminal
