/*
 * Runs tables of JSON texts through readJsonDocument() and the scanJsonReading() family and
 * requires the same verdict and suggestions from them. The _data slots fill the tables, and the
 * slots of the same name run once per row. Within a row the document reading is checked against
 * the expected values first, then serves as the reference for the plain scan, whose result in turn
 * is the reference for the releasing and pending variants. UTF-8 texts without a leading byte
 * order mark also go through readReply(). A separate table probes the nesting limit.
 */
#include "JsonDocumentReading.h"
#include "JsonReading.h"
#include "ReceivedReply.h"

#include <QTest>

using namespace queyu;

// The table columns hold values through Qt's metatype system, so addColumn and QFETCH need this
// type known there. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(queyu::SuggestionList)

// The scan over a reply's bytes against the reading through QJsonDocument, on the texts where the
// two could part: what QJsonDocument lets through beyond RFC 8259, what it refuses, and the
// shapes of "result" it reads.
class TestJsonReading : public QObject
{
    Q_OBJECT
private slots:
    void sameReading_data();
    void sameReading();
    void nesting_data();
    void nesting();
};

static Suggestion s(const QString &keyword, const char *count = "")
{
    return Suggestion{keyword, QString::fromUtf8(count)};
}

// Literals take this overload, which decodes them as UTF-8; the QString one serves terms that need
// lone surrogates or embedded NULs.
static Suggestion s(const char *keyword, const char *count = "")
{
    return s(QString::fromUtf8(keyword), count);
}

// Bytes of a literal that holds NULs.
template<qsizetype N> static QByteArray bytes(const char (&text)[N])
{
    // N counts the terminator the compiler adds, so one is taken off. A 13-character text followed
    // by an explicit \0 has N = 15 and gives 14 bytes, the last one NUL.
    return QByteArray(text, N - 1);
}

void TestJsonReading::sameReading_data()
{
    // Columns come before any row, and each row must stream its values in this order and with
    // these types.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("isObject");
    QTest::addColumn<bool>("hasResultArray");
    QTest::addColumn<SuggestionList>("expected");

    // For texts whose last "result" is an array. Objects without such an array need true and false
    // as flags, so they are written out with newRow.
    const auto accepted = [](const char *name, const QByteArray &json, SuggestionList expected) {
        QTest::newRow(name) << json << true << true << expected;
    };
    const auto refused = [](const char *name, const QByteArray &json) {
        QTest::newRow(name) << json << false << false << SuggestionList{};
    };

    // Shapes of the reply.
    accepted("compact", R"({"result":[["枸杞 甲","1234"],["枸杞 乙","5"]]})",
        {s("枸杞 甲", "1234"), s("枸杞 乙", "5")});
    accepted("members around result, brackets in strings",
        R"( { "a" : {"result": [["x", "1"]], "b": [[[]], {}]}, "result" : [ [ "[]{}\"" , "2" ] ] ,)"
        R"( "z": ["]", true, false, null, -1.5e3] } )",
        {s("[]{}\"", "2")});
    // An entry counts only if it is an array starting with a string: [2, "3"] is dropped, while
    // ["b"] stays with an empty count.
    accepted("entries of other shapes skipped, extra values ignored",
        R"({"result":[1, "x", null, [], [2, "3"], {"k": "v"}, ["a", "1", "more", [4]], ["b"]]})",
        {s("a", "1"), s("b")});
    accepted("counts that are not strings or numbers are empty",
        R"({"result":[["a", true], ["b", false], ["c", null], ["d", [1]], ["e", {"n": 1}]]})",
        {s("a"), s("b"), s("c"), s("d"), s("e")});
    // The count is the number's own text, not a converted value: 1.50 keeps its zero, and the
    // 30-digit number keeps digits a double would lose.
    accepted("numbers as written, including what the parser lets through",
        R"({"result":[["a", -0], ["b", 1.50], ["c", 1E+3], ["d", 123456789012345678901234567890],)"
        R"( ["e", .5], ["f", -.5], ["g", 1.], ["h", 4e-320]]})",
        {s("a", "-0"), s("b", "1.50"), s("c", "1E+3"), s("d", "123456789012345678901234567890"),
            s("e", ".5"), s("f", "-.5"), s("g", "1."), s("h", "4e-320")});
    QTest::newRow("result not an array")
        << QByteArray(R"({"result": {"a": [["x", "1"]]}})") << true << false << SuggestionList{};
    QTest::newRow("no members") << QByteArray("{}") << true << false << SuggestionList{};
    // Valid JSON, but not an object, so it reads the same as a broken text.
    refused("top-level array", R"([["a", "1"]])");
    refused("empty text", "");
    refused("html", "<html>result</html>");

    // Duplicate members: the last one wins, however its name is written.
    accepted(
        "last result wins", R"({"result": [["a", "1"]], "result": [["b", 2]]})", {s("b", "2")});
    // The later null replaces the earlier array; there is no falling back to the last usable
    // "result".
    QTest::newRow("last result not an array")
        << QByteArray(R"({"result": [["a", "1"]], "result": null})") << true << false
        << SuggestionList{};
    accepted(
        "escaped name", R"({"result": [["a", "1"]], "res\u0075lt": [["b", 2]]})", {s("b", "2")});
    accepted("names that only look alike",
        R"({"result": [["a", "1"]], "result ": [], "Result": [], "resul": []})", {s("a", "1")});

    // Strings.
    accepted("escapes", R"({"result":[["\"\\\/\b\f\n\r\t\u00e9\u4E2D", "\u0031"]]})",
        {s(QStringLiteral("\"\\/\b\f\n\r\té中"), "1")});
    accepted("unknown escapes stand for the character", R"({"result":[["\a\'\x", "\%"]]})",
        {s("a'x", "%")});
    // A lone E9 is invalid UTF-8, yet after a backslash it becomes U+00E9, so the UTF-8 check must
    // not cover an escaped byte.
    accepted("backslash before a byte above ASCII takes it as Latin-1",
        "{\"result\":[[\"\\\xE9\", \"1\"]]}", {s(QStringLiteral("\u00E9"), "1")});
    accepted("surrogate escapes kept as they are, paired or not",
        R"({"result":[["\ud83d\ude00", "1"], ["\ud800x", "2"], ["\udc00", "3"]]})",
        {s(QString::fromUtf16(u"\U0001F600"), "1"), s(QString(QChar(0xD800)) + u'x', "2"),
            s(QString(QChar(0xDC00)), "3")});
    accepted("four-byte UTF-8 and noncharacters",
        "{\"result\":[[\"\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF\", \"1\"]]}",
        {s(QString::fromUtf8("\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"), "1")});
    // The length of 6 is passed because the string holds a NUL, where a conversion without a
    // length would stop.
    accepted("raw control characters", bytes("{\"result\":[[\"a\tb\x01\0c\", \"\x1F\"]]}"),
        {s(QString::fromLatin1("a\tb\x01\0c", 6), "\x1F")});
    // QJsonDocument hands out such strings through QString::fromUtf8, which drops the mark.
    accepted("byte order mark dropped only from the start of a string without escapes",
        "{\"result\":[[\"\xEF\xBB\xBF\xEF\xBB\xBF"
        "a\", \"\xEF\xBB\xBF\"], [\"b\xEF\xBB\xBF\", \"1\"], [\"\xEF\xBB\xBF\\n\", \"\\ufeff\"]],"
        " \"\xEF\xBB\xBFresult\": 1}",
        {s(QStringLiteral("\uFEFFa")), s(QStringLiteral("b\uFEFF"), "1"),
            Suggestion{QStringLiteral("\uFEFF\n"), QStringLiteral("\uFEFF")}});
    accepted("empty and blank terms", R"({"result":[["", ""], [" ", "1"]]})", {s(""), s(" ", "1")});
    refused("overlong", "{\"result\":[[\"\xC0\x80\", \"1\"]]}");
    refused("overlong three bytes", "{\"result\":[[\"\xE0\x9F\xBF\", \"1\"]]}");
    refused("encoded surrogate", "{\"result\":[[\"\xED\xA0\x80\", \"1\"]]}");
    refused("above U+10FFFF", "{\"result\":[[\"\xF4\x90\x80\x80\", \"1\"]]}");
    refused("byte F5", "{\"result\":[[\"\xF5\x80\x80\x80\", \"1\"]]}");
    refused("lone continuation", "{\"result\":[[\"a\x80\", \"1\"]]}");
    refused("sequence cut by the quote", "{\"result\":[[\"\xE6\x9E\", \"1\"]]}");
    // The whole text is validated, members that are skipped included, even when "result" itself is
    // sound.
    refused("invalid UTF-8 in a skipped member", "{\"x\":\"\xFF\", \"result\":[[\"a\", \"1\"]]}");
    refused("byte above ASCII outside strings", "{\"result\":[[\"a\", \"1\"]]\xC2\xA0}");
    refused("short unicode escape", R"({"result":[["\u12", "1"]]})");
    refused("bad hex digit", R"({"result":[["\u12G4", "1"]]})");
    refused("unterminated string", R"({"result":[["abc)");

    // Numbers.
    for (const char *number : {"-", "+1", "01", "1e", "1e+", "--1", "1e400", "-1e400", "1e-400",
             "0x1", "Infinity", "NaN", "1.2.3"}) {
        // Each number lands unquoted in the place of a count. 1e400 is beyond the range of a
        // double and 1e-400 would round to zero; 4e-320 above is still representable and accepted.
        QTest::newRow(qPrintable(QStringLiteral("number %1").arg(QString::fromLatin1(number))))
            << QByteArray(R"({"result":[["a", )") + number + "]]}" << false << false
            << SuggestionList{};
    }

    // Literals, separators and the text around the object.
    refused("literal cut short", R"({"result":[["a", nul]]})");
    refused("literal in capitals", R"({"result":[["a", True]]})");
    refused("trailing comma in an array", R"({"result":[["a", "1"],]})");
    refused("trailing comma in an entry", R"({"result":[["a", "1",]]})");
    refused("trailing comma in an object", R"({"result":[["a", "1"]],})");
    refused("missing colon", R"({"result" [["a", "1"]]})");
    refused("name not a string", R"({result:[["a", "1"]]})");
    refused("missing comma", R"({"result":[["a" "1"]]})");
    refused("unclosed object", R"({"result":[["a", "1"]])");
    refused("garbage after the object", R"({"result":[["a", "1"]]} x)");
    refused("second object", R"({"result":[]}{})");
    // Built with bytes() to keep the final NUL; a plain literal would end before it and leave a
    // valid object.
    refused("nul after the object", bytes("{\"result\":[]}\0"));
    refused("form feed is no blank", "{\"result\":[]}\f");
    accepted("blanks around", " \t\r\n{\"result\":[[\"a\",\"1\"]]}\r\n \t", {s("a", "1")});
    accepted("byte order mark, numbers still as written",
        "\xEF\xBB\xBF{\"result\":[[\"a\", 1.50]]}", {s("a", "1.50")});
    refused("byte order mark alone", "\xEF\xBB\xBF");
    refused("two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"result\":[]}");
    refused("byte order mark after a blank", " \xEF\xBB\xBF{\"result\":[]}");
}

// Both readers give the reading expected; the scan vouches for every text QJsonDocument accepts,
// so such replies never take the slower path.
void TestJsonReading::sameReading()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, isObject);
    QFETCH(bool, hasResultArray);
    QFETCH(SuggestionList, expected);

    const JsonReading document = readJsonDocument(json);
    QCOMPARE(document.isObject, isObject);
    QCOMPARE(document.hasResultArray, hasResultArray);
    QCOMPARE(document.suggestions, expected);

    const std::optional<JsonReading> scanned = scanJsonReading(json);
    if (isObject) {
        QVERIFY(scanned.has_value());
        QCOMPARE(*scanned, document);
    } else {
        // On a refused text the scan may either give no reading or report that it is no object;
        // both count as agreement.
        QVERIFY(!scanned || !scanned->isObject);
    }

    // Decoding after the scan, cutting the text down after every entry or every few bytes,
    // gives the same reading, and leaves the text as it was unless it was an object.
    for (const qsizetype step : {1, 7, 1 << 20}) {
        // Copies the bytes into a buffer of its own, since json is still compared and read below.
        // The largest step exceeds every text in the table.
        QByteArray given(json.constData(), json.size());
        const std::optional<JsonReading> released = scanJsonReadingReleasing(given, step);
        // Compares the optionals themselves, so a text the scan gives no reading for must give
        // none here either.
        QCOMPARE(released, scanned);
        QCOMPARE(given, released && released->isObject ? QByteArray() : json);
    }
    // Leaving the entries in the text gives the same suggestions once they are made.
    QByteArray given(json.constData(), json.size());
    const std::optional<JsonReading> pending = scanJsonReadingPending(given);
    QCOMPARE(pending.has_value(), scanned.has_value());
    if (pending) {
        QCOMPARE(pending->isObject, scanned->isObject);
        QCOMPARE(pending->hasResultArray, scanned->hasResultArray);
        // Entries are left pending exactly when there is a "result" array; otherwise the plain
        // list, empty here, is compared.
        QCOMPARE(bool(pending->pending), scanned->hasResultArray);
        QCOMPARE(pending->pending ? pending->pending->all() : pending->suggestions,
            scanned->suggestions);
        QCOMPARE(given, pending->isObject ? QByteArray() : json);
    }

    // A reply of these bytes is read by the scan (one in another encoding is decoded first, and a
    // byte order mark is dropped with the decoding).
    if (QByteArrayView(json).isValidUtf8() && !json.startsWith("\xEF\xBB\xBF")) {
        const ReceivedReply received{200, "application/json", json};
        const QueryResult reply = readReply(received, "x", ReplyForm::AnyObject);
        QCOMPARE(reply.failure == QueryFailure::None, isObject);
        QCOMPARE(reply.suggestions, expected);
        // ResultArray asks for more than AnyObject: {"result": null} passes the first check and
        // fails this one.
        const QueryResult result = readReply(received, "x", ReplyForm::ResultArray);
        QCOMPARE(result.failure == QueryFailure::None, hasResultArray);
    }
}

void TestJsonReading::nesting_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("isObject");
    // The object counts as one level; QJsonDocument reads 1024 and refuses more.
    QTest::newRow("1024 deep") << 1024 << true;
    QTest::newRow("1025 deep") << 1025 << false;
}

void TestJsonReading::nesting()
{
    QFETCH(int, depth);
    QFETCH(bool, isObject);
    // Arrays in "result" and in another member.
    for (const QByteArray &member : {QByteArray("result"), QByteArray("other")}) {
        // The object takes one level, so depth 1024 means 1023 nested arrays.
        const QByteArray json = "{\"" + member + "\":" + QByteArray(depth - 1, '[')
            + QByteArray(depth - 1, ']') + "}";
        const JsonReading document = readJsonDocument(json);
        QCOMPARE(document.isObject, isObject);
        const std::optional<JsonReading> scanned = scanJsonReading(json);
        if (isObject) {
            QVERIFY(scanned.has_value());
            QCOMPARE(*scanned, document);
        } else {
            QVERIFY(!scanned || !scanned->isObject);
        }
    }
}

// Runs without a GUI application. The moc output is included after it because the Q_OBJECT class
// is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestJsonReading)
#include "TestJsonReading.moc"
