#include "ProgressLine.h"

#include "Terminal.h"

ProgressLine::ProgressLine(bool enabled)
    : m_enabled(enabled)
{
    m_elapsed.start();
}

void ProgressLine::show(const queyu::MiningProgress &progress)
{
    if (!m_enabled)
        return;
    const qint64 seconds = m_elapsed.elapsed() / 1000;
    QByteArray line = "queries " + QByteArray::number(progress.done) + '/'
        + QByteArray::number(progress.planned) + "  keywords "
        + QByteArray::number(progress.keywords) + "  failed " + QByteArray::number(progress.failed)
        + "  " + QByteArray::number(seconds / 60) + ':'
        + QByteArray::number(seconds % 60).rightJustified(2, '0');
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

void ProgressLine::finish(const queyu::MiningProgress &progress)
{
    if (!m_enabled)
        return;
    show(progress);
    Terminal::writeStderr("\n");
    m_drawnWidth = 0;
}
