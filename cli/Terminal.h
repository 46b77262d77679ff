#pragma once

#include <QByteArray>

// The process's standard streams, unbuffered from the program's side.
namespace Terminal {

// True when the stream is a terminal (not a file or a pipe).
bool stdinIsTerminal();
bool stdoutIsTerminal();
bool stderrIsTerminal();

// Writes all bytes and flushes; false when the stream refused them.
bool writeStdout(const QByteArray &bytes);
bool writeStderr(const QByteArray &bytes);

// Everything standard input holds, up to its end.
QByteArray readStdin();

} // namespace Terminal
