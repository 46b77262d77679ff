#include "ProgressLine.h"

#include "Messages.h"
#include "Terminal.h"
#include "TerminalColumns.h"

#include <QCoreApplication>

namespace queyu {

ProgressLine::ProgressLine(bool enabled)
    : m_enabled(enabled)
{
    // Elapsed time counts from construction, not from the first show().
    m_elapsed.start();
}

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(ProgressLine)
};

// "  slowed to 1 per 2 s, 2 at once (rate limit)" while the service makes the run slow down;
// nothing at the pace asked for. Short, so that the line fits a terminal of 80 columns.
QString paceText(const queyu::MiningPace &pace)
{
    const QString words = pace.describe(Tr::tr("1 per %1 s"), Tr::tr("%1 at once"), Tr::tr(", "));
    return words.isEmpty() ? QString() : Tr::tr("  slowed to %1 (rate limit)").arg(words);
}

// Whole seconds, rounded up: a wait of 0.2 s is "1 s" and not over.
qint64 wholeSeconds(std::chrono::milliseconds duration)
{
    return std::chrono::ceil<std::chrono::seconds>(duration).count();
}

// "  the service asked to wait 60 s, 45 s left" while a Retry-After holds the run.
QString waitText(const queyu::ServiceWait &wait)
{
    return Tr::tr("  the service asked to wait %1 s, %2 s left")
        .arg(wholeSeconds(wait.asked))
        .arg(wholeSeconds(wait.left));
}

} // namespace

void ProgressLine::show(const queyu::MiningProgress &progress, const queyu::MiningPace &pace,
    const std::optional<queyu::ServiceWait> &wait)
{
    if (!m_enabled)
        return;
    const qint64 seconds = m_elapsed.elapsed() / 1000;
    QString line = Tr::tr("queries %1/%2  keywords %3  failed %4  %5")
                       .arg(progress.done)
                       .arg(progress.planned)
                       .arg(progress.keywords)
                       .arg(progress.failed)
                       .arg(QString::number(seconds / 60) + u':'
                           + QString::number(seconds % 60).rightJustified(2, u'0'))
        + (wait ? waitText(*wait) : paceText(pace));
    const qsizetype width = queyu::terminalColumns(line);
    if (width < m_drawnWidth)
        line += QString(m_drawnWidth - width, u' ');
    m_drawnWidth = width;
    Terminal::writeStderr('\r' + line.toUtf8());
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
    // The cursor is on a new line now, so a later clear() must find nothing to wipe.
    m_drawnWidth = 0;
}

} // namespace queyu
