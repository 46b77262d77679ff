#include "Terminal.h"

#include <QFile>
#include <cstdio>

#ifdef Q_OS_WIN
#include <QString>
#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <iterator>
#include <windows.h>
#else
#include <unistd.h>
#endif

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
bool writeConsole(HANDLE handle, const QByteArray &bytes)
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

bool isTerminal(DWORD which)
{
    return console(which) != nullptr;
}

} // namespace

bool stdinIsTerminal()
{
    return isTerminal(STD_INPUT_HANDLE);
}

bool stdoutIsTerminal()
{
    return isTerminal(STD_OUTPUT_HANDLE);
}

bool stderrIsTerminal()
{
    return isTerminal(STD_ERROR_HANDLE);
}

static bool write(std::FILE *stream, DWORD which, const QByteArray &bytes)
{
    useBinaryStreams();
    if (const HANDLE handle = console(which)) {
        std::fflush(stream);
        return writeConsole(handle, bytes);
    }
    const bool written
        = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written;
}

bool writeStdout(const QByteArray &bytes)
{
    return write(stdout, STD_OUTPUT_HANDLE, bytes);
}

bool writeStderr(const QByteArray &bytes)
{
    return write(stderr, STD_ERROR_HANDLE, bytes);
}

QByteArray readStdin()
{
    useBinaryStreams();
    if (const HANDLE handle = console(STD_INPUT_HANDLE))
        return readConsole(handle);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

#else

static bool write(std::FILE *stream, const QByteArray &bytes)
{
    const bool written
        = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written;
}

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

bool writeStdout(const QByteArray &bytes)
{
    return write(stdout, bytes);
}

bool writeStderr(const QByteArray &bytes)
{
    return write(stderr, bytes);
}

QByteArray readStdin()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

#endif

} // namespace Terminal
