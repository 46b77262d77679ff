#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The process's standard streams, unbuffered from the program's side.
namespace Terminal {

// True when the stream is a terminal (not a file or a pipe).
bool stdinIsTerminal();
bool stdoutIsTerminal();
bool stderrIsTerminal();

// Writes all bytes, going on after interrupted or partial writes. Returns 0, or the errno value
// of the write that failed (EPIPE when the reader has gone away).
int writeAll(int fd, QByteArrayView bytes);
int writeStdout(QByteArrayView bytes);
int writeStderr(QByteArrayView bytes);

// From now on a write to a pipe whose reader has gone fails with EPIPE instead of ending the
// process by SIGPIPE, so the program can stop in order.
void ignoreBrokenPipeSignal();

// Everything standard input holds, up to its end.
QByteArray readStdin();

} // namespace Terminal
