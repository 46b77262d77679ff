/*
 * Feeds reply bodies to readReply and checks the suggestions, the failure and the pending state
 * that come back. Each test slot takes its rows from the slot with the same name plus _data. The
 * three reply forms differ in what they refuse: AnyObject takes a JSON object even without a
 * "result" array, ResultArray demands that array, and ObjectOrFlattened turns text that is not an
 * object into keywords. The first three tests go through the read() helper; the last calls
 * readReply directly, because it needs the fourth argument.
 */
#include "ReceivedReply.h"

#include <QStringEncoder>
#include <QTest>

using namespace queyu;

// Lets a SuggestionList travel in a QVariant, which addColumn and QFETCH rely on. The macro has to
// stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(queyu::SuggestionList)

class TestReplyReader : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test and pairs it with its _data slot by name, so the
    // two must be renamed together.
    void json_data();
    void json();
    void notJson_data();
    void notJson();
    void requiredResult_data();
    void requiredResult();
    void largeReplyKeptPending_data();
    void largeReplyKeptPending();
};

// Builds an expected suggestion from UTF-8 literals. The default count "" also stands for a count
// that the reply leaves out or gives as null.
static Suggestion s(const char *keyword, const char *count = "")
{
    return Suggestion{QString::fromUtf8(keyword), QString::fromUtf8(count)};
}

// A reply of these bytes read in the given form.
static QueryResult read(const QByteArray &body, const QByteArray &contentType, ReplyForm form)
{
    // The content type comes before the body here, the reverse of this helper's parameters. Both
    // are QByteArray, so swapping them would still compile.
    return readReply({200, contentType, body}, "x", form);
}

// Each reply here must be a JSON object, since json() also reads it as AnyObject and expects no
// failure.
void TestReplyReader::json_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<SuggestionList>("expected");
    QTest::newRow("spaced") << QString::fromUtf8(
        R"({"result": [["枸杞子 甲", "1234"], ["枸杞子 乙", "567"]]})")
                            << SuggestionList{s("枸杞子 甲", "1234"), s("枸杞子 乙", "567")};
    QTest::newRow("compact lists every term")
        << QString::fromUtf8(R"({"result":[["枸杞子甲","1234"],["枸杞子乙","567"]]})")
        << SuggestionList{s("枸杞子甲", "1234"), s("枸杞子乙", "567")};
    // Brackets, colons and escaped quotes inside a string belong to the term and must not be taken
    // for structure. The "tmall" member after the list adds nothing.
    QTest::newRow("terms keep tmall, colons and brackets") << QString::fromUtf8(
        R"({"result": [["tmall旗舰店", "9"], ["a:b", "8"], ["[x]{y}\"z\"", "7"]], "tmall": "x"})")
                                                           << SuggestionList{s("tmall旗舰店", "9"),
                                                                  s("a:b", "8"),
                                                                  s("[x]{y}\"z\"", "7")};
    // With these forms an object with no usable "result" is a success with no suggestions;
    // requiredResult expects a failure for the next two rows.
    QTest::newRow("empty result") << R"({"result": []})" << SuggestionList{};
    QTest::newRow("no result member") << R"({"tmall": []})" << SuggestionList{};
    QTest::newRow("result not an array") << R"({"result": "a"})" << SuggestionList{};
    QTest::newRow("numeric and missing counts")
        << R"({"result": [["a", 12], ["b"], ["c", 1.5], ["d", null]]})"
        << SuggestionList{s("a", "12"), s("b"), s("c", "1.5"), s("d")};
    // A count keeps the spelling it has in the reply. Passing it through a double would change it:
    // 9007199254740993 is 2^53 + 1 and would become 9007199254740992, 1E+3 would become 1000 and
    // 2.50 would lose its zero.
    QTest::newRow("numbers kept as written")
        << R"({"result": [["a", 1e300], ["b", -1e19], ["c", -9223372036854775808], ["d", 0.1],
                          ["e", 9007199254740993], ["f", 123456789012345678901234567890],
                          ["g", -0], ["h", 1E+3], ["i", 2.50]]})"
        << SuggestionList{s("a", "1e300"), s("b", "-1e19"), s("c", "-9223372036854775808"),
               s("d", "0.1"), s("e", "9007199254740993"), s("f", "123456789012345678901234567890"),
               s("g", "-0"), s("h", "1E+3"), s("i", "2.50")};
    QTest::newRow("numbers of the last result member")
        << R"({"result": [["x", 1]], "other": {"result": [["y", 2]], "s": "]}[{\"\\"},
               "res\u0075lt": [7, ["a", 11 ], ["b"], ["c", "12"], ["d" , 13,14]]})"
        << SuggestionList{s("a", "11"), s("b"), s("c", "12"), s("d", "13")};
    // An entry counts only if it is an array that starts with a string, so [1, "2"] is dropped as
    // well as the empty array.
    QTest::newRow("other shapes skipped")
        << R"({"result": ["x", [], [1, "2"], {"a": 1}, null, ["kept", "3"]]})"
        << SuggestionList{s("kept", "3")};
    // Terms are not trimmed, and an empty one still takes its place in the list.
    QTest::newRow("blank and empty terms kept")
        << R"({"result": [[" ", "1"], ["", "2"]]})" << SuggestionList{s(" ", "1"), s("", "2")};
}

void TestReplyReader::json()
{
    QFETCH(QString, reply);
    QFETCH(SuggestionList, expected);
    const QByteArray utf8 = reply.toUtf8();
    const QueryResult asObject = read(utf8, "application/json;charset=UTF-8", ReplyForm::AnyObject);
    QCOMPARE(asObject.failure, QueryFailure::None);
    QCOMPARE(asObject.suggestions, expected);
    // In UTF-8 (read as they are) and in another charset (decoded first).
    const auto keywords = [](const QByteArray &body, const QByteArray &contentType) {
        return read(body, contentType, ReplyForm::ObjectOrFlattened).suggestions;
    };
    QCOMPARE(keywords(utf8, "application/json;charset=UTF-8"), expected);
    // With no content type at all the bytes are still read as UTF-8.
    QCOMPARE(keywords(utf8, QByteArray()), expected);
    // Qt built without ICU (the Windows build) has no GB18030 encoder to make the bytes with; the
    // decoding itself is tested there by TestCodePageDecoding.
    QStringEncoder gb18030("GB18030");
    if (gb18030.isValid())
        QCOMPARE(keywords(gb18030.encode(reply), "application/json; charset=gb18030"), expected);
}

// Text that is not a JSON object falls back to the plain-text flattening.
void TestReplyReader::notJson_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<SuggestionList>("expected");
    QTest::newRow("empty text") << "" << SuggestionList{};
    // Flattening keeps the terms and loses the counts, so "1" is expected nowhere.
    QTest::newRow("array at top") << R"([["a", "1"]])" << SuggestionList{s("a")};
    // Both the outer array and the object are left unclosed, yet the two terms are still
    // recovered.
    QTest::newRow("truncated object")
        << R"({"result": [["a b", "12"], ["c", "3"])" << SuggestionList{s("a b"), s("c")};
    QTest::newRow("plain lines") << "x,1\r\ny,2" << SuggestionList{s("x"), s("y")};
}

void TestReplyReader::notJson()
{
    QFETCH(QString, reply);
    QFETCH(SuggestionList, expected);
    // The same bytes are sent under both charsets below. That works because the rows are pure
    // ASCII, which UTF-8 and GB18030 encode alike; a Chinese row would have to be encoded for each
    // charset.
    const QByteArray body = reply.toUtf8();
    QCOMPARE(read(body, "text/plain; charset=utf-8", ReplyForm::AnyObject).failure,
        QueryFailure::UnexpectedReply);
    // In UTF-8 (read as they are) and in another charset (decoded first).
    for (const QByteArray contentType :
        {"text/plain; charset=utf-8", "text/plain; charset=gb18030"})
        QCOMPARE(read(body, contentType, ReplyForm::ObjectOrFlattened).suggestions, expected);
}

// A suggestion list is only a JSON object whose "result" is an array.
void TestReplyReader::requiredResult_data()
{
    QTest::addColumn<QString>("reply");
    // Tells an empty list from a refused reply, as both have no suggestions.
    QTest::addColumn<bool>("isList");
    QTest::addColumn<SuggestionList>("expected");
    QTest::newRow("suggestions") << R"({"result": [["a", "1"]]})" << true
                                 << SuggestionList{s("a", "1")};
    QTest::newRow("empty result") << R"({"result": []})" << true << SuggestionList{};
    QTest::newRow("no result member") << R"({"tmall": []})" << false << SuggestionList{};
    QTest::newRow("result not an array") << R"({"result": "a"})" << false << SuggestionList{};
    QTest::newRow("result null") << R"({"result": null})" << false << SuggestionList{};
    QTest::newRow("array at top") << R"([["a", "1"]])" << false << SuggestionList{};
    QTest::newRow("html page") << "<html><body>请登录 result: [a, b]</body></html>" << false
                               << SuggestionList{};
    QTest::newRow("plain lines") << "x,1\r\ny,2" << false << SuggestionList{};
    QTest::newRow("empty text") << "" << false << SuggestionList{};
}

void TestReplyReader::requiredResult()
{
    QFETCH(QString, reply);
    QFETCH(bool, isList);
    QFETCH(SuggestionList, expected);
    // In UTF-8 (read as they are) and in another charset (decoded first).
    for (const QByteArray contentType :
        {"application/json;charset=UTF-8", "application/json; charset=gb18030"}) {
        // The :: is needed because the new variable already hides the function inside its own
        // initializer. The bytes stay UTF-8 under the gb18030 label too, which garbles the Chinese
        // of the html row but leaves it refused either way.
        const QueryResult read = ::read(reply.toUtf8(), contentType, ReplyForm::ResultArray);
        QCOMPARE(read.failure == QueryFailure::None, isList);
        QCOMPARE(read.suggestions, expected);
        if (!isList) {
            QCOMPARE(read.failure, QueryFailure::UnexpectedReply);
            // The message of a refusal has to quote the content type that was received.
            QVERIFY(read.message.contains(QString::fromLatin1(contentType)));
        }
    }
}

// A large reply may keep its keywords in its bytes for the receiver to make: only a UTF-8 JSON
// object with a "result" array does, and what is made of it is what reading it whole gives.
void TestReplyReader::largeReplyKeptPending_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("requireJson");
    QTest::addColumn<bool>("kept");
    // Spaces are legal between JSON members, so they enlarge the body without changing its
    // meaning.
    const QByteArray pad = QByteArray(70'000, ' ');
    const QByteArray list
        = R"({"result": [["甲", "1"], ["\ud800", 2.50], [3]],)" + pad + R"("tmall": 1})";
    QTest::newRow("UTF-8 list") << list << QByteArray("application/json") << true << true;
    QTest::newRow("undeclared, read as text") << list << QByteArray() << false << true;
    QStringEncoder gbk("GB18030");
    const QByteArray gbkList = gbk.encode(QString::fromUtf8(list));
    QTest::newRow("GBK list") << gbkList << QByteArray("application/json; charset=gbk") << true
                              << false;
    // The stray comma comes after the closing brace, so keeping the bytes has to depend on the
    // whole body being valid, not just on the list being found.
    QTest::newRow("malformed") << list + "," << QByteArray("application/json") << false << false;
    QTest::newRow("no result member")
        << R"({"tmall": [["a", "1"]]})" + pad << QByteArray("application/json") << true << false;
    QTest::newRow("plain lines") << "x,1\r\ny,2" + pad << QByteArray("text/plain") << false
                                 << false;
}

void TestReplyReader::largeReplyKeptPending()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, requireJson);
    QFETCH(bool, kept);
    const ReplyForm form = requireJson ? ReplyForm::ResultArray : ReplyForm::ObjectOrFlattened;
    const QueryResult whole = readReply({200, contentType, body}, "x", form);
    // The last argument allows the keywords to stay pending; the call above leaves it out and must
    // give them at once.
    const QueryResult read = readReply({200, contentType, body}, "x", form, true);
    QCOMPARE(bool(read.pending), kept);
    QVERIFY(!whole.pending);
    QCOMPARE(read.failure, whole.failure);
    // all() makes the keywords from the kept bytes, and they must equal those of the whole reading
    // in content and order.
    QCOMPARE(read.pending ? read.pending->all() : read.suggestions, whole.suggestions);
    if (kept) {
        // While keywords are pending the plain list is empty, so a receiver that looks only at
        // suggestions would see none.
        QVERIFY(read.suggestions.isEmpty());
        QCOMPARE(whole.suggestions.size(), 2);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(whole.suggestions[1], (Suggestion{QString(QChar(0xD800)), "2.50"}));
    }
}

QTEST_GUILESS_MAIN(TestReplyReader)
#include "TestReplyReader.moc"
