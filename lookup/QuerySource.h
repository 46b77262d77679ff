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

signals:
    void finished(quint64 id, const queyu::QueryResult &result);
};

} // namespace queyu
