/*
 * Checks the text a MinedKeywordWriter makes of mined rows as plain lines, CSV, TSV, JSON Lines
 * and a DOT graph. The rows go through writeAll(), which joins what begin(), the write() calls and
 * end() return, in that order. Most checks compare exact bytes, since quoting, line ends and
 * number digits are the point; the JSON lines are also parsed back, and the graph is searched for
 * its nodes and edges.
 */
#include "MinedKeywordWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace queyu;

namespace {

// The values stand in the order seed, query, level, position, keyword, count. Seed and query
// differ, so a mix-up of the two columns shows.
MinedKeyword row(const QString &keyword, const QString &count = QStringLiteral("5"))
{
    return MinedKeyword{QStringLiteral("枸杞"), QStringLiteral("枸杞a"), 0, 1, keyword, count};
}

QByteArray writeAll(MinedKeywordFormat format, const MinedKeywordList &rows)
{
    MinedKeywordWriter writer(format);
    QByteArray out = writer.begin();
    // Rows are handed over one at a time to the same writer, so whatever spans rows, such as the
    // node numbers of a graph, has to last from one write() to the next.
    for (const MinedKeyword &r : rows)
        out += writer.write({r});
    return out + writer.end();
}

} // namespace

class TestMinedKeywordWriter : public QObject
{
    Q_OBJECT
private slots:
    void formatNames();
    void lines();
    void csvQuoting_data();
    void csvQuoting();
    void tsvEscaping();
    void jsonlReadsBack_data();
    void jsonlReadsBack();
    void jsonlCountAsWritten_data();
    void jsonlCountAsWritten();
    void dotGraph();
};

void TestMinedKeywordWriter::formatNames()
{
    for (const QString &name : minedKeywordFormatNames())
        QVERIFY(minedKeywordFormatFromName(name).has_value());
    // A new format changes this count, and its name must also be understood by
    // minedKeywordFormatFromName(), as the loop above checks.
    QCOMPARE(minedKeywordFormatNames().size(), 5);
    QVERIFY(!minedKeywordFormatFromName(u"CSV"));
    QVERIFY(!minedKeywordFormatFromName(u""));
}

void TestMinedKeywordWriter::lines()
{
    // An empty keyword still takes a line of its own, and a comma is left as it is: this format
    // has no quoting.
    QCOMPARE(writeAll(MinedKeywordFormat::Lines, {row("枸杞子"), row(""), row("a,b")}),
        QString::fromUtf8("枸杞子\n\na,b\n").toUtf8());
}

void TestMinedKeywordWriter::csvQuoting_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QByteArray>("field");
    // Neither a space nor Chinese text calls for quotes.
    QTest::newRow("plain") << QStringLiteral("枸杞 宁夏")
                           << QString::fromUtf8("枸杞 宁夏").toUtf8();
    QTest::newRow("comma") << QStringLiteral("a,b") << QByteArray("\"a,b\"");
    // A quote inside a field is doubled and the field then quoted: 5"x becomes "5""x".
    QTest::newRow("quote") << QStringLiteral("5\"x") << QByteArray("\"5\"\"x\"");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << QStringLiteral("a\r\nb") << QByteArray("\"a\r\nb\"");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestMinedKeywordWriter::csvQuoting()
{
    QFETCH(QString, keyword);
    QFETCH(QByteArray, field);
    // CSV lines end in CR LF, the header's too; the field under test sits between the position 1
    // and the count 5.
    QCOMPARE(writeAll(MinedKeywordFormat::Csv, {row(keyword)}),
        "seed,query,level,position,keyword,count\r\n"
            + QString::fromUtf8("枸杞,枸杞a,0,1,").toUtf8() + field + ",5\r\n");
}

void TestMinedKeywordWriter::tsvEscaping()
{
    // TSV escapes where CSV quotes, so a row stays on one line. The backslash is escaped as well,
    // or a keyword with a backslash and a "t" would look like one with a tab. The empty count
    // leaves a tab at the end, which keeps the number of columns the same.
    QCOMPARE(writeAll(MinedKeywordFormat::Tsv, {row("a\tb\\c\r\nd", "")}),
        "seed\tquery\tlevel\tposition\tkeyword\tcount\n"
            + QString::fromUtf8("枸杞\t枸杞a\t0\t1\ta\\tb\\\\c\\r\\nd\t\n").toUtf8());
}

void TestMinedKeywordWriter::jsonlReadsBack_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("count");
    // A QJsonValue compares by type too, so the number 1234 and the text "1234" would not match.
    QTest::addColumn<QJsonValue>("jsonCount");
    QTest::newRow("whole number") << QStringLiteral("枸杞子") << QStringLiteral("1234")
                                  << QJsonValue(1234);
    QTest::newRow("no count") << QStringLiteral("a") << QString() << QJsonValue(QJsonValue::Null);
    QTest::newRow("text count") << QStringLiteral("a") << QStringLiteral("1.2万")
                                << QJsonValue(QStringLiteral("1.2万"));
    // JSON allows no number with leading zeros, so a bare 007 would make the line unreadable.
    QTest::newRow("leading zero kept as text")
        << QStringLiteral("a") << QStringLiteral("007") << QJsonValue(QStringLiteral("007"));
    QTest::newRow("quotes, backslash, controls")
        << QStringLiteral("\"a\"\\b\n\t\x01") << QStringLiteral("1") << QJsonValue(1);
}

void TestMinedKeywordWriter::jsonlReadsBack()
{
    QFETCH(QString, keyword);
    QFETCH(QString, count);
    QFETCH(QJsonValue, jsonCount);
    // Level and position differ from those row() gives, so values taken over from the first row
    // would be noticed.
    MinedKeyword second = row(keyword, count);
    second.level = 2;
    second.position = 10;
    const QByteArray out = writeAll(MinedKeywordFormat::Jsonl, {row("first"), second});
    QVERIFY(out.endsWith('\n'));
    // The last line break is cut off first, or split() would add an empty piece. Exactly two
    // pieces also show that a line feed inside a keyword was escaped.
    const QList<QByteArray> lines = out.chopped(1).split('\n');
    QCOMPARE(lines.size(), 2);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(lines[1], &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject object = document.object();
    // Six members and no more; the checks below name each of them.
    QCOMPARE(object.size(), 6);
    QCOMPARE(object.value("seed").toString(), second.seed);
    QCOMPARE(object.value("query").toString(), second.query);
    QCOMPARE(object.value("level"), QJsonValue(2));
    QCOMPARE(object.value("position"), QJsonValue(10));
    QCOMPARE(object.value("keyword").toString(), keyword);
    QCOMPARE(object.value("count"), jsonCount);
}

// Whole numbers go out digit for digit, at any size; anything else is text.
void TestMinedKeywordWriter::jsonlCountAsWritten_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QByteArray>("member");
    QTest::newRow("zero") << QStringLiteral("0") << QByteArray("\"count\":0");
    // A double cannot hold this number: passing through one would turn the final 3 into a 2.
    QTest::newRow("2^53 + 1") << QStringLiteral("9007199254740993")
                              << QByteArray("\"count\":9007199254740993");
    QTest::newRow("-2^63") << QStringLiteral("-9223372036854775808")
                           << QByteArray("\"count\":-9223372036854775808");
    // One more than the largest unsigned 64-bit integer, so the digits cannot pass through such a
    // type either.
    QTest::newRow("2^64") << QStringLiteral("18446744073709551616")
                          << QByteArray("\"count\":18446744073709551616");
    QTest::newRow("thirty digits") << QStringLiteral("-123456789012345678901234567890")
                                   << QByteArray("\"count\":-123456789012345678901234567890");
    // A valid JSON number, yet kept as text, because only an optional minus and digits count as a
    // whole number.
    QTest::newRow("exponent is text")
        << QStringLiteral("1e300") << QByteArray("\"count\":\"1e300\"");
    QTest::newRow("fraction is text") << QStringLiteral("0.1") << QByteArray("\"count\":\"0.1\"");
    // JSON has no plus sign before a number, so unquoted this would not parse.
    QTest::newRow("plus sign is text") << QStringLiteral("+5") << QByteArray("\"count\":\"+5\"");
    QTest::newRow("lone minus is text") << QStringLiteral("-") << QByteArray("\"count\":\"-\"");
    QTest::newRow("none is null") << QString() << QByteArray("\"count\":null");
}

void TestMinedKeywordWriter::jsonlCountAsWritten()
{
    QFETCH(QString, count);
    QFETCH(QByteArray, member);
    const QByteArray line = writeAll(MinedKeywordFormat::Jsonl, {row("a", count)});
    // The whole line is compared, which also fixes the order of the members: alphabetical, from
    // count to seed.
    QCOMPARE(line,
        "{" + member + ",\"keyword\":\"a\",\"level\":0,\"position\":1,\"query\":\""
            + QString::fromUtf8("枸杞a").toUtf8() + "\",\"seed\":\""
            + QString::fromUtf8("枸杞").toUtf8() + "\"}\n");
    QJsonParseError error;
    QJsonDocument::fromJson(line, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestMinedKeywordWriter::dotGraph()
{
    // Nodes are numbered as their texts first appear: 枸杞 n0, 枸杞子 n1, 枸杞a n2, the "say" text n3,
    // 枸杞子茶 n4. The query of the third row is the keyword of the first, so it uses n1 again.
    MinedKeywordList rows = {
        {"枸杞", "枸杞", 0, 1, "枸杞子", "9"},
        {"枸杞", "枸杞a", 0, 1, "say \"hi\"\\", ""},
        {"枸杞", "枸杞子", 1, 1, "枸杞子茶", "3"},
    };
    const QString out = QString::fromUtf8(writeAll(MinedKeywordFormat::Dot, rows));
    QVERIFY(out.startsWith(u"digraph keywords {\n"));
    QVERIFY(out.endsWith(u"}\n"));
    // Each text is one node, declared once, with quotes and backslashes escaped.
    QCOMPARE(out.count(u"label=\"枸杞\""), 1);
    // The closing quote in the pattern keeps 枸杞子茶 from being counted here.
    QCOMPARE(out.count(u"label=\"枸杞子\""), 1);
    QVERIFY(out.contains(u"label=\"say \\\"hi\\\"\\\\\""));
    QVERIFY(out.contains(u"n0 [label=\"枸杞\", style=\"rounded,bold\"];"));
    QVERIFY(out.contains(u"n0 -> n1 [label=\"9\"];"));  // 枸杞 -> 枸杞子
    QVERIFY(out.contains(u"n0 -> n2 [style=dashed];")); // 枸杞 -> its expansion 枸杞a
    QVERIFY(out.contains(u"n2 -> n3;"));                // 枸杞a -> say "hi"\, no count
    QVERIFY(out.contains(u"n1 -> n4 [label=\"3\"];"));  // 枸杞子 -> 枸杞子茶
    // One edge for each of the three rows and the dashed one. 枸杞子 gets no dashed edge from the
    // seed, as the first row already links the two.
    QCOMPARE(out.count(u"->"), 4);
}

QTEST_GUILESS_MAIN(TestMinedKeywordWriter)
#include "TestMinedKeywordWriter.moc"
