#include "BoundedReading.h"

#include <QStringDecoder>

namespace queyu {

BoundedRead readBounded(QIODevice &device, const ReadLimits &limits)
{
    constexpr qint64 kBlock = 64 * 1024;
    BoundedRead read;
    const auto refuse = [&read](BoundedReadProblem problem) {
        read.bytes.clear();
        read.problem = problem;
        return read;
    };
    int line = 1;
    qint64 lineBytes = 0; // of the line being read
    bool afterCr = false; // the last byte read was a CR, which a LF may follow
    QByteArray block(kBlock, Qt::Uninitialized);
    QStringDecoder utf8(QStringDecoder::Utf8); // keeps a character cut between blocks
    for (;;) {
        const qint64 count = device.read(block.data(), kBlock);
        if (count < 0) {
            read.detail = device.errorString();
            return refuse(BoundedReadProblem::Unreadable);
        }
        if (count == 0)
            break;
        for (qint64 i = 0; i < count; ++i) {
            const char c = block[i];
            if (c == '\n' || c == '\r') {
                if (!(c == '\n' && afterCr))
                    ++line;
                lineBytes = 0;
            } else if (++lineBytes > limits.maxLineBytes) {
                read.line = line;
                return refuse(BoundedReadProblem::LineTooLong);
            } else if (c == '\0' && limits.refuseNul) {
                read.line = line;
                return refuse(BoundedReadProblem::Nul);
            }
            afterCr = c == '\r';
        }
        if (limits.refuseNonUtf8) {
            [[maybe_unused]] const QString text
                = utf8.decode(QByteArrayView(block.constData(), count));
            if (utf8.hasError())
                return refuse(BoundedReadProblem::NotUtf8);
        }
        if (read.bytes.size() + count > limits.maxBytes)
            return refuse(BoundedReadProblem::TooLarge);
        read.bytes.append(block.constData(), count);
    }
    return read;
}

BoundedLines::BoundedLines(QIODevice &device, const ReadLimits &limits)
    : m_device(device)
    , m_limits(limits)
{ }

QByteArray BoundedLines::refuse(BoundedReadProblem problem)
{
    m_problem = problem;
    return {};
}

QByteArray BoundedLines::next()
{
    if (m_problem != BoundedReadProblem::None || m_ended)
        return {};
    ++m_line;
    // One byte more than a line may hold, and its CR LF: a longer line shows as a read without
    // them. A device that is no file (a pipe, /dev/zero) may say atEnd() before its end: a read
    // of nothing is the end.
    QByteArray line = m_device.readLine(m_limits.maxLineBytes + 3);
    if (line.isEmpty()) {
        m_ended = true;
        return {};
    }
    const qsizetype body = line.size() - (line.endsWith("\r\n") ? 2 : line.endsWith('\n') ? 1 : 0);
    if (body > m_limits.maxLineBytes)
        return refuse(BoundedReadProblem::LineTooLong);
    m_total += line.size();
    if (m_total > m_limits.maxBytes)
        return refuse(BoundedReadProblem::TooLarge);
    if (m_limits.refuseNul && line.contains('\0'))
        return refuse(BoundedReadProblem::Nul);
    if (m_limits.refuseNonUtf8) {
        [[maybe_unused]] const QString text = m_utf8.decode(line);
        if (m_utf8.hasError())
            return refuse(BoundedReadProblem::NotUtf8);
    }
    return line;
}

} // namespace queyu
