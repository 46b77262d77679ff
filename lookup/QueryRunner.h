#pragma once

#include "QueryOptions.h"
#include "QueryResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace queyu {

struct CurlLibrary;

// Runs keyword queries over HTTP, many at once, over one shared connection pool. Each query is
// one GET of buildRequestAddress(name, options.host) with nothing kept from the query before
// but the connection (the easy handles are reused, see TransferPool) and no cookies kept; the
// reply is read by readReply. Transfers run on a worker thread of the runner's own,
// which also reads the small replies as they end; large ones (64 KiB on) are read on a pool of
// two reading threads of the runner's own, so that reading one holds up neither the transfers
// nor the other results. Results are delivered on the owner's thread, through finished(), which
// needs that thread to run an event loop. Call its functions from that thread only.
//
// After a refusal, or a result that may be one (mayBeRefusal() with options.host), no query starts,
// not even one started before it came, until finished() for the refused query has returned; so a
// receiver that decides to slow down or pause can take back the queries not sent yet
// (takeBackWaiting()) before any leaves. While a large reply is read the queries wait the same way,
// until it is known to be no refusal.
class QueryRunner : public QObject
{
    Q_OBJECT
public:
    explicit QueryRunner(const QueryOptions &options = {}, QObject *parent = nullptr);
    // Drives the transfers through these libcurl functions (curlLibrary() above), which must
    // outlive the runner; null stands for libcurl missing. Lets a test stand in for some of them.
    QueryRunner(const QueryOptions &options, const CurlLibrary *curl, QObject *parent = nullptr);
    // Cancels the queries still running, closing their connections, and waits for the worker
    // thread to end and for a reply being read to be done with; no finished() is emitted for
    // them, not even for results already on the way.
    ~QueryRunner() override;

    const QueryOptions &options() const;

    // Starts a query for itemName and returns its id (never 0, never reused by this runner).
    // finished() follows exactly once, from the event loop, never from inside start(); a query
    // that cannot even start (libcurl missing, say) finishes with QueryFailure::Other, and one
    // whose address libcurl refuses with QueryFailure::NameTooLong. When libcurl fails to drive
    // the transfers (curl_multi_socket_action or curl_multi_poll returns an error), the queries in
    // flight finish with QueryFailure::Other.
    quint64 start(const QString &itemName);

    // Cancels query id: its transfer stops, closing its connection, and finished() is not emitted
    // for it, not even for a result already on the way. An id that already finished, was
    // cancelled before or was never returned by start() is ignored.
    void cancel(quint64 id);

    // At most count transfers run at once from now on (0, the default, for no limit); the queries
    // started beyond it wait, in the order they were started, and each starts on the worker
    // thread as soon as a transfer ends with no refusal, without waiting for the owner's thread.
    // So a caller that starts a few queries ahead keeps count transfers busy however slowly its
    // thread is scheduled. Transfers running beyond a lowered limit are not stopped. A waiting
    // query is cancelled and finishes like any other.
    void setMaxRunning(int count);

    // Withdraws every query started that has not been sent yet (those waiting for the running
    // limit, or for a refusal to be handed over) and returns their ids in the order they were
    // started. finished() does not follow for them; they are as if never started. Called from a
    // receiver of finished() for a refusal, it returns every query not sent yet, and none was
    // sent since the refusal came.
    QList<quint64> takeBackWaiting();

    // Queries started whose finished() has not been emitted yet, nor will be.
    int inFlight() const;

signals:
    // The outcome of query id. A receiver may delete the runner; the other queries then end
    // unreported.
    void finished(quint64 id, const queyu::QueryResult &result);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace queyu
