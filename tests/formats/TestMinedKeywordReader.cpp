/*
 * Checks that readMinedKeywords takes back what MinedKeywordWriter writes, and that it refuses
 * other input with an exact message. The round trip writes rows as TSV, CSV or JSON Lines, with or
 * without the guard on formulas, and compares the rows read with the originals. The reader gets
 * the bytes alone and has to find the format from their start. The refused inputs are written by
 * hand and compared by their error text, so a change of wording in the reader has to be made here
 * too.
 */
#include "MinedKeywordReader.h"
#include "MinedKeywordWriter.h"

#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

// Lets the enum travel through the QVariant-based data table. The macro has to stand outside any
// namespace, which is why the type is written in full.
Q_DECLARE_METATYPE(queyu::MinedKeywordFormat)

class TestMinedKeywordReader : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
};

namespace {

// Seed and query are the same here; a row where they differ is written out in full below.
MinedKeyword row(const QString &keyword, int position, const QString &count, int level = 0)
{
    return MinedKeyword{u"枸杞"_s, u"枸杞"_s, level, position, keyword, count};
}

} // namespace

void TestMinedKeywordReader::roundTrip_data()
{
    QTest::addColumn<MinedKeywordFormat>("format");
    QTest::addColumn<bool>("guard");
    QTest::addColumn<MinedKeywordList>("more"); // rows after the usual ones
    QTest::newRow("tsv") << MinedKeywordFormat::Tsv << false << MinedKeywordList{};
    QTest::newRow("csv") << MinedKeywordFormat::Csv << false << MinedKeywordList{};
    // The guard changes the text of cells such as "=1+2". The reader has to undo that so that the
    // rows compare equal.
    QTest::newRow("csv guarded") << MinedKeywordFormat::Csv << true << MinedKeywordList{};
    QTest::newRow("tsv guarded") << MinedKeywordFormat::Tsv << true << MinedKeywordList{};
    QTest::newRow("jsonl") << MinedKeywordFormat::Jsonl << false << MinedKeywordList{};
    // A byte-order mark is dropped only at the very start of the file: one inside a keyword, or
    // at the start of a line (a seed that begins with one), and the noncharacters U+FFFE and
    // U+FFFF, read back as written.
    const MinedKeywordList marks{
        row(u"\uFEFF枸杞"_s, 6, u"\uFEFF"_s),
        row(u"枸杞\uFFFE\uFFFF"_s, 7, u"\uFFFF1"_s),
        row(u"\uFEFF"_s, 8, u""_s),
        MinedKeyword{u"\uFEFF枸杞"_s, u"\uFEFF\uFFFE"_s, 1, 9, u"\uFEFF\uFEFF"_s, u"1"_s},
    };
    QTest::newRow("tsv, marks") << MinedKeywordFormat::Tsv << false << marks;
    QTest::newRow("csv, marks") << MinedKeywordFormat::Csv << false << marks;
    QTest::newRow("csv guarded, marks") << MinedKeywordFormat::Csv << true << marks;
    QTest::newRow("tsv guarded, marks") << MinedKeywordFormat::Tsv << true << marks;
    QTest::newRow("jsonl, marks") << MinedKeywordFormat::Jsonl << false << marks;
}

void TestMinedKeywordReader::roundTrip()
{
    QFETCH(MinedKeywordFormat, format);
    QFETCH(bool, guard);
    QFETCH(MinedKeywordList, more);
    // What a file of ours may hold: tabs, line breaks, quotes, commas and backslashes in a
    // keyword, formulas, counts of any length or none.
    const MinedKeywordList rows = MinedKeywordList{
        row(u"枸杞子"_s, 1, u"5731"_s),
        row(u"枸杞\t宁夏\n特级"_s, 2, u""_s),
        row(u"a,\"b\"\\n"_s, 3, u"123456789012345678901234567890"_s, 1),
        row(u"=1+2"_s, 4, u"-5"_s, 2),
        row(u"-枸杞"_s, 5, u"n/a"_s),
    } + more;
    MinedKeywordWriterOptions options;
    options.guardFormulas = guard;
    MinedKeywordWriter writer(format, options);
    const QByteArray bytes = writer.begin() + writer.write(rows) + writer.end();
    // Neither the format nor the guard option is passed on to the reader.
    const MinedKeywordReading reading = readMinedKeywords(bytes);
    // The rows are an optional without a value on failure, so this check has to come before they
    // are dereferenced.
    QVERIFY2(reading.rows, qPrintable(reading.error));
    QCOMPARE(*reading.rows, rows);
    // With a byte-order mark, as an editor may save it.
    QCOMPARE(readMinedKeywords("\xEF\xBB\xBF" + bytes).rows, rows);
}

void TestMinedKeywordReader::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // Shared by the inputs whose first line is no known header, even though the program itself has
    // other output formats, as the next two rows show.
    const QString noHeader = u"not a tsv, csv or jsonl file of queyuxingpan-cli (it starts with "
                             "no header line of one: seed, query, level, position, keyword, "
                             "count)"_s;
    QTest::newRow("lines format") << QByteArray("枸杞子\n黑枸杞\n") << noHeader;
    QTest::newRow("dot format") << QByteArray("digraph {\n}\n") << noHeader;
    // The header is incomplete as well, but the encoding is the problem reported, so it takes
    // precedence over the header.
    QTest::newRow("not UTF-8") << QByteArray("seed\tquery\n\xFF\n")
                               << u"the file is not UTF-8 text"_s;
    QTest::newRow("tsv position 0")
        << QByteArray("seed\tquery\tlevel\tposition\tkeyword\tcount\n枸杞\t枸杞\t0\t0\t枸杞子\t1\n")
        << u"line 2: the level or position is no number of a row"_s;
    QTest::newRow("tsv field missing")
        << QByteArray("seed\tquery\tlevel\tposition\tkeyword\tcount\n枸杞\t枸杞\t0\t1\t枸杞子\n")
        << u"line 2: 5 fields, not the 6 of a row"_s;
    // The open quote takes in the line break and runs to the end of the file. The line named is
    // the one where the row began.
    QTest::newRow("csv quote open")
        << QByteArray("seed,query,level,position,keyword,count\r\na,b,0,1,\"c,\r\n")
        << u"line 2: a quoted cell does not end"_s;
    QTest::newRow("jsonl not an object") << QByteArray(
        "{\"seed\":\"a\"}\n[1]\n") << u"line 1: the level or position is no number of a row"_s;
}

void TestMinedKeywordReader::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const MinedKeywordReading reading = readMinedKeywords(bytes);
    // A refusal gives no rows at all, not those read before the bad line.
    QVERIFY(!reading.rows);
    QCOMPARE(reading.error, error);
}

QTEST_GUILESS_MAIN(TestMinedKeywordReader)
#include "TestMinedKeywordReader.moc"
