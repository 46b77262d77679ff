/*
 * Runs the import, roots, blue and title commands on a real history database and compares exit
 * codes, output and error text with the expected ones. init() gives each test a fresh folder with
 * one recorded run; write() puts export files into it and runCli() runs the program on them.
 * Several tests import first and then pass the new import's ID, 1, as --data, so the import has to
 * come before the reading commands. Most expected figures follow from joining the small export in
 * kExport with the three recorded suggestions, so a change to either changes them.
 */
#include "CliTestSupport.h"
#include "HistoryStore.h"
#include "RecordedRuns.h"
#include "StoredZip.h"
#include "XlsxCells.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace queyu::test;

namespace {

// The copy ends at the first NUL, so an expected text must not hold one.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// An export as the marketplace's search analysis saves it: title lines, then the table.
const char kExport[] = "统计时间：2026-12-01 ~ 2026-12-30\n"
                       "终端：无线端\n"
                       "搜索词,搜索人气,点击率,在线商品数\n"
                       "连衣裙女,\"1,000\",10%,500\n"
                       "连衣裙夏季,\"3,000\",20%,\"1,000\"\n"
                       "半身裙 女,400,5%,800\n"
                       "裙 显瘦,600,30%,200\n"
                       "连衣裙 红色,abc,-,--\n";

// The same in GBK, as Excel saves a csv on a Chinese Windows (written out: Qt without ICU has no
// GBK encoder to make them with).
const char kExportGbk[]
    = "\315\263\274\306\312\261\274\344\243\2722026-12-01 ~ 2026-12-30\n\326\325\266\313\243\272"
      "\316\336\317\337\266\313\n\313\321\313\367\264\312,\313\321\313\367\310\313\306\370,\265"
      "\343\273\367\302\312,\324\332\317\337\311\314\306\267\312\375\n\301\254\322\302\310\271"
      "\305\256,\"1,000\",10%,500\n\301\254\322\302\310\271\317\304\274\276,\"3,000\",20%,\"1,000"
      "\"\n\260\353\311\355\310\271 \305\256,400,5%,800\n\310\271 \317\324\312\335,600,30%,200\n"
      "\301\254\322\302\310\271 \272\354\311\253,abc,-,--\n";

} // namespace

class TestImportCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void importsListsAndDeletes();
    void refusedFileKeepsNothing_data();
    void refusedFileKeepsNothing();
    void rootsAndBlueWithTheData();
    void readingLeavesNothingBeside();
    void chineseReport();
    void workbooksInAndOut();
    void titleByDemand();
    void usageErrors_data();
    void usageErrors();

private:
    QString write(const QString &name, const QByteArray &bytes);

    // Owns the folder of the current test: when init() replaces it, the former folder goes, with
    // its database and exports.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies inside m_dir and is given to every run as --database, so that the runs of one test see
    // each other's imports.
    QString m_history;
};

// Qt Test calls this before each test function and before each row of a data-driven one, so
// imports are numbered from 1 again every time. The store is local and closes on return, before a
// test's first run opens the same file.
void TestImportCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_history = m_dir->filePath("history.sqlite3");
    QString error;
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_history, &error);
    QVERIFY2(store, qPrintable(error));
    // The order of the suggestions gives their positions 1 to 3. The tests meet these again as
    // best_position and as heat: 1, 0.7071 and 0.5774, which is 1 divided by the square root of
    // the position.
    QVERIFY(recordRun(store->writer(), {QStringLiteral("连衣裙")},
        {{QStringLiteral("连衣裙"),
            {QStringLiteral("连衣裙 女:"), QStringLiteral("连衣裙 夏季:"),
                QStringLiteral("连衣裙 红色:")}}},
        QDateTime::currentDateTimeUtc()));
}

// Gives the full path of the new file, or an empty text if it could not be opened or took fewer
// bytes than given. Callers hand the result on unchecked, so a failed write shows up in their
// checks of the run.
QString TestImportCommands::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // The file closes as it leaves scope, so its bytes are written out before the caller runs the
    // program.
    return file.fileName();
}

void TestImportCommands::importsListsAndDeletes()
{
    // In GBK, as Excel on a Chinese Windows saves a csv.
    const QString gbk = write("搜索分析.csv", kExportGbk);
    const CliRun first = runCli({"import", gbk, "--database", m_history});
    QCOMPARE(first.exitCode, 0);
    // All five data rows count as keywords, even 连衣裙 红色, which has no readable number. The period
    // comes from the title line above the header.
    QCOMPARE(first.out,
        utf8("import 1: 5 keywords from 搜索分析.csv\n"
             "period: 2026-12-01 ~ 2026-12-30\n"
             "columns: 搜索人气, 点击率, 在线商品数\n"
             "names: 连衣裙\n"));
    // Rows are counted as in the file: two title lines, the header as row 3, then the data, which
    // makes 连衣裙 红色 row 8. The - and -- beside abc stand for missing values and cause no warning.
    QCOMPARE(first.err,
        utf8("queyuxingpan-cli: 1 value could not be read and counts as missing: row 8 搜索人气 "
             "\"abc\"\n"));
    // The same content in UTF-8 is the same import.
    const CliRun again = runCli(
        {"import", write("again.csv", kExport), "--database", m_history, "--name", "半身裙"});
    QCOMPARE(again.exitCode, 0);
    // A repeated import still exits with 0, and its --name is added to import 1: the list below
    // shows 半身裙 beside 连衣裙.
    QVERIFY2(again.out.startsWith("import 1: the same content was imported before"), again.out);
    const CliRun listed = runCli({"import", "--list", "--database", m_history});
    QCOMPARE(listed.exitCode, 0);
    // Trimming first keeps the last line end from adding an empty element, which leaves the header
    // and one import.
    const QList<QByteArray> lines = listed.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    // simplified() folds the padding between columns into single spaces, so column widths do not
    // matter here. The file name stays that of the first import, not again.csv.
    QVERIFY2(lines.at(1).simplified().endsWith(
                 utf8("2026-12-01 ~ 2026-12-30 5 半身裙, 连衣裙 搜索分析.csv")),
        lines.at(1));

    QCOMPARE(runCli({"import", "--delete", "1", "--database", m_history}).exitCode, 0);
    const CliRun gone = runCli({"import", "--delete", "1", "--database", m_history});
    QCOMPARE(gone.exitCode, 2);
    QCOMPARE(gone.err, utf8("queyuxingpan-cli: there is no import 1 (see import --list)\n"));
    // A deleted import cannot serve as --data either.
    QCOMPARE(runCli({"roots", "连衣裙", "--database", m_history, "--data", "1"}).exitCode, 2);
}

void TestImportCommands::refusedFileKeepsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("no keyword column")
        << "a.csv" << QByteArray("日期,访客数\n2026-12-01,5\n")
        << utf8("has no keyword column: no row holds one of the headers 搜索词, 关键词, 关键字, "
                "词, 搜索关键词\n");
    // The quote opened in row 2 runs past the line end to the end of the file, so the message
    // names the row where it began.
    QTest::newRow("quote not ended")
        << "a.csv" << utf8("搜索词,搜索人气\n\"连衣裙,5\n")
        << utf8("is no table: the quoted cell of row 2 does not end\n");
    // Four bytes are enough here: the refusal does not depend on a complete workbook.
    QTest::newRow("old Excel") << "a.xls" << QByteArray("\xd0\xcf\x11\xe0")
                               << utf8("which is not read: save it as .xlsx or .csv in Excel or "
                                       "WPS and import that\n");
}

void TestImportCommands::refusedFileKeepsNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, err);
    const CliRun run = runCli({"import", write(name, bytes), "--database", m_history});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.endsWith(err), run.err);
    QVERIFY(run.out.isEmpty());
    const CliRun listed = runCli({"import", "--list", "--database", m_history});
    // A kept import would give a header and a row, so one line end would remain after trimming.
    // None means that nothing was stored.
    QCOMPARE(listed.out.trimmed().count('\n'), 0);
}

void TestImportCommands::rootsAndBlueWithTheData()
{
    QCOMPARE(runCli({"import", write("a.csv", kExport), "--database", m_history}).exitCode, 0);
    // The sums by whole words (裙 counts 裙 显瘦 alone, not 连衣裙), the keywords of the export
    // that the run never found among them; 红色 has nothing to sum (missing, not 0). Ties keep
    // the order by heat.
    const CliRun roots = runCli({"roots", "连衣裙", "--database", m_history, "--data", "1",
        "--sort", "需求供给比", "-f", "tsv"});
    QCOMPARE(roots.exitCode, 0);
    // 女 is in 连衣裙女 and 半身裙 女: demand 1000 + 400 = 1400, supply 500 + 800 = 1300, ratio 1400 / 1300
    // = 1.0769. The mean of 点击率 is weighted by 搜索人气: (1000 × 0.1 + 400 × 0.05) / 1400 = 0.0857.
    // Heat comes from the run alone, so 半身裙 has 0.
    QCOMPARE(roots.out,
        utf8("word\tkeywords\theat\tcount\tbest_position\tbanned\tkinds\t搜索人气合计\t"
             "点击率均值\t在线商品数合计\t需求供给比\n"
             "夏季\t1\t0.7071\t0\t2\t\t属性\t3000\t0.2\t1000\t3\n"
             "显瘦\t1\t0\t0\t\t\t属性\t600\t0.3\t200\t3\n"
             "裙\t1\t0\t0\t\t\t其他\t600\t0.3\t200\t3\n"
             "连衣裙\t3\t2.2845\t0\t1\t\t品类\t4000\t0.175\t1500\t2.6667\n"
             "女\t2\t1\t0\t1\t\t属性\t1400\t0.0857\t1300\t1.0769\n"
             "半身裙\t1\t0\t0\t\t\t品类\t400\t0.05\t800\t0.5\n"
             "红色\t1\t0.5774\t0\t3\t\t属性\t\t\t\t\n"));
    QCOMPARE(roots.err, QByteArray());

    // 蓝海词 above the median 搜索人气 (800), from the file itself.
    const CliRun blue = runCli({"blue", "连衣裙", "--database", m_history, "--data",
        m_dir->filePath("a.csv"), "-f", "csv"});
    QCOMPARE(blue.exitCode, 0);
    // The demands are 400, 600, 1000 and 3000, so the median is (600 + 1000) / 2 = 800. Keywords
    // appear as the run recorded them, with a space, though the export writes 连衣裙夏季 without one.
    QCOMPARE(blue.out,
        utf8("keyword,搜索人气,在线商品数,需求供给比,source\r\n"
             "连衣裙 夏季,3000,1000,3,\r\n"
             "连衣裙 女,1000,500,2,\r\n"));
    // A minimum of 0 takes the place of the median and lets in 裙 显瘦, 600 / 200 = 3. Its source 导入
    // marks a keyword that the run did not find.
    const CliRun small = runCli({"blue", "连衣裙", "--database", m_history, "--data", "1", "-f",
        "tsv", "--min-demand", "0"});
    QCOMPARE(small.exitCode, 0);
    QVERIFY2(small.out.contains(utf8("\n裙 显瘦\t600\t200\t3\t导入\n")), small.out);
}

void TestImportCommands::readingLeavesNothingBeside()
{
    QCOMPARE(runCli({"import", write("a.csv", kExport), "--database", m_history}).exitCode, 0);
    // SQLite keeps these two files beside a database in write-ahead mode and removes them when the
    // last connection closes cleanly. Looking for them right after the import means that one found
    // in the loop below comes from a reading command.
    const QStringList companions{m_history + "-wal", m_history + "-shm"};
    for (const QString &companion : companions)
        QVERIFY2(!QFile::exists(companion), qPrintable(companion));
    const QList<QStringList> reads{{"import", "--list"}, {"roots", "连衣裙", "--data", "1"},
        {"blue", "连衣裙", "--data", "1"}, {"title", "连衣裙", "--data", "1"}};
    for (const QStringList &read : reads) {
        const CliRun run = runCli(read + QStringList{"--database", m_history});
        QVERIFY2(run.exitCode == 0, run.err);
        for (const QString &companion : companions)
            QVERIFY2(!QFile::exists(companion), qPrintable(read.join(u' ') + u' ' + companion));
    }
}

void TestImportCommands::chineseReport()
{
    // Starts from the system's environment, so that the program keeps the variables it needs to
    // run and only the language differs.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUEYU_LANG", "zh_CN");
    const CliRun run
        = runCli({"import", write("a.csv", kExport), "--database", m_history}, {}, environment);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(
        run.err, utf8("queyuxingpan-cli: 1 个值无法读取，按缺失计：第 8 行 搜索人气 \"abc\"\n"));
}

void TestImportCommands::workbooksInAndOut()
{
    // A workbook whose second sheet holds the export, its share a number formatted as a percent.
    const QByteArray workbook = R"(<workbook xmlns:r="r"><sheets><sheet name="说明" r:id="rId1"/>
<sheet name="搜索词" r:id="rId2"/></sheets></workbook>)";
    // A sheet's name leads to its cells in two steps: 搜索词 has the id rId2 in the workbook, and
    // rId2 has the target worksheets/sheet2.xml, relative to xl/.
    const QByteArray relations = R"(<Relationships>
<Relationship Id="rId1" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>)";
    // The s of a cell counts from 0 into cellXfs, so s="1" picks the second entry, whose number
    // format 10 is a percentage.
    const QByteArray styles
        = R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="10"/></cellXfs></styleSheet>)";
    // Inline strings spare the package a shared string table. The value goes in unescaped, so it
    // must not hold & or <.
    const auto text = [](const char *reference, const char *value) {
        return QByteArray("<c r=\"") + reference + "\" t=\"inlineStr\"><is><t>" + value
            + "</t></is></c>";
    };
    const QByteArray sheet = "<worksheet><sheetData><row r=\"1\">"
        + text("A1", "统计时间：2026-12-01 ~ 2026-12-30") + "</row><row r=\"2\">"
        + text("A2", "搜索词") + text("B2", "搜索人气") + text("C2", "点击率")
        + text("D2", "在线商品数") + "</row><row r=\"3\">" + text("A3", "连衣裙女")
        + "<c r=\"B3\"><v>1000</v></c><c r=\"C3\" s=\"1\"><v>0.125</v></c><c r=\"D3\"><v>500</v>"
          "</c></row></sheetData></worksheet>";
    const QString path = write("搜索分析.xlsx",
        zipOf({{"xl/workbook.xml", workbook}, {"xl/_rels/workbook.xml.rels", relations},
            {"xl/styles.xml", styles}, {"xl/worksheets/sheet1.xml", "<worksheet/>"},
            {"xl/worksheets/sheet2.xml", sheet}}));
    // Without --sheet the first sheet, 说明, is read, and it has no rows.
    const CliRun first = runCli({"import", path, "--database", m_history});
    QCOMPARE(first.exitCode, 2);
    QVERIFY2(first.err.contains("has no keyword column"), first.err);
    const CliRun named = runCli({"import", path, "--sheet", "搜索词", "--database", m_history});
    QCOMPARE(named.exitCode, 0);
    // The refused try above took no ID, so the named sheet became import 1.
    const CliRun roots = runCli(
        {"roots", "连衣裙", "--database", m_history, "--data", "1", "--word", "女", "-f", "tsv"});
    QCOMPARE(roots.exitCode, 0);
    // The percent format changes only how Excel shows the cell: its stored 0.125 must come back as
    // it is, while the text 10% of the csv becomes 0.1.
    QCOMPARE(roots.out,
        utf8("keyword\theat\tcount\tbest_position\tappearances\tsource\t搜索人气\t点击率\t"
             "在线商品数\n"
             "连衣裙 女\t1\t\t1\t1\t\t1000\t0.125\t500\n"));

    const QString out = m_dir->filePath("蓝海词.xlsx");
    const CliRun blue = runCli(
        {"blue", "连衣裙", "--database", m_history, "--data", "1", "-f", "xlsx", "-o", out});
    QCOMPARE(blue.exitCode, 0);
    // The row has four cells for five titles, as the empty source at its end leaves none. A single
    // demand is its own median, so the bound has to let an equal value through.
    QCOMPARE(xlsxCells(out),
        (QList<QStringList>{{"关键词", "搜索人气", "在线商品数", "需求供给比", "来源"},
            {"连衣裙 女", "1000", "500", "2"}}));
}

void TestImportCommands::titleByDemand()
{
    QCOMPARE(runCli({"import", write("a.csv", kExport), "--database", m_history}).exitCode, 0);
    // By the heat, 女 (first place) comes before 夏季; by 搜索人气, 夏季 (3 000) before 女 (1 000),
    // and the coverage is that of the export's 5 000: 显瘦, of its own 裙 显瘦, stays out, as no
    // keyword holds it with 连衣裙.
    const CliRun heat = runCli({"title", "连衣裙", "--database", m_history, "--budget", "16"});
    QCOMPARE(heat.exitCode, 0);
    // A Han character takes 2 units, so these 8 characters fill the budget of 16 exactly.
    QVERIFY2(heat.out.startsWith(utf8("连衣裙女夏季红色\n16 of 16 units, coverage 100.0% of the "
                                      "heat of 3 keywords")),
        heat.out);
    const CliRun demand
        = runCli({"title", "连衣裙", "--database", m_history, "--budget", "16", "--data", "1"});
    QCOMPARE(demand.exitCode, 0);
    // Covered are 夏季 with 3000 and 女 with 1000, that is 4000 of 5000. 连衣裙 红色 is one of the 5
    // keywords but adds no demand.
    QVERIFY2(demand.out.startsWith(utf8("连衣裙夏季女红色\n16 of 16 units, coverage 80.0% of the "
                                        "搜索人气 of 5 keywords")),
        demand.out);
    QVERIFY2(demand.out.contains(utf8("\n  搜索人气  word\n      4000  连衣裙\n")), demand.out);
    const CliRun unknown
        = runCli({"title", "连衣裙", "--database", m_history, "--data", "1", "--by", "访客数"});
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.err,
        utf8("queyuxingpan-cli: --by \"访客数\" is no column of import 1 (a.csv)'s numbers: "
             "搜索人气, 点击率, 在线商品数\n"));
}

void TestImportCommands::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err"); // its first line

    QTest::newRow("import of nothing")
        << QStringList{"import"}
        << utf8("queyuxingpan-cli: import takes one export file, or --list, or --delete ID");
    // a.csv is not written here, so the clash has to be found before the file is opened.
    QTest::newRow("import and list") << QStringList{"import", "a.csv", "--list"}
                                     << utf8("queyuxingpan-cli: import takes one export file, or "
                                             "--list, or --delete ID");
    QTest::newRow("list with a name") << QStringList{"import", "--list", "--name",
        "连衣裙"} << utf8("queyuxingpan-cli: --name and --sheet go with an export file to import");
    QTest::newRow("blue without data") << QStringList{"blue", "连衣裙"}
                                       << utf8("queyuxingpan-cli: blue needs --data: an import's "
                                               "ID or an export file");
    // init() records no import, so ID 1 does not exist: the number has to be checked before the
    // data is looked up.
    QTest::newRow("bad min-demand") << QStringList{"blue", "连衣裙", "--data", "1", "--min-demand",
        "many"} << utf8("queyuxingpan-cli: --min-demand takes a number of 0 or more, not \"many\"");
    QTest::newRow("by without data") << QStringList{"title", "连衣裙", "--by",
        "搜索人气"} << utf8("queyuxingpan-cli: --by names a column of --data, which is missing");
    QTest::newRow("sort without data")
        << QStringList{"roots", "连衣裙", "--sort", "需求供给比"}
        << utf8("queyuxingpan-cli: --sort orders by the numbers of --data, which is missing");
}

void TestImportCommands::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(arguments + QStringList{"--database", m_history});
    QCOMPARE(run.exitCode, 2);
    // Further lines may follow the message, so the comparison stops at the first.
    QCOMPARE(run.err.split('\n').first(), err);
}

// Runs the tests with a QCoreApplication, which needs no display. The moc file has to be included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestImportCommands)
#include "TestImportCommands.moc"
