/*
 * Runs real keyword queries against a loopback server that plays a scripted reply, and checks
 * everything the QueryResult gives back: failure kind, HTTP status, message, suggestions, retry
 * wait and redirect target. Most tests come in pairs: the _data method fills a table of replies
 * with their expected outcome, and the method of the same name fetches one row, starts its own
 * server and makes one query. Columns are matched by name and type, so a change to an addColumn
 * call must be made in the matching QFETCH too. Tests share no state but the process environment,
 * which one of them sets and clears again.
 */
#include "KeywordQuery.h"
#include "LoopbackServer.h"

#include <QDateTime>
#include <QTest>
#include <QTimer>

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

// Lets a ScriptedReply travel in a QVariant, which addColumn and QFETCH need for the tables that
// hold whole replies. The macro has to stand outside any namespace, hence the fully qualified
// name.
Q_DECLARE_METATYPE(queyu::test::ScriptedReply)

namespace {

// Sets the host alone, so a test that does not set a limit itself runs with the defaults of
// QueryOptions.
QueryOptions optionsFor(const QString &host)
{
    QueryOptions options;
    options.host = host;
    return options;
}

// Keeps the order of the reply and drops the second field of each suggestion. A result without
// suggestions gives an empty list, so rows that expect a failure can simply state QStringList{}.
QStringList keywordsOf(const QueryResult &result)
{
    QStringList keywords;
    for (const Suggestion &suggestion : result.suggestions)
        keywords.append(suggestion.keyword);
    return keywords;
}

// Shortens the tables below. Rows pass Content-Length or Transfer-Encoding themselves, which lets
// them also announce a length that is wrong, doubled or unreadable.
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
    // Qt Test finds the tests as private slots and runs them in the order declared here. A slot
    // whose name ends in _data is not a test of its own but is called to fill the table of the
    // slot it is named after.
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
    void encodingAndLength_data();
    void encodingAndLength();
    void requiredSuggestionList_data();
    void requiredSuggestionList();
    void retryAfterAndLocation_data();
    void retryAfterAndLocation();
    void retryAfterDateFromNow();
    void callerKeepsProcessingEvents();
};

void TestKeywordQuery::requestOnTheWire()
{
    LoopbackServer server([](const ReceivedRequest &) {
        // The second entry equals the queried name. It is expected back below, so the query must
        // not filter out its own keyword.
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

    // QCOMPARE leaves the test on a mismatch, so first() below is not reached with an empty list.
    QCOMPARE(server.requestCount(), 1);
    const ReceivedRequest request = server.requests().first();
    // Three characters of three UTF-8 bytes each give nine escapes; the first character becomes
    // %E6%9E%B8.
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

// Each row gives a name and the exact request target it must turn into. The escaping is form
// style, where a blank becomes a plus sign.
void TestKeywordQuery::requestTarget_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QByteArray>("target");
    const QByteArray path = "/sug?extras=1&code=utf-8&q=";
    // URL rules allow a bare tilde and many encoders leave it so; the query must send it as %7E.
    QTest::newRow("tilde stays escaped") << QStringLiteral("~") << path + "%7E";
    // The name is taken as plain text even when it looks escaped: its percent sign becomes %25,
    // giving %257E.
    QTest::newRow("escaped text is escaped again") << QStringLiteral("%7E") << path + "%257E";
    // Dots stay as they are, but each slash becomes %2F, so nothing in the name can act as a path
    // segment.
    QTest::newRow("dots and slashes") << QStringLiteral("../a/./b") << path + "..%2Fa%2F.%2Fb";
    // Left bare, the ampersand would start a new parameter and the hash sign would cut off the
    // rest of the target.
    QTest::newRow("blank and reserved") << QStringLiteral("a b&c=d#e") << path + "a+b%26c%3Dd%23e";
    // An empty name is still sent, with nothing after "q=".
    QTest::newRow("empty name") << QString() << path;
}

void TestKeywordQuery::requestTarget()
{
    QFETCH(QString, itemName);
    QFETCH(QByteArray, target);
    // A 204 has no body, so the outcome does not depend on how a body is read and only the target
    // is under test.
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

    // The 404 row sends this same readable text and expects no keywords, which shows that the body
    // of a failed reply is not turned into suggestions.
    const QByteArray lines = "a,1\r\nb,2";
    // Points away from the test server, so a query that followed it would end with the outcome of
    // that address instead of the 301 or 302 expected.
    const QList<std::pair<QByteArray, QByteArray>> elsewhere{{"Location", "http://127.0.0.1:1/"}};
    QTest::newRow("200") << ScriptedReply::http(200, "text/plain", lines) << "none" << 200
                         << QStringList{"a", "b"} << QString();
    QTest::newRow("203 is a success") << ScriptedReply::http(203, "text/plain", lines) << "none"
                                      << 203 << QStringList{"a", "b"} << QString();
    QTest::newRow("204 gives empty text")
        << ScriptedReply::http(204) << "none" << 204 << QStringList{} << QString();
    QTest::newRow("200 with empty body")
        << ScriptedReply::http(200, "text/plain") << "none" << 200 << QStringList{} << QString();
    // An interim head comes first. The status and the body must be taken from the final head, so
    // 200 is expected and not 100. The announced length is that of the two lines, 8 bytes.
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
    // Has no Location, yet counts as a redirect like the 301 and 302 above.
    QTest::newRow("304") << ScriptedReply::http(304) << "redirect" << 304 << QStringList{}
                         << "redirect (HTTP status 304)";
    QTest::newRow("404") << ScriptedReply::http(404, "text/plain", lines) << "http-status" << 404
                         << QStringList{} << "HTTP status 404";
    QTest::newRow("500") << ScriptedReply::http(500) << "http-status" << 500 << QStringList{}
                         << "HTTP status 500";
    // A code outside the standard classes is still reported as it came, as an HTTP status failure.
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
    // The reply is captured by value, so the handler holds its own copy whenever the server calls
    // it.
    LoopbackServer server([reply](const ReceivedRequest &) { return reply; });
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    QCOMPARE(failureName(result.failure), failure);
    QCOMPARE(result.httpStatus, httpStatus);
    QCOMPARE(keywordsOf(result), keywords);
    QCOMPARE(result.message, message);
    QCOMPARE(server.requestCount(), 1); // a redirect is not followed
}

// Each row pairs a reply with three limits: longest pause, longest total time and largest body.
// Limits that a row is not about are set high, so that only the one under test can decide it.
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
    // 1 MiB, far above any body in this table.
    const int big = 1 << 20;
    const QByteArray hundred(100, 'k');
    const QByteArray chunked = head(200, {{"Transfer-Encoding", "chunked"}});

    // The status stays 0 because no status line ever came, and the message quotes the limit that
    // ran out.
    QTest::newRow("never answers") << ScriptedReply::silence() << 300 << total << big << "timeout"
                                   << 0 << QString("no progress for 300 ms");
    // 3 of the 100 announced bytes arrive and the connection stays open. The head was complete, so
    // the status is 200 although the query fails.
    QTest::newRow("stops mid-body")
        << ScriptedReply().write(head(200, {{"Content-Length", "100"}}) + "a,1").hold() << 300
        << total << big << "timeout" << 200 << QString("no progress for 300 ms");
    // Data keeps arriving 40 ms apart, so the stall limit has no reason to fire and the total of
    // 400 ms ends the query. The head is still unfinished then, and the status is 0.
    QTest::newRow("drips the head")
        << ScriptedReply().drip(head(200, {{"Content-Length", "0"}}), 40ms) << stall << 400 << big
        << "timeout" << 0 << QString("no complete reply within 400 ms");
    // Every gap of 40 ms is well inside the stall limit of 300 ms, so the stall clock must restart
    // with each arrival and leave the decision to the total of 600 ms.
    QTest::newRow("drips the body")
        << ScriptedReply().write(head(200, {{"Content-Length", "100"}})).drip(hundred, 40ms) << 300
        << 600 << big << "timeout" << 200 << QString("no complete reply within 600 ms");
    // The opposite case: gaps of 600 ms exceed the stall limit of 300 ms, while the total of 20 s
    // is far away.
    QTest::newRow("drips slower than the stall limit")
        << ScriptedReply().write(head(200, {{"Content-Length", "3"}})).drip("a,1", 600ms) << 300
        << total << big << "timeout" << 200 << QString("no progress for 300 ms");
    // Slow but steady data is no fault: gaps of 20 ms pass both limits and the reply is read.
    QTest::newRow("drip within limits")
        << ScriptedReply().write(head(200, {{"Content-Length", "8"}})).drip("a,1\r\nb,2", 20ms)
        << 300 << total << big << "none" << 200 << QString();

    // Together with the next row this fixes the limit as inclusive: a body of 100 bytes fails at
    // 99 and passes at 100.
    QTest::newRow("length over limit")
        << ScriptedReply::http(200, "text/plain", hundred) << stall << total << 99
        << "reply-too-large" << 200 << QString("reply larger than 99 bytes");
    QTest::newRow("length at limit") << ScriptedReply::http(200, "text/plain", hundred) << stall
                                     << total << 100 << "none" << 200 << QString();
    // Chunk sizes are hexadecimal, so 3c is 60 bytes. No total is announced: the first chunk fits
    // the limit of 100 and the second brings the sum to 120, so the size has to be counted as data
    // arrives.
    QTest::newRow("chunks over limit")
        << ScriptedReply()
               .write(chunked + "3c\r\n" + QByteArray(60, 'k') + "\r\n")
               .write("3c\r\n" + QByteArray(60, 'k') + "\r\n0\r\n\r\n")
        << stall << total << 100 << "reply-too-large" << 200
        << QString("reply larger than 100 bytes");
    // With neither a length nor chunks the body runs until the connection closes. The two writes
    // make 200 bytes against a limit of 150.
    QTest::newRow("unbounded body over limit") << ScriptedReply()
                                                      .write(head(200, {{"Connection", "close"}}))
                                                      .write(hundred)
                                                      .write(hundred)
                                                      .close()
                                               << stall << total << 150 << "reply-too-large" << 200
                                               << QString("reply larger than 150 bytes");
    // The body of 100 bytes is over the limit of 10, but the status wins: the caller learns of the
    // 404 and not of the size.
    QTest::newRow("failure status over limit")
        << ScriptedReply::http(404, "text/plain", hundred) << stall << total << 10 << "http-status"
        << 404 << QString("HTTP status 404");

    QTest::newRow("closed before replying")
        << ScriptedReply().close() << stall << total << big << "connection-lost" << 0
        << QString("connection lost (");
    // The status line came through whole, so the status is already 200 even though the cut falls
    // inside a header name.
    QTest::newRow("closed mid-head")
        << ScriptedReply().write("HTTP/1.1 200 OK\r\nContent-Le").close() << stall << total << big
        << "connection-lost" << 200
        << QString("connection lost (closed before the end of the reply head)");
    // The 3 bytes that did arrive would read as a suggestion, but a partial body must not give
    // any; faults() checks that.
    QTest::newRow("closed mid-body")
        << ScriptedReply().write(head(200, {{"Content-Length", "100"}}) + "a,1").close() << stall
        << total << big << "connection-lost" << 200 << QString("connection lost (");
    // The chunk announces hexadecimal 10, that is 16 bytes, and the connection closes after 3.
    QTest::newRow("closed mid-chunk")
        << ScriptedReply().write(chunked + "10\r\nabc").close() << stall << total << big
        << "connection-lost" << 200 << QString("connection lost (");

    // Text without a status line is what an HTTP/0.9 reply looks like. It must be refused and not
    // read as two suggestions.
    QTest::newRow("no status line") << ScriptedReply().write("a,1\r\nb,2\r\n").close() << stall
                                    << total << big << "bad-reply" << 0 << QString("bad reply (");
    // The version is there but the status code is missing, so no status can be reported.
    QTest::newRow("garbled status line")
        << ScriptedReply().write("HTTP/1.1 OK\r\n\r\n").close() << stall << total << big
        << "bad-reply" << 0 << QString("bad reply (");
    // "zz" is no hexadecimal number. The head before it was fine, hence status 200.
    QTest::newRow("bad chunk size")
        << ScriptedReply().write(chunked + "zz\r\nabc\r\n0\r\n\r\n") << stall << total << big
        << "bad-reply" << 200 << QString("bad reply (");
    // One header of 200,000 bytes. That is below the row's limit of 1 MiB, so what fails here is
    // the size of the head and not maxReplyBytes.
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
    // Not a QCOMPARE, so that a mismatch also prints the message, which carries the detail of what
    // went wrong.
    QVERIFY2(failureName(result.failure) == failure,
        qPrintable(failureName(result.failure) + ": " + result.message));
    QCOMPARE(result.httpStatus, httpStatus);
    // For rows that expect success the expected text is empty, and every string starts with an
    // empty one. The next check is what then requires the message to be empty.
    QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    QCOMPARE(result.message.isEmpty(), result.ok());
    if (!result.ok())
        QVERIFY(result.suggestions.isEmpty());
}

// Proxy settings of the environment are not used: the query goes straight to the service.
void TestKeywordQuery::ignoresProxyEnvironment()
{
    // A proxy address that refuses connections: a query that went through it would fail instead of
    // reaching the server.
    const RefusingPort proxy;
    const QByteArray proxyAddress = "http://" + proxy.host().toLatin1();
    // libcurl reads http_proxy in lower case only, while ALL_PROXY applies to every scheme, so
    // both ways into a proxy are covered.
    qputenv("http_proxy", proxyAddress);
    qputenv("ALL_PROXY", proxyAddress);
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::http(204); });
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    // Cleared before the checks, because a failing check leaves the function at once and the
    // variables would stay set for the tests that follow.
    qunsetenv("http_proxy");
    qunsetenv("ALL_PROXY");
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(server.requestCount(), 1);
}

// No reply exists, so the status must be 0, and the message has to name the host as it was given
// in the options.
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

// The charset comes from the Content-Type header, from a meta tag, or from the bytes when neither
// names one. Most rows carry the same two keywords, so a wrong choice shows up as garbled text.
void TestKeywordQuery::charsets_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("keywords");

    const QStringList gouqiTea{QStringLiteral("枸杞"), QStringLiteral("茶")};
    const QByteArray utf8Lines = QStringLiteral("枸杞,1\r\n茶,2").toUtf8();
    // The same two lines in GBK, two bytes for each character. They are not valid UTF-8, so they
    // come out right only if the declared charset is used. The comma after each escape also ends
    // it, since a hex escape takes in every hex digit that follows.
    const QByteArray gbkLines = "\xe8\xdb\xe8\xbd,1\r\n\xb2\xe8,2";
    const QByteArray json = QStringLiteral(R"({"result":[["枸杞","1"],["茶","2"]]})").toUtf8();

    QTest::newRow("utf-8") << QByteArray("text/plain; charset=utf-8") << utf8Lines << gouqiTea;
    // The charset name is accepted in quotes and in any case.
    QTest::newRow("quoted upper-case UTF-8")
        << QByteArray("text/html;charset=\"UTF-8\"") << utf8Lines << gouqiTea;
    QTest::newRow("gbk") << QByteArray("text/html; charset=gbk") << gbkLines << gouqiTea;
    // The tag names the charset but is also a line of the body, so it comes back as the first
    // keyword, without its quotes.
    QTest::newRow("html meta tag")
        << QByteArray("text/html") << "<meta charset=\"gbk\">\r\n" + gbkLines
        << QStringList{
               QStringLiteral("<meta charset=gbk>"), QStringLiteral("枸杞"), QStringLiteral("茶")};
    QTest::newRow("json without charset") << QByteArray("application/json") << json << gouqiTea;
    // These bytes are not valid UTF-8, so each one is read as a character of its own: b2 e8
    // becomes "²è", where the GBK row above reads the same pair as one character.
    QTest::newRow("none declared is Latin-1")
        << QByteArray("text/plain") << QByteArray("caf\xe9,1\r\n\xb2\xe8,2")
        << QStringList{QStringLiteral("café"), QStringLiteral("²è")};
    // Bytes that form valid UTF-8 are read as such before Latin-1 is considered: e8 8c b6 is one
    // character and not three.
    QTest::newRow("no content type, valid utf-8")
        << QByteArray() << QByteArray("\xe8\x8c\xb6,1") << QStringList{QStringLiteral("茶")};
    QTest::newRow("text/plain without charset, valid utf-8")
        << QByteArray("text/plain") << utf8Lines << gouqiTea;
    QTest::newRow("javascript without charset, valid utf-8")
        << QByteArray("text/javascript") << json << gouqiTea;
    // A charset name that is not known is no failure; the text is still read.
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

// The request asks for the body as it is; a reply that encodes it anyway, or that leaves its
// length in doubt, is not read.
void TestKeywordQuery::encodingAndLength_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("keywords");

    const QByteArray body = "a,1\r\nb,2";
    const QByteArray length = QByteArray::number(body.size());
    // The explicit size is needed because the data holds zero bytes: without it the array would
    // end at the first one, after 3 bytes. The rows below announce these 10 bytes as their length.
    const QByteArray gzipped("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    const auto reply
        = [](const QList<std::pair<QByteArray, QByteArray>> &headers, const QByteArray &content) {
              return ScriptedReply().write(head(200, headers) + content);
          };
    const QStringList ab{"a", "b"};

    QTest::newRow("gzip") << reply(
        {{"Content-Encoding", "gzip"}, {"Content-Length", "10"}}, gzipped)
                          << "bad-reply" << QStringList{};
    // Names of codings are compared without regard to case. The chunk framing is correct, 8 bytes
    // and then the end mark, so the coding alone makes the row fail.
    QTest::newRow("br, upper case, chunked")
        << reply({{"Content-Encoding", "BR"}, {"Transfer-Encoding", "chunked"}},
               "8\r\n" + body + "\r\n0\r\n\r\n")
        << "bad-reply" << QStringList{};
    // Every entry of the list counts; a harmless first one does not excuse the second.
    QTest::newRow("identity then gzip")
        << reply({{"Content-Encoding", "identity, gzip"}, {"Content-Length", "10"}}, gzipped)
        << "bad-reply" << QStringList{};
    // Looking at the first header alone would let this reply pass, so repeated headers have to be
    // taken together.
    QTest::newRow("second Content-Encoding header") << reply(
        {{"Content-Encoding", "identity"}, {"Content-Encoding", "deflate"},
            {"Content-Length", length}},
        body) << "bad-reply" << QStringList{};
    // The body is plain readable text, but the declared coding decides and the reply is refused.
    QTest::newRow("unknown coding")
        << reply({{"Content-Encoding", "x-secret"}, {"Content-Length", length}}, body)
        << "bad-reply" << QStringList{};
    // The chunk size "a" is hexadecimal for the 10 bytes of data. A coding listed next to chunked
    // in Transfer-Encoding is refused just like one in Content-Encoding.
    QTest::newRow("gzip transfer coding")
        << reply({{"Transfer-Encoding", "gzip, chunked"}}, "a\r\n" + gzipped + "\r\n0\r\n\r\n")
        << "bad-reply" << QStringList{};
    QTest::newRow("identity") << reply(
        {{"Content-Encoding", "identity"}, {"Content-Length", length}}, body)
                              << "none" << ab;
    // An empty value names no coding and counts the same as identity.
    QTest::newRow("empty Content-Encoding")
        << reply({{"Content-Encoding", ""}, {"Content-Length", length}}, body) << "none" << ab;
    // The body has 8 bytes and the second header claims 3. Picking either could cut the text or
    // wait for more, so the reply is refused.
    QTest::newRow("two Content-Length headers that differ")
        << reply({{"Content-Length", length}, {"Content-Length", "3"}}, body) << "bad-reply"
        << QStringList{};
    QTest::newRow("two Content-Length values that differ")
        << reply({{"Content-Length", "3, " + length}}, body) << "bad-reply" << QStringList{};
    // Repeating the same length leaves no doubt, whether in two headers as here or in one list,
    // "8,8", as in the next row.
    QTest::newRow("two Content-Length headers that agree")
        << reply({{"Content-Length", length}, {"Content-Length", length}}, body) << "none" << ab;
    QTest::newRow("a Content-Length list that agrees")
        << reply({{"Content-Length", length + "," + length}}, body) << "none" << ab;
    // A lenient number parser would stop at the "x" and accept 8; the whole value has to be a
    // number.
    QTest::newRow("Content-Length not a number")
        << reply({{"Content-Length", "8x"}}, body) << "bad-reply" << QStringList{};
    // The status settles a failure first; its body is not read anyway.
    QTest::newRow("404 with gzip") << ScriptedReply().write(
        ScriptedReply::head(404, {{"Content-Encoding", "gzip"}, {"Content-Length", "10"}})
        + gzipped) << "http-status" << QStringList{};
}

void TestKeywordQuery::encodingAndLength()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, failure);
    QFETCH(QStringList, keywords);
    LoopbackServer server([reply](const ReceivedRequest &) { return reply; });
    QueryOptions options = optionsFor(server.host());
    options.stallTimeout = 2s; // a body whose length is in doubt must not wait for more
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), options);
    QVERIFY2(failureName(result.failure) == failure,
        qPrintable(failureName(result.failure) + ": " + result.message));
    QCOMPARE(keywordsOf(result), keywords);
    // The 404 row fails with a different message, so the prefix is checked for bad replies only.
    if (failure == u"bad-reply")
        QVERIFY2(result.message.startsWith(u"bad reply ("), qPrintable(result.message));
}

// When a suggestion list is required (mining), a reply that is not one fails; otherwise its
// text is read as before.
void TestKeywordQuery::requiredSuggestionList_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("keywords");

    const QByteArray json = R"({"result":[["a","1"],["b","2"]]})";
    const QByteArray login = "<html><body>请登录, [去登录]</body></html>";
    QTest::newRow("list, required")
        << QByteArray("application/json") << json << true << "none" << QStringList{"a", "b"};
    // A list with no entries is a proper answer, meaning no suggestions, and must not be confused
    // with a reply that is no list.
    QTest::newRow("empty list, required")
        << QByteArray("application/json") << QByteArray(R"({"result":[]})") << true << "none"
        << QStringList{};
    QTest::newRow("login page, required")
        << QByteArray("text/html") << login << true << "unexpected-reply" << QStringList{};
    // Shows what the lenient reading makes of a page: the comma and brackets split it into two
    // keywords with markup in them.
    QTest::newRow("login page, not required")
        << QByteArray("text/html") << login << false << "none"
        << QStringList{
               QString::fromUtf8("<html><body>请登录"), QString::fromUtf8("去登录</body></html>")};
    // Lines that the lenient reading understands well are refused too, because only the JSON form
    // counts as a list here.
    QTest::newRow("lines, required") << QByteArray("text/plain") << QByteArray("x,1\r\ny,2") << true
                                     << "unexpected-reply" << QStringList{};
    QTest::newRow("lines, not required") << QByteArray("text/plain") << QByteArray("x,1\r\ny,2")
                                         << false << "none" << QStringList{"x", "y"};
    // Valid JSON is not enough; the object must have a "result". Without the requirement, the next
    // row, it passes with no suggestions.
    QTest::newRow("object without result, required")
        << QByteArray("application/json") << QByteArray(R"({"error":"busy"})") << true
        << "unexpected-reply" << QStringList{};
    QTest::newRow("object without result, not required")
        << QByteArray("application/json") << QByteArray(R"({"error":"busy"})") << false << "none"
        << QStringList{};
    // The same empty body is a success in statuses_data, where no list is required.
    QTest::newRow("empty body, required")
        << QByteArray("text/plain") << QByteArray() << true << "unexpected-reply" << QStringList{};
}

void TestKeywordQuery::requiredSuggestionList()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, required);
    QFETCH(QString, failure);
    QFETCH(QStringList, keywords);
    LoopbackServer server([contentType, body](const ReceivedRequest &) {
        return ScriptedReply::http(200, contentType, body);
    });
    QueryOptions options = optionsFor(server.host());
    options.requireJsonResult = required;
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), options);
    QVERIFY2(failureName(result.failure) == failure,
        qPrintable(failureName(result.failure) + ": " + result.message));
    QCOMPARE(keywordsOf(result), keywords);
    // The status stays 200 in failing rows as well, since it is the body that was refused and not
    // the request.
    QCOMPARE(result.httpStatus, 200);
    if (!result.ok())
        QVERIFY2(result.message.startsWith(u"unexpected reply ("), qPrintable(result.message));
}

void TestKeywordQuery::retryAfterAndLocation_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<qint64>("retryAfterMs"); // -1: none
    QTest::addColumn<QString>("location");

    const auto with = [](int status, const QList<std::pair<QByteArray, QByteArray>> &headers) {
        return ScriptedReply::http(status, "text/plain", "busy", headers);
    };
    const QByteArray date = "Sun, 06 Nov 1994 08:49:37 GMT";
    // 31,536,000,000 ms do not fit in 32 bits; the LL on the first factor makes the whole product
    // 64 bits wide.
    const qint64 year = 365LL * 24 * 3600 * 1000;

    QTest::newRow("429, seconds") << with(429, {{"Retry-After", "120"}}) << 120'000LL << QString();
    // A wait of zero is a value of its own and differs from having none, which is written -1 in
    // this table.
    QTest::newRow("503, zero seconds") << with(503, {{"Retry-After", "0"}}) << 0LL << QString();
    QTest::newRow("503, seconds with blanks")
        << with(503, {{"Retry-After", "  7 "}}) << 7'000LL << QString();
    // A date is measured against the Date header of the reply and not the local clock: from
    // 08:49:37 to 08:51:37 is 120 s, even though both lie long in the past.
    QTest::newRow("429, date after Date")
        << with(429, {{"Date", date}, {"Retry-After", "Sun, 06 Nov 1994 08:51:37 GMT"}})
        << 120'000LL << QString();
    // The older date form has a two-digit year; 94 must be read as 1994 for the difference to be
    // 60 s.
    QTest::newRow("429, RFC 850 date")
        << with(429, {{"Date", date}, {"Retry-After", "Sunday, 06-Nov-94 08:50:37 GMT"}})
        << 60'000LL << QString();
    // This form names no zone and is read as GMT: 08:49:47 is 10 s after Date.
    QTest::newRow("429, asctime date")
        << with(429, {{"Date", date}, {"Retry-After", "Sun Nov  6 08:49:47 1994"}}) << 10'000LL
        << QString();
    // The date lies almost 50 minutes before Date. The wait is held at zero, so it is neither
    // negative nor missing.
    QTest::newRow("503, date before Date is no wait")
        << with(503, {{"Date", date}, {"Retry-After", "Sun, 06 Nov 1994 08:00:00 GMT"}}) << 0LL
        << QString();
    // This and the next three rows hold values that are neither whole seconds nor a date. They
    // give no wait at all and are not rounded or taken as zero, so "1.5" does not become one
    // second.
    QTest::newRow("429, words") << with(429, {{"Retry-After", "soon"}}) << -1LL << QString();
    QTest::newRow("429, negative") << with(429, {{"Retry-After", "-5"}}) << -1LL << QString();
    QTest::newRow("429, fraction") << with(429, {{"Retry-After", "1.5"}}) << -1LL << QString();
    QTest::newRow("429, empty") << with(429, {{"Retry-After", ""}}) << -1LL << QString();
    QTest::newRow("429, none") << with(429, {}) << -1LL << QString();
    // Too large for a 64-bit number, yet made of digits only, so it is taken as a very long wait
    // and cut to 365 days.
    QTest::newRow("429, beyond 64 bits is capped")
        << with(429, {{"Retry-After", "99999999999999999999999"}}) << year << QString();
    QTest::newRow("429, the first of two")
        << with(429, {{"Retry-After", "3"}, {"Retry-After", "9"}}) << 3'000LL << QString();
    // Only 429, 503 and redirects give a wait in this table; on a 404 the header is ignored.
    QTest::newRow("404 carries none") << with(404, {{"Retry-After", "5"}}) << -1LL << QString();
    QTest::newRow("301, Location and Retry-After")
        << with(
               301, {{"Location", "http://elsewhere.example/login?from=sug"}, {"Retry-After", "5"}})
        << 5'000LL << QString("http://elsewhere.example/login?from=sug");
    // The location is handed over as it was sent and not resolved against the host.
    QTest::newRow("302, relative Location")
        << with(302, {{"Location", "/login"}}) << -1LL << QString("/login");
    QTest::newRow("307, no Location") << with(307, {}) << -1LL << QString();
    // Fields of the interim head must not leak into the result: neither the 9 seconds nor "/x" may
    // appear.
    QTest::newRow("429 after 100 Continue, only the last head counts")
        << ScriptedReply()
               .write("HTTP/1.1 100 Continue\r\nRetry-After: 9\r\nLocation: /x\r\n\r\n")
               .write(head(429, {{"Content-Length", "0"}}))
        << -1LL << QString();
}

void TestKeywordQuery::retryAfterAndLocation()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(qint64, retryAfterMs);
    QFETCH(QString, location);
    LoopbackServer server([reply](const ReceivedRequest &) { return reply; });
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    QVERIFY(!result.ok());
    // The -1 of the table stands for no value, so 0 and above must be present and below 0 absent.
    // The guard after it avoids reading an empty optional.
    QCOMPARE(result.retryAfter.has_value(), retryAfterMs >= 0);
    if (result.retryAfter)
        QCOMPARE(result.retryAfter->count(), retryAfterMs);
    QCOMPARE(result.redirectLocation, location);
}

// Without a Date header, a Retry-After date counts from the reply's arrival.
void TestKeywordQuery::retryAfterDateFromNow()
{
    // Taken in UTC because the text is labelled GMT; the single quotes keep those letters from
    // being read as format codes.
    const QByteArray inAnHour = QDateTime::currentDateTimeUtc()
                                    .addSecs(3600)
                                    .toString(u"ddd, dd MMM yyyy hh:mm:ss 'GMT'")
                                    .toLatin1();
    LoopbackServer server([inAnHour](const ReceivedRequest &) {
        return ScriptedReply::http(503, "text/plain", "busy", {{"Retry-After", inAnHour}});
    });
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    QCOMPARE(result.httpStatus, 503);
    QVERIFY(result.retryAfter.has_value());
    // The formatted date has no milliseconds and some time passes before the reply arrives, so the
    // wait comes out a little under 3,600,000 ms. The lower bound leaves 100 s for a slow machine.
    QVERIFY2(result.retryAfter->count() > 3'500'000 && result.retryAfter->count() <= 3'600'000,
        qPrintable(QString::number(result.retryAfter->count())));
}

// The wait runs the caller's event loop, so its timers (a window's painting) go on meanwhile.
void TestKeywordQuery::callerKeepsProcessingEvents()
{
    LoopbackServer server([](const ReceivedRequest &) {
        // The pause of 300 ms before the reply gives the timer below many chances to fire while
        // the query waits.
        return ScriptedReply().wait(300ms).write(head(200, {{"Content-Length", "3"}}) + "a,1");
    });
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(10ms);
    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server.host()));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(keywordsOf(result), QStringList{QStringLiteral("a")});
    // About 30 ticks fit into the pause, but one is enough proof, and asking for more would tie
    // the test to the speed of the machine. A wait that blocked the thread would leave the count
    // at 0.
    QVERIFY(ticks > 0);
}

// Creates a QCoreApplication without any GUI, which provides what the event loop and timers need.
// The moc include after it is required because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestKeywordQuery)
#include "TestKeywordQuery.moc"
