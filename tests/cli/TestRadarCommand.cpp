/*
 * Records five runs into a temporary history, then calls the radar command on it through runCli
 * and checks the exit code, standard output, standard error and written files. initTestCase fills
 * the history once and the tests after it use that same database, so the places recorded there
 * decide the text they expect. ofAWatch also adds a watch, which stays for the tests that follow.
 * Refused command lines come from a table and share one check.
 */
#include "CliTestSupport.h"
#include "HistoryStore.h"
#include "RecordedRuns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace queyu::test;
using namespace Qt::StringLiterals;

// "radar" run as a user runs it, over runs recorded into a history file.
class TestRadarCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheClasses();
    void ofAWatch();
    void guardsSpreadsheetFiles();
    void workbook();
    void refuses_data();
    void refuses();

private:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    QString m_database;
};

// Four runs of 枸杞 a day apart, in the last a keyword that reads like a formula; one run of 黄芪.
void TestRadarCommand::initTestCase()
{
    m_database = path(u"history.sqlite3"_s);
    QString error;
    // The store is destroyed when this method returns, before the commands under test open the
    // same file.
    std::unique_ptr<HistoryStore> store = HistoryStore::open(m_database, &error);
    QVERIFY2(store, qPrintable(error));
    const auto day = [](int n) { return QDateTime(QDate(2026, 12, n), QTime(9, 0), Qt::UTC); };
    // The order in the list gives the place: 宁夏枸杞 is 1 and 枸杞子 is 2 here. The swap from the third
    // run on makes the first fall and the second rise.
    const QStringList before{u"宁夏枸杞:"_s, u"枸杞子:"_s};
    QVERIFY(recordRun(store->writer(), {u"枸杞"_s}, {{u"枸杞"_s, before}}, day(1)));
    QVERIFY(recordRun(store->writer(), {u"枸杞"_s}, {{u"枸杞"_s, before}}, day(2)));
    QVERIFY(recordRun(
        store->writer(), {u"枸杞"_s}, {{u"枸杞"_s, {u"枸杞子:"_s, u"宁夏枸杞:"_s}}}, day(3)));
    QVERIFY(recordRun(store->writer(), {u"枸杞"_s},
        {{u"枸杞"_s, {u"枸杞子:"_s, u"宁夏枸杞:"_s, u"=1+1:"_s}}}, day(4)));
    // A single run, so that the refusal for having nothing to compare has a name to use.
    QVERIFY(recordRun(store->writer(), {u"黄芪"_s}, {{u"黄芪"_s, {u"黄芪片:"_s}}}, day(3)));
}

void TestRadarCommand::listsTheClasses()
{
    const CliRun run = runCli({u"radar"_s, u"--database"_s, m_database, u"枸杞"_s});
    QCOMPARE(run.exitCode, 0);
    const QString out = QString::fromUtf8(run.out);
    // Places go from the oldest run to the newest, with a dash where the word was absent: 枸杞子
    // stood at 2, 2, 1, 1. The arrow says 2→1 although the last two runs agree, so the change is
    // not measured against the previous run alone.
    for (const QString &line : {u"  New (1)\n    =1+1 (3)  places — — — 3\n"_s,
             u"  Rising (1)\n    枸杞子 (2→1)  places 2 2 1 1\n"_s,
             u"  Falling (1)\n    宁夏枸杞 (1→2)  places 1 1 2 2\n"_s, u"  Vanished (0)\n"_s})
        QVERIFY2(out.contains(line), qPrintable(out));
    // In Chinese, as a user on a Chinese system reads it.
    QProcessEnvironment chinese = QProcessEnvironment::systemEnvironment();
    chinese.insert(u"QUEYU_LANG"_s, u"zh_CN"_s);
    const CliRun zh = runCli({u"radar"_s, u"--database"_s, m_database, u"枸杞"_s}, {}, chinese);
    QCOMPARE(zh.exitCode, 0);
    QVERIFY2(zh.out.contains("  新词 (1)\n"), zh.out);
    QVERIFY2(zh.out.contains("  消失 (0)\n"), zh.out);
}

void TestRadarCommand::ofAWatch()
{
    // A watch of 枸杞: its radar is that of its names.
    const CliRun added = runCli({u"watch"_s, u"add"_s, u"枸杞监控"_s, u"--name"_s, u"枸杞"_s,
        u"--every"_s, u"24h"_s, u"--database"_s, m_database});
    QVERIFY2(added.exitCode == 0, added.err);
    const CliRun byWatch
        = runCli({u"radar"_s, u"--database"_s, m_database, u"--watch"_s, u"枸杞监控"_s});
    QCOMPARE(byWatch.exitCode, 0);
    // Compared byte for byte, so the output may not tell which way the names were given.
    QCOMPARE(byWatch.out, runCli({u"radar"_s, u"--database"_s, m_database, u"枸杞"_s}).out);
    const CliRun unknown
        = runCli({u"radar"_s, u"--database"_s, m_database, u"--watch"_s, u"黄芪监控"_s});
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(QString::fromUtf8(unknown.err).contains(u"there is no watch named \"黄芪监控\""_s),
        unknown.err);
}

void TestRadarCommand::guardsSpreadsheetFiles()
{
    // Standard output, which scripts read, gets the text as it is.
    const CliRun plain
        = runCli({u"radar"_s, u"--database"_s, m_database, u"枸杞"_s, u"-f"_s, u"csv"_s});
    QCOMPARE(plain.exitCode, 0);
    QVERIFY2(plain.out.startsWith("name,class,word,trail,"), plain.out);
    QVERIFY2(plain.out.contains("枸杞,new,=1+1,— — — 3,,3,,1,,,\r\n"), plain.out);
    // A file gets the byte-order mark and guarded cells.
    const QString file = path(u"radar.csv"_s);
    const CliRun toFile = runCli(
        {u"radar"_s, u"--database"_s, m_database, u"枸杞"_s, u"-f"_s, u"csv"_s, u"-o"_s, file});
    QCOMPARE(toFile.exitCode, 0);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The escape \xBF ends at the n of name because n is no hex digit; a header starting with a
    // letter from a to f would be swallowed by it.
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBFname,class,word,"), bytes);
    // The apostrophe makes a spreadsheet take =1+1 as text instead of computing it.
    QVERIFY2(bytes.contains("枸杞,new,'=1+1,— — — 3,,3,,1,,,\r\n"), bytes);
    const CliRun jsonl
        = runCli({u"radar"_s, u"--database"_s, m_database, u"枸杞"_s, u"-f"_s, u"jsonl"_s});
    QCOMPARE(jsonl.exitCode, 0);
    // Runs without the word are null here, where the CSV trail has a dash.
    QVERIFY2(jsonl.out.contains(R"("trail":[null,null,null,3],"word":"=1+1"})"), jsonl.out);
}

void TestRadarCommand::workbook()
{
    const QString file = path(u"radar.xlsx"_s);
    const CliRun run = runCli(
        {u"radar"_s, u"--database"_s, m_database, u"枸杞"_s, u"-f"_s, u"xlsx"_s, u"-o"_s, file});
    QCOMPARE(run.exitCode, 0);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // An xlsx file is a ZIP archive, which begins with PK; the cells are not examined.
    QVERIFY(written.read(2) == "PK");
}

void TestRadarCommand::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("no name") << QStringList{} << u"radar needs the names"_s;
    QTest::newRow("names and a watch")
        << QStringList{u"枸杞"_s, u"--watch"_s, u"w"_s} << u"not both"_s;
    QTest::newRow("one run") << QStringList{u"黄芪"_s} << u"nothing to compare: only one run"_s;
    QTest::newRow("no run") << QStringList{u"甘草"_s} << u"no runs of these names"_s;
    QTest::newRow("one run asked") << QStringList{u"枸杞"_s, u"--runs"_s, u"1"_s} << u"--runs"_s;
    // Refused because no -o names a file for the workbook.
    QTest::newRow("workbook to standard output")
        << QStringList{u"枸杞"_s, u"-f"_s, u"xlsx"_s} << u"xlsx"_s;
    QTest::newRow("negative change")
        << QStringList{u"枸杞"_s, u"--min-change"_s, u"-5"_s} << u"--min-change takes"_s;
}

void TestRadarCommand::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const CliRun run = runCli(QStringList{u"radar"_s, u"--database"_s, m_database} + arguments);
    QCOMPARE(run.exitCode, 2);
    // The message goes to standard error alone, so a script reading the output does not take it
    // for data.
    QVERIFY2(run.out.isEmpty(), run.out);
    QVERIFY2(QString::fromUtf8(run.err).contains(error), run.err);
}

QTEST_GUILESS_MAIN(TestRadarCommand)
#include "TestRadarCommand.moc"
