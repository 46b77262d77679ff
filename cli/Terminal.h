#pragma once

#include <QByteArray>

// The process's standard streams, unbuffered from the program's side. Bytes go to files and pipes
// unchanged on every system; on Windows a console gets the UTF-8 text as Unicode (WriteConsoleW,
// ReadConsoleW), whatever its code page.
namespace Terminal {

// True when the stream is a terminal or console (not a file, a pipe or a null device).
bool stdinIsTerminal();
bool stdoutIsTerminal();
bool stderrIsTerminal();

// Writes all bytes and flushes; false when the stream refused them.
bool writeStdout(const QByteArray &bytes);
bool writeStderr(const QByteArray &bytes);

// Everything standard input holds, up to its end.
QByteArray readStdin();

} // namespace Terminal
