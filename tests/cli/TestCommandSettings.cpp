/*
 * Checks how command lines become settings, without running a command. Most tests build a
 * CommandInput with inputOf, hand it to one of the readers and look at the reading that comes
 * back: either its settings are set, or its error says why the line was refused. Tests with a
 * _data companion take rows of arguments or text with the result expected for them; the others go
 * through several command lines in one body. commandWords covers the step before the readers,
 * where chooseCommand finds the command word and takes it out of the arguments. The tests share no
 * state, so their order does not matter.
 */
#include "Command.h"
#include "CommandWord.h"
#include "DiffCommand.h"
#include "HistoryCommand.h"
#include "MineOptionTable.h"
#include "RootsCommand.h"
#include "TitleCommand.h"

#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

// Puts the program's name first, as argv has it, and then each argument as UTF-8 bytes:
// inputOf({"a"}) holds "queyuxingpan-cli" and "a". Expected argument lists can be built the same
// way and compared whole, as commandWords does.
CommandInput inputOf(const QStringList &arguments)
{
    CommandInput input;
    input.arguments = {"queyuxingpan-cli"};
    for (const QString &argument : arguments)
        input.arguments.append(argument.toUtf8());
    return input;
}

using RunPair = std::pair<qint64, qint64>;

} // namespace

// Reading the command lines of "history", "diff", "roots" and "title" (what follows the
// command word).
class TestCommandSettings : public QObject
{
    Q_OBJECT
private slots:
    void commandTable();
    void sinceDates_data();
    void sinceDates();
    void diffErrors_data();
    void diffErrors();
    void diffOptions();
    void historyNames();
    void commandWords_data();
    void commandWords();
    void analysisErrors_data();
    void analysisErrors();
    void rootsOptions();
    void titleOptions();
};

// The table holds every command once, mining the one without a word, and each entry reads its
// command line with its own command's reader.
void TestCommandSettings::commandTable()
{
    // The qualified name is needed: inside this class a plain commandTable() would find the test
    // method, which returns nothing.
    const std::vector<std::unique_ptr<Command>> table = queyu::commandTable();
    QList<QByteArray> words;
    for (const std::unique_ptr<Command> &command : table) {
        // Looked up before it is appended, so a word that comes twice fails here under its own
        // name and not just as a difference between the lists below.
        QVERIFY2(!words.contains(command->word()), command->word().constData());
        words.append(command->word());
        QVERIFY(!command->options().isEmpty());
        QVERIFY(!command->help().isEmpty());
    }
    // The lists are compared by position, so a command added to the table has to be added here at
    // the same place. The check of table[2] below also relies on "diff" being third.
    QList<QByteArray> expected{
        "", "history", "diff", "radar", "roots", "title", "cut", "watch", "import", "blue"};
#ifndef Q_OS_WIN
    // Expected at the end of the table, and on platforms other than Windows only.
    expected.append("team");
#endif
    QCOMPARE(words, expected);

    // With nothing but the program's name, diff has no names to work on and is refused. The same
    // error text from the table's entry and from readDiffSettings shows that the entry uses that
    // reader.
    CommandInput input;
    input.arguments = {"queyuxingpan-cli"};
    QString error;
    QVERIFY(!table[2]->read(input, &error));
    QCOMPARE(error, readDiffSettings(input).error);
    // With --help each entry has to accept the line, also those that would otherwise miss their
    // names, as diff did just above.
    input.arguments.append("--help");
    for (const std::unique_ptr<Command> &command : table)
        QVERIFY2(command->read(input, &error), qPrintable(error));
}

void TestCommandSettings::sinceDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment"); // invalid: refused
    const QDate day(2026, 12, 7);
    QTest::newRow("a day, from its start, local time")
        << "2026-12-07" << QDateTime(day, QTime(0, 0), Qt::LocalTime);
    // A time without a zone is local time. The expected moment is built as local time too, so the
    // row holds in whatever zone the test runs.
    QTest::newRow("local date and time")
        << "2026-12-07T09:30" << QDateTime(day, QTime(9, 30), Qt::LocalTime);
    QTest::newRow("with seconds") << "2026-12-07T09:30:15"
                                  << QDateTime(day, QTime(9, 30, 15), Qt::LocalTime);
    QTest::newRow("UTC") << "2026-12-07T09:30Z" << QDateTime(day, QTime(9, 30), Qt::UTC);
    // The clock at +08:00 is eight hours ahead of UTC, so 09:30 there is 01:30 UTC on the same
    // day.
    QTest::newRow("an offset") << "2026-12-07T09:30+08:00" << QDateTime(day, QTime(1, 30), Qt::UTC);
    // From here on the moment is a default QDateTime, which is invalid and so means refused.
    // "2026-02-30" has the right shape but names no day, while "26-12-07" already fails by its
    // two-digit year.
    QTest::newRow("no such month") << "2026-13-01" << QDateTime();
    QTest::newRow("no such day") << "2026-02-30" << QDateTime();
    QTest::newRow("no such hour") << "2026-12-07T25:00" << QDateTime();
    QTest::newRow("short year") << "26-12-07" << QDateTime();
    QTest::newRow("words") << "last week" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void TestCommandSettings::sinceDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    // An empty optional is the refusal; there is no error text at this level. The message about
    // the date comes from the reader that calls for it, as the "bad date" row of diffErrors_data
    // shows.
    const std::optional<QDateTime> read = readSinceDate(text);
    QCOMPARE(read.has_value(), moment.isValid());
    if (read)
        QCOMPARE(read->toUTC(), moment.toUTC());
}

// The error column holds a part of the message, which diffErrors looks for anywhere in the text.
// Wording around that part may change without touching the rows.
void TestCommandSettings::diffErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("no names") << QStringList{} << "diff needs the names";
    QTest::newRow("--runs with one id") << QStringList{"--runs", "3"} << "--runs takes two run ids";
    QTest::newRow("--runs with a name") << QStringList{"--runs", "3", "a"} << "--runs takes two";
    QTest::newRow("--runs zero") << QStringList{"--runs", "0", "2"} << "--runs takes two";
    // Each id is valid by itself; it is the pair 3 and 3 that is refused.
    QTest::newRow("--runs of one run")
        << QStringList{"--runs", "3", "3"} << "--runs takes two different runs";
    // No --format is given, so this row also shows that the default format is not one that
    // --csv-safe applies to.
    QTest::newRow("--csv-safe without csv")
        << QStringList{"--csv-safe", "a"} << "--csv-safe applies to --format csv or tsv only";
    QTest::newRow("--runs twice") << QStringList{"--runs", "1", "2", "--runs", "3", "4"}
                                  << "--runs is given twice";
    // Both options are well formed here. What is refused is having them together.
    QTest::newRow("--since and --runs")
        << QStringList{"--since", "2026-12-07", "--runs", "1", "2"} << "give one of them";
    QTest::newRow("bad date") << QStringList{"--since", "2026-12-32", "a"}
                              << "--since takes a date, YYYY-MM-DD";
    // "-5" is taken as the value of --min-change, not as an option of its own, and is then refused
    // as a percentage.
    QTest::newRow("negative change")
        << QStringList{"--min-change", "-5", "a"} << "--min-change takes a percentage";
    QTest::newRow("change not a number")
        << QStringList{"--min-change", "inf", "a"} << "--min-change takes a percentage";
    // The expected text lists the formats of diff in order, so a format added to diff changes this
    // row.
    QTest::newRow("format of mining only")
        << QStringList{"-f", "lines", "a"} << "--format takes one of text, tsv, csv, jsonl";
    QTest::newRow("empty database") << QStringList{"--database", "", "a"} << "--database takes";
    // The folder is looked at while the settings are read, so a wrong output path is reported
    // before any comparing starts. The message has to name the path.
    QTest::newRow("output in a missing folder")
        << QStringList{"-o", "/nonexistent/d.tsv", "a"} << "/nonexistent";
    // An option of another command is refused. Just its name is expected, which leaves the rest of
    // the wording open.
    QTest::newRow("mining option") << QStringList{"--depth", "2", "a"} << "depth";
}

void TestCommandSettings::diffErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // A refusal shows in two places, which are checked in turn: settings stays empty and error
    // tells the reason.
    const DiffSettingsReading reading = readDiffSettings(inputOf(arguments));
    QVERIFY(!reading.settings);
    QVERIFY2(reading.error.contains(error), qPrintable(reading.error));
}

void TestCommandSettings::diffOptions()
{
    // Options stand between the names, and "a" comes twice. The names keep the order of their
    // first appearance and drop the repeat: a, b, a becomes a, b.
    const DiffSettingsReading all = readDiffSettings(inputOf({"a", "--min-change", "12.5",
        "--since", "2026-12-07", "-f", "jsonl", "--database", "/tmp/h.db", "b", "a"}));
    QVERIFY2(all.settings, qPrintable(all.error));
    QCOMPARE(all.settings->names, (QStringList{"a", "b"}));
    QCOMPARE(all.settings->minChangePercent, 12.5);
    QCOMPARE(all.settings->since,
        std::optional(QDateTime(QDate(2026, 12, 7), QTime(0, 0), Qt::LocalTime)));
    QCOMPARE(all.settings->format, HistoryDiffFormat::Jsonl);
    QCOMPARE(all.settings->databasePath, QStringLiteral("/tmp/h.db"));
    QVERIFY(!all.settings->runs);

    // --runs anywhere among the options; names may then be left out.
    const DiffSettingsReading runs = readDiffSettings(inputOf({"-f", "csv", "--runs", "7", "9"}));
    QVERIFY2(runs.settings, qPrintable(runs.error));
    QCOMPARE(runs.settings->runs, std::optional(RunPair(7, 9)));
    // 7 and 9 are both used up by --runs. If it took a single value, 9 would turn up here as a
    // name.
    QVERIFY(runs.settings->names.isEmpty());
    QCOMPARE(runs.settings->format, HistoryDiffFormat::Csv);

    // After "--" everything is a name, "--runs" too.
    const DiffSettingsReading names = readDiffSettings(inputOf({"--", "--runs", "1", "2"}));
    QVERIFY2(names.settings, qPrintable(names.error));
    QCOMPARE(names.settings->names, (QStringList{"--runs", "1", "2"}));
    QVERIFY(!names.settings->runs);

    // --help outranks a wrong value: "x" is no date, yet the reading has settings, with help set,
    // and not an error.
    const DiffSettingsReading help = readDiffSettings(inputOf({"--since", "x", "--help"}));
    QVERIFY(help.settings && help.settings->help);
}

void TestCommandSettings::historyNames()
{
    // Names are trimmed before they are compared, and blank ones are dropped. " 枸杞 " and "枸杞"
    // therefore count as one name and "" disappears, which leaves 枸杞 and b.
    const HistorySettingsReading reading
        = readHistorySettings(inputOf({" 枸杞 ", "", "--database", "/tmp/h.db", "枸杞", "b"}));
    QVERIFY2(reading.settings, qPrintable(reading.error));
    QCOMPARE(reading.settings->names, (QStringList{"枸杞", "b"}));
    QCOMPARE(reading.settings->databasePath, QStringLiteral("/tmp/h.db"));
    QCOMPARE(reading.settings->limit, -1); // every run of the names
    // Without names: the latest runs.
    const HistorySettingsReading none = readHistorySettings(inputOf({"--database", "/tmp/h.db"}));
    QVERIFY2(none.settings, qPrintable(none.error));
    QVERIFY(none.settings->names.isEmpty());
    QCOMPARE(none.settings->limit, kLatestRunsListed);
    // A given --limit replaces the -1 that a name alone would lead to.
    const HistorySettingsReading limited = readHistorySettings(inputOf({"--limit", "3", "a"}));
    QVERIFY2(limited.settings, qPrintable(limited.error));
    QCOMPARE(limited.settings->limit, 3);
    // The limit starts at 1. "0" and "-1" are numbers out of range, "x" and "" are no numbers, and
    // they share one message. Although -1 is what the settings hold for no limit, it cannot be
    // typed.
    for (const char *bad : {"0", "-1", "x", ""}) {
        const HistorySettingsReading refused = readHistorySettings(inputOf({"--limit", bad}));
        QVERIFY(!refused.settings);
        QVERIFY2(
            refused.error.startsWith(u"--limit takes a whole number"), qPrintable(refused.error));
    }
    // --format tsv is good for diff, but history refuses the line.
    QVERIFY(!readHistorySettings(inputOf({"--format", "tsv", "a"})).settings);
}

// Each row holds the arguments as typed, the word to be found and the arguments left once it is
// taken out. Where no word is found, the arguments must come back unchanged.
void TestCommandSettings::commandWords_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("word"); // empty: mining
    QTest::addColumn<QStringList>("commandArguments");
    QTest::newRow("word first") << QStringList{"title", "连衣裙"} << "title"
                                << QStringList{"连衣裙"};
    QTest::newRow("after an option's value") << QStringList{"--host", "127.0.0.1:1", "title",
        "连衣裙"} << "title" << QStringList{"--host", "127.0.0.1:1", "连衣裙"};
    QTest::newRow("after a flag") << QStringList{"--no-progress", "roots", "a"} << "roots"
                                  << QStringList{"--no-progress", "a"};
    QTest::newRow("value attached with =")
        << QStringList{"--database=h.db", "history"} << "history" << QStringList{"--database=h.db"};
    QTest::newRow("short option's value apart")
        << QStringList{"-e", "letters", "diff", "a"} << "diff" << QStringList{"-e", "letters", "a"};
    // "-ed1" is -e with the value "d1" attached, so the next argument is free to be the command
    // word. In the row above, -e stands alone and uses up "letters".
    QTest::newRow("short option's value attached")
        << QStringList{"-ed1", "diff", "a"} << "diff" << QStringList{"-ed1", "a"};
    // "-hf" is -h and -f in one. -f comes last and takes "csv" from the next argument, so "roots"
    // is the first plain one.
    QTest::newRow("compacted flags and a value")
        << QStringList{"-hf", "csv", "roots"} << "roots" << QStringList{"-hf", "csv"};
    // --runs has two values to step over. After just one, "2" would be taken for a name and "diff"
    // would be missed.
    QTest::newRow("two values of --runs")
        << QStringList{"--runs", "1", "2", "diff"} << "diff" << QStringList{"--runs", "1", "2"};
    // "history" belongs to --database here. The first plain argument is "a", which is no command
    // word, so the line is one for mining.
    QTest::newRow("a value that is a command word") << QStringList{
        "--database", "history", "a"} << "" << QStringList{"--database", "history", "a"};
    // Only the first plain argument can be the command word. As 连衣裙 is a name, "title" after it is
    // a name too.
    QTest::newRow("a name first") << QStringList{"连衣裙", "title"} << ""
                                  << QStringList{"连衣裙", "title"};
    QTest::newRow("after --") << QStringList{"--host", "h", "--", "title"} << ""
                              << QStringList{"--host", "h", "--", "title"};
    QTest::newRow("standard input's dash is a name")
        << QStringList{"-", "history"} << "" << QStringList{"-", "history"};
    // The word alone is taken out and "--" stays, so that the reader of history still sees "diff"
    // as a name.
    QTest::newRow("a name after the word stays")
        << QStringList{"history", "--", "diff"} << "history" << QStringList{"--", "diff"};
    QTest::newRow("no arguments") << QStringList{} << "" << QStringList{};
}

void TestCommandSettings::commandWords()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, word);
    QFETCH(QStringList, commandArguments);
    // The options in front of the word must be stepped over before it is known which command they
    // belong to, so those of mining and of the four commands are given together.
    const QList<QCommandLineOption> options = MineOptionTable().options()
        + HistoryCommand::options() + DiffCommand::options() + RootsCommand::options()
        + TitleCommand::options();
    const CommandWordChoice choice = chooseCommand(
        inputOf(arguments).arguments, {"history", "diff", "roots", "title"}, options);
    QCOMPARE(QString::fromUtf8(choice.word), word);
    // inputOf adds the program's name on this side, so the comparison also checks that
    // chooseCommand keeps it in first place.
    QCOMPARE(choice.arguments, inputOf(commandArguments).arguments);
}

// These rows go to the readers of both roots and title, so they use what the two have in common:
// where the keywords come from and the dictionary. A row about an option of just one of them does
// not belong here.
void TestCommandSettings::analysisErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("no source") << QStringList{}
                               << "needs the names of a run, --run ID or --from FILE";
    // This row and the next two each put one other source beside the file: names, a run id, a
    // database. The same message answers all three.
    QTest::newRow("--from and names")
        << QStringList{"--from", "a.tsv", "枸杞"} << "--from reads a file";
    QTest::newRow("--from and --run")
        << QStringList{"--from", "a.tsv", "--run", "3"} << "--from reads a file";
    QTest::newRow("--from and --database")
        << QStringList{"--from", "a.tsv", "--database", "h.db"} << "--from reads a file";
    QTest::newRow("--run and names") << QStringList{"--run", "3", "枸杞"} << "give no names";
    // Ids start above zero, so "0" is refused although it is a number. It gets the same message as
    // "last", which is none.
    QTest::newRow("--run zero") << QStringList{"--run", "0"} << "--run takes a run id";
    QTest::newRow("--run words") << QStringList{"--run", "last"} << "--run takes a run id";
    QTest::newRow("empty --from") << QStringList{"--from", ""} << "--from takes a file name";
    QTest::newRow("empty --user-dict")
        << QStringList{"--user-dict", "", "a"} << "--user-dict takes a file name";
    QTest::newRow("mining option") << QStringList{"--depth", "2", "a"} << "depth";
}

void TestCommandSettings::analysisErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // Both readers have to refuse with the expected text. A message changed for one command alone
    // makes the row fail for the other.
    const RootsSettingsReading roots = readRootsSettings(inputOf(arguments));
    QVERIFY(!roots.settings);
    QVERIFY2(roots.error.contains(error), qPrintable(roots.error));
    const TitleSettingsReading title = readTitleSettings(inputOf(arguments));
    QVERIFY(!title.settings);
    QVERIFY2(title.error.contains(error), qPrintable(title.error));
}

void TestCommandSettings::rootsOptions()
{
    const RootsSettingsReading all = readRootsSettings(
        inputOf({"枸杞", "--top", "20", "-f", "csv", "--csv-safe", "--user-dict", "brands.txt",
            "--stop-words", "stop.txt", "--database", "/tmp/h.db", " 枸杞 ", "枸杞子"}));
    QVERIFY2(all.settings, qPrintable(all.error));
    // " 枸杞 " is the first name again once trimmed and is dropped. 枸杞子 stays, since names are
    // compared whole and not by how they begin.
    QCOMPARE(all.settings->input.names, (QStringList{"枸杞", "枸杞子"}));
    QCOMPARE(all.settings->top, 20);
    QCOMPARE(all.settings->format, RootWordFormat::Csv);
    QVERIFY(all.settings->csvSafe);
    QCOMPARE(all.settings->input.userDictPath, QStringLiteral("brands.txt"));
    QCOMPARE(all.settings->input.stopWordsPath, QStringLiteral("stop.txt"));
    QCOMPARE(all.settings->input.databasePath, QStringLiteral("/tmp/h.db"));

    const RootsSettingsReading from = readRootsSettings(inputOf({"--from", "枸杞.tsv"}));
    QVERIFY2(from.settings, qPrintable(from.error));
    QCOMPARE(from.settings->input.fromPath, QStringLiteral("枸杞.tsv"));
    // As --top 0 is refused further down, 0 in the settings can only mean that --top was not
    // given.
    QCOMPARE(from.settings->top, 0);
    QCOMPARE(from.settings->format, RootWordFormat::Text);

    const RootsSettingsReading run = readRootsSettings(inputOf({"--run", "7"}));
    QVERIFY2(run.settings, qPrintable(run.error));
    QCOMPARE(run.settings->input.runId, 7);

    // Root words read from the history are never written over it.
    QTemporaryDir dir;
    // SQLite keeps its write-ahead log beside the database, under the same name with "-wal" added.
    // The output below is that log and not the database itself, and it is refused all the same.
    // Neither file exists in the new folder, so the paths alone decide.
    const QString history = dir.filePath(QStringLiteral("h.sqlite3"));
    const RootsSettingsReading overHistory
        = readRootsSettings(inputOf({"--database", history, "-o", history + "-wal", "a"}));
    QVERIFY(!overHistory.settings);
    QVERIFY2(
        overHistory.error.contains("would destroy the history"), qPrintable(overHistory.error));

    // A word is looked for in normal form; a workbook goes to a file, never to a terminal or pipe.
    const RootsSettingsReading word
        = readRootsSettings(inputOf({"--word", " ＸＬ ", "-f", "xlsx", "-o", "词根.xlsx", "a"}));
    QVERIFY2(word.settings, qPrintable(word.error));
    // The word is typed in full-width letters with spaces around it. Normal form trims it, makes
    // the letters ordinary ones and lowers their case, which gives "xl".
    QCOMPARE(word.settings->word, QStringLiteral("xl"));
    QVERIFY(word.settings->workbook);
    QCOMPARE(word.settings->outputPath, QStringLiteral("词根.xlsx"));
    // A blank word is an error of its own and is not treated as if --word had been left out.
    const RootsSettingsReading noWord = readRootsSettings(inputOf({"--word", " ", "a"}));
    QVERIFY2(noWord.error.contains("--word takes a word"), qPrintable(noWord.error));
    const RootsSettingsReading toTerminal = readRootsSettings(inputOf({"-f", "xlsx", "a"}));
    QVERIFY(!toTerminal.settings);
    QVERIFY2(toTerminal.error.contains("add --output FILE.xlsx"), qPrintable(toTerminal.error));
#ifdef Q_OS_UNIX
    // /dev/null can be opened for writing but is no regular file, so giving some --output is not
    // enough for a workbook.
    const RootsSettingsReading toDevice
        = readRootsSettings(inputOf({"-f", "xlsx", "-o", "/dev/null", "a"}));
    QVERIFY(!toDevice.settings);
    QVERIFY2(toDevice.error.contains("\"/dev/null\" is not one"), qPrintable(toDevice.error));
#endif
    // "dot" is no format of roots. The message lists those that are, with xlsx after jsonl.
    QVERIFY2(readRootsSettings(inputOf({"-f", "dot", "a"})).error.contains("jsonl, xlsx"),
        qPrintable(readRootsSettings(inputOf({"-f", "dot", "a"})).error));
    QVERIFY(!readRootsSettings(inputOf({"-f", "dot", "a"})).settings);
    QVERIFY(!readRootsSettings(inputOf({"--top", "0", "a"})).settings);
    // As with diff, --help is honoured although "x" is no number for --top.
    const RootsSettingsReading help = readRootsSettings(inputOf({"--top", "x", "--help"}));
    QVERIFY(help.settings && help.settings->help);
}

void TestCommandSettings::titleOptions()
{
    const TitleSettingsReading all = readTitleSettings(
        inputOf({"枸杞", "--budget", "40", "--must", "宁夏", "--must", "特级", "--avoid", "黑"}));
    QVERIFY2(all.settings, qPrintable(all.error));
    QCOMPARE(all.settings->budget, 40);
    // --must may be given more than once. Its words add up in the order given; a later one does
    // not replace an earlier one.
    QCOMPARE(all.settings->must, (QStringList{"宁夏", "特级"}));
    QCOMPARE(all.settings->avoid, (QStringList{"黑"}));

    // A name and nothing else, to show the defaults: a budget of 60 here and, further down, one
    // candidate and no forDevice.
    const TitleSettingsReading plain = readTitleSettings(inputOf({"枸杞"}));
    QVERIFY2(plain.settings, qPrintable(plain.error));
    QCOMPARE(plain.settings->budget, 60);

    // A word of spaces alone is refused with a message, not silently dropped as a blank name is
    // for history.
    const TitleSettingsReading blank = readTitleSettings(inputOf({"枸杞", "--must", "  "}));
    QVERIFY(!blank.settings);
    QVERIFY2(blank.error.contains("--must takes a word"), qPrintable(blank.error));
    QVERIFY(!readTitleSettings(inputOf({"枸杞", "--budget", "0"})).settings);

    const TitleSettingsReading seller = readTitleSettings(
        inputOf({"手机壳", "--brand", "倍思", "--for-device", "--candidates", "3"}));
    QVERIFY2(seller.settings, qPrintable(seller.error));
    QCOMPARE(seller.settings->brand, u"倍思"_s);
    QVERIFY(seller.settings->forDevice);
    QCOMPARE(seller.settings->candidates, 3);
    QVERIFY(!seller.settings->checking);
    QCOMPARE(plain.settings->candidates, 1);
    QVERIFY(!plain.settings->forDevice);

    const TitleSettingsReading check = readTitleSettings(inputOf({"枸杞", "--check", "宁夏枸杞"}));
    QVERIFY2(check.settings, qPrintable(check.error));
    // checking tells whether --check was given and check holds its text, so callers need not judge
    // by the text. The line with --brand above leaves checking false.
    QVERIFY(check.settings->checking);
    QCOMPARE(check.settings->check, u"宁夏枸杞"_s);
    // Three of these lines fail by a single value: a blank text to check, zero candidates, an
    // empty brand. In the other one --check has a usable text, as in the line accepted above, so
    // it is the added -n 2 that is refused.
    for (const QStringList &wrong :
        {QStringList{"枸杞", "--check", " "}, QStringList{"枸杞", "--check", "枸杞子", "-n", "2"},
            QStringList{"枸杞", "--candidates", "0"}, QStringList{"枸杞", "--brand", ""}})
        QVERIFY2(!readTitleSettings(inputOf(wrong)).settings, qPrintable(wrong.join(u' ')));
}

QTEST_GUILESS_MAIN(TestCommandSettings)
#include "TestCommandSettings.moc"
