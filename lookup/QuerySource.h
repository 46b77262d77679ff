#pragma once

#include "QueryResult.h"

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

signals:
    void finished(quint64 id, const queyu::QueryResult &result);
};

} // namespace queyu
