#include "ProgressLine.h"

#include "Terminal.h"

ProgressLine::ProgressLine(bool enabled)
    : m_enabled(enabled)
{
    m_elapsed.start();
}

namespace {

// "  slowed to 1 per 2 s, 2 at once (rate limit)" while the service makes the run slow down;
// nothing at the pace asked for. Short, so that the line fits a terminal of 80 columns.
QByteArray paceText(const queyu::MiningPace &pace)
{
    const QString words = pace.describe(
        QStringLiteral("1 per %1 s"), QStringLiteral("%1 at once"), QStringLiteral(", "));
    return words.isEmpty() ? QByteArray() : "  slowed to " + words.toLatin1() + " (rate limit)";
}

} // namespace

void ProgressLine::show(const queyu::MiningProgress &progress, const queyu::MiningPace &pace)
{
    if (!m_enabled)
        return;
    const qint64 seconds = m_elapsed.elapsed() / 1000;
    QByteArray line = "queries " + QByteArray::number(progress.done) + '/'
        + QByteArray::number(progress.planned) + "  keywords "
        + QByteArray::number(progress.keywords) + "  failed " + QByteArray::number(progress.failed)
        + "  " + QByteArray::number(seconds / 60) + ':'
        + QByteArray::number(seconds % 60).rightJustified(2, '0') + paceText(pace);
    const qsizetype width = line.size();
    if (width < m_drawnWidth)
        line += QByteArray(m_drawnWidth - width, ' ');
    m_drawnWidth = width;
    Terminal::writeStderr('\r' + line);
}

void ProgressLine::clear()
{
    if (!m_enabled || m_drawnWidth == 0)
        return;
    Terminal::writeStderr('\r' + QByteArray(m_drawnWidth, ' ') + '\r');
    m_drawnWidth = 0;
}

void ProgressLine::finish(const queyu::MiningProgress &progress, const queyu::MiningPace &pace)
{
    if (!m_enabled)
        return;
    show(progress, pace);
    Terminal::writeStderr("\n");
    m_drawnWidth = 0;
}
