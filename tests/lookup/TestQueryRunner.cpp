#include "CurlLibrary.h"
#include "LoopbackServer.h"
#include "QueryRefusal.h"
#include "QueryRunner.h"

#include <QHash>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdarg>

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

namespace {

constexpr int kWaitMs = 10'000;

QueryOptions optionsFor(const QString &host)
{
    QueryOptions options;
    options.host = host;
    return options;
}

// The item name a request asked for (plain ASCII names only).
QString askedName(const ReceivedRequest &request)
{
    return QString::fromLatin1(request.target.mid(request.target.lastIndexOf('=') + 1));
}

// The terms of a reply large enough to be read off the owner's thread.
QList<std::pair<QString, QString>> manyTerms()
{
    QList<std::pair<QString, QString>> terms;
    for (int i = 0; i < 20'000; ++i)
        terms.append({QStringLiteral("枸杞子 %1").arg(i), QString::number(i)});
    return terms;
}

// Answers every request with one suggestion, the name it asked for, after a pause that lets
// several requests be in flight at once.
ScriptedReply echoAfterPause(const ReceivedRequest &request)
{
    ScriptedReply reply = ScriptedReply::suggestions({{askedName(request), QStringLiteral("1")}});
    return ScriptedReply().wait(150ms).write(reply.steps().first().bytes);
}

// Stand-ins for libcurl functions that fail, counting their calls. One test uses them at a time.
std::atomic<int> g_failingCalls{0};

CURLMcode failingSocketAction(CURLM *, curl_socket_t, int, int *running)
{
    ++g_failingCalls;
    *running = 0;
    return CURLM_INTERNAL_ERROR;
}

CURLMcode failingPoll(CURLM *, curl_waitfd *, unsigned int, int, int *descriptors)
{
    ++g_failingCalls;
    if (descriptors)
        *descriptors = 0;
    return CURLM_OUT_OF_MEMORY;
}

decltype(&curl_easy_setopt) g_realSetopt = nullptr;
decltype(&curl_easy_init) g_realEasyInit = nullptr;

// Counts the easy handles made, passing on to g_realEasyInit.
CURL *countingEasyInit()
{
    ++g_failingCalls;
    return g_realEasyInit();
}

// The request head every query sends, whatever the query before it went through.
QByteArray expectedHead(const QString &host, const QByteArray &name)
{
    return "GET /sug?extras=1&code=utf-8&q=" + name + " HTTP/1.1\r\nHost: " + host.toLatin1()
        + "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
          "Accept-Encoding: identity\r\n"
          "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n\r\n";
}

// Refuses CURLOPT_HTTPHEADER and passes every other option on to g_realSetopt.
CURLcode refusingHeaders(CURL *handle, CURLoption option, ...)
{
    ++g_failingCalls;
    if (option == CURLOPT_HTTPHEADER)
        return CURLE_OUT_OF_MEMORY;
    va_list arguments;
    va_start(arguments, option);
    CURLcode code = CURLE_OK;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = g_realSetopt(handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_OFF_T)
        code = g_realSetopt(handle, option, va_arg(arguments, void *));
    else
        code = g_realSetopt(handle, option, va_arg(arguments, curl_off_t));
    va_end(arguments);
    return code;
}

} // namespace

// Many queries on one runner: each ends once with its own id, connections are shared, and the
// runner can go away at any time.
class TestQueryRunner : public QObject
{
    Q_OBJECT
private slots:
    void concurrentQueriesFinishOnceEach();
    void neverFinishesInsideStart();
    void reusesConnections();
    void reusedHandleStartsClean();
    void runningLimitHoldsQueriesBack();
    void refusalHoldsWaitingQueries_data();
    void refusalHoldsWaitingQueries();
    void keepsNoCookies();
    void stalledQueryDoesNotHoldOthers();
    void cancelStopsOneQuery();
    void cancelDropsAResultOnTheWay();
    void destroyWhileInFlight();
    void destroyWithResultsWaiting();
    void receiverMayDeleteRunner();
    void largeReplyDoesNotHoldOthers();
    void largeReplyDroppedWhileRead_data();
    void largeReplyDroppedWhileRead();
    void failingTransferLoop_data();
    void failingTransferLoop();
    void refusedOption();
};

void TestQueryRunner::concurrentQueriesFinishOnceEach()
{
    LoopbackServer server(echoAfterPause);
    QueryRunner runner(optionsFor(server.host()));
    QSignalSpy spy(&runner, &QueryRunner::finished);

    QHash<quint64, QString> names;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("n%1").arg(i);
        const quint64 id = runner.start(name);
        QVERIFY(id != 0);
        QVERIFY(!names.contains(id));
        names.insert(id, name);
    }
    QCOMPARE(runner.inFlight(), 8);

    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 8, kWaitMs);
    QSet<quint64> seen;
    for (const QList<QVariant> &arguments : spy) {
        const auto id = arguments.at(0).value<quint64>();
        const auto result = arguments.at(1).value<QueryResult>();
        QVERIFY(!seen.contains(id));
        seen.insert(id);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(result.suggestions, (SuggestionList{{names.value(id), QStringLiteral("1")}}));
    }
    QCOMPARE(seen.size(), 8);
    QCOMPARE(runner.inFlight(), 0);
    QVERIFY(server.peakRequestsInFlight() > 1);

    QTest::qWait(50); // nothing more may arrive
    QCOMPARE(spy.count(), 8);
}

void TestQueryRunner::neverFinishesInsideStart()
{
    const RefusingPort refusing;
    QueryRunner runner(optionsFor(refusing.host()));
    QSignalSpy spy(&runner, &QueryRunner::finished);
    const quint64 id = runner.start(QStringLiteral("x"));
    QThread::msleep(100); // however fast the failure, it waits for the event loop
    QCOMPARE(spy.count(), 0);
    QCOMPARE(runner.inFlight(), 1);
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.first().at(0).value<quint64>(), id);
    QCOMPARE(spy.first().at(1).value<QueryResult>().failure, QueryFailure::ConnectionRefused);
    QCOMPARE(runner.inFlight(), 0);
}

void TestQueryRunner::reusesConnections()
{
    LoopbackServer server([](const ReceivedRequest &request) {
        return ScriptedReply::suggestions({{askedName(request), "1"}});
    });
    QueryRunner runner(optionsFor(server.host()));
    QSignalSpy spy(&runner, &QueryRunner::finished);
    for (int i = 0; i < 5; ++i) {
        runner.start(QStringLiteral("s%1").arg(i));
        QVERIFY(spy.wait(kWaitMs));
        QVERIFY(spy.last().at(1).value<QueryResult>().ok());
    }
    QCOMPARE(server.requestCount(), 5);
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(server.requests().last().indexOnConnection, 4);
}

// Queries one after the other share one easy handle; whatever a query went through (a body cut
// off at the size limit, a refused coding, a redirect asking to wait, a lost connection), the
// next sends the same head and gets its own reply, with nothing of the one before.
void TestQueryRunner::reusedHandleStartsClean()
{
    QVERIFY(curlLibrary());
    CurlLibrary curl = *curlLibrary();
    g_realEasyInit = curl.easy_init;
    curl.easy_init = &countingEasyInit;
    g_failingCalls = 0;

    LoopbackServer server([](const ReceivedRequest &request) {
        const QString name = askedName(request);
        if (name == u"big") // no length announced: the limit stops the body as it comes
            return ScriptedReply()
                .write(ScriptedReply::head(200) + "{\"result\":[" + QByteArray(500, ' '))
                .close();
        if (name == u"gzip")
            return ScriptedReply::http(
                200, "application/json", "{}", {{"Content-Encoding", "gzip"}});
        if (name == u"moved")
            return ScriptedReply::http(302, {}, {}, {{"Location", "/x"}, {"Retry-After", "7"}});
        if (name == u"cut")
            return ScriptedReply()
                .write(ScriptedReply::head(200, {{"Content-Length", "40"}}) + "{\"re")
                .close();
        return ScriptedReply::suggestions({{name, QStringLiteral("1")}});
    });
    QueryOptions options = optionsFor(server.host());
    options.maxReplyBytes = 256;
    QueryRunner runner(options, &curl);
    QSignalSpy spy(&runner, &QueryRunner::finished);

    const QList<std::pair<QByteArray, QueryFailure>> queries{{"a", QueryFailure::None},
        {"big", QueryFailure::ReplyTooLarge}, {"b", QueryFailure::None},
        {"gzip", QueryFailure::BadReply}, {"c", QueryFailure::None},
        {"moved", QueryFailure::Redirect}, {"d", QueryFailure::None},
        {"cut", QueryFailure::ConnectionLost}, {"e", QueryFailure::None}};
    for (const auto &[name, failure] : queries) {
        runner.start(QString::fromLatin1(name));
        QVERIFY(spy.wait(kWaitMs));
        const auto result = spy.last().at(1).value<QueryResult>();
        QVERIFY2(result.failure == failure, qPrintable(name + ": " + result.message));
        QCOMPARE(server.requests().last().head, expectedHead(server.host(), name));
        if (failure != QueryFailure::None)
            continue;
        QCOMPARE(result.suggestions, (SuggestionList{{QString::fromLatin1(name), "1"}}));
        QCOMPARE(result.retryAfter, std::nullopt);
        QCOMPARE(result.redirectLocation, QString());
        QCOMPARE(result.message, QString());
    }
    QCOMPARE(g_failingCalls.load(), 1);
}

// Queries beyond the running limit wait and start, in order, as others end, without the owner's
// thread: never more on the wire than the limit, each finishes once with its own answer, and a
// waiting query that is cancelled is never sent.
void TestQueryRunner::runningLimitHoldsQueriesBack()
{
    LoopbackServer server(echoAfterPause);
    QueryRunner runner(optionsFor(server.host()));
    runner.setMaxRunning(2);
    QSignalSpy spy(&runner, &QueryRunner::finished);
    QHash<quint64, QString> names;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("w%1").arg(i);
        names.insert(runner.start(name), name);
    }
    runner.cancel(names.key(QStringLiteral("w4")));
    // The owner's thread does not run its event loop meanwhile: the waiting queries start all
    // the same, as the first ones end.
    QVERIFY(server.waitForRequests(4, std::chrono::milliseconds(kWaitMs)));

    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 5, kWaitMs);
    for (const QList<QVariant> &arguments : spy) {
        const auto result = arguments.at(1).value<QueryResult>();
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(result.suggestions,
            (SuggestionList{{names.value(arguments.at(0).value<quint64>()), QStringLiteral("1")}}));
    }
    QCOMPARE(server.peakRequestsInFlight(), 2);
    QStringList sent;
    for (const ReceivedRequest &request : server.requests())
        sent.append(askedName(request));
    sent.sort();
    QCOMPARE(sent, (QStringList{"w0", "w1", "w2", "w3", "w5"}));
    QCOMPARE(runner.inFlight(), 0);
}

void TestQueryRunner::refusalHoldsWaitingQueries_data()
{
    QTest::addColumn<QByteArray>("kind"); // the reply to the first query
    QTest::addColumn<bool>("refusal");
    QTest::newRow("429") << QByteArray("429") << true;
    QTest::newRow("503 with Retry-After") << QByteArray("503 wait") << true;
    QTest::newRow("login page") << QByteArray("page") << true;
    QTest::newRow("large login page, read aside") << QByteArray("large page") << true;
    QTest::newRow("redirect to another host") << QByteArray("redirect away") << true;
    QTest::newRow("500") << QByteArray("500") << false;
    QTest::newRow("503 without Retry-After") << QByteArray("503") << false;
    QTest::newRow("redirect on the service's host") << QByteArray("redirect here") << false;
    QTest::newRow("large answer, read aside") << QByteArray("large answer") << false;
}

// After a refusal no waiting query leaves before the owner has been handed the refusal, so that
// it can take them back; after any other reply the next one leaves without the owner's thread.
void TestQueryRunner::refusalHoldsWaitingQueries()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, refusal);
    const auto firstReply = [kind] {
        if (kind == "429")
            return ScriptedReply::http(429, "text/plain", "slow down");
        if (kind == "503 wait")
            return ScriptedReply::http(503, "text/plain", "busy", {{"Retry-After", "1"}});
        if (kind == "503")
            return ScriptedReply::http(503, "text/plain", "busy");
        if (kind == "500")
            return ScriptedReply::http(500, "text/plain", "oops");
        if (kind == "page" || kind == "large page")
            return ScriptedReply::http(200, "text/html; charset=utf-8",
                "<html>登录" + QByteArray(kind == "page" ? 0 : 100'000, ' ') + "</html>");
        if (kind == "redirect away")
            return ScriptedReply::http(302, {}, {}, {{"Location", "http://login.example/"}});
        if (kind == "redirect here")
            return ScriptedReply::http(302, {}, {}, {{"Location", "/login"}});
        return ScriptedReply::suggestions(manyTerms());
    }();
    LoopbackServer server([firstReply](const ReceivedRequest &request) {
        if (askedName(request) == u"r")
            return firstReply;
        return ScriptedReply::suggestions({{askedName(request), QStringLiteral("1")}});
    });
    QueryOptions options = optionsFor(server.host());
    options.requireJsonResult = true;
    QueryRunner runner(options);
    runner.setMaxRunning(1);
    QSignalSpy spy(&runner, &QueryRunner::finished);
    const quint64 first = runner.start(QStringLiteral("r"));
    const QList<quint64> waiting{
        runner.start(QStringLiteral("w1")), runner.start(QStringLiteral("w2"))};
    int sentBefore = -1;
    QList<quint64> takenBack;
    connect(&runner, &QueryRunner::finished, this, [&](quint64 id, const QueryResult &result) {
        if (id != first)
            return;
        QCOMPARE(mayBeRefusal(result, server.host()), refusal);
        sentBefore = server.requestCount();
        takenBack = runner.takeBackWaiting();
    });
    if (!refusal) {
        // No event loop runs here: the next query leaves as the first ends, all the same.
        QVERIFY(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(sentBefore >= 0, kWaitMs);
    if (refusal) {
        QCOMPARE(sentBefore, 1);
        QCOMPARE(takenBack, waiting);
    } else {
        QVERIFY(sentBefore >= 2);
        QVERIFY(!takenBack.contains(waiting.first()));
    }
    // The hold ends with the hand-over: a query started now is sent and answered.
    const quint64 later = runner.start(QStringLiteral("w3"));
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && spy.last().at(0).value<quint64>() == later, kWaitMs);
    QCOMPARE(spy.last().at(1).value<QueryResult>().suggestions,
        (SuggestionList{{QStringLiteral("w3"), QStringLiteral("1")}}));
    QCOMPARE(runner.inFlight(), 0);
}

// A cookie that a reply sets is gone with its query, even on a reused connection.
void TestQueryRunner::keepsNoCookies()
{
    LoopbackServer server([](const ReceivedRequest &) {
        return ScriptedReply::http(200, "text/plain", "a,1", {{"Set-Cookie", "session=1; Path=/"}});
    });
    QueryRunner runner(optionsFor(server.host()));
    QSignalSpy spy(&runner, &QueryRunner::finished);
    for (int i = 0; i < 2; ++i) {
        runner.start(QStringLiteral("x"));
        QVERIFY(spy.wait(kWaitMs));
    }
    QCOMPARE(server.requestCount(), 2);
    QCOMPARE(server.requests().last().indexOnConnection, 1);
    QCOMPARE(server.requests().last().header("Cookie"), QByteArray());
}

void TestQueryRunner::stalledQueryDoesNotHoldOthers()
{
    LoopbackServer server([](const ReceivedRequest &request) {
        if (askedName(request) == QLatin1String("slow"))
            return ScriptedReply::silence();
        return ScriptedReply::suggestions({{askedName(request), "1"}});
    });
    QueryOptions options = optionsFor(server.host());
    options.stallTimeout = 300ms;
    QueryRunner runner(options);
    QSignalSpy spy(&runner, &QueryRunner::finished);
    const quint64 slow = runner.start(QStringLiteral("slow"));
    QVERIFY(server.waitForRequests(1, 5s));
    runner.start(QStringLiteral("a"));
    runner.start(QStringLiteral("b"));

    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, kWaitMs);
    // The quick ones come back while the slow one still waits.
    QVERIFY(spy.at(0).at(1).value<QueryResult>().ok());
    QVERIFY(spy.at(1).at(1).value<QueryResult>().ok());
    QCOMPARE(spy.at(2).at(0).value<quint64>(), slow);
    QCOMPARE(spy.at(2).at(1).value<QueryResult>().failure, QueryFailure::Timeout);
}

void TestQueryRunner::cancelStopsOneQuery()
{
    LoopbackServer server([](const ReceivedRequest &request) {
        return askedName(request) == u"quick" ? ScriptedReply::suggestions({{"quick", "1"}})
                                              : ScriptedReply::silence();
    });
    QueryRunner runner(optionsFor(server.host()));
    QSignalSpy spy(&runner, &QueryRunner::finished);
    const quint64 first = runner.start(QStringLiteral("a"));
    const quint64 second = runner.start(QStringLiteral("b"));
    QVERIFY(server.waitForRequests(2, 5s));
    QCOMPARE(server.openConnections(), 2);
    runner.cancel(first);
    runner.cancel(first);       // twice: ignored
    runner.cancel(second + 10); // never started: ignored
    QCOMPARE(runner.inFlight(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 1, kWaitMs);
    // The runner goes on working, and only the query left reports.
    const quint64 quick = runner.start(QStringLiteral("quick"));
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<quint64>(), quick);
    QCOMPARE(server.openConnections(), 2); // second's, and quick's kept alive
    runner.cancel(second);
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 1, kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(runner.inFlight(), 0);
}

void TestQueryRunner::cancelDropsAResultOnTheWay()
{
    const RefusingPort refusing;
    QueryRunner runner(optionsFor(refusing.host()));
    QSignalSpy spy(&runner, &QueryRunner::finished);
    const quint64 cancelled = runner.start(QStringLiteral("a"));
    const quint64 kept = runner.start(QStringLiteral("b"));
    QThread::msleep(200); // both failures are posted to this thread but not yet delivered
    runner.cancel(cancelled);
    QVERIFY(spy.wait(kWaitMs));
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<quint64>(), kept);
}

void TestQueryRunner::destroyWhileInFlight()
{
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::silence(); });
    int finished = 0;
    {
        QueryRunner runner(optionsFor(server.host()));
        connect(&runner, &QueryRunner::finished, this, [&finished] { ++finished; });
        for (int i = 0; i < 4; ++i)
            runner.start(QStringLiteral("x"));
        QVERIFY(server.waitForRequests(4, 5s));
        QCOMPARE(server.openConnections(), 4);
    }
    // The transfers were cancelled: their connections close, and no result comes.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(finished, 0);
}

void TestQueryRunner::destroyWithResultsWaiting()
{
    const RefusingPort refusing;
    int finished = 0;
    {
        QueryRunner runner(optionsFor(refusing.host()));
        connect(&runner, &QueryRunner::finished, this, [&finished] { ++finished; });
        for (int i = 0; i < 3; ++i)
            runner.start(QStringLiteral("x"));
        QThread::msleep(200); // the failures are posted to this thread but not yet delivered
    }
    QCoreApplication::processEvents();
    QCOMPARE(finished, 0);
}

void TestQueryRunner::receiverMayDeleteRunner()
{
    const RefusingPort refusing;
    QPointer<QueryRunner> runner = new QueryRunner(optionsFor(refusing.host()));
    int finished = 0;
    connect(runner, &QueryRunner::finished, this, [&] {
        ++finished;
        delete runner;
    });
    runner->start(QStringLiteral("a"));
    runner->start(QStringLiteral("b"));
    QTRY_VERIFY_WITH_TIMEOUT(runner.isNull(), kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(finished, 1);
}

// A large reply is read aside: the small queries started with it finish, each with its own
// result, and so does the large one, once.
void TestQueryRunner::largeReplyDoesNotHoldOthers()
{
    const QList<std::pair<QString, QString>> terms = manyTerms();
    const ScriptedReply large = ScriptedReply::suggestions(terms);
    LoopbackServer server([&large](const ReceivedRequest &request) {
        return askedName(request) == u"large" ? large : echoAfterPause(request);
    });
    QueryRunner runner(optionsFor(server.host()));
    QSignalSpy spy(&runner, &QueryRunner::finished);
    const quint64 largeId = runner.start(QStringLiteral("large"));
    QHash<quint64, QString> small;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("s%1").arg(i);
        small.insert(runner.start(name), name);
    }
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 4, kWaitMs);
    for (const QList<QVariant> &arguments : spy) {
        const auto id = arguments.at(0).value<quint64>();
        const auto result = arguments.at(1).value<QueryResult>();
        QVERIFY2(result.ok(), qPrintable(result.message));
        if (id == largeId) {
            QCOMPARE(result.suggestions.size(), terms.size());
            QCOMPARE(result.suggestions.last().keyword, terms.last().first);
        } else {
            QCOMPARE(result.suggestions, (SuggestionList{{small.value(id), QStringLiteral("1")}}));
        }
    }
    QTest::qWait(50);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(runner.inFlight(), 0);
}

// Cancelling a large reply's query, or destroying the runner, while the reply is being read
// drops its result.
void TestQueryRunner::largeReplyDroppedWhileRead_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("cancel") << false;
    QTest::newRow("destroy") << true;
}

void TestQueryRunner::largeReplyDroppedWhileRead()
{
    QFETCH(bool, destroy);
    const ScriptedReply large = ScriptedReply::suggestions(manyTerms());
    LoopbackServer server([&large](const ReceivedRequest &) { return large; });
    int finished = 0;
    auto runner = std::make_unique<QueryRunner>(optionsFor(server.host()));
    connect(runner.get(), &QueryRunner::finished, this, [&finished] { ++finished; });
    const quint64 id = runner->start(QStringLiteral("large"));
    QVERIFY(server.waitForRequests(1, 5s));
    // The reply arrives and the worker hands it to a reading thread; its result, read or not
    // yet, is not delivered while this thread runs no event loop.
    QThread::msleep(300);
    if (destroy)
        runner.reset();
    else
        runner->cancel(id);
    QTest::qWait(300);
    QCOMPARE(finished, 0);
    if (!destroy)
        QCOMPARE(runner->inFlight(), 0);
}

// When libcurl cannot drive the transfers, the queries in flight fail and the worker waits for
// new queries rather than spinning.
void TestQueryRunner::failingTransferLoop_data()
{
    QTest::addColumn<bool>("failPoll");
    QTest::addColumn<QString>("message");
    QTest::newRow("curl_multi_socket_action") << false << "curl_multi_socket_action failed (";
    QTest::newRow("curl_multi_poll") << true << "curl_multi_poll failed (";
}

void TestQueryRunner::failingTransferLoop()
{
    QFETCH(bool, failPoll);
    QFETCH(QString, message);
    QVERIFY(curlLibrary());
    CurlLibrary curl = *curlLibrary();
    if (failPoll)
        curl.multi_poll = &failingPoll;
    else
        curl.multi_socket_action = &failingSocketAction;
    g_failingCalls = 0;

    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::silence(); });
    QueryRunner runner(optionsFor(server.host()), &curl);
    QSignalSpy spy(&runner, &QueryRunner::finished);
    for (int i = 0; i < 3; ++i)
        runner.start(QStringLiteral("x"));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, kWaitMs);
    for (const QList<QVariant> &arguments : spy) {
        const auto result = arguments.at(1).value<QueryResult>();
        QCOMPARE(result.failure, QueryFailure::Other);
        QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    }
    QCOMPARE(runner.inFlight(), 0);

    const int callsSoFar = g_failingCalls;
    QTest::qWait(500);
    QVERIFY2(g_failingCalls - callsSoFar <= 2, qPrintable(QString::number(g_failingCalls)));

    // A later query gets its own try, and its own failure.
    runner.start(QStringLiteral("y"));
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.last().at(1).value<QueryResult>().failure, QueryFailure::Other);
}

// An option libcurl refuses fails the query before anything is sent.
void TestQueryRunner::refusedOption()
{
    QVERIFY(curlLibrary());
    CurlLibrary curl = *curlLibrary();
    g_realSetopt = curl.easy_setopt;
    curl.easy_setopt = &refusingHeaders;
    g_failingCalls = 0;

    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::http(204); });
    QueryRunner runner(optionsFor(server.host()), &curl);
    QSignalSpy spy(&runner, &QueryRunner::finished);
    runner.start(QStringLiteral("x"));
    QVERIFY(spy.wait(kWaitMs));
    const auto result = spy.first().at(1).value<QueryResult>();
    QCOMPARE(result.failure, QueryFailure::Other);
    QVERIFY2(
        result.message.startsWith(u"could not start the transfer ("), qPrintable(result.message));
    QVERIFY(g_failingCalls > 0);
    QCOMPARE(server.requestCount(), 0);
}

QTEST_GUILESS_MAIN(TestQueryRunner)
#include "TestQueryRunner.moc"
