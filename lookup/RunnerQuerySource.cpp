/*
 * Passes calls on to the one QueryRunner it owns and sends the runner's finished signal on as its
 * own. The ids from start() are therefore the runner's, and cancel() takes those same ids.
 */
#include "RunnerQuerySource.h"

namespace queyu {

RunnerQuerySource::RunnerQuerySource(const QueryOptions &options, QObject *parent)
    : QuerySource(parent)
    , m_runner(options)
{
    connect(&m_runner, &QueryRunner::finished, this, &QuerySource::finished);
}

quint64 RunnerQuerySource::start(const QString &itemName)
{
    return m_runner.start(itemName);
}

void RunnerQuerySource::cancel(quint64 id)
{
    m_runner.cancel(id);
}

QString RunnerQuerySource::serviceHost() const
{
    return m_runner.options().host;
}

bool RunnerQuerySource::setRunningLimit(int count)
{
    m_runner.setMaxRunning(count);
    return true;
}

QList<quint64> RunnerQuerySource::takeBackWaiting()
{
    return m_runner.takeBackWaiting();
}

} // namespace queyu
