/*
 * Runs a scripted HTTP server on a thread of its own, and reserves a port that refuses
 * connections. ServerThread accepts sockets and gives each one a Connection, which buffers bytes,
 * cuts them into requests, asks the current handler for a script and plays its steps from the
 * thread's event loop. Connections report to Core, whose mutex guards the handler, the request
 * list and the counters that LoopbackServer's functions read from other threads. The constructor
 * waits on a semaphore until the port is known; Core's destructor joins the thread before the
 * shared state goes away.
 */
#include "LoopbackServer.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace queyu::test {

namespace {

// Checked while no blank line has been found yet, so it bounds an unfinished head and not a body.
constexpr qsizetype kMaxHeadBytes = 256 * 1024;

// Unlisted statuses still get a non-empty phrase, so a script may use any number and the status
// line keeps its three parts.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 203:
        return "Non-Authoritative Information";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Decides for both Content-Length and the body in http(), so the two are left out together.
bool hasNoBody(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

} // namespace

// With duplicate names the first one sent wins. An absent header and one with an empty value both
// give an empty array; headerNames() tells them apart.
QByteArray ReceivedRequest::header(QByteArrayView name) const
{
    for (const auto &[headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QList<QByteArray> ReceivedRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &header : headers)
        names.append(header.first);
    return names;
}

// Appends a step and returns the same object, as the other builders do, so calls chain in playing
// order. Nothing is sent until a Connection plays the steps.
ScriptedReply &ScriptedReply::write(const QByteArray &bytes)
{
    m_steps.append({Step::Write, bytes, {}});
    return *this;
}

ScriptedReply &ScriptedReply::wait(std::chrono::milliseconds delay)
{
    m_steps.append({Step::Wait, {}, delay});
    return *this;
}

ScriptedReply &ScriptedReply::drip(const QByteArray &bytes, std::chrono::milliseconds delay)
{
    m_steps.append({Step::Drip, bytes, delay});
    return *this;
}

ScriptedReply &ScriptedReply::close()
{
    m_steps.append({Step::Close, {}, {}});
    return *this;
}

ScriptedReply &ScriptedReply::hold()
{
    m_steps.append({Step::Hold, {}, {}});
    return *this;
}

// Headers go out in the order given, duplicates included, and nothing is added, so a script can
// also send a head that lacks Content-Length.
QByteArray ScriptedReply::head(int status, const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QByteArray bytes
        = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &[name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    return bytes + "\r\n";
}

// The extra headers follow the generated ones and do not replace them: passing a Content-Length
// here sends two. For http(200, "text/plain", "ok") the generated length is 2.
ScriptedReply ScriptedReply::http(int status, const QByteArray &contentType, const QByteArray &body,
    const QList<std::pair<QByteArray, QByteArray>> &extraHeaders)
{
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!contentType.isEmpty())
        headers.append({"Content-Type", contentType});
    if (!hasNoBody(status))
        headers.append({"Content-Length", QByteArray::number(body.size())});
    headers.append(extraHeaders);
    // write() returns a reference to the temporary; the return by value copies it before the
    // temporary ends.
    return ScriptedReply().write(head(status, headers) + (hasNoBody(status) ? QByteArray() : body));
}

ScriptedReply ScriptedReply::suggestions(const QList<std::pair<QString, QString>> &terms)
{
    QJsonArray result;
    for (const auto &[term, count] : terms)
        result.append(QJsonArray{term, count});
    // Compact output has no added white space, so the bytes are predictable for a comparison.
    // Counts stay JSON strings, and an empty list gives {"result":[]}.
    const QByteArray json = QJsonDocument(
        QJsonObject{{QStringLiteral("result"),
            result}}).toJson(QJsonDocument::Compact);
    return http(200, "application/json;charset=UTF-8", json);
}

ScriptedReply ScriptedReply::silence()
{
    return ScriptedReply().hold();
}

// The shared state, guarded by one mutex; the server thread writes it, any thread reads it.
class LoopbackServer::Core
{
public:
    // Owned here: set by LoopbackServer's constructor, then stopped, joined and deleted by the
    // destructor below.
    QThread *thread = nullptr;
    // Written by the server thread before it releases the ready semaphore and not changed
    // afterwards, which is why port() reads it without the mutex.
    quint16 port = 0;

    mutable QMutex mutex;
    mutable QWaitCondition requestArrived;
    ReplyHandler handler;
    QList<ReceivedRequest> requests;
    // Grows with each accepted connection and never falls; open and inFlight go up and down, and
    // their peaks keep the highest value reached.
    int connections = 0;
    int open = 0;
    int peakOpen = 0;
    int inFlight = 0;
    int peakInFlight = 0;

    // The join must come before the members are destroyed: until run() returns, connections on
    // that thread still lock the mutex and change the counters.
    ~Core()
    {
        if (thread) {
            thread->quit();
            thread->wait();
            delete thread;
        }
    }

    // Returns a copy so that the handler runs without the mutex held. It may therefore call the
    // server's own functions, such as requestCount(), without deadlock.
    ReplyHandler currentHandler() const
    {
        QMutexLocker lock(&mutex);
        return handler;
    }
    void connectionOpened()
    {
        QMutexLocker lock(&mutex);
        ++connections;
        peakOpen = std::max(peakOpen, ++open);
    }
    void connectionClosed()
    {
        QMutexLocker lock(&mutex);
        --open;
    }
    // The list and the in-flight count change under one lock, so a thread woken here sees both.
    // This happens before the handler is called, so a waiter may go on before any reply exists.
    void requestStarted(const ReceivedRequest &request)
    {
        QMutexLocker lock(&mutex);
        requests.append(request);
        peakInFlight = std::max(peakInFlight, ++inFlight);
        requestArrived.wakeAll();
    }
    void requestEnded()
    {
        QMutexLocker lock(&mutex);
        --inFlight;
    }
};

namespace {

using Core = LoopbackServer::Core;

// One accepted connection: reads requests one after another and plays each one's script.
class Connection : public QObject
{
public:
    Connection(QTcpSocket *socket, int serial, Core *core, QObject *parent)
        : QObject(parent)
        , m_socket(socket)
        , m_serial(serial)
        , m_core(core)
    {
        // Takes the socket over from the QTcpServer, so that it is destroyed together with this
        // object.
        m_socket->setParent(this);
        // Turns off the system's gathering of small writes, which could otherwise join dripped
        // bytes together.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_core->connectionOpened();
        connect(m_socket, &QTcpSocket::readyRead, this, &Connection::readMore);
        connect(m_socket, &QTcpSocket::disconnected, this, &Connection::closed);
        // Bytes may have arrived before readyRead was connected, and no further signal is certain
        // to announce them.
        readMore();
    }

    // Covers connections still open when the server stops; after closed() has run, release() does
    // nothing.
    ~Connection() override { release(); }

private:
    // While a script is playing, new bytes are just kept. play() comes back to them through
    // nextRequest() when the script ends.
    void readMore()
    {
        m_buffer += m_socket->readAll();
        if (!m_busy)
            nextRequest();
    }

    // Takes one complete request off the front of the buffer and starts its script. An incomplete
    // one stays in the buffer untouched and is parsed from the start again when more bytes arrive.
    void nextRequest()
    {
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (m_buffer.size() > kMaxHeadBytes)
                m_socket->disconnectFromHost();
            return;
        }
        ReceivedRequest request;
        // The 4 is the length of the blank-line marker: for "GET / HTTP/1.1\r\n\r\n" headEnd is 14
        // and the head is 18 bytes.
        request.head = m_buffer.left(headEnd + 4);
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        // Starts at 1 to pass over the request line. Splitting at '\n' leaves a '\r' on each line
        // but the last, hence the conditional chop; lines without a name before a colon are
        // skipped.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).chopped(lines.at(i).endsWith('\r') ? 1 : 0);
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        // A missing or unreadable Content-Length converts to 0, so the request ends at its blank
        // line.
        const qsizetype bodySize = request.header("Content-Length").toLongLong();
        if (m_buffer.size() < headEnd + 4 + bodySize)
            return;
        request.body = m_buffer.mid(headEnd + 4, bodySize);
        // Whatever follows the body stays in the buffer: it is the start of the next request, sent
        // without waiting for this reply.
        m_buffer.remove(0, headEnd + 4 + bodySize);

        QByteArray firstLine = lines.first();
        if (firstLine.endsWith('\r'))
            firstLine.chop(1);
        request.requestLine = firstLine;
        const QList<QByteArray> parts = firstLine.split(' ');
        // value() gives an empty array when the part is missing, so a malformed first line does
        // not stop the program.
        request.method = parts.value(0);
        request.target = parts.value(1);
        request.connection = m_serial;
        request.indexOnConnection = m_requestsSeen++;
        // Taken after the body check, so a request with a body is stamped once the body is in too.
        request.arrival = std::chrono::steady_clock::now();

        // HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 closes it unless told
        // "keep-alive". The whole header value is compared, ignoring case.
        const QByteArray connectionHeader = request.header("Connection").toLower();
        m_closeAfter = connectionHeader == "close"
            || (firstLine.endsWith("HTTP/1.0") && connectionHeader != "keep-alive");

        // Set before play(), which may finish the script at once and clear it again.
        m_busy = true;
        m_requestOpen = true;
        m_core->requestStarted(request);
        const ReplyHandler handler = m_core->currentHandler();
        // The steps are copied into the member while the temporary reply is still alive; timers
        // will read them long after the handler has returned.
        m_steps = handler ? handler(request).steps()
                          : ScriptedReply::http(404, "text/plain", "no handler").steps();
        m_step = 0;
        m_dripped = 0;
        play();
    }

    // Runs the script from the current step until it waits, ends or leaves the connection.
    void play()
    {
        // A timer can still fire between the disconnect and the deferred deletion.
        if (m_gone)
            return;
        while (m_step < m_steps.size()) {
            const ScriptedReply::Step &step = m_steps.at(m_step);
            switch (step.kind) {
            case ScriptedReply::Step::Write:
                m_socket->write(step.bytes);
                ++m_step;
                break;
            case ScriptedReply::Step::Wait:
                // Moves on before the timer starts, so that the play() it calls begins with the
                // step after the pause.
                ++m_step;
                QTimer::singleShot(step.delay, this, &Connection::play);
                return;
            case ScriptedReply::Step::Drip:
                // One timer is started per byte, and the step stays current until all are sent.
                // drip("cde", 5ms) takes three rounds, then finds 3 == 3 and moves on; empty bytes
                // pass without a pause.
                if (m_dripped == step.bytes.size()) {
                    m_dripped = 0;
                    ++m_step;
                    break;
                }
                QTimer::singleShot(step.delay, this, [this] {
                    if (m_gone)
                        return;
                    const ScriptedReply::Step &current = m_steps.at(m_step);
                    m_socket->write(current.bytes.mid(m_dripped++, 1));
                    play();
                });
                return;
            case ScriptedReply::Step::Close:
                // m_busy stays true after a close, so requests already buffered are not answered.
                // disconnectFromHost() lets pending writes go out first.
                endRequest();
                m_socket->disconnectFromHost();
                return;
            // Leaves both m_busy and m_requestOpen set: later bytes are only buffered, and the
            // request counts as in flight until release().
            case ScriptedReply::Step::Hold:
                return;
            }
        }
        // Ended before the next request starts, so requests sent together on one connection do not
        // raise the in-flight peak above 1.
        endRequest();
        if (m_closeAfter) {
            m_socket->disconnectFromHost();
            return;
        }
        m_busy = false;
        nextRequest();
    }

    // The flag makes a second call harmless: a Close step ends the request, and the disconnect
    // that follows comes here again through release().
    void endRequest()
    {
        if (m_requestOpen) {
            m_requestOpen = false;
            m_core->requestEnded();
        }
    }

    void closed()
    {
        release();
        // Deferred because this runs inside a signal of the socket, which this object owns and
        // would destroy with itself.
        deleteLater();
    }

    // Ends the bookkeeping of this connection once; nothing more is read or played after it.
    void release()
    {
        if (m_gone)
            return;
        m_gone = true;
        // Keeps readMore() from starting another request on a connection that is over.
        m_busy = true;
        endRequest();
        m_core->connectionClosed();
    }

    QTcpSocket *m_socket;
    int m_serial;
    Core *m_core;
    // Received bytes not yet taken by a request.
    QByteArray m_buffer;
    int m_requestsSeen = 0;
    // True from the start of a script until it ends with the connection kept; it stays true after
    // a close, a hold or a disconnect.
    bool m_busy = false;
    bool m_requestOpen = false;
    bool m_closeAfter = false;
    bool m_gone = false;
    QList<ScriptedReply::Step> m_steps;
    qsizetype m_step = 0;
    // Bytes of the current Drip step already sent; back to 0 when the step ends.
    qsizetype m_dripped = 0;
};

// The server's thread: listens, accepts, and runs its event loop until asked to quit.
class ServerThread : public QThread
{
public:
    ServerThread(Core *core, QSemaphore *ready)
        : m_core(core)
        , m_ready(ready)
    { }

protected:
    void run() override
    {
        // Created inside run() so that it belongs to this thread, as its child connections must.
        // Being declared before server, it is destroyed after it.
        QObject root;
        QTcpServer server(&root);
        if (!server.listen(QHostAddress::LocalHost, 0))
            qFatal("loopback server cannot listen: %s", qPrintable(server.errorString()));
        m_core->port = server.serverPort();
        int serial = 0;
        // One signal may stand for several waiting sockets, so the loop empties the queue. Serials
        // start at 1 because of the pre-increment.
        QObject::connect(&server, &QTcpServer::newConnection, &root, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                new Connection(socket, ++serial, m_core, &root);
        });
        // Comes after the port is stored and the accept handler is connected. The semaphore is a
        // local of the waiting constructor and must not be touched after this.
        m_ready->release();
        exec();
        server.close();
        // root's destruction closes the connections still open, here on their own thread.
    }

private:
    Core *m_core;
    QSemaphore *m_ready;
};

} // namespace

LoopbackServer::LoopbackServer(ReplyHandler handler)
    : m_core(std::make_unique<Core>())
{
    // Needs no lock, since the server thread does not exist yet.
    m_core->handler = std::move(handler);
    QSemaphore ready;
    m_core->thread = new ServerThread(m_core.get(), &ready);
    m_core->thread->start();
    ready.acquire();
}

// Defaulted here rather than in the header because unique_ptr needs the complete Core to delete
// it.
LoopbackServer::~LoopbackServer() = default;

quint16 LoopbackServer::port() const
{
    return m_core->port;
}

QString LoopbackServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QByteArray LoopbackServer::url(const QByteArray &path) const
{
    return "http://" + host().toLatin1() + path;
}

// A request whose handler has already been fetched keeps the old one, and scripts being played are
// unaffected.
void LoopbackServer::setHandler(ReplyHandler handler)
{
    QMutexLocker lock(&m_core->mutex);
    m_core->handler = std::move(handler);
}

QList<ReceivedRequest> LoopbackServer::requests() const
{
    QMutexLocker lock(&m_core->mutex);
    return m_core->requests;
}

int LoopbackServer::requestCount() const
{
    QMutexLocker lock(&m_core->mutex);
    return int(m_core->requests.size());
}

// The deadline is fixed once, so requests that arrive without reaching count do not prolong the
// wait. wait() gives up the mutex while sleeping and holds it again on return, which makes the
// final count after a timeout valid. A count of 0 returns true at once.
bool LoopbackServer::waitForRequests(int count, std::chrono::milliseconds timeout) const
{
    QDeadlineTimer deadline(timeout);
    QMutexLocker lock(&m_core->mutex);
    while (m_core->requests.size() < count) {
        if (!m_core->requestArrived.wait(&m_core->mutex, deadline))
            return m_core->requests.size() >= count;
    }
    return true;
}

int LoopbackServer::connectionCount() const
{
    QMutexLocker lock(&m_core->mutex);
    return m_core->connections;
}

int LoopbackServer::openConnections() const
{
    QMutexLocker lock(&m_core->mutex);
    return m_core->open;
}

int LoopbackServer::peakOpenConnections() const
{
    QMutexLocker lock(&m_core->mutex);
    return m_core->peakOpen;
}

int LoopbackServer::requestsInFlight() const
{
    QMutexLocker lock(&m_core->mutex);
    return m_core->inFlight;
}

int LoopbackServer::peakRequestsInFlight() const
{
    QMutexLocker lock(&m_core->mutex);
    return m_core->peakInFlight;
}

// Port 0 lets the system pick a free port at bind(), and getsockname() then reads back which one.
// As listen() is not called, connection attempts are refused while the binding keeps the port
// taken.
RefusingPort::RefusingPort()
{
#ifdef Q_OS_WIN
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        qFatal("cannot start Windows sockets");
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Maps the Windows failure value to -1 so that the check below serves both platforms.
    m_socket = socket == INVALID_SOCKET ? -1 : qintptr(socket);
    int length = sizeof(sockaddr_in);
#else
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    socklen_t length = sizeof(sockaddr_in);
#endif
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        qFatal("cannot reserve a refusing port on 127.0.0.1");
    m_port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort()
{
#ifdef Q_OS_WIN
    if (m_socket >= 0)
        ::closesocket(SOCKET(m_socket));
    // Balances the WSAStartup() of the constructor, after the socket is closed.
    WSACleanup();
#else
    if (m_socket >= 0)
        ::close(int(m_socket));
#endif
}

QString RefusingPort::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

} // namespace queyu::test
