#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>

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

// The lines of device, one at a time, within limits as readBounded() keeps them, for a reader
// that lets each line go once read. Lines end at LF (a CR before it stays in the line). Once
// problem() is not None, next() gives nothing more.
class BoundedLines
{
public:
    BoundedLines(QIODevice &device, const ReadLimits &limits);

    // The next line with its LF; empty at the end or on a problem.
    QByteArray next();
    // Whether next() found the end.
    bool atEnd() const { return m_ended; }
    BoundedReadProblem problem() const { return m_problem; }
    // The line of the problem, from 1.
    int line() const { return m_line; }
    // The device's error, when there is one to say.
    QString detail() const { return m_detail; }

private:
    QByteArray refuse(BoundedReadProblem problem);

    QIODevice &m_device;
    ReadLimits m_limits;
    qint64 m_total = 0;
    int m_line = 0;
    bool m_ended = false;
    BoundedReadProblem m_problem = BoundedReadProblem::None;
    QString m_detail;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
};

} // namespace queyu
