#include "KeywordQuery.h"
#include "LoopbackServer.h"

#include <QTest>
#include <QTimer>

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(queyu::test::ScriptedReply)

namespace {

QueryOptions optionsFor(const QString &host)
{
    QueryOptions options;
    options.host = host;
    return options;
}

QStringList keywordsOf(const QueryResult &result)
{
    QStringList keywords;
    for (const Suggestion &suggestion : result.suggestions)
        keywords.append(suggestion.keyword);
    return keywords;
}

QByteArray head(int status, const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    return ScriptedReply::head(status, headers);
}

} // namespace

// One query against a loopback service: what goes on the wire, and what each kind of reply or
// fault gives back.
class TestKeywordQuery : public QObject
{
    Q_OBJECT
private slots:
    void requestOnTheWire();
    void requestTarget_data();
    void requestTarget();
    void statuses_data();
    void statuses();
    void faults_data();
    void faults();
    void ignoresProxyEnvironment();
    void connectionRefused();
    void nameLookupFails();
    void charsets_data();
    void charsets();
    void callerKeepsProcessingEvents();
};

void TestKeywordQuery::requestOnTheWire()
{
    LoopbackServer server([](const ReceivedRequest &) {
        return ScriptedReply::suggestions({{QStringLiteral("枸杞子茶"), QStringLiteral("120")},
            {QStringLiteral("枸杞子"), QStringLiteral("98")},
            {QStringLiteral("宁夏枸杞子"), QStringLiteral("7")}});
    });
    const QueryResult result = runKeywordQuery(QStringLiteral("枸杞子"), optionsFor(server.host()));

    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.httpStatus, 200);
    QCOMPARE(result.message, QString());
    QCOMPARE(result.suggestions,
        (SuggestionList{{QStringLiteral("枸杞子茶"), QStringLiteral("120")},
            {QStringLiteral("枸杞子"), QStringLiteral("98")},
            {QStringLiteral("宁夏枸杞子"), QStringLiteral("7")}}));

    QCOMPARE(server.requestCount(), 1);
    const ReceivedRequest request = server.requests().first();
    QCOMPARE(request.requestLine,
        QByteArray("GET /sug?extras=1&code=utf-8&q=%E6%9E%B8%E6%9D%9E%E5%AD%90 HTTP/1.1"));
    // The whole head, so no header beyond these four can slip in.
    QCOMPARE(request.head,
        "GET /sug?extras=1&code=utf-8&q=%E6%9E%B8%E6%9D%9E%E5%AD%90 HTTP/1.1\r\n"
        "Host: "
            + server.host().toLatin1()
            + "\r\n"
              "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
              "Accept-Encoding: identity\r\n"
              "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
              "\r\n");
}

void TestKeywordQuery::requestTarget_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QByteArray>("target");
    const QByteArray path = "/sug?extras=1&code=utf-8&q=";
    QTest::newRow("tilde stays escaped") << QStringLiteral("~") << path + "%7E";
    QTest::newRow("escaped text is escaped again") << QStringLiteral("%7E") << path + "%257E";
    QTest::newRow("dots and slashes") << QStringLiteral("../a/./b") << path + "..%2Fa%2F.%2Fb";
    QTest::newRow("blank and reserved") << QStringLiteral("a b&c=d#e") << path + "a+b%26c%3Dd%23e";
    QTest::newRow("empty name") << QString() << path;
}

void TestKeywordQuery::requestTarget()
{
    QFETCH(QString, itemName);
    QFETCH(QByteArray, target);
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::http(204); });
    const QueryResult result = runKeywordQuery(itemName, optionsFor(server.host()));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.requests().first().target, target);
}

void TestKeywordQuery::statuses_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("message");

    const QByteArray lines = "a,1\r\nb,2";
    const QList<std::pair<QByteArray, QByteArray>> elsewhere{{"Location", "http://127.0.0.1:1/"}};
    QTest::newRow("200") << ScriptedReply::http(200, "text/plain", lines) << "none" << 200
                         << QStringList{"a", "b"} << QString();
    QTest::newRow("203 is a success") << ScriptedReply::http(203, "text/plain", lines) << "none"
                                      << 203 << QStringList{"a", "b"} << QString();
    QTest::newRow("204 gives empty text")
        << ScriptedReply::http(204) << "none" << 204 << QStringList{} << QString();
    QTest::newRow("200 with empty body")
        << ScriptedReply::http(200, "text/plain") << "none" << 200 << QStringList{} << QString();
    QTest::newRow("100 before 200")
        << ScriptedReply()
               .write("HTTP/1.1 100 Continue\r\n\r\n")
               .write(head(200, {{"Content-Length", QByteArray::number(lines.size())}}) + lines)
        << "none" << 200 << QStringList{"a", "b"} << QString();
    QTest::newRow("301 not followed")
        << ScriptedReply::http(301, "text/html", "moved", elsewhere) << "redirect" << 301
        << QStringList{} << "redirect (HTTP status 301)";
    QTest::newRow("302 not followed") << ScriptedReply::http(302, {}, {}, elsewhere) << "redirect"
                                      << 302 << QStringList{} << "redirect (HTTP status 302)";
    QTest::newRow("304") << ScriptedReply::http(304) << "redirect" << 304 << QStringList{}
                         << "redirect (HTTP status 304)";
    QTest::newRow("404") << ScriptedReply::http(404, "text/plain", lines) << "http-status" << 404
                         << QStringList{} << "HTTP status 404";
    QTest::newRow("500") << ScriptedReply::http(500) << "http-status" << 500 << QStringList{}
                         << "HTTP status 500";
    QTest::newRow("999") << ScriptedReply::http(999) << "http-status" << 999 << QStringList{}
                         << "HTTP status 999";
}

void TestKeywordQuery::statuses()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, failure);
    QFETCH(int, httpStatus);
    QFETCH(QStringList, keywords);
    QFETCH(QString, message);
    LoopbackServer server([reply](const ReceivedRequest &) { return reply; });
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    QCOMPARE(failureName(result.failure), failure);
    QCOMPARE(result.httpStatus, httpStatus);
    QCOMPARE(keywordsOf(result), keywords);
    QCOMPARE(result.message, message);
    QCOMPARE(server.requestCount(), 1); // a redirect is not followed
}

void TestKeywordQuery::faults_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<int>("maxReplyBytes");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("message"); // its start, where libcurl adds the detail

    const int stall = 10'000; // long enough never to decide a row that is not about it
    const int total = 20'000;
    const int big = 1 << 20;
    const QByteArray hundred(100, 'k');
    const QByteArray chunked = head(200, {{"Transfer-Encoding", "chunked"}});

    QTest::newRow("never answers") << ScriptedReply::silence() << 300 << total << big << "timeout"
                                   << 0 << QString("no progress for 300 ms");
    QTest::newRow("stops mid-body")
        << ScriptedReply().write(head(200, {{"Content-Length", "100"}}) + "a,1").hold() << 300
        << total << big << "timeout" << 200 << QString("no progress for 300 ms");
    QTest::newRow("drips the head")
        << ScriptedReply().drip(head(200, {{"Content-Length", "0"}}), 40ms) << stall << 400 << big
        << "timeout" << 0 << QString("no complete reply within 400 ms");
    QTest::newRow("drips the body")
        << ScriptedReply().write(head(200, {{"Content-Length", "100"}})).drip(hundred, 40ms) << 300
        << 600 << big << "timeout" << 200 << QString("no complete reply within 600 ms");
    QTest::newRow("drips slower than the stall limit")
        << ScriptedReply().write(head(200, {{"Content-Length", "3"}})).drip("a,1", 600ms) << 300
        << total << big << "timeout" << 200 << QString("no progress for 300 ms");
    QTest::newRow("drip within limits")
        << ScriptedReply().write(head(200, {{"Content-Length", "8"}})).drip("a,1\r\nb,2", 20ms)
        << 300 << total << big << "none" << 200 << QString();

    QTest::newRow("length over limit")
        << ScriptedReply::http(200, "text/plain", hundred) << stall << total << 99
        << "reply-too-large" << 200 << QString("reply larger than 99 bytes");
    QTest::newRow("length at limit") << ScriptedReply::http(200, "text/plain", hundred) << stall
                                     << total << 100 << "none" << 200 << QString();
    QTest::newRow("chunks over limit")
        << ScriptedReply()
               .write(chunked + "3c\r\n" + QByteArray(60, 'k') + "\r\n")
               .write("3c\r\n" + QByteArray(60, 'k') + "\r\n0\r\n\r\n")
        << stall << total << 100 << "reply-too-large" << 200
        << QString("reply larger than 100 bytes");
    QTest::newRow("unbounded body over limit") << ScriptedReply()
                                                      .write(head(200, {{"Connection", "close"}}))
                                                      .write(hundred)
                                                      .write(hundred)
                                                      .close()
                                               << stall << total << 150 << "reply-too-large" << 200
                                               << QString("reply larger than 150 bytes");
    QTest::newRow("failure status over limit")
        << ScriptedReply::http(404, "text/plain", hundred) << stall << total << 10 << "http-status"
        << 404 << QString("HTTP status 404");

    QTest::newRow("closed before replying")
        << ScriptedReply().close() << stall << total << big << "connection-lost" << 0
        << QString("connection lost (");
    QTest::newRow("closed mid-head")
        << ScriptedReply().write("HTTP/1.1 200 OK\r\nContent-Le").close() << stall << total << big
        << "connection-lost" << 200
        << QString("connection lost (closed before the end of the reply head)");
    QTest::newRow("closed mid-body")
        << ScriptedReply().write(head(200, {{"Content-Length", "100"}}) + "a,1").close() << stall
        << total << big << "connection-lost" << 200 << QString("connection lost (");
    QTest::newRow("closed mid-chunk")
        << ScriptedReply().write(chunked + "10\r\nabc").close() << stall << total << big
        << "connection-lost" << 200 << QString("connection lost (");

    QTest::newRow("no status line") << ScriptedReply().write("a,1\r\nb,2\r\n").close() << stall
                                    << total << big << "bad-reply" << 0 << QString("bad reply (");
    QTest::newRow("garbled status line")
        << ScriptedReply().write("HTTP/1.1 OK\r\n\r\n").close() << stall << total << big
        << "bad-reply" << 0 << QString("bad reply (");
    QTest::newRow("bad chunk size")
        << ScriptedReply().write(chunked + "zz\r\nabc\r\n0\r\n\r\n") << stall << total << big
        << "bad-reply" << 200 << QString("bad reply (");
    QTest::newRow("head too large")
        << ScriptedReply().write(
               head(200, {{"X-Filler", QByteArray(200'000, 'f')}, {"Content-Length", "0"}}))
        << stall << total << big << "bad-reply" << 200 << QString("bad reply (");
    QTest::newRow("bad content length")
        << ScriptedReply().write(head(200, {{"Content-Length", "-5"}})) << stall << total << big
        << "bad-reply" << 200 << QString("bad reply (");
}

void TestKeywordQuery::faults()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, stallMs);
    QFETCH(int, totalMs);
    QFETCH(int, maxReplyBytes);
    QFETCH(QString, failure);
    QFETCH(int, httpStatus);
    QFETCH(QString, message);
    LoopbackServer server([reply](const ReceivedRequest &) { return reply; });
    QueryOptions options = optionsFor(server.host());
    options.stallTimeout = std::chrono::milliseconds(stallMs);
    options.totalTimeout = std::chrono::milliseconds(totalMs);
    options.maxReplyBytes = maxReplyBytes;
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), options);
    QVERIFY2(failureName(result.failure) == failure,
        qPrintable(failureName(result.failure) + ": " + result.message));
    QCOMPARE(result.httpStatus, httpStatus);
    QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    QCOMPARE(result.message.isEmpty(), result.ok());
    if (!result.ok())
        QVERIFY(result.suggestions.isEmpty());
}

// Proxy settings of the environment are not used: the query goes straight to the service.
void TestKeywordQuery::ignoresProxyEnvironment()
{
    const RefusingPort proxy;
    const QByteArray proxyAddress = "http://" + proxy.host().toLatin1();
    qputenv("http_proxy", proxyAddress);
    qputenv("ALL_PROXY", proxyAddress);
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::http(204); });
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    qunsetenv("http_proxy");
    qunsetenv("ALL_PROXY");
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(server.requestCount(), 1);
}

void TestKeywordQuery::connectionRefused()
{
    const RefusingPort refusing;
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(refusing.host()));
    QCOMPARE(result.failure, QueryFailure::ConnectionRefused);
    QCOMPARE(result.httpStatus, 0);
    QCOMPARE(result.message, "connection refused by " + refusing.host());
}

void TestKeywordQuery::nameLookupFails()
{
    // Names under .invalid never resolve, so no query leaves the machine.
    const QueryResult result
        = runKeywordQuery(QStringLiteral("x"), optionsFor(QStringLiteral("nonexistent.invalid")));
    QCOMPARE(result.failure, QueryFailure::NameLookup);
    QCOMPARE(result.message, QStringLiteral("could not resolve host nonexistent.invalid"));
}

void TestKeywordQuery::charsets_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("keywords");

    const QStringList gouqiTea{QStringLiteral("枸杞"), QStringLiteral("茶")};
    const QByteArray utf8Lines = QStringLiteral("枸杞,1\r\n茶,2").toUtf8();
    const QByteArray gbkLines = "\xe8\xdb\xe8\xbd,1\r\n\xb2\xe8,2";
    const QByteArray json = QStringLiteral(R"({"result":[["枸杞","1"],["茶","2"]]})").toUtf8();

    QTest::newRow("utf-8") << QByteArray("text/plain; charset=utf-8") << utf8Lines << gouqiTea;
    QTest::newRow("quoted upper-case UTF-8")
        << QByteArray("text/html;charset=\"UTF-8\"") << utf8Lines << gouqiTea;
    QTest::newRow("gbk") << QByteArray("text/html; charset=gbk") << gbkLines << gouqiTea;
    QTest::newRow("html meta tag")
        << QByteArray("text/html") << "<meta charset=\"gbk\">\r\n" + gbkLines
        << QStringList{
               QStringLiteral("<meta charset=gbk>"), QStringLiteral("枸杞"), QStringLiteral("茶")};
    QTest::newRow("json without charset") << QByteArray("application/json") << json << gouqiTea;
    QTest::newRow("none declared is Latin-1")
        << QByteArray("text/plain") << QByteArray("caf\xe9,1\r\n\xb2\xe8,2")
        << QStringList{QStringLiteral("café"), QStringLiteral("²è")};
    QTest::newRow("no content type, utf-8 bytes read as Latin-1")
        << QByteArray() << QByteArray("\xe8\x8c\xb6,1") << QStringList{QStringLiteral("è\u008c¶")};
    QTest::newRow("unknown charset is Latin-1")
        << QByteArray("text/plain; charset=x-no-such-set") << QByteArray("caf\xe9,1")
        << QStringList{QStringLiteral("café")};
}

void TestKeywordQuery::charsets()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, keywords);
    LoopbackServer server([contentType, body](const ReceivedRequest &) {
        return ScriptedReply::http(200, contentType, body);
    });
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(keywordsOf(result), keywords);
}

// The wait runs the caller's event loop, so its timers (a window's painting) go on meanwhile.
void TestKeywordQuery::callerKeepsProcessingEvents()
{
    LoopbackServer server([](const ReceivedRequest &) {
        return ScriptedReply().wait(300ms).write(head(200, {{"Content-Length", "3"}}) + "a,1");
    });
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(10ms);
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(keywordsOf(result), QStringList{QStringLiteral("a")});
    QVERIFY(ticks > 0);
}

QTEST_GUILESS_MAIN(TestKeywordQuery)
#include "TestKeywordQuery.moc"
