/*
 * Checks LoopbackServer, the ScriptedReply builders and RefusingPort by talking to them over
 * blocking sockets. Each server test starts its own server with a small handler, sends
 * hand-written requests, and compares the reply bytes or the server's records and counters. The
 * server answers on its own thread, so the tests can block in socket waits or in
 * waitForRequests(); state that changes only after the server notices a disconnect is polled with
 * QTRY_COMPARE.
 */
#include "LoopbackServer.h"

#include <QTcpSocket>
#include <QTest>

using namespace queyu::test;
using namespace std::chrono_literals;

namespace {

// Limits each single blocking wait, not a whole test, so a slow run may take several times this
// long.
constexpr int kWaitMs = 5000;

// Reads from socket until it holds at least size bytes or the peer closes.
QByteArray readAtLeast(QTcpSocket &socket, qsizetype size)
{
    // May return more than size when further bytes came along, or fewer after a timeout or a
    // close; callers find out by comparing the content.
    QByteArray bytes = socket.readAll();
    while (bytes.size() < size && socket.waitForReadyRead(kWaitMs))
        bytes += socket.readAll();
    return bytes;
}

// Reads until the peer closes the connection.
QByteArray readToClose(QTcpSocket &socket)
{
    QByteArray bytes = socket.readAll();
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kWaitMs))
        bytes += socket.readAll();
    // Picks up bytes that arrived together with the close, after which the loop no longer runs.
    return bytes + socket.readAll();
}

} // namespace

// The server is reached with a raw socket here, so what it sends can be checked to the byte.
class TestLoopbackServer : public QObject
{
    Q_OBJECT
private slots:
    void recordsRequests();
    void keepsConnectionsAlive();
    void closesWhenAsked();
    void dripsAndCloses();
    void holdCountsInFlight();
    void defaultHandlerAnswers404();
    void builders();
    void refusingPort();
};

void TestLoopbackServer::recordsRequests()
{
    LoopbackServer server(
        [](const ReceivedRequest &) { return ScriptedReply::http(200, "text/plain", "ok"); });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(kWaitMs));
    // The uneven spaces around "spaced" check that header values are trimmed, while %7E must come
    // back undecoded and the raw head unchanged.
    const QByteArray head = "GET /sug?q=%7E HTTP/1.1\r\nHost: here\r\nX-One:  spaced \r\n\r\n";
    socket.write(head);
    // Needed because waitForRequests() blocks this thread without serving the socket: unsent bytes
    // would stay in its buffer until the wait timed out.
    QVERIFY(socket.waitForBytesWritten(kWaitMs));
    QVERIFY(server.waitForRequests(1, 5s));
    const ReceivedRequest request = server.requests().first();
    QCOMPARE(request.head, head);
    QCOMPARE(request.requestLine, QByteArray("GET /sug?q=%7E HTTP/1.1"));
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/sug?q=%7E"));
    QCOMPARE(request.headerNames(), (QList<QByteArray>{"Host", "X-One"}));
    QCOMPARE(request.header("x-one"), QByteArray("spaced"));
    QCOMPARE(request.header("Absent"), QByteArray());
    QCOMPARE(request.connection, 1);
    QCOMPARE(request.indexOnConnection, 0);
    QVERIFY(request.arrival <= std::chrono::steady_clock::now());
}

void TestLoopbackServer::keepsConnectionsAlive()
{
    LoopbackServer server([](const ReceivedRequest &request) {
        // Echoes the target as the body, so the two replies differ in content and length and a
        // swapped order would show.
        return ScriptedReply::http(200, "text/plain", request.target);
    });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(kWaitMs));
    // Two requests sent at once are answered one after the other on the same connection.
    socket.write("GET /a HTTP/1.1\r\nHost: x\r\n\r\nGET /bb HTTP/1.1\r\nHost: x\r\n\r\n");
    const QByteArray expected
        = ScriptedReply::head(200, {{"Content-Type", "text/plain"}, {"Content-Length", "2"}}) + "/a"
        + ScriptedReply::head(200, {{"Content-Type", "text/plain"}, {"Content-Length", "3"}})
        + "/bb";
    QCOMPARE(readAtLeast(socket, expected.size()), expected);
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(server.requests().at(1).indexOnConnection, 1);
    QCOMPARE(server.openConnections(), 1);
    // Can be compared at once: the server ends each request in the same pass that queues its
    // reply, and queued bytes normally leave when control returns to its event loop.
    QCOMPARE(server.requestsInFlight(), 0);
}

void TestLoopbackServer::closesWhenAsked()
{
    LoopbackServer server(
        [](const ReceivedRequest &) { return ScriptedReply::http(200, {}, "x"); });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(kWaitMs));
    socket.write("GET / HTTP/1.1\r\nConnection: close\r\n\r\n");
    // Returns promptly only because the request asks for "close"; on a kept connection the read
    // would last until its wait timed out.
    QCOMPARE(readToClose(socket), ScriptedReply::head(200, {{"Content-Length", "1"}}) + "x");
}

void TestLoopbackServer::dripsAndCloses()
{
    LoopbackServer server([](const ReceivedRequest &) {
        // The pauses add up to about 35 ms: 20, then 5 before each of three bytes. The write after
        // close() must not reach the client, as playing stops there.
        return ScriptedReply().write("ab").wait(20ms).drip("cde", 5ms).close().write("never");
    });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(kWaitMs));
    socket.write("GET / HTTP/1.1\r\n\r\n");
    QCOMPARE(readToClose(socket), QByteArray("abcde"));
    // The client sees the close before the server's thread has necessarily handled its own
    // disconnect, hence the polling.
    QTRY_COMPARE(server.openConnections(), 0);
    QCOMPARE(server.requestsInFlight(), 0);
}

void TestLoopbackServer::holdCountsInFlight()
{
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::silence(); });
    // Both sockets live outside the loop so that their connections overlap; the peaks of 2 depend
    // on that.
    QTcpSocket first;
    QTcpSocket second;
    for (QTcpSocket *socket : {&first, &second}) {
        socket->connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(socket->waitForConnected(kWaitMs));
        socket->write("GET / HTTP/1.1\r\n\r\n");
        QVERIFY(socket->waitForBytesWritten(kWaitMs));
    }
    QVERIFY(server.waitForRequests(2, 5s));
    // Exact without polling, because a request is listed and counted in flight under one lock and
    // a held reply does not end by itself.
    QCOMPARE(server.requestsInFlight(), 2);
    QCOMPARE(server.peakOpenConnections(), 2);
    first.abort();
    // Only a disconnect ends a held request, and the server learns of the abort on its own thread.
    QTRY_COMPARE(server.requestsInFlight(), 1);
    // The peak keeps its value of 2 although one request has ended.
    QCOMPARE(server.peakRequestsInFlight(), 2);
    QCOMPARE(server.openConnections(), 1);
}

void TestLoopbackServer::defaultHandlerAnswers404()
{
    LoopbackServer server;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(kWaitMs));
    socket.write("GET / HTTP/1.1\r\n\r\n");
    // 12 is the length of "HTTP/1.1 404"; the rest of the reply is not examined.
    QVERIFY(readAtLeast(socket, 12).startsWith("HTTP/1.1 404"));
}

void TestLoopbackServer::builders()
{
    const QList<ScriptedReply::Step> noContent
        = ScriptedReply::http(204, "text/plain", "dropped").steps();
    // The head and body are one Write step. For a 204 the body is dropped along with
    // Content-Length, but the given Content-Type stays.
    QCOMPARE(noContent.size(), 1);
    QCOMPARE(noContent.first().bytes,
        QByteArray("HTTP/1.1 204 No Content\r\nContent-Type: text/plain\r\n\r\n"));

    const QList<ScriptedReply::Step> json
        = ScriptedReply::suggestions({{QStringLiteral("枸杞"), QStringLiteral("12")}}).steps();
    const QByteArray body = QStringLiteral(R"({"result":[["枸杞","12"]]})").toUtf8();
    // The length must count UTF-8 bytes, not characters: the two Chinese characters take 3 bytes
    // each, so this body has 24 characters but 28 bytes.
    QCOMPARE(json.first().bytes,
        ScriptedReply::head(200,
            {{"Content-Type", "application/json;charset=UTF-8"},
                {"Content-Length", QByteArray::number(body.size())}})
            + body);
}

void TestLoopbackServer::refusingPort()
{
    const RefusingPort refusing;
    QVERIFY(refusing.port() != 0);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, refusing.port());
    QVERIFY(!socket.waitForConnected(kWaitMs));
    // Tells a refusal from a mere timeout, which would also make waitForConnected() return false.
    QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLoopbackServer)
#include "TestLoopbackServer.moc"
