#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace queyu {

// How much an input may hold: limits far beyond any file a person keeps or the program writes,
// so that a device without end (/dev/zero) or a file that is no list is refused before it fills
// the memory.
struct ReadLimits
{
    qint64 maxBytes = 0;        // the whole input
    qint64 maxLineBytes = 0;    // one line, its line break left out
    bool refuseNul = false;     // a NUL byte ends the reading (text that may hold none)
    bool refuseNonUtf8 = false; // bytes that are not UTF-8 end it (text that is UTF-8 only)
};

enum class BoundedReadProblem {
    None,
    Unreadable,  // the device failed: detail says why
    TooLarge,    // more than maxBytes
    LineTooLong, // a line of more than maxLineBytes: line is that line
    Nul,         // with refuseNul, a NUL byte: line is its line
    NotUtf8,     // with refuseNonUtf8, bytes that are not UTF-8
};

struct BoundedRead
{
    QByteArray bytes; // all of the input; empty when there is a problem
    BoundedReadProblem problem = BoundedReadProblem::None;
    int line = 0;   // LineTooLong, Nul: the line, from 1 (lines end at LF, CRLF or CR)
    QString detail; // Unreadable: the device's error
};

// The bytes of device, read to its end a block at a time; reading stops as soon as the input
// passes one of limits, so at most a block more than a limit is ever held. device is one whose
// reads wait for data or its end (a file, a pipe, a buffer): a read of nothing is its end.
BoundedRead readBounded(QIODevice &device, const ReadLimits &limits);

} // namespace queyu
