#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <memory>

namespace queyu {

// The process's standard streams, unbuffered from the program's side. Bytes go to files and pipes
// unchanged on every system; on Windows a console gets the UTF-8 text as Unicode (WriteConsoleW,
// ReadConsoleW), whatever its code page.
namespace Terminal {

// True when the stream is a terminal or console (not a file, a pipe or a null device).
bool stdinIsTerminal();
bool stdoutIsTerminal();
bool stderrIsTerminal();

// Writes all bytes, going on after interrupted or partial writes. Returns 0, or the errno value
// of the write that failed (EPIPE when the reader has gone away).
int writeAll(int fd, QByteArrayView bytes);
int writeStdout(QByteArrayView bytes);
int writeStderr(QByteArrayView bytes);

// Call first thing: a standard stream that was closed (prog >&-) gets a stand-in on its
// descriptor, /dev/null opened for reading only, so that no file the program opens later takes
// descriptor 0, 1 or 2 and receives what was meant for the stream. Writing to the stand-in fails
// with EBADF, as writing to the closed stream would; reading gives nothing.
void holdStandardStreams();

// From now on a write to a pipe whose reader has gone fails with EPIPE instead of ending the
// process by SIGPIPE, so the program can stop in order.
void ignoreBrokenPipeSignal();

// Standard input, open to read as it comes (a console on Windows: what is typed up to Ctrl+Z,
// read when this is called); nullptr when it cannot be opened.
std::unique_ptr<QIODevice> openStdin();

} // namespace Terminal

} // namespace queyu
