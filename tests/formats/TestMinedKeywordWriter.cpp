/*
 * Checks, byte for byte where it can, what MinedKeywordWriter produces as plain lines, TSV, CSV,
 * JSON Lines and DOT graphs. Test rows come from row() or are spelled out in place, go through
 * writeAll(), and the UTF-8 output is compared with expected bytes, searched or parsed back. The
 * cases centre on characters that could break a format: separators, quotes, line breaks, control
 * characters, unpaired surrogates and formula prefixes. The tests share no state, since writeAll()
 * makes a new writer on every call and takes it through begin(), write() and end() in that order.
 */
#include "MinedKeywordWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace queyu;

namespace {

// Fills the fields by position: seed, query, level, position, keyword, count. Everything but
// keyword and count is fixed, so expected output can spell out the rest; a CSV record, for
// instance, starts with 枸杞,枸杞a,0,1, before the keyword.
MinedKeyword row(const QString &keyword, const QString &count = QStringLiteral("5"))
{
    return MinedKeyword{QStringLiteral("枸杞"), QStringLiteral("枸杞a"), 0, 1, keyword, count};
}

QByteArray writeAll(MinedKeywordFormat format, const MinedKeywordList &rows,
    const MinedKeywordWriterOptions &options = {})
{
    MinedKeywordWriter writer(format, options);
    QByteArray out = writer.begin();
    // Rows go in one per write() call, so whatever must hold across rows has to survive between
    // calls, such as a DOT node being declared only once.
    for (const MinedKeyword &r : rows)
        out += writer.write({r});
    return out + writer.end();
}

} // namespace

// Qt Test runs the private slots as test cases. A slot ending in _data is not a case itself: it
// fills the table for the slot of the same name, which then runs once per table row.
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
    void dotEscapesEntities();
    void oneRowPerKeyword_data();
    void oneRowPerKeyword();
    void loneSurrogates();
    void csvFormulaGuard_data();
    void csvFormulaGuard();
    void controlsEscapedForTerminal_data();
    void controlsEscapedForTerminal();
    void specialCharacterAnywhere_data();
    void specialCharacterAnywhere();
};

void TestMinedKeywordWriter::formatNames()
{
    for (const QString &name : minedKeywordFormatNames())
        QVERIFY(minedKeywordFormatFromName(name).has_value());
    // A new format makes this count fail. The format lists in oneRowPerKeyword_data(),
    // loneSurrogates() and controlsEscapedForTerminal_data() are written by hand and have to be
    // extended along with it.
    QCOMPARE(minedKeywordFormatNames().size(), 5);
    // Lookup is case-sensitive and reports an unknown name as an empty optional.
    QVERIFY(!minedKeywordFormatFromName(u"CSV"));
    QVERIFY(!minedKeywordFormatFromName(u""));
}

// A tab stays raw in this format, because only line breaks could split a keyword over two lines:
// d\r\ne\tf comes out with \r and \n spelled out and a real tab before the f.
void TestMinedKeywordWriter::lines()
{
    // An empty keyword still takes a line, so line numbers match row numbers. A comma has no
    // meaning here and is left alone.
    QCOMPARE(writeAll(MinedKeywordFormat::Lines, {row("枸杞子"), row(""), row("a,b")}),
        QString::fromUtf8("枸杞子\n\na,b\n").toUtf8());
    // Line breaks inside a keyword are escaped, and so is the backslash, to tell them apart.
    QCOMPARE(writeAll(MinedKeywordFormat::Lines, {row("a\nb"), row("c\\n"), row("d\r\ne\tf")}),
        QByteArray("a\\nb\nc\\\\n\nd\\r\\ne\tf\n"));
}

void TestMinedKeywordWriter::csvQuoting_data()
{
    QTest::addColumn<QString>("keyword");
    // The whole field as written, including the surrounding quotes where there are any.
    QTest::addColumn<QByteArray>("field");
    // A space or non-ASCII text alone does not cause quoting.
    QTest::newRow("plain") << QStringLiteral("枸杞 宁夏")
                           << QString::fromUtf8("枸杞 宁夏").toUtf8();
    QTest::newRow("comma") << QStringLiteral("a,b") << QByteArray("\"a,b\"");
    // A quote inside the field is doubled: 5"x becomes "5""x".
    QTest::newRow("quote") << QStringLiteral("5\"x") << QByteArray("\"5\"\"x\"");
    // CSV keeps line breaks raw inside the quotes, unlike lines and TSV, which spell them out. One
    // CSV record may therefore span several lines.
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << QStringLiteral("a\r\nb") << QByteArray("\"a\r\nb\"");
    // An empty keyword gives an empty field, not a pair of quotes.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestMinedKeywordWriter::csvQuoting()
{
    QFETCH(QString, keyword);
    QFETCH(QByteArray, field);
    // The header and the record both end in CR LF, whatever the platform.
    QCOMPARE(writeAll(MinedKeywordFormat::Csv, {row(keyword)}),
        "seed,query,level,position,keyword,count\r\n"
            + QString::fromUtf8("枸杞,枸杞a,0,1,").toUtf8() + field + ",5\r\n");
}

void TestMinedKeywordWriter::tsvEscaping()
{
    // Tab, backslash, CR and LF each become a two-character escape, so a record stays on one line
    // with six fields. The empty count leaves nothing between the last tab and the line feed.
    QCOMPARE(writeAll(MinedKeywordFormat::Tsv, {row("a\tb\\c\r\nd", "")}),
        "seed\tquery\tlevel\tposition\tkeyword\tcount\n"
            + QString::fromUtf8("枸杞\t枸杞a\t0\t1\ta\\tb\\\\c\\r\\nd\t\n").toUtf8());
}

void TestMinedKeywordWriter::jsonlReadsBack_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("count");
    // Held as a QJsonValue so that the comparison covers the type too: the number 1234 and the
    // text "1234" are different.
    QTest::addColumn<QJsonValue>("jsonCount");
    QTest::newRow("whole number") << QStringLiteral("枸杞子") << QStringLiteral("1234")
                                  << QJsonValue(1234);
    // A missing count is null, which keeps it apart from a count of 0.
    QTest::newRow("no count") << QStringLiteral("a") << QString() << QJsonValue(QJsonValue::Null);
    QTest::newRow("text count") << QStringLiteral("a") << QStringLiteral("1.2万")
                                << QJsonValue(QStringLiteral("1.2万"));
    // JSON allows no leading zeros, so 007 can only be kept unchanged as a string.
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
    // The row under test goes second, with a level and position other than those of row(), so
    // values carried over from the first row would show up.
    MinedKeyword second = row(keyword, count);
    second.level = 2;
    second.position = 10;
    const QByteArray out = writeAll(MinedKeywordFormat::Jsonl, {row("first"), second});
    QVERIFY(out.endsWith('\n'));
    // The last line feed is cut off first, or split() would add an empty third item. Getting
    // exactly two items also shows that a line feed in the keyword was not written raw.
    const QList<QByteArray> lines = out.chopped(1).split('\n');
    QCOMPARE(lines.size(), 2);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(lines[1], &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject object = document.object();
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
    // 2^53 + 1 is the first whole number a double cannot hold; passing through one would turn the
    // final 3 into a 2.
    QTest::newRow("2^53 + 1") << QStringLiteral("9007199254740993")
                              << QByteArray("\"count\":9007199254740993");
    QTest::newRow("-2^63") << QStringLiteral("-9223372036854775808")
                           << QByteArray("\"count\":-9223372036854775808");
    // One more than the largest unsigned 64-bit value, so no built-in 64-bit integer could carry
    // it either.
    QTest::newRow("2^64") << QStringLiteral("18446744073709551616")
                          << QByteArray("\"count\":18446744073709551616");
    QTest::newRow("thirty digits") << QStringLiteral("-123456789012345678901234567890")
                                   << QByteArray("\"count\":-123456789012345678901234567890");
    // 1e300 and 0.1 are valid JSON numbers, yet only an optional minus followed by digits goes out
    // unquoted.
    QTest::newRow("exponent is text")
        << QStringLiteral("1e300") << QByteArray("\"count\":\"1e300\"");
    QTest::newRow("fraction is text") << QStringLiteral("0.1") << QByteArray("\"count\":\"0.1\"");
    // JSON has no leading plus, and a minus needs digits after it; unquoted, these two counts
    // would make the line invalid.
    QTest::newRow("plus sign is text") << QStringLiteral("+5") << QByteArray("\"count\":\"+5\"");
    QTest::newRow("lone minus is text") << QStringLiteral("-") << QByteArray("\"count\":\"-\"");
    QTest::newRow("none is null") << QString() << QByteArray("\"count\":null");
}

void TestMinedKeywordWriter::jsonlCountAsWritten()
{
    QFETCH(QString, count);
    QFETCH(QByteArray, member);
    const QByteArray line = writeAll(MinedKeywordFormat::Jsonl, {row("a", count)});
    // Compared as bytes because a parser could round the large counts and hide a lost digit. This
    // also fixes the member order, which is alphabetical, and the absence of spaces.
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
    // Nodes are numbered as their texts first appear: 枸杞 is n0 and 枸杞子 n1 from the first row, 枸杞a
    // n2 and the quoted text n3 from the second, 枸杞子茶 n4 from the third.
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
    // This text is a keyword in the first row and a query in the third, and must map to the same
    // node. The closing quote in the pattern keeps 枸杞子茶 from being counted.
    QCOMPARE(out.count(u"label=\"枸杞子\""), 1);
    QVERIFY(out.contains(u"label=\"say \\\"hi\\\"\\\\\""));
    QVERIFY(out.contains(u"n0 [label=\"枸杞\", style=\"rounded,bold\"];"));
    QVERIFY(out.contains(u"n0 -> n1 [label=\"9\"];"));  // 枸杞 -> 枸杞子
    QVERIFY(out.contains(u"n0 -> n2 [style=dashed];")); // 枸杞 -> its expansion 枸杞a
    QVERIFY(out.contains(u"n2 -> n3;"));                // 枸杞a -> say "hi"\, no count
    QVERIFY(out.contains(u"n1 -> n4 [label=\"3\"];"));  // 枸杞子 -> 枸杞子茶
    // Three edges lead from query to keyword and one dashed edge from seed to expansion. The third
    // row adds no dashed edge, as its query is already in the graph as a keyword.
    QCOMPARE(out.count(u"->"), 4);
}

void TestMinedKeywordWriter::dotEscapesEntities()
{
    // Graphviz decodes HTML entities in labels, so a literal ampersand has to be written as &amp;
    // for the text to show unchanged. The keyword checks a node label and the count an edge label.
    const QString out
        = QString::fromUtf8(writeAll(MinedKeywordFormat::Dot, {row("AT&amp;T <b>", "&lt;")}));
    QVERIFY2(out.contains(u"[label=\"AT&amp;amp;T &lt;b&gt;\"]"), qPrintable(out));
    QVERIFY2(out.contains(u"[label=\"&amp;lt;\"]"), qPrintable(out));
}

// CSV is left out because its quoted fields may hold raw line breaks, so counting line ends would
// not count records.
void TestMinedKeywordWriter::oneRowPerKeyword_data()
{
    QTest::addColumn<MinedKeywordFormat>("format");
    QTest::addColumn<QByteArray>("rowEnd"); // what ends one row; counted
    QTest::addColumn<int>("extra");         // rows besides the keywords' (header, graph)
    QTest::newRow("lines") << MinedKeywordFormat::Lines << QByteArray("\n") << 0;
    QTest::newRow("tsv") << MinedKeywordFormat::Tsv << QByteArray("\n") << 1;
    QTest::newRow("jsonl") << MinedKeywordFormat::Jsonl << QByteArray("\n") << 0;
    // A DOT row is counted by its edge, since node declarations and the braces take lines of their
    // own.
    QTest::newRow("dot") << MinedKeywordFormat::Dot << QByteArray("->") << 0;
}

void TestMinedKeywordWriter::oneRowPerKeyword()
{
    QFETCH(MinedKeywordFormat, format);
    QFETCH(QByteArray, rowEnd);
    QFETCH(int, extra);
    const QStringList keywords = {"a\nb", "c\r\nd", "e\rf", "\n", "g\\nh", "i\tj", "k\x1b[2Jl",
        QString(QChar(0xDC00)) + "m", "n\u2028o\u0085p", "-> n1"};
    MinedKeywordList rows;
    // Seed and query are the same text, so DOT draws no dashed edge and has one arrow per keyword:
    // ten keywords, ten arrows. TSV ends eleven lines, counting the header.
    for (qsizetype i = 0; i < keywords.size(); ++i)
        rows.append(MinedKeyword{"s", "s", 0, int(i + 1), keywords[i], "1"});
    const QByteArray out = writeAll(format, rows);
    // The keyword "-> n1" does not pass for an edge in dot: its > is written as an entity.
    QCOMPARE(int(out.count(rowEnd)), int(keywords.size()) + extra);
}

void TestMinedKeywordWriter::loneSurrogates()
{
    // In order: a high surrogate alone, a, a low surrogate alone, a valid pair, and a high
    // surrogate at the very end. Only the pair may survive; each of the other three becomes
    // U+FFFD.
    const QString keyword = QString(QChar(0xD800)) + u'a' + QChar(0xDC00) + QChar(0xD83D)
        + QChar(0xDE00) + QChar(0xDBFF);
    // The literal is split before the a because a is a hex digit and would otherwise be read as
    // part of the \xBD escape.
    const QByteArray expected = "\xEF\xBF\xBD"
                                "a\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD";
    for (const MinedKeywordFormat format : {MinedKeywordFormat::Lines, MinedKeywordFormat::Tsv,
             MinedKeywordFormat::Csv, MinedKeywordFormat::Jsonl, MinedKeywordFormat::Dot}) {
        const QByteArray out = writeAll(format, {row(keyword)});
        QVERIFY2(out.contains(expected), out.constData());
    }
}

// Spreadsheets may evaluate a field that starts with =, +, - or @, and a leading apostrophe makes
// them treat it as text.
void TestMinedKeywordWriter::csvFormulaGuard_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QByteArray>("guarded");
    QTest::newRow("formula") << QStringLiteral("=1+1") << QByteArray("'=1+1");
    QTest::newRow("plus") << QStringLiteral("+86 138") << QByteArray("'+86 138");
    QTest::newRow("minus") << QStringLiteral("-cmd|x") << QByteArray("'-cmd|x");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << QStringLiteral("\t=x") << QByteArray("'\t=x");
    // The apostrophe is added before CSV quoting and so ends up inside the quotes.
    QTest::newRow("quoted after guarding")
        << QStringLiteral("=HYPERLINK(\"x\",1)") << QByteArray("\"'=HYPERLINK(\"\"x\"\",1)\"");
    // A plain negative number keeps its minus without an apostrophe, so it still reads as a
    // number; -cmd|x above does not qualify.
    QTest::newRow("negative number") << QStringLiteral("-12.5") << QByteArray("-12.5");
    QTest::newRow("inside") << QStringLiteral("a=b") << QByteArray("a=b");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestMinedKeywordWriter::csvFormulaGuard()
{
    QFETCH(QString, keyword);
    QFETCH(QByteArray, guarded);
    const QByteArray header = "seed,query,level,position,keyword,count\r\n";
    const QByteArray prefix = QString::fromUtf8("枸杞,枸杞a,0,1,").toUtf8();
    QCOMPARE(writeAll(MinedKeywordFormat::Csv, {row(keyword)}, {.guardFormulas = true}),
        header + prefix + guarded + ",5\r\n");
    // Without --csv-safe the keyword is written as the service gave it.
    QCOMPARE(writeAll(MinedKeywordFormat::Csv, {row(keyword)}),
        writeAll(MinedKeywordFormat::Csv, {row(keyword)}, {.guardFormulas = false}));
    // The comparison above only shows that leaving the option out equals false; this shows that
    // false adds no apostrophe.
    QVERIFY(!writeAll(MinedKeywordFormat::Csv, {row(QStringLiteral("=1"))}).contains('\''));
}

void TestMinedKeywordWriter::controlsEscapedForTerminal_data()
{
    QTest::addColumn<MinedKeywordFormat>("format");
    QTest::addColumn<QByteArray>("shown");
    const QString keyword = QStringLiteral("a\x1b[31mb\x7f\u0085c");
    QTest::newRow("lines") << MinedKeywordFormat::Lines << QByteArray("a\\x1B[31mb\\x7F\\x85c\n");
    QTest::newRow("tsv") << MinedKeywordFormat::Tsv << QByteArray("\ta\\x1B[31mb\\x7F\\x85c\t");
    QTest::newRow("csv") << MinedKeywordFormat::Csv << QByteArray(",a\\x1B[31mb\\x7F\\x85c,");
    // JSON has no \x escape, so its own four-digit form is used, while the other formats write \x
    // and two upper-case digits.
    QTest::newRow("jsonl") << MinedKeywordFormat::Jsonl
                           << QByteArray("\"a\\u001b[31mb\\u007f\\u0085c\"");
    QTest::newRow("dot") << MinedKeywordFormat::Dot << QByteArray("\"a\\x1B[31mb\\x7F\\x85c\"");
}

// The final check, without escaping, looks for the text after the ESC character only, because JSON
// has to escape ESC whatever the option says.
void TestMinedKeywordWriter::controlsEscapedForTerminal()
{
    QFETCH(MinedKeywordFormat, format);
    QFETCH(QByteArray, shown);
    const QString keyword = QStringLiteral("a\x1b[31mb\x7f\u0085c");
    const QByteArray out = writeAll(format, {row(keyword)}, {.escapeControls = true});
    QVERIFY2(out.contains(shown), out.constData());
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and fail
    // the comparison.
    for (const char c : out)
        QVERIFY2(uchar(c) >= 0x20 || c == '\n' || c == '\r' || c == '\t', out.constData());
    // U+0085 is C2 85 in UTF-8. Both bytes pass the loop above, so the pair is looked for
    // separately.
    QVERIFY(!out.contains("\xC2\x85"));
    // Written to a file, the keyword stays as it is.
    QVERIFY(writeAll(format, {row(keyword)})
                .contains("[31mb\x7f\xC2\x85"
                          "c"));
}

// Long keywords are looked through several characters at a time: what must be rewritten is found
// wherever it stands, in a block or in the rest after the last one.
void TestMinedKeywordWriter::specialCharacterAnywhere_data()
{
    QTest::addColumn<QString>("special");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("backslash") << QStringLiteral("\\") << QByteArray("\\\\");
    QTest::newRow("line feed") << QStringLiteral("\n") << QByteArray("\\n");
    // The special characters sit on the edges of their ranges: 1F is the last C0 control, 9F the
    // last C1 control, DBFF the last high surrogate and DC00 the first low one.
    QTest::newRow("C0 control") << QStringLiteral("\x1f") << QByteArray("\\x1F");
    QTest::newRow("DEL") << QStringLiteral("\x7f") << QByteArray("\\x7F");
    QTest::newRow("C1 control") << QStringLiteral("\u009f") << QByteArray("\\x9F");
    QTest::newRow("lone high surrogate") << QString(QChar(0xDBFF)) << QByteArray("\xEF\xBF\xBD");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << QByteArray("\xEF\xBF\xBD");
    QTest::newRow("just past C1 is plain") << QStringLiteral("\u00a0") << QByteArray("\xC2\xA0");
}

void TestMinedKeywordWriter::specialCharacterAnywhere()
{
    QFETCH(QString, special);
    QFETCH(QByteArray, shown);
    // 22 characters, none of which needs rewriting and none a surrogate, so an inserted lone
    // surrogate cannot find a partner.
    const QString plain = QStringLiteral("枸杞子宁夏特级a b 500g 新货 包邮!");
    // The end position is included, so the special character stands in 23 places, from before the
    // first character to after the last.
    for (qsizetype at = 0; at <= plain.size(); ++at) {
        const QString keyword = plain.first(at) + special + plain.sliced(at);
        const QByteArray out
            = writeAll(MinedKeywordFormat::Lines, {row(keyword)}, {.escapeControls = true});
        QCOMPARE(out, plain.first(at).toUtf8() + shown + plain.sliced(at).toUtf8() + "\n");
    }
}

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestMinedKeywordWriter)
#include "TestMinedKeywordWriter.moc"
