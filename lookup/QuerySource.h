#pragma once

#include "QueryResult.h"

#include <QList>
#include <QObject>
#include <QString>

namespace queyu {

// Something that answers keyword queries asynchronously: the network (RunnerQuerySource) or a
// stand-in in tests. KeywordMiner plans and schedules; a source only runs what it is given.
class QuerySource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a query for itemName and returns its id (never 0). finished() must follow exactly
    // once for it, from the event loop, never from inside start().
    virtual quint64 start(const QString &itemName) = 0;

    // Cancels query id: finished() is not emitted for it any more, and the work it still needed
    // is given up. An id that already finished or was cancelled before is ignored.
    virtual void cancel(quint64 id) = 0;

    // The service's host as the source reaches it ("host" or "host:port"); a redirect elsewhere
    // tells a miner that the service is turning it away. Empty when the source has no host.
    virtual QString serviceHost() const { return {}; }

    // Holds the source to count queries running at once: those started beyond it wait, in the
    // order they were started, and the source starts each as soon as another ends, so a caller
    // may start queries ahead of time without more running at once. A source that does so must
    // start no waiting query after a reply that may be a refusal (mayBeRefusal() with
    // serviceHost()) until finished() for it has returned, so that the caller can take the waiting
    // ones back first (takeBackWaiting()). Returns whether the source does so; the default does not
    // (it runs every query at once) and returns false.
    virtual bool setRunningLimit(int count)
    {
        Q_UNUSED(count);
        return false;
    }

    // Withdraws the queries started that wait under the running limit, not sent yet, and
    // returns their ids in the order they were started; finished() does not follow for them.
    // The default holds none back and returns none.
    virtual QList<quint64> takeBackWaiting() { return {}; }

signals:
    void finished(quint64 id, const queyu::QueryResult &result);
};

} // namespace queyu
