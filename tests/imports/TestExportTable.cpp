/*
 * Checks how rows of cells become a table of keywords with typed columns, and how export files are
 * read into such rows. The header tests hand rows straight to exportTableOf, while the file tests
 * write bytes to a temporary folder and go through readExportFile, which picks a reader by file
 * name and content. Either way the outcome is one reading that holds a table or a problem with its
 * row. Rows in a reading are counted from 1 as in the file, but value() counts keywords and
 * columns from 0 and leaves the keyword column out.
 */
#include "ExportFile.h"
#include "ExportTable.h"
#include "StoredZip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using queyu::ExportProblem;
using Rows = QList<QStringList>;

namespace {

// Gives the path of the written file, or an empty string when it can't be opened or takes fewer
// bytes than given. The file is closed on return, so a reader called afterwards finds all the
// bytes.
QString write(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

// The columns of a table as "name:role" (t for a text column), for comparing.
QStringList columnsOf(const queyu::ExportTable &table)
{
    QStringList out;
    for (const queyu::ExportColumn &column : table.columns) {
        const char *role = column.role == queyu::ExportColumnRole::Share ? "share"
            : column.role == queyu::ExportColumnRole::Price              ? "price"
                                                                         : "count";
        // Text wins over the role: a text column prints as "text" whatever its role says, and a
        // role other than share or price prints as "count".
        out << column.name + u':' + QLatin1String(column.text ? "text" : role);
    }
    return out;
}

} // namespace

class TestExportTable : public QObject
{
    Q_OBJECT
private slots:
    void findsTheHeader_data();
    void findsTheHeader();
    void unreadableValues();
    void refusals_data();
    void refusals();
    void readsFiles_data();
    void readsFiles();
};

void TestExportTable::findsTheHeader_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("headerRow");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    // The empty third row counts too, so the header is row 4. The keyword column itself is not
    // listed among the columns, and the period comes from the title line.
    QTest::newRow("title lines") << Rows{{u"统计时间：2026-12-01 ~ 2026-12-30"_s},
        {u"终端：无线端"_s}, {}, {u"搜索词"_s, u"搜索人气"_s, u"点击率"_s, u"在线商品数"_s},
        {u"连衣裙女"_s, u"1,234"_s, u"12.5%"_s, u"3万"_s}}
                                 << 4
                                 << QStringList{u"搜索人气:count"_s, u"点击率:share"_s,
                                        u"在线商品数:count"_s}
                                 << QStringList{u"连衣裙女"_s} << u"2026-12-01"_s
                                 << u"2026-12-30"_s;
    // Without a title line the period stays empty. The keyword column is found in second place,
    // and the columns around it keep their order.
    QTest::newRow("no title, keyword not first")
        << Rows{{u"排名"_s, u"关键词"_s, u"直通车参考价"_s}, {u"1"_s, u"猫粮"_s, u"1.5"_s}} << 1
        << QStringList{u"排名:count"_s, u"直通车参考价:price"_s} << QStringList{u"猫粮"_s}
        << QString() << QString();
    // Spaces inside and around a header name don't hide it, and the wide space after 搜索人气 is
    // dropped from the column's name. A single date in the title serves as both ends of the
    // period, rewritten as 2026-12-01.
    QTest::newRow("full-width and spaces")
        << Rows{{u"日期 2026年12月1日"_s}, {u" 搜索 关键词 "_s, u"搜索人气　"_s},
               {u"猫粮"_s, u"１０"_s}}
        << 2 << QStringList{u"搜索人气:count"_s} << QStringList{u"猫粮"_s} << u"2026-12-01"_s
        << u"2026-12-01"_s;
    // Both names could head the keyword column; the first one takes it and the second becomes an
    // ordinary column, here of text.
    QTest::newRow("each name") << Rows{{u"词"_s, u"关键字"_s}, {u"a"_s, u"b"_s}} << 1
                               << QStringList{u"关键字:text"_s} << QStringList{u"a"_s} << QString()
                               << QString();
    // Five rows leave two keywords: the one with a blank keyword and the total 合计 are skipped, and
    // 连衣裙女 repeats 连衣裙 女 once spaces are ignored, so the first spelling stays. The column with no
    // name is dropped along with its x. 类目 is text although one of its cells is 123.
    QTest::newRow("text column, totals, blanks and repeats")
        << Rows{{u"搜索词"_s, u"类目"_s, u"搜索人气"_s, QString()},
               {u"连衣裙 女"_s, u"女装"_s, u"5"_s, u"x"_s}, {u""_s, u"女装"_s, u"1"_s},
               {u"合计"_s, u""_s, u"6"_s}, {u"连衣裙女"_s, u"123"_s, u"9"_s},
               {u"半身裙"_s, u"女装"_s, u"-"_s}}
        << 1 << QStringList{u"类目:text"_s, u"搜索人气:count"_s}
        << QStringList{u"连衣裙 女"_s, u"半身裙"_s} << QString() << QString();
}

void TestExportTable::findsTheHeader()
{
    QFETCH(Rows, rows);
    QFETCH(int, headerRow);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, keywords);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const queyu::ExportReading reading = queyu::exportTableOf(rows);
    QVERIFY(reading.ok());
    QCOMPARE(reading.table.headerRow, headerRow);
    QCOMPARE(columnsOf(reading.table), columns);
    QCOMPARE(reading.table.keywords, keywords);
    QCOMPARE(reading.table.period.from, from);
    QCOMPARE(reading.table.period.to, to);
    // A dash counts as missing and words in a text column are expected, so neither adds to the
    // unreadable cells.
    QCOMPARE(reading.table.unreadableCount, 0);
}

void TestExportTable::unreadableValues()
{
    // Missing, never 0: the sums leave them out; each is said with its row and column.
    const Rows rows{{u"标题"_s}, {u"搜索词"_s, u"搜索人气"_s, u"点击率"_s},
        {u"a"_s, u"10"_s, u"abc"_s}, {u"b"_s, u"1.2.3"_s, u"5%"_s}, {u"c"_s, u"7"_s, u"9%"_s}};
    const queyu::ExportReading reading = queyu::exportTableOf(rows);
    QVERIFY(reading.ok());
    const queyu::ExportTable &table = reading.table;
    QCOMPARE(table.unreadableCount, 2);
    QCOMPARE(table.unreadable.size(), 2);
    // Title and header are rows 1 and 2, so keyword a is row 3. The list goes row by row: its 点击率
    // comes before the 搜索人气 of row 4, though that column stands further left.
    QCOMPARE(table.unreadable.at(0).row, 3);
    QCOMPARE(table.unreadable.at(0).column, u"点击率"_s);
    QCOMPARE(table.unreadable.at(0).cell, u"abc"_s);
    QCOMPARE(table.unreadable.at(1).row, 4);
    QCOMPARE(table.unreadable.at(1).column, u"搜索人气"_s);
    // Keyword 0 is a and column 1 is 点击率, the cell that held abc.
    QVERIFY(!table.value(0, 1).isNumber());
    QVERIFY(!table.value(1, 0).isNumber());
    QCOMPARE(table.value(2, 1).number, 0.09);
}

void TestExportTable::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("row");

    // The row is 0 where the problem belongs to the file as a whole and not to one line of it.
    QTest::newRow("no keyword column")
        << u"a.csv"_s << QByteArray("x,y\n1,2\n") << int(ExportProblem::NoKeywordColumn) << 0;
    // The header was found in row 2, and that is the row reported, though nothing follows it.
    QTest::newRow("header alone") << u"a.csv"_s << u"标题\n搜索词,搜索人气\n"_s.toUtf8()
                                  << int(ExportProblem::NoRows) << 2;
    // The row is the one where the open quote begins.
    QTest::newRow("quote not ended")
        << u"a.csv"_s << u"搜索词\n\"a\n"_s.toUtf8() << int(ExportProblem::NotTable) << 2;
    // The byte 0xFF can't occur in UTF-8 and can't begin a character in GBK, so neither reading
    // gives text.
    QTest::newRow("not text") << u"a.csv"_s << QByteArray("\xff\xff\xff\n")
                              << int(ExportProblem::NotText) << 0;
    QTest::newRow("old workbook") << u"a.xls"_s << QByteArray("\xd0\xcf\x11\xe0")
                                  << int(ExportProblem::UnknownFormat) << 0;
    // The name asks for a workbook but the bytes are plain csv. They are not tried as csv instead,
    // even though they begin with a keyword header.
    QTest::newRow("no workbook") << u"a.xlsx"_s << QByteArray("搜索词,a")
                                 << int(ExportProblem::NotTable) << 0;
}

void TestExportTable::refusals()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QFETCH(int, row);
    QTemporaryDir dir;
    const queyu::ExportReading reading = queyu::readExportFile(write(dir, name, bytes));
    QCOMPARE(int(reading.problem), problem);
    QCOMPARE(reading.row, row);
    // Holds for the header-alone case too, where a keyword column was recognised before the
    // refusal.
    QVERIFY(reading.table.keywords.isEmpty());
}

void TestExportTable::readsFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // Each data row below holds this same table in another form, so one set of expected values
    // serves them all. The quotes keep the comma of 1,234 from splitting the cell.
    const QString csv = u"统计时间：2026-12-01 ~ 2026-12-30\n搜索词,搜索人气,点击率\n"
                        "连衣裙女,\"1,234\",12.34%\n"_s;
    QTest::newRow("utf-8") << u"a.csv"_s << csv.toUtf8();
    // Also checks that an extension in capitals is still taken as csv.
    QTest::newRow("utf-8 with a mark") << u"a.CSV"_s << "\xEF\xBB\xBF" + csv.toUtf8();
    // The same in GBK, as Excel saves a csv on a Chinese Windows (written out: Qt without ICU
    // has no GBK encoder to make them with).
    QTest::newRow("gbk") << u"a.csv"_s
                         << QByteArray("\315\263\274\306\312\261\274\344\243\2722026-12-01 ~ "
                                       "2026-12-30\n\313\321\313\367\264\312,\313\321\313\367\310"
                                       "\313\306\370,\265\343\273\367\302\312\n\301\254\322\302"
                                       "\310\271\305\256,\"1,234\",12.34%\n");
    // Tabs part the cells here, so 1,234 needs no quotes; the lines end in CR LF.
    QTest::newRow("tsv in gbk")
        << u"a.tsv"_s
        << QByteArray("\315\263\274\306\312\261\274\344\243\2722026-12-01 ~ 2026-12-30\r\n"
                      "\313\321\313\367\264\312\t\313\321\313\367\310\313\306\370\t\265\343"
                      "\273\367\302\312\r\n\301\254\322\302\310\271\305\256\t1,234\t12.34%\r\n");
    // A workbook whose share is a number formatted as a percent.
    const QByteArray styles
        = R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="10"/></cellXfs></styleSheet>)";
    const QByteArray sheet
        = u"<worksheet><sheetData>"
          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>统计时间：2026-12-01 ~ "
          "2026-12-30</t></is></c></row>"
          "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>搜索词</t></is></c>"
          "<c r=\"B2\" t=\"inlineStr\"><is><t>搜索人气</t></is></c>"
          "<c r=\"C2\" t=\"inlineStr\"><is><t>点击率</t></is></c></row>"
          "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>连衣裙女</t></is></c>"
          "<c r=\"B3\" s=\"0\"><v>1234</v></c><c r=\"C3\" s=\"1\"><v>0.1234</v>"
          "</c></row></sheetData></worksheet>"_s.toUtf8();
    QTest::newRow("xlsx") << u"a.xlsx"_s
                          << queyu::test::zipOf(
                                 {{"xl/styles.xml", styles}, {"xl/worksheets/sheet1.xml", sheet}});
}

void TestExportTable::readsFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const queyu::ExportReading reading = queyu::readExportFile(write(dir, name, bytes));
    QCOMPARE(int(reading.problem), int(ExportProblem::None));
    const queyu::ExportTable &table = reading.table;
    QCOMPARE(table.keywords, QStringList{u"连衣裙女"_s});
    QCOMPARE(columnsOf(table), (QStringList{u"搜索人气:count"_s, u"点击率:share"_s}));
    QCOMPARE(table.value(0, 0).number, 1234.0);
    // The csv forms give 12.34% and the workbook gives 0.1234; both must end as the same fraction.
    QCOMPARE(table.value(0, 1).number, 0.1234);
    QCOMPARE(table.period.from, u"2026-12-01"_s);
    QCOMPARE(table.period.to, u"2026-12-30"_s);
}

QTEST_GUILESS_MAIN(TestExportTable)
#include "TestExportTable.moc"
