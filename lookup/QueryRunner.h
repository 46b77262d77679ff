#pragma once

#include "QueryOptions.h"
#include "QueryResult.h"

#include <QObject>
#include <QString>
#include <memory>

namespace queyu {

// Runs keyword queries over HTTP, many at once, over one shared connection pool. Each query is
// one GET of buildRequestAddress(name, options.host) with a fresh transfer and no cookies kept;
// the body is decoded (decodeReplyBody) and read (readReply). Transfers run on a worker thread;
// results are delivered on the thread that owns the runner, through finished().
class QueryRunner : public QObject
{
    Q_OBJECT
public:
    explicit QueryRunner(const QueryOptions &options = {}, QObject *parent = nullptr);
    // Cancels the queries still running; no finished() is emitted for them.
    ~QueryRunner() override;

    const QueryOptions &options() const;

    // Starts a query for itemName and returns its id (never 0). finished() follows exactly once,
    // from the event loop, never from inside start().
    quint64 start(const QString &itemName);

    // Queries started whose finished() has not been emitted yet.
    int inFlight() const;

signals:
    void finished(quint64 id, const queyu::QueryResult &result);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace queyu
