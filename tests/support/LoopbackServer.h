#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

// An HTTP server for tests that answers on 127.0.0.1 only, scripted to the byte per request.
namespace queyu::test {

// One request as the server received it.
struct ReceivedRequest
{
    QByteArray head;        // request line and headers up to and including the blank line, raw
    QByteArray requestLine; // the first line without its line break, e.g. "GET /sug?q=a HTTP/1.1"
    QByteArray method;      // e.g. "GET"
    QByteArray target;      // the request target as sent, e.g. "/sug?extras=1&code=utf-8&q=%7E"
    QList<std::pair<QByteArray, QByteArray>> headers; // name and value as sent, in order, trimmed
    QByteArray body;           // Content-Length bytes after the head; empty for a GET
    int connection = 0;        // serial number of the connection it came on, from 1
    int indexOnConnection = 0; // 0 for the first request on its connection, 1 for the next...
    std::chrono::steady_clock::time_point arrival; // when the head was complete

    // The value of the first header with this name (case-insensitive); empty when there is none.
    QByteArray header(QByteArrayView name) const;
    // The header names in order, as sent.
    QList<QByteArray> headerNames() const;
};

// What the server does on the connection in answer to one request: steps run in order. After the
// last step the connection waits for the next request (keep-alive), unless a step closed it, a
// step holds it, or the request asked for "Connection: close".
class ScriptedReply
{
public:
    struct Step
    {
        enum Kind { Write, Wait, Drip, Close, Hold };
        Kind kind = Write;
        QByteArray bytes;                   // Write, Drip
        std::chrono::milliseconds delay{0}; // Wait; Drip: pause before each byte
    };

    // Sends bytes as they are.
    ScriptedReply &write(const QByteArray &bytes);
    // Pauses the script; the connection stays open.
    ScriptedReply &wait(std::chrono::milliseconds delay);
    // Sends bytes one at a time, pausing delay before each.
    ScriptedReply &drip(const QByteArray &bytes, std::chrono::milliseconds delay);
    // Closes the connection after the bytes written so far have gone out; later steps are ignored.
    ScriptedReply &close();
    // Answers nothing more: the connection stays open, silent, until the client leaves or the
    // server stops; later steps and later requests on the connection are ignored.
    ScriptedReply &hold();

    const QList<Step> &steps() const { return m_steps; }

    // Status line and headers up to the blank line, e.g. head(200, {{"Content-Length", "3"}}) gives
    // "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n".
    static QByteArray head(
        int status, const QList<std::pair<QByteArray, QByteArray>> &headers = {});
    // A complete reply: status, Content-Type (left out when empty), Content-Length, the extra
    // headers, then the body. Statuses that carry no body (1xx, 204, 304) get neither
    // Content-Length nor body.
    static ScriptedReply http(int status, const QByteArray &contentType = {},
        const QByteArray &body = {},
        const QList<std::pair<QByteArray, QByteArray>> &extraHeaders = {});
    // A 200 reply with the service's JSON, {"result":[["term","count"],...]}, as
    // "application/json;charset=UTF-8".
    static ScriptedReply suggestions(const QList<std::pair<QString, QString>> &terms);
    // A reply that never comes: hold() at once.
    static ScriptedReply silence();

private:
    QList<Step> m_steps;
};

// Answers a request. Called on the server's own thread, one request at a time (never twice at
// once); anything it shares with the test's thread must be thread-safe (atomics, a mutex, or data
// it only reads).
using ReplyHandler = std::function<ScriptedReply(const ReceivedRequest &request)>;

// Listens on 127.0.0.1 on a free port, in a thread of its own, so the test's thread may block (in
// a query's event loop, in QProcess::waitForFinished...) while it serves. Stops, closing every
// connection, when destroyed. All public functions are thread-safe.
class LoopbackServer
{
public:
    // Starts listening; returns once the port is known. Without a handler every request gets a
    // 404. Aborts the test program (qFatal) when it cannot listen.
    explicit LoopbackServer(ReplyHandler handler = {});
    ~LoopbackServer();

    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    quint16 port() const;
    // "127.0.0.1:<port>", the form QueryOptions::host takes.
    QString host() const;
    // "http://127.0.0.1:<port>" + path.
    QByteArray url(const QByteArray &path = "/") const;

    // Replaces the handler for requests that arrive from now on.
    void setHandler(ReplyHandler handler);

    // The requests received so far, in order of arrival.
    QList<ReceivedRequest> requests() const;
    int requestCount() const;
    // Blocks until at least count requests have arrived; false when timeout passed first.
    bool waitForRequests(int count, std::chrono::milliseconds timeout) const;

    // Connections accepted so far.
    int connectionCount() const;
    // Connections open now, and the most that were open at once.
    int openConnections() const;
    int peakOpenConnections() const;
    // Requests received whose scripted reply has not ended yet (a held reply never ends while its
    // connection is open), now and at most at once.
    int requestsInFlight() const;
    int peakRequestsInFlight() const;

    class Core;

private:
    std::unique_ptr<Core> m_core;
};

// A port on 127.0.0.1 that refuses every connection: it is bound, so no one else can take it,
// but never listens. The port stays refused as long as the object lives.
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();

    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;

    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>".
    QString host() const;

private:
    qintptr m_socket = -1; // a descriptor, or a Windows SOCKET
    quint16 m_port = 0;
};

} // namespace queyu::test
