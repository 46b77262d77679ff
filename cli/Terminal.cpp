#include "Terminal.h"

#include <QFile>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define QUEYU_ISATTY _isatty
#define QUEYU_FILENO _fileno
#else
#include <unistd.h>
#define QUEYU_ISATTY isatty
#define QUEYU_FILENO fileno
#endif

namespace Terminal {

static bool write(std::FILE *stream, const QByteArray &bytes)
{
    const bool written
        = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written;
}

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

} // namespace Terminal
