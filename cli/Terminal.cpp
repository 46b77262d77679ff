#include "Terminal.h"

#include <QBuffer>
#include <QFile>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#include <QString>
#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <iterator>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#endif

namespace queyu {

namespace Terminal {

#ifdef Q_OS_WIN
namespace {

// The console behind a standard handle; null when the handle is a file, a pipe or the NUL device.
HANDLE console(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

// Standard input that is no console, read with ReadFile: a pipe whose writer has closed it says
// ERROR_BROKEN_PIPE, which is its end, not a failure.
class StdinHandle : public QIODevice
{
public:
    explicit StdinHandle(HANDLE handle)
        : m_handle(handle)
    { }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        if (m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE)
            return 0;
        DWORD read = 0;
        const DWORD asked = DWORD(std::min<qint64>(most, 1 << 20));
        if (!ReadFile(m_handle, data, asked, &read, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE)
                return 0;
            setErrorString(
                QString::fromStdWString(L"ReadFile: error ") + QString::number(GetLastError()));
            return -1;
        }
        return read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    HANDLE m_handle;
};

// The C streams pass bytes through unchanged, as on other systems: no CR before each LF, no
// end at a Ctrl+Z. Done once, before the program's first read or write.
void useBinaryStreams()
{
    static const bool done = [] {
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        return true;
    }();
    Q_UNUSED(done);
}

// A console shows UTF-16 text whatever its code page: the UTF-8 bytes are written as such.
bool writeConsole(HANDLE handle, QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const auto *data = reinterpret_cast<const wchar_t *>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 8192));
        DWORD written = 0;
        if (!WriteConsoleW(handle, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        left -= qsizetype(written);
    }
    return true;
}

// What the user types into the console up to Ctrl+Z (or the console's end), as UTF-8 with LF
// line ends.
QByteArray readConsole(HANDLE handle)
{
    QString text;
    wchar_t buffer[4096];
    for (;;) {
        DWORD read = 0;
        if (!ReadConsoleW(handle, buffer, DWORD(std::size(buffer)), &read, nullptr) || read == 0)
            break;
        const QString chunk = QString::fromWCharArray(buffer, qsizetype(read));
        const qsizetype end = chunk.indexOf(QChar(0x1a));
        text += end < 0 ? chunk : chunk.left(end);
        if (end >= 0)
            break;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.toUtf8();
}

} // namespace

bool stdinIsTerminal()
{
    return console(STD_INPUT_HANDLE) != nullptr;
}

bool stdoutIsTerminal()
{
    return console(STD_OUTPUT_HANDLE) != nullptr;
}

bool stderrIsTerminal()
{
    return console(STD_ERROR_HANDLE) != nullptr;
}
#else
bool stdinIsTerminal()
{
    return isatty(fileno(stdin));
}

bool stdoutIsTerminal()
{
    return isatty(fileno(stdout));
}

bool stderrIsTerminal()
{
    return isatty(fileno(stderr));
}
#endif

int writeAll(int fd, QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    useBinaryStreams();
    std::FILE *stream = fd == 2 ? stderr : stdout;
    if (const HANDLE handle = console(fd == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) {
        std::fflush(stream);
        return writeConsole(handle, bytes) ? 0 : EIO;
    }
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

std::unique_ptr<QIODevice> openStdin()
{
#ifdef Q_OS_WIN
    useBinaryStreams();
    if (const HANDLE handle = console(STD_INPUT_HANDLE)) {
        auto typed = std::make_unique<QBuffer>();
        typed->setData(readConsole(handle));
        typed->open(QIODevice::ReadOnly);
        return typed;
    }
    // A pipe or file: read through the handle itself, a pipe's end being its writer gone.
    auto in = std::make_unique<StdinHandle>(GetStdHandle(STD_INPUT_HANDLE));
    if (!in->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return nullptr;
    return in;
#else
    auto in = std::make_unique<QFile>();
    if (!in->open(stdin, QIODevice::ReadOnly))
        return nullptr;
    return in;
#endif
}

} // namespace Terminal

} // namespace queyu
