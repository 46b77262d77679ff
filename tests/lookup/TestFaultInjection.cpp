/*
 * Runs real keyword queries against a local server that plays back scripted replies, and checks
 * how each query ends. A test builds a ScriptedReply, hands it to a LoopbackServer through a
 * callback, points the options at that server with optionsFor() and calls runKeywordQuery(). It
 * then checks the failure kind or the listed suggestions, and in several tests how many requests
 * reached the server. The replies range from broken status lines, headers and chunks to very long
 * lists, zero bytes and names too long to send.
 */
#include "KeywordQuery.h"
#include "LoopbackServer.h"
#include "RequestAddress.h"

#include <QTest>

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

// Needed for the reply and failure columns of the data tables, since QFETCH finds values by their
// meta-type.
Q_DECLARE_METATYPE(queyu::test::ScriptedReply)
Q_DECLARE_METATYPE(queyu::QueryFailure)

namespace {

// The limits are short so that the time-out rows end quickly, and far enough apart to tell them
// from each other: silence ends a query after 400 ms, while a reply that keeps moving lasts until
// 3 s.
QueryOptions optionsFor(const LoopbackServer &server)
{
    QueryOptions options;
    options.host = server.host();
    options.stallTimeout = 400ms;
    options.totalTimeout = 3s;
    return options;
}

// Only the content type is fixed here. How the body is delimited is left to the caller, which lets
// each row announce a length or chunks that the body does not honour.
QByteArray jsonHead(const QList<std::pair<QByteArray, QByteArray>> &extra)
{
    QList<std::pair<QByteArray, QByteArray>> headers{
        {"Content-Type", "application/json;charset=UTF-8"}};
    headers += extra;
    return ScriptedReply::head(200, headers);
}

// A valid reply of 32 bytes with two terms. Because it could be read, a broken reply that was
// wrongly accepted would show up as a list that is not empty.
const QByteArray kTwoTerms = R"({"result":[["a","1"],["b","2"]]})";

} // namespace

// Broken and extreme replies from a server: each query ends with a clean failure and lists
// nothing, or lists exactly what the reply holds.
class TestFaultInjection : public QObject
{
    Q_OBJECT
private slots:
    void brokenReplyFails_data();
    void brokenReplyFails();
    void tenThousandSuggestions_data();
    void tenThousandSuggestions();
    void zeroBytesInBody_data();
    void zeroBytesInBody();
    void hugeNameGets414();
    void nameTooLongForLibcurl();
};

void TestFaultInjection::brokenReplyFails_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QueryFailure>("failure");

    QTest::newRow("status code not a number")
        << ScriptedReply()
               .write("HTTP/1.1 2x0 OK\r\nContent-Length: " + QByteArray::number(kTwoTerms.size())
                   + "\r\n\r\n" + kTwoTerms)
               .close()
        << QueryFailure::BadReply;
    // The reply starts straight with the JSON, so there is no HTTP version to recognise.
    QTest::newRow("no status line at all")
        << ScriptedReply().write(kTwoTerms + "\r\n\r\n").close() << QueryFailure::BadReply;
    QTest::newRow("status line cut short")
        << ScriptedReply().write("HTTP/1.1\r\n\r\n" + kTwoTerms).close() << QueryFailure::BadReply;
    // hold() keeps the connection open without sending more, so the client sees silence instead of
    // a close, and the stall time-out has to end the query.
    QTest::newRow("headers never end, then silence")
        << ScriptedReply().write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n").hold()
        << QueryFailure::Timeout;
    // One header line every 160 ms keeps the transfer moving, so the total time-out ends it.
    QTest::newRow("headers never end, trickling")
        << ScriptedReply()
               .write("HTTP/1.1 200 OK\r\n")
               .drip(QByteArray("X-A: b\r\n").repeated(1000), 20ms)
               .hold()
        << QueryFailure::Timeout;
    // Far more header bytes than any reply needs: the client gives up on them.
    QByteArray endlessHeaders = "X-Filler: ";
    // One line has 10 + 200 + 2 = 212 bytes; repeated 20000 times, that makes about 4.2 MB of
    // headers.
    endlessHeaders += QByteArray(200, 'x') + "\r\n";
    QTest::newRow("headers never end, flooding")
        << ScriptedReply().write("HTTP/1.1 200 OK\r\n" + endlessHeaders.repeated(20000)).hold()
        << QueryFailure::BadReply;
    // 1000 bytes are announced and 32 arrive. The part received is complete JSON, yet the early
    // close makes the query fail.
    QTest::newRow("Content-Length larger than the body, then close")
        << ScriptedReply().write(jsonHead({{"Content-Length", "1000"}}) + kTwoTerms).close()
        << QueryFailure::ConnectionLost;
    // "zz" stands where the hexadecimal size belongs, so the body cannot be delimited at all.
    QTest::newRow("chunk size not hexadecimal")
        << ScriptedReply()
               .write(jsonHead({{"Transfer-Encoding", "chunked"}}) + "zz\r\n" + kTwoTerms
                   + "\r\n0\r\n\r\n")
               .close()
        << QueryFailure::BadReply;
    // The size has more than sixteen hexadecimal digits and cannot fit in 64 bits; cutting it down
    // to a smaller number would misread the body.
    QTest::newRow("chunk size beyond 64 bits")
        << ScriptedReply()
               .write(jsonHead({{"Transfer-Encoding", "chunked"}}) + "1FFFFFFFFFFFFFFFFF\r\n"
                   + kTwoTerms + "\r\n0\r\n\r\n")
               .close()
        << QueryFailure::BadReply;
    // The first chunk is well formed, with size 20 in hexadecimal for 32 bytes, and already
    // delivers the full JSON. The invalid size "-1" after it must still void the whole reply.
    QTest::newRow("good chunk, then a bad one")
        << ScriptedReply()
               .write(jsonHead({{"Transfer-Encoding", "chunked"}})
                   + QByteArray::number(kTwoTerms.size(), 16) + "\r\n" + kTwoTerms
                   + "\r\n-1\r\nx\r\n0\r\n\r\n")
               .close()
        << QueryFailure::BadReply;
    // The chunk size 400 is hexadecimal, so 1024 bytes are promised and the connection closes
    // after 32.
    QTest::newRow("chunked body cut off")
        << ScriptedReply()
               .write(jsonHead({{"Transfer-Encoding", "chunked"}}) + "400\r\n" + kTwoTerms)
               .close()
        << QueryFailure::ConnectionLost;
}

void TestFaultInjection::brokenReplyFails()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QueryFailure, failure);
    // The callback gives the same reply to every request, so a repeated query would not be hidden
    // by a better second answer.
    LoopbackServer server([reply](const ReceivedRequest &) { return reply; });

    const QueryResult result = runKeywordQuery(QStringLiteral("a"), optionsFor(server));
    // Comparing names instead of enum values makes a mismatch readable in the test output.
    QCOMPARE(failureName(result.failure), failureName(failure));
    QVERIFY(!result.message.isEmpty());
    QVERIFY(result.suggestions.isEmpty());
    // A broken reply must not make the query send its request again.
    QCOMPARE(server.requestCount(), 1);
}

void TestFaultInjection::tenThousandSuggestions_data()
{
    // The flag picks the reader: valid JSON goes to the JSON reader, while one stray character
    // after it forces the flattening.
    QTest::addColumn<bool>("trailingText");
    QTest::newRow("JSON, read as JSON") << false;
    QTest::newRow("JSON with a trailing semicolon, flattened as text") << true;
}

void TestFaultInjection::tenThousandSuggestions()
{
    QFETCH(bool, trailingText);
    QList<std::pair<QString, QString>> terms;
    // Each term and count derives from its index, so a lost, doubled or shifted entry shows at the
    // exact place; the last count is 9999 * 7 = 69993.
    for (int i = 0; i < 10'000; ++i)
        terms.append({QStringLiteral("枸杞子 %1").arg(i), QString::number(i * 7)});
    // The service's layout, with a blank after each comma, so the flattening finds every term.
    QStringList entries;
    // The terms hold no quotes or backslashes, so they can be put between quotes without escaping.
    for (const auto &[term, count] : terms)
        entries.append(QStringLiteral("[\"%1\", \"%2\"]").arg(term, count));
    QByteArray body = "{\"result\": [" + entries.join(QStringLiteral(", ")).toUtf8() + "]}";
    if (trailingText)
        body += ';'; // no longer a JSON document

    // Both rows declare the same content type, so the body alone decides how the reply is read.
    LoopbackServer server([body](const ReceivedRequest &) {
        return ScriptedReply::http(200, "text/javascript; charset=utf-8", body);
    });

    const QueryResult result = runKeywordQuery(QStringLiteral("枸杞子"), optionsFor(server));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.suggestions.size(), terms.size());
    // The order must be that of the reply, not just the set of terms.
    for (qsizetype i = 0; i < terms.size(); ++i) {
        QCOMPARE(result.suggestions.at(i).keyword, terms.at(i).first);
        // The flattening gives keywords only; the JSON reader gives the counts too.
        QCOMPARE(result.suggestions.at(i).count, trailingText ? QString() : terms.at(i).second);
    }
}

void TestFaultInjection::zeroBytesInBody_data()
{
    // The bodies with raw zero bytes are given with an explicit length, since a plain C string
    // would end at the first zero.
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("keywords");

    // Plain text is cut into lines up to the first zero byte.
    QTest::newRow("plain text") << QByteArray("text/plain; charset=utf-8")
                                << QByteArray("x,1\r\ny,2\0z,3\r\nw,4", 17)
                                << QStringList{"x", "y"};
    // A raw zero byte makes the JSON invalid, so the reply is flattened, up to the zero byte.
    QTest::newRow("raw zero byte in a JSON term")
        << QByteArray("application/json")
        << QByteArray("{\"result\": [[\"a\", \"1\"], [\"b\0c\", \"2\"], [\"d\", \"3\"]]}", 48)
        << QStringList{"a", "b"};
    // Nothing precedes the zero byte, so the list is empty; the query itself still counts as
    // successful.
    QTest::newRow("zero byte first")
        << QByteArray("text/plain") << QByteArray("\0x,1\r\ny,2", 10) << QStringList{};
    // An escaped zero is valid JSON: the term keeps it.
    QTest::newRow("escaped zero in a JSON term")
        << QByteArray("application/json") << QByteArray(R"({"result":[["a\u0000b","1"]]})")
        << QStringList{QStringView(u"a\0b", 3).toString()};
}

void TestFaultInjection::zeroBytesInBody()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, keywords);
    LoopbackServer server([contentType, body](const ReceivedRequest &) {
        return ScriptedReply::http(200, contentType, body);
    });

    const QueryResult result = runKeywordQuery(QStringLiteral("x"), optionsFor(server));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QStringList listed;
    for (const Suggestion &suggestion : result.suggestions)
        listed.append(suggestion.keyword);
    QCOMPARE(listed, keywords);
}

// A name of 100 000 characters goes out whole; the server refuses it with 414.
void TestFaultInjection::hugeNameGets414()
{
    // The 11 characters are added until 100001 are reached, then one is cut off. Blanks, percent
    // signs and tildes make the encoded address longer than the name.
    QString name;
    while (name.size() < 100'000)
        name += QStringLiteral("Tea 100% ~ ");
    name.truncate(100'000);
    LoopbackServer server([](const ReceivedRequest &request) {
        // If the name were shortened on its way, this would answer 200 with the term "wrong", and
        // the checks for 414 and an empty list would fail.
        return request.target.size() > 8192 ? ScriptedReply::http(414, "text/plain", "URI Too Long")
                                            : ScriptedReply::suggestions({{"wrong", "1"}});
    });

    const QueryResult result = runKeywordQuery(name, optionsFor(server));
    QCOMPARE(failureName(result.failure), failureName(QueryFailure::HttpStatus));
    QCOMPARE(result.httpStatus, 414);
    QVERIFY(result.suggestions.isEmpty());
    QCOMPARE(server.requestCount(), 1);
    const QByteArray address = buildRequestAddress(name, server.host());
    // The target the server saw must equal the built address from its path on, to the last byte;
    // this is what proves that nothing was cut.
    QCOMPARE(server.requests().first().target, address.mid(address.indexOf(kSuggestPathAndQuery)));
}

// A name whose address libcurl refuses fails at once, never reaching the server, and its message
// shows only the name's start.
void TestFaultInjection::nameTooLongForLibcurl()
{
    // 2,700,000 characters at three bytes each make 8,100,000 bytes, just past the limit of
    // 8,000,000.
    const QString name = QString(2'700'000, u'~'); // "%7E" each: over libcurl's 8 MB for an address
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::http(204); });

    const QueryResult result = runKeywordQuery(name, optionsFor(server));
    QCOMPARE(failureName(result.failure), failureName(QueryFailure::NameTooLong));
    // No reply ever came, so there is no status to report.
    QCOMPARE(result.httpStatus, 0);
    QVERIFY2(result.message.startsWith(u"name too long (2700000 characters: \"~~~"),
        qPrintable(result.message.left(200)));
    // The message must stay short however long the name is; left(200) likewise keeps a failing
    // test from printing millions of characters.
    QVERIFY2(result.message.size() < 100, qPrintable(result.message.left(200)));
    QCOMPARE(server.requestCount(), 0);
}

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "TestFaultInjection.moc"
