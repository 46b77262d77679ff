#include "JsonReplyReader.h"
#include "ReplyReader.h"

#include <QTest>

using namespace queyu;

Q_DECLARE_METATYPE(queyu::SuggestionList)

class TestReplyReader : public QObject
{
    Q_OBJECT
private slots:
    void json_data();
    void json();
    void notJson_data();
    void notJson();
};

static Suggestion s(const char *keyword, const char *count = "")
{
    return Suggestion{QString::fromUtf8(keyword), QString::fromUtf8(count)};
}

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
    QTest::newRow("terms keep tmall, colons and brackets") << QString::fromUtf8(
        R"({"result": [["tmall旗舰店", "9"], ["a:b", "8"], ["[x]{y}\"z\"", "7"]], "tmall": "x"})")
                                                           << SuggestionList{s("tmall旗舰店", "9"),
                                                                  s("a:b", "8"),
                                                                  s("[x]{y}\"z\"", "7")};
    QTest::newRow("empty result") << R"({"result": []})" << SuggestionList{};
    QTest::newRow("no result member") << R"({"tmall": []})" << SuggestionList{};
    QTest::newRow("result not an array") << R"({"result": "a"})" << SuggestionList{};
    QTest::newRow("numeric and missing counts")
        << R"({"result": [["a", 12], ["b"], ["c", 1.5], ["d", null]]})"
        << SuggestionList{s("a", "12"), s("b"), s("c", "1.5"), s("d")};
    QTest::newRow("counts beyond 64 bits")
        << R"({"result": [["a", 1e300], ["b", -1e19], ["c", -9223372036854775808]]})"
        << SuggestionList{
               s("a", "1.0000000000000001e+300"), s("b", "-1e+19"), s("c", "-9223372036854775808")};
    QTest::newRow("other shapes skipped")
        << R"({"result": ["x", [], [1, "2"], {"a": 1}, null, ["kept", "3"]]})"
        << SuggestionList{s("kept", "3")};
    QTest::newRow("blank and empty terms kept")
        << R"({"result": [[" ", "1"], ["", "2"]]})" << SuggestionList{s(" ", "1"), s("", "2")};
}

void TestReplyReader::json()
{
    QFETCH(QString, reply);
    QFETCH(SuggestionList, expected);
    const std::optional<SuggestionList> read = readJsonReply(reply);
    QVERIFY(read.has_value());
    QCOMPARE(*read, expected);
    QCOMPARE(readReply(reply, "x"), expected);
}

// Text that is not a JSON object falls back to the plain-text flattening.
void TestReplyReader::notJson_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<SuggestionList>("expected");
    QTest::newRow("empty text") << "" << SuggestionList{};
    QTest::newRow("array at top") << R"([["a", "1"]])" << SuggestionList{s("a")};
    QTest::newRow("truncated object")
        << R"({"result": [["a b", "12"], ["c", "3"])" << SuggestionList{s("a b"), s("c")};
    QTest::newRow("plain lines") << "x,1\r\ny,2" << SuggestionList{s("x"), s("y")};
}

void TestReplyReader::notJson()
{
    QFETCH(QString, reply);
    QFETCH(SuggestionList, expected);
    QVERIFY(!readJsonReply(reply).has_value());
    QCOMPARE(readReply(reply, "q"), expected);
}

QTEST_GUILESS_MAIN(TestReplyReader)
#include "TestReplyReader.moc"
