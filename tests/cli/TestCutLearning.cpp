/*
 * Runs the cut command through runCli and checks how new words get into a user dictionary: --learn
 * proposes words found in a run's keywords, and --accept writes the chosen ones to the dictionary
 * file. The keywords come from the rows of writeRows or, in learnsFromTheHistory, from a run that
 * is first mined from a loopback server into a database. The tests then look at exit code, output,
 * messages and the files left behind. What they write goes into a temporary folder of their own,
 * so no test depends on another, but the runs within a test build on each other and must keep
 * their order.
 */
#include "CliTestSupport.h"
#include "LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu::test;

namespace {

// Output is compared byte by byte, so the literals given here have to be UTF-8 in the built
// program as well.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// Suggestions for cups in a file of ours: 鸾翎, a brand no dictionary has, recurs across the
// answers of several queries; 雀羽杯 is the text of the queries whose answers hold it.
QString writeRows(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("cups.tsv");
    QFile file(path);
    // An empty path means that the file could not be opened.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // 鸾翎 is in seven keywords under four queries: two for 保温杯, one for 保温杯 推荐, two for 水杯 and two
    // for 吸管杯. learnListsProposals expects this 7 and 4, so changing a row changes its numbers.
    // 雀羽杯 is in ten keywords, but each answers a query that already holds it, and it must not be
    // proposed.
    file.write(utf8("seed\tquery\tlevel\tposition\tkeyword\tcount\n"
                    "保温杯\t保温杯\t0\t1\t鸾翎保温杯\t\n"
                    "保温杯\t保温杯\t0\t2\t保温杯鸾翎儿童\t\n"
                    "保温杯\t保温杯\t0\t3\t保温杯男士高端\t\n"
                    "保温杯\t保温杯\t0\t4\t保温杯女士便携\t\n"
                    "保温杯\t保温杯\t0\t5\t保温杯316不锈钢\t\n"
                    "保温杯\t保温杯 推荐\t0\t1\t鸾翎保温杯推荐\t\n"
                    "保温杯\t保温杯 推荐\t0\t2\t保温杯推荐品牌\t\n"
                    "保温杯\t保温杯 推荐\t0\t3\t保温杯推荐学生\t\n"
                    "保温杯\t水杯\t0\t4\t鸾翎水杯\t\n"
                    "保温杯\t水杯\t0\t5\t水杯女夏季鸾翎\t\n"
                    "保温杯\t水杯\t0\t1\t水杯大容量\t\n"
                    "保温杯\t水杯\t0\t2\t水杯玻璃\t\n"
                    "保温杯\t吸管杯\t0\t3\t鸾翎吸管杯\t\n"
                    "保温杯\t吸管杯\t0\t4\t儿童吸管杯鸾翎同款\t\n"
                    "保温杯\t吸管杯\t0\t5\t吸管杯成人\t\n"
                    "保温杯\t吸管杯\t0\t1\t吸管杯防摔\t\n"
                    "保温杯\t雀羽杯\t0\t2\t雀羽杯大容量\t\n"
                    "保温杯\t雀羽杯\t0\t3\t雀羽杯儿童\t\n"
                    "保温杯\t雀羽杯\t0\t4\t雀羽杯女生\t\n"
                    "保温杯\t雀羽杯\t0\t5\t雀羽杯男\t\n"
                    "保温杯\t雀羽杯 儿童\t0\t1\t雀羽杯儿童吸管\t\n"
                    "保温杯\t雀羽杯 儿童\t0\t2\t雀羽杯儿童上学\t\n"
                    "保温杯\t雀羽杯 儿童\t0\t3\t儿童雀羽杯\t\n"
                    "保温杯\t雀羽杯 大容量\t0\t4\t雀羽杯大容量男\t\n"
                    "保温杯\t雀羽杯 大容量\t0\t5\t雀羽杯大容量1000ml\t\n"
                    "保温杯\t雀羽杯 大容量\t0\t1\t大容量雀羽杯女\t\n"));
    return path;
}

// A failed check leaves this function only; the calling test is marked as failed but runs on. The
// file is closed on return, so the bytes are written out before a later runCli reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// cut --learn and cut --accept: the words a run's keywords suggest, and adding them to the user
// dictionary.
class TestCutLearning : public QObject
{
    Q_OBJECT

private slots:
    void learnListsProposals_data();
    void learnListsProposals();
    void learnWritesAFile();
    void learnsFromTheHistory();
    void acceptAddsToTheDictionary();
    void acceptAddsToTheWindowsDictionary();
    void wrongCommandLines_data();
    void wrongCommandLines();
};

void TestCutLearning::learnListsProposals_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("expected");
    // The same proposal in each format. Text puts the word last, after right-aligned numbers,
    // while the others put it first. csv ends its lines with CR LF, the rest with LF alone.
    QTest::newRow("text") << "text"
                          << utf8("keywords   queries  cohesion   freedom  word\n"
                                  "       7         4      2.16      1.95  鸾翎\n");
    QTest::newRow("tsv") << "tsv"
                         << utf8("word\tkeywords\tqueries\tcohesion\tfreedom\n"
                                 "鸾翎\t7\t4\t2.16\t1.95\n");
    QTest::newRow("csv") << "csv"
                         << utf8("word,keywords,queries,cohesion,freedom\r\n"
                                 "鸾翎,7,4,2.16,1.95\r\n");
    QTest::newRow("jsonl") << "jsonl"
                           << utf8("{\"word\":\"鸾翎\",\"keywords\":7,\"queries\":4,"
                                   "\"cohesion\":2.16,\"freedom\":1.95}\n");
}

void TestCutLearning::learnListsProposals()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString rows = writeRows(dir);
    const CliRun learnt = runCli({"cut", "--from", rows, "--learn", "-f", format});
    QVERIFY2(learnt.exitCode == 0, learnt.err);
    // The whole output is compared, so a second proposal, such as 雀羽杯, would fail every row.
    QCOMPARE(learnt.out, expected);
}

// The proposals written to a file are a csv file as the cuts are: a byte-order mark for
// Excel, the rows counted; and the output may not replace what the run reads.
void TestCutLearning::learnWritesAFile()
{
    QTemporaryDir dir;
    const QString rows = writeRows(dir);
    const QString out = dir.filePath("new-words.csv");
    const CliRun learnt = runCli({"cut", "--from", rows, "--learn", "-f", "csv", "-o", out});
    QVERIFY2(learnt.exitCode == 0, learnt.err);
    // The count is of proposals; the header line is not included.
    QVERIFY2(learnt.err.contains("wrote 1 row to"), learnt.err);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The byte-order mark belongs to the file only: the csv row of learnListsProposals, read from
    // standard output, has none.
    QCOMPARE(file.readAll(),
        utf8("\xEF\xBB\xBFword,keywords,queries,cohesion,freedom\r\n"
             "鸾翎,7,4,2.16,1.95\r\n"));

    const QString dict = dir.filePath("user-dict.txt");
    writeFile(dict, utf8("斯凯奇\n"));
    // This run reads both the rows and the dictionary, so each is tried as the output in turn.
    for (const QString &input : {rows, dict}) {
        const CliRun over = runCli(
            {"cut", "--from", rows, "--user-dict", dict, "--learn", "-f", "tsv", "-o", input});
        QCOMPARE(over.exitCode, 2);
        QVERIFY2(over.err.contains("writing there would replace an input"), over.err);
    }
    // The refused runs must leave the rows usable, so a plain cut from them still has to succeed.
    QCOMPARE(runCli({"cut", "--from", rows}).exitCode, 0);
}

void TestCutLearning::learnsFromTheHistory()
{
    // A run of four names mined from a service answering with cups; 雀羽杯 is a name, so its
    // own answers repeat it.
    const Graph graph{
        {"保温杯",
            {"鸾翎保温杯", "保温杯鸾翎儿童", "保温杯男士高端", "保温杯女士便携", "保温杯316不锈钢",
                "鸾翎保温杯推荐", "保温杯推荐品牌"}},
        {"水杯", {"鸾翎水杯", "水杯女夏季鸾翎", "水杯大容量", "水杯玻璃"}},
        {"吸管杯", {"鸾翎吸管杯", "儿童吸管杯鸾翎同款", "吸管杯成人", "吸管杯防摔"}},
        {"雀羽杯",
            {"雀羽杯大容量", "雀羽杯儿童", "雀羽杯女生", "雀羽杯男", "雀羽杯儿童吸管",
                "大容量雀羽杯女"}},
    };
    LoopbackServer server(serve(graph));
    QTemporaryDir dir;
    const QString database = dir.filePath("h.sqlite3");
    const QStringList names{"保温杯", "水杯", "吸管杯", "雀羽杯"};
    // Mining comes first because it fills the database; the cut below finds the run again by the
    // same four names.
    QCOMPARE(runCli(QStringList{"--host", server.host(), "--database", database, "--interval", "0"}
                 + names)
                 .exitCode,
        0);
    // --whole-run puts the keywords of all four names together. Without it, as in the last check
    // of this test, the same names give no proposal.
    const CliRun learnt = runCli(
        QStringList{"cut", "--learn", "--whole-run", "--database", database, "-f", "tsv"} + names);
    QVERIFY2(learnt.exitCode == 0, learnt.err);
    const QList<QByteArray> lines = learnt.out.split('\n');
    // value() gives an empty array for a line that is not there, so output that is too short fails
    // the check and does not crash the test.
    QCOMPARE(lines.value(0), utf8("word\tkeywords\tqueries\tcohesion\tfreedom"));
    // Three answers to 保温杯, two to 水杯 and two to 吸管杯 hold 鸾翎: seven keywords, three queries. That
    // is one query fewer than in writeRows, where 保温杯 推荐 is a query of its own. The two scores
    // after the counts are left open.
    QVERIFY2(lines.value(1).startsWith(utf8("鸾翎\t7\t3\t")), learnt.out);
    // Looked for without 杯, so that a proposal of any length containing 雀羽 fails.
    QVERIFY2(!learnt.out.contains(utf8("雀羽")), learnt.out);
    // One name's keywords alone: too few queries.
    QCOMPARE(runCli(QStringList{"cut", "--learn", "--database", database, "-f", "tsv"} + names).out,
        utf8("word\tkeywords\tqueries\tcohesion\tfreedom\n"));
}

void TestCutLearning::acceptAddsToTheDictionary()
{
    QTemporaryDir dir;
    const QString rows = writeRows(dir);
    const QString dict = dir.filePath("dict.txt");
    // The last line has no line end on purpose. --accept has to add one first, or 斯凯奇 and 鸾翎 would
    // run together into a single word.
    writeFile(dict, utf8("# brands\n斯凯奇"));
    // Proposed, nothing changes: the cut is the same before and after.
    const CliRun before = runCli({"cut", "--from", rows, "--user-dict", dict});
    QCOMPARE(runCli({"cut", "--from", rows, "--learn", "--user-dict", dict}).exitCode, 0);
    QCOMPARE(runCli({"cut", "--from", rows, "--user-dict", dict}).out, before.out);
    QCOMPARE(contentsOf(dict), utf8("# brands\n斯凯奇"));

    // Two words are given but 斯凯奇 is in the file already, so one is added. The comment line and
    // the order of the old words stay as they were.
    const CliRun accepted = runCli({"cut", "--accept", "鸾翎", "斯凯奇", "--user-dict", dict});
    QVERIFY2(accepted.exitCode == 0, accepted.err);
    QVERIFY2(accepted.err.contains(utf8("added 1 word to")), accepted.err);
    QCOMPARE(contentsOf(dict), utf8("# brands\n斯凯奇\n鸾翎\n"));
    // Accepting a word that is already there is no error and leaves the file as it is.
    QCOMPARE(runCli({"cut", "--accept", "鸾翎", "--user-dict", dict}).exitCode, 0);
    QCOMPARE(contentsOf(dict), utf8("# brands\n斯凯奇\n鸾翎\n"));
    // Accepted, it is cut whole and proposed no more.
    const CliRun after = runCli({"cut", "--from", rows, "--user-dict", dict});
    // The pieces are parted by bars. 鸾翎 as one piece at the end shows that the accepted word is
    // used for cutting.
    QVERIFY2(after.out.contains(utf8("水杯女夏季鸾翎\t水杯 | 女 | 夏季 | 鸾翎\n")), after.out);
    // The only proposal is now a dictionary word, so the header is all that is left.
    QCOMPARE(runCli({"cut", "--from", rows, "--learn", "--user-dict", dict, "-f", "tsv"}).out,
        utf8("word\tkeywords\tqueries\tcohesion\tfreedom\n"));
}

void TestCutLearning::acceptAddsToTheWindowsDictionary()
{
#ifdef Q_OS_WIN
    QSKIP("the window's settings folder is the user's application data folder there");
#else
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the settings folder into the temporary one, so the dictionary of whoever runs the test
    // is not touched. The rest of the environment is passed on as it is.
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    const CliRun accepted = runCli({"cut", "--accept", "鸾翎"}, {}, environment);
    QVERIFY2(accepted.exitCode == 0, accepted.err);
    // Without --user-dict the word goes to the dictionary in the settings folder. Neither that
    // folder nor the file exists beforehand, so --accept has to create both.
    QCOMPARE(contentsOf(dir.filePath("config/queyuxingpan/user-dict.txt")), utf8("鸾翎\n"));
#endif
}

void TestCutLearning::wrongCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("said");
    // --accept takes its words from the command line, so options about reading keywords or writing
    // cuts are refused beside it. The message has to name the option at fault.
    QTest::newRow("accept with keywords") << QStringList{"cut", "--accept", "鸾翎", "--from", "x"}
                                          << QByteArray("give no --from with it");
    QTest::newRow("accept with csv-raw")
        << QStringList{"cut", "--accept", "鸾翎", "--csv-raw"} << QByteArray("give no --csv-raw");
    // A blank word counts as no word.
    QTest::newRow("accept nothing")
        << QStringList{"cut", "--accept", " "} << QByteArray("--accept needs the words");
    // An output file is given, so it is the workbook format itself that --learn refuses.
    QTest::newRow("learn into a workbook") << QStringList{"cut", "--from", "x", "--learn", "-f",
        "xlsx", "-o", "x.xlsx"} << QByteArray("--learn writes text, tsv, csv or jsonl");
    QTest::newRow("learn from nothing")
        << QStringList{"cut", "--learn"} << QByteArray("cut needs the names of a run");
}

void TestCutLearning::wrongCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, said);
    // "x" in the rows is a file that no test creates. The error must be about the options, so a
    // message about a file that cannot be read would fail the row.
    const CliRun run = runCli(arguments);
    // 2 is the exit code for a refused command line, the same as for an output that would replace
    // an input.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(said), run.err);
}

QTEST_GUILESS_MAIN(TestCutLearning)
#include "TestCutLearning.moc"
