/*
 * Checks how arguments, name lists and suffix files become either settings or an error, by calling
 * readMineSettings() inside the test process. initTestCase() writes the sample files once into
 * m_dir and the tests share them, so changing one file can affect several cases. read() leads
 * nearly every case to the function under test: it puts the folder's path in place of "@/", turns
 * the arguments into bytes and offers a buffer as standard input. The _data functions list cases
 * row by row, and the functions they are named after hold the checks.
 */
#include "CommandLineArguments.h"
#include "MineSettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace queyu;

namespace {

// The arguments as the program reads them from a Windows command line; for valid text these are
// the UTF-8 bytes a POSIX system passes.
QList<QByteArray> utf8Arguments(const QStringList &arguments)
{
    // The program's name takes place 0, so "argument 2" in a message is the second one after it.
    QList<QByteArray> bytes{"queyuxingpan-cli"};
    for (const QString &argument : arguments)
        bytes.append(CommandLineArguments::utf8Bytes(argument));
    return bytes;
}

} // namespace

class TestMineSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void errors_data();
    void errors();
    void names_data();
    void names();
    void everyOption();
    void standardInputReadOnlyForNames();
    void gbkSuffixFile();
    void headerLeftOut_data();
    void headerLeftOut();
    void listLimits_data();
    void listLimits();
    void workbookToAFile();
    void helpWinsOverBadValues();
    void historyOptions_data();
    void historyOptions();
    void permissionsNamed();

private:
    // The files the cases name, in a folder of their own; "@/" in an argument stands for it.
    QTemporaryDir m_dir;
    // stdinReads, if given, goes up by one each time standard input is opened. listLimits() passes
    // small limits so that its inputs can stay short.
    MineSettingsReading read(const QStringList &arguments, const QByteArray &stdinBytes = {},
        bool stdinIsTerminal = false, int *stdinReads = nullptr,
        const queyu::ReadLimits &limits = queyu::kNameLinesLimits) const;
};

// Qt Test calls this once before all tests and runs none of them if a check in it fails.
void TestMineSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A failed check inside the lambda returns from the lambda only, but the test is marked as
    // failed all the same.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(m_dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    write("empty.txt", {});
    write("名单.txt", "枸杞子\n红枣\n");
    // Three lines that each count as blank: an empty one, one of spaces ended by CR LF, and one
    // with nothing but a byte-order mark.
    write("blank.txt", "\n  \r\n\xEF\xBB\xBF\n");
    // The lone CR ends a line too, so the file holds two suffixes, x and y.
    write("suffixes.txt", "x\ry\n");
    write("latin1.txt", "ok\nalso ok\ncaf\xE9\n");
    // The length is given because the constructor would otherwise stop at the NUL and keep only
    // the a.
    write("nul-byte.txt", QByteArray("a\0b", 3));
    // As Notepad on a Chinese Windows saves it: 枸杞子, 红枣 宁夏.
    write("gbk.txt", "\xE8\xDB\xE8\xBD\xD7\xD3\r\n\xBA\xEC\xD4\xE6 \xC4\xFE\xCF\xC4\r\n");
    // That file and one in UTF-8 joined together (cat gbk.txt utf8.txt).
    write(
        "joined.txt", "\xE8\xDB\xE8\xBD\xD7\xD3\r\n\xBA\xEC\xD4\xE6\r\n\xE6\x9E\xB8\xE6\x9D\x9E\n");
    // A table saved with its header row.
    write(
        "header.csv", "\xE5\xAE\x9D\xE8\xB4\x9D\xE5\x90\x8D\xE7\xA7\xB0,price\n枸杞子,12\n红枣\n");
    write("gbk-suffixes.txt", "\xB4\xF3\xC2\xEB\n\xD0\xC2\xBF\xEE\n"); // 大码, 新款
    // Named as a table, read one name a line all the same, commas and all.
    write("names.csv", "枸杞子,12\n红枣\n");
    // Serves the cases that name a folder where a file is needed. Other cases need missing.txt and
    // the folder none to be absent, so neither may be created here.
    QVERIFY(QDir(m_dir.path()).mkdir("folder"));
}

// Every reading goes through here except that of the argument which is not UTF-8 in
// helpWinsOverBadValues(), as a QString cannot carry such a byte.
MineSettingsReading TestMineSettings::read(const QStringList &arguments,
    const QByteArray &stdinBytes, bool stdinIsTerminal, int *stdinReads,
    const queyu::ReadLimits &limits) const
{
    QStringList expanded;
    // Each argument is copied because replace() changes the text in place.
    for (QString argument : arguments)
        expanded.append(argument.replace(QStringLiteral("@/"), m_dir.path() + u'/'));
    CommandInput input;
    input.arguments = utf8Arguments(expanded);
    input.stdinIsTerminal = stdinIsTerminal;
    // Only the pointer to the counter is captured, so the counter must outlive the reading. Each
    // call gives a new buffer that starts at the first byte.
    input.openStdin = [stdinBytes, stdinReads]() -> std::unique_ptr<QIODevice> {
        if (stdinReads)
            ++*stdinReads;
        auto in = std::make_unique<QBuffer>();
        in->setData(stdinBytes);
        in->open(QIODevice::ReadOnly);
        return in;
    };
    input.listLimits = limits;
    return readMineSettings(input);
}

void TestMineSettings::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("stdinBytes");
    QTest::addColumn<QString>("error"); // a part of the message; "@/" stands for the files' folder

    // Takes standard input last, so that rows without any can leave it out, and fills the columns
    // in their own order, where the error comes third.
    const auto row = [](const char *name, const QStringList &arguments, const QString &error,
                         const QByteArray &stdinBytes = {}) {
        QTest::newRow(name) << arguments << stdinBytes << error;
    };
    // The first bad option is named, whichever comes first and however it is spelled.
    row("first of two bad values", {"--depth", "two", "--concurrency", "99", "a"},
        "--depth takes a whole number from 0 to 100, not \"two\"");
    row("first of two, other order", {"--concurrency", "99", "--depth", "two", "a"},
        "--concurrency takes");
    // Messages use the long name even for an option given as -c.
    row("short names", {"-c", "0", "-d", "x", "a"}, "--concurrency takes");
    // The good -d 1 does not reserve the first place for its bad repeat: -m 0 stands before -d x
    // and is the one named.
    row("bad repeat after a good value", {"-d", "1", "-m", "0", "-d", "x", "a"}, "--max-queries");
    row("bad value before a bad file", {"-i", "-5", "-e", "@/missing.txt", "a"}, "--interval");
    // A file that cannot be read is a bad value of its option, so its place on the command line
    // decides here as well.
    row("bad file before a bad value", {"-e", "@/missing.txt", "-i", "-5", "a"},
        "cannot read suffix file \"@/missing.txt\": there is no such file");
    row("unknown option", {"--frobnicate", "a"}, "frobnicate");
    row("missing value", {"a", "--depth"}, "depth");
    row("bad timeout", {"--timeout", "0", "a"}, "--timeout");
    row("bad slowest pace", {"--max-interval", "-1", "a"},
        "--max-interval takes a whole number from 0 to 3600000, not \"-1\"");
    row("bad retry delay", {"--retry-delay", "-1", "a"},
        "--retry-delay takes a whole number from 0 to 600000, not \"-1\"");
    // Number parsers commonly accept nan, and comparing it with a bound is false either way, so a
    // plain range check could let it through.
    row("timeout not a number", {"--timeout", "nan", "a"}, "--timeout");
    row("bad format", {"--format", "xml", "a"},
        "--format takes one of lines, tsv, csv, jsonl, dot, xlsx, not \"xml\"");
    row("bad host", {"--host", "a/b", "a"}, "--host");

    // Suffix sets.
    row("empty expansion", {"-e", "", "a"},
        "--expand takes letters, digits or a file of "
        "suffixes, not an empty text");
    row("expansion from standard input", {"-e", "-", "a"}, "\"-\" (standard input) is for names");
    row("empty suffix file", {"-e", "@/empty.txt", "a"}, "\"@/empty.txt\" holds no suffixes");
    row("blank suffix file", {"-e", "@/blank.txt", "a"}, "\"@/blank.txt\" holds no suffixes");
    row("suffix file in a missing folder", {"-e", "@/none/s.txt", "a"},
        "the folder \"@/none\" does not exist");
    row("suffix file is a folder", {"-e", "@/folder", "a"}, "\"@/folder\": it is a folder");
    row("suffix file neither UTF-8 nor GBK", {"-e", "@/latin1.txt", "a"},
        "suffix file \"@/latin1.txt\", line 3: neither UTF-8 nor GBK text");
    // A built-in set's name mistyped, and no file of that name.
    row("letter", {"-e", "letter", "a"}, "no file named letter; did you mean letters?");
    // The first -e is right and must not hide the mistyped second one.
    row("digit", {"-e", "digits", "-e", "digit", "a"}, "no file named digit; did you mean digits?");
    // Case matters in the names of the built-in sets, so Letters is looked for as a file.
    row("Letters", {"-e", "Letters", "a"}, "no file named Letters; did you mean letters?");
    row("suffix file with NUL", {"-e", "@/nul-byte.txt", "a"},
        "suffix file \"@/nul-byte.txt\", line 1: holds a NUL character");

    // Names, checked alike wherever they come from.
    row("names file neither UTF-8 nor GBK", {"--input", "@/latin1.txt"},
        "name file \"@/latin1.txt\", line 3: neither UTF-8 nor GBK text");
    row("names file with NUL", {"--input", "@/nul-byte.txt"}, "line 1: holds a NUL character");
    row("names file missing", {"--input", "@/missing.txt"}, "there is no such file");
    row("standard input neither UTF-8 nor GBK", {},
        "standard input, line 2: neither UTF-8 nor GBK text", "a\r\xC3\x28\r");
    row("standard input with NUL", {}, "standard input, line 3: holds a NUL character",
        QByteArray("a\n\nb\0\n", 6));
    // The six UTF-8 bytes of 枸杞 also pair up as three GBK characters. Decoding alone would
    // therefore report nothing and yield wrong names, so the line has to be recognised as UTF-8.
    row("names file of two encodings", {"--input", "@/joined.txt"},
        "name file \"@/joined.txt\", line 3: UTF-8 text in a file read as GBK");
    row("standard input of two encodings", {}, "standard input, line 2: UTF-8 text in a file",
        QByteArray("\xBA\xEC\xD4\xE6\n") + QString::fromUtf8("枸杞\n").toUtf8());
    row("suffix file of two encodings", {"-e", "@/joined.txt", "a"},
        "suffix file \"@/joined.txt\", line 3: UTF-8 text");
    // The dash asks for names from standard input while a is already a name: the two sources
    // cannot be combined.
    row("names twice", {"--input", "-", "a"}, "--input");
    // The surrogate turns into three bytes that UTF-8 does not allow, and the message shows one
    // replacement character for each.
    row("name with a lone surrogate",
        {"a", QStringLiteral("b") + QChar(0xD800) + QStringLiteral("c")},
        "argument 2 (\"b\uFFFD\uFFFD\uFFFDc\") is not UTF-8 text");
    // Options count as arguments too: -o is the first and its value the second.
    row("path with a lone low surrogate", {"-o", QString(QChar(0xDC00)), "a"},
        "argument 2 (\"\uFFFD\uFFFD\uFFFD\") is not UTF-8 text");
    row("no names", {}, "no names to query");
    // An ideographic space and a byte-order mark are as blank as an ordinary space.
    row("blank names only", {" ", "\u3000", "\uFEFF"}, "no names to query");
    row("blank standard input", {}, "no names to query", "\n \r\n\xEF\xBB\xBF\n");
    row("blank names file", {"--input", "@/blank.txt"}, "no names to query");
    row("empty input path", {"--input", ""}, "--input takes a file name");

    // Output and the rest.
    row("output empty", {"-o", "", "a"}, "--output takes a file name, not an empty text");
    row("output is a folder", {"-o", "@/folder", "a"}, "\"@/folder\": it is a folder");
    row("output in a missing folder", {"-o", "@/none/out.txt", "a"},
        "the folder \"@/none\" does not exist");
    row("progress both ways", {"--progress", "--no-progress", "a"}, "contradict");
    row("csv-safe without csv", {"--csv-safe", "-f", "jsonl", "a"}, "--csv-safe");
    // With no -f the format is neither csv nor tsv, so the option would change nothing and is
    // refused.
    row("csv-raw without csv", {"--csv-raw", "a"}, "--csv-raw applies to --format csv or tsv");
    row("csv-safe and csv-raw", {"--csv-safe", "--csv-raw", "-f", "tsv", "a"}, "contradict");
    // A workbook is written whole into a file, never to a terminal or pipe.
    row("workbook to standard output", {"-f", "xlsx", "a"},
        "--format xlsx writes an Excel workbook, which needs a file: add --output FILE.xlsx");
#ifdef Q_OS_UNIX
    row("workbook to a device", {"-f", "xlsx", "-o", "/dev/stdout", "a"},
        "which needs a regular file, and \"/dev/stdout\" is not one");
#endif
    // The output is a proper file here, which leaves --csv-safe as the one thing to refuse.
    row("workbook, csv-safe", {"--csv-safe", "-f", "xlsx", "-o", "@/k.xlsx", "a"}, "--csv-safe");

    // The history.
    row("resume without history", {"--resume", "--no-history", "a"},
        "it cannot go with --no-history");
    row("database without history", {"--database", "@/h.db", "--no-history", "a"},
        "--database and --no-history contradict each other");
    row("resume printing addresses", {"--resume", "--print-url", "a"}, "--print-url sends nothing");
    row("database empty", {"--database", "", "a"}, "--database takes a file name");
}

void TestMineSettings::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, stdinBytes);
    QFETCH(QString, error);
    const MineSettingsReading reading = read(arguments, stdinBytes);
    // A refused command line must leave no settings that a caller could go on with.
    QVERIFY(!reading.settings);
    // Expanded in the same way as the arguments in read(), so that the paths in both agree.
    const QString expected = QString(error).replace(QStringLiteral("@/"), m_dir.path() + u'/');
    QVERIFY2(reading.error.contains(expected), qPrintable(reading.error));
}

void TestMineSettings::names_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("stdinBytes");
    QTest::addColumn<QStringList>("names");
    // Only the ends are trimmed, a byte-order mark included; the space inside 枸杞 子 stays.
    QTest::newRow("arguments trimmed, blank ones skipped") << QStringList{"  枸杞 子 ", "",
        "\u3000", "\uFEFFb"} << QByteArray() << QStringList{"枸杞 子", "b"};
    // Two CRs in a row make an empty line, which is skipped.
    QTest::newRow("standard input, CR-only line ends")
        << QStringList{} << QByteArray("a\rb\r\rc") << QStringList{"a", "b", "c"};
    // The literal is split after each mark because a and b are hex digits and would otherwise be
    // read as part of the escape before them. The second mark lies in the middle of the input and
    // has to go as well.
    QTest::newRow("joined files, each with a byte-order mark") << QStringList{}
                                                               << QByteArray("\xEF\xBB\xBF"
                                                                             "a\r\n\xEF\xBB\xBF"
                                                                             "b\r\n")
                                                               << QStringList{"a", "b"};
    QTest::newRow("--input - reads standard input")
        << QStringList{"--input", "-"} << QByteArray(" x \n") << QStringList{"x"};
    // With 2 queries allowed, 3 different names are kept: a and b, then a again, which does not
    // count, then c. d is left out.
    QTest::newRow("a long list keeps what can be planned, and one more")
        << QStringList{"-m", "2"} << QByteArray("a\nb\na\nc\nd\n") << QStringList{"a", "b", "c"};
    QTest::newRow("--input file") << QStringList{"--input", "@/suffixes.txt"} << QByteArray()
                                  << QStringList{"x", "y"};
    QTest::newRow("Chinese, emoji and a rare Han character outside the BMP") << QStringList{
        "枸杞", "手机壳😀", "𠮷野家"} << QByteArray() << QStringList{"枸杞", "手机壳😀", "𠮷野家"};
    QTest::newRow("--input file with a Chinese name")
        << QStringList{"--input", "@/名单.txt"} << QByteArray() << QStringList{"枸杞子", "红枣"};
    QTest::newRow("--input file named .csv, read one a line") << QStringList{
        "--input", "@/names.csv"} << QByteArray() << QStringList{"枸杞子,12", "红枣"};
    // What is not UTF-8 is read as GBK, as the window's import reads it.
    QTest::newRow("--input file in GBK") << QStringList{"--input", "@/gbk.txt"} << QByteArray()
                                         << QStringList{"枸杞子", "红枣 宁夏"};
    // The first four bytes are one character, 𠮷, which has no two-byte code in GBK; 野 and 家 follow
    // with two bytes each.
    QTest::newRow("standard input in GB18030, outside the BMP")
        << QStringList{} << QByteArray("\x95\x34\xB2\x35\xD2\xB0\xBC\xD2\n")
        << QStringList{"𠮷野家"};
}

void TestMineSettings::headerLeftOut_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("stdinBytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("notice"); // "@/" stands for the files' folder
    // Leaving out the header does not make the rest a table: the next line keeps its comma and
    // number as part of the name.
    QTest::newRow("a names file with a table's header")
        << QStringList{"--input", "@/header.csv"} << QByteArray()
        << QStringList{"枸杞子,12", "红枣"}
        << "name file \"@/header.csv\": the first line, \"宝贝名称,price\", is a table's header; "
           "it "
           "was left out";
    // The blank line before it does not stop 关键词 from being the first line, and the notice quotes
    // it without the spaces around it.
    QTest::newRow("standard input, after blank lines")
        << QStringList{} << QString::fromUtf8("\n 关键词 \n枸杞\n").toUtf8() << QStringList{"枸杞"}
        << "standard input: the first line, \"关键词\", is a table's header; it was left out";
    QTest::newRow("an English title, tab-separated")
        << QStringList{} << QByteArray("Keyword\tcount\na\t1\n") << QStringList{"a\t1"}
        << "standard input: the first line, \"Keyword\tcount\", is a table's header; it was left "
           "out";
    // With 1 query allowed, 2 names are kept. The header goes before they are counted, so a and b
    // remain and only c is left out.
    QTest::newRow("the header counts for no name that can be planned")
        << QStringList{"-m", "1"} << QByteArray("title\na\nb\nc\n") << QStringList{"a", "b"}
        << "standard input: the first line, \"title\", is a table's header; it was left out";
    // The notice repeats the line as it stands, so the cell's own quotes appear inside those of
    // the message.
    QTest::newRow("a quoted CSV cell")
        << QStringList{} << QByteArray("\"Name\",price\na\n") << QStringList{"a"}
        << "standard input: the first line, \"\"Name\",price\", is a "
           "table's header; it was left out";
    QTest::newRow("a title later on is a name")
        << QStringList{} << QByteArray("a\n标题\n") << QStringList{"a", "标题"} << "";
    // The cell as a whole has to be a title; beginning with 标题 is not enough.
    QTest::newRow("a name that starts like a title")
        << QStringList{} << QString::fromUtf8("标题党 T恤\n").toUtf8() << QStringList{"标题党 T恤"}
        << "";
    // Names typed as arguments come from no table, so even 关键词 stays when it comes first.
    QTest::newRow("arguments are names")
        << QStringList{"关键词", "a"} << QByteArray() << QStringList{"关键词", "a"} << "";
}

void TestMineSettings::headerLeftOut()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, stdinBytes);
    QFETCH(QStringList, names);
    QFETCH(QString, notice);
    const MineSettingsReading reading = read(arguments, stdinBytes);
    QVERIFY2(reading.settings, qPrintable(reading.error));
    QCOMPARE(reading.settings->mining.names, names);
    notice.replace(QStringLiteral("@/"), m_dir.path() + u'/');
    // An empty notice in the row means that none may be given. Otherwise the list must hold
    // exactly that one, so an extra notice fails too.
    QCOMPARE(reading.settings->notices, notice.isEmpty() ? QStringList() : QStringList{notice});
}

void TestMineSettings::listLimits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("stdinBytes");
    QTest::addColumn<QString>("error"); // empty: read
    // Matches the limits set in listLimits(): 2048 bytes for a list and 1024 for a line.
    const QByteArray kilobyte(1024, 'x');
    // 1024 + 1 + 1023 = 2048 bytes, so the first line and the whole list both just reach their
    // limits and are still accepted. The lines differ in length, which makes them two different
    // names.
    QTest::newRow("at the limits")
        << QStringList{} << kilobyte + '\n' + kilobyte.left(1023) << QString();
    QTest::newRow("a line past its limit")
        << QStringList{} << "a\r\n" + kilobyte + "x\n"
        << "standard input, line 2: longer than 1 KiB, which no name or suffix is";
    // 1024 + 1 + 1024 + 2 = 2051 bytes, with no line longer than 1024, so only the list limit can
    // refuse it.
    QTest::newRow("a list past its limit")
        << QStringList{"--input", "-"} << kilobyte + '\n' + kilobyte + "\n\n"
        << "standard input holds more than 2 KiB: no list of names or suffixes";
    QTest::newRow("a names file past its limit") << QStringList{
        "--input", "@/big.txt"} << QByteArray() << "name file \"@/big.txt\" holds more than 2 KiB";
    QTest::newRow("a suffix file past its limit") << QStringList{"-e", "@/big.txt",
        "a"} << QByteArray() << "suffix file \"@/big.txt\" holds more than 2 KiB";
}

void TestMineSettings::listLimits()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, stdinBytes);
    QFETCH(QString, error);
    {
        // The block around the file closes it, and so writes it out, before read() opens it. It is
        // written anew for each row, whether the row names it or not.
        QFile big(m_dir.filePath(QStringLiteral("big.txt")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 3000 blank lines exceed 2048 bytes without a long line or a single name, so the size has
        // to be reported rather than an empty list.
        big.write(QByteArray(3000, '\n'));
    }
    const MineSettingsReading reading
        = read(arguments, stdinBytes, false, nullptr, queyu::ReadLimits{2048, 1024});
    if (error.isEmpty()) {
        QVERIFY2(reading.settings, qPrintable(reading.error));
        QCOMPARE(reading.settings->mining.names.size(), 2);
        return;
    }
    QVERIFY(!reading.settings);
    error.replace(QStringLiteral("@/"), m_dir.path() + u'/');
    QVERIFY2(reading.error.startsWith(error), qPrintable(reading.error));
}

void TestMineSettings::names()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, stdinBytes);
    QFETCH(QStringList, names);
    const MineSettingsReading reading = read(arguments, stdinBytes);
    QVERIFY2(reading.settings, qPrintable(reading.error));
    // The order counts in this comparison: names stay as they were given.
    QCOMPARE(reading.settings->mining.names, names);
}

void TestMineSettings::everyOption()
{
    // Short and long spellings are mixed and every value is valid, so an option stored in the
    // wrong place shows up as a wrong field below.
    const MineSettingsReading reading = read({"-e", "digits", "--expand", "@/suffixes.txt", "-s",
        " ", "-d", "2", "-c", "8", "-i", "0", "--max-interval", "2500", "-m", "5", "-t", "1.5",
        "-r", "3", "--retry-delay", "250", "-f", "csv", "--csv-safe", "-o", "@/out.csv", "--host",
        "[::1]:8080", "--no-progress", "a"});
    QVERIFY2(reading.settings, qPrintable(reading.error));
    const MineSettings &settings = *reading.settings;
    QCOMPARE(settings.action, MineSettings::Action::Mine);
    QCOMPARE(settings.mining.names, QStringList{"a"});
    // Repeated -e options add up in their order, first the ten digits, then x and y from the file.
    // A repeated -d replaces the earlier value instead, as printUrl shows below.
    QCOMPARE(settings.mining.suffixes,
        (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "x", "y"}));
    QCOMPARE(settings.mining.separator, QStringLiteral(" "));
    QCOMPARE(settings.mining.depth, 2);
    QCOMPARE(settings.mining.concurrency, 8);
    QCOMPARE(settings.mining.interval.count(), 0);
    QCOMPARE(settings.mining.maxInterval.count(), 2500);
    QCOMPARE(settings.mining.maxQueries, 5);
    QCOMPARE(settings.mining.retries, 3);
    QCOMPARE(settings.mining.retryDelay.count(), 250);
    // The cap keeps its default because the first wait of 250 ms is below it.
    QCOMPARE(settings.mining.maxRetryDelay, kDefaultMaxRetryDelay);
    // The timeout is given in seconds and sets both limits: 1.5 becomes 1500 ms.
    QCOMPARE(settings.query.totalTimeout.count(), 1500);
    QCOMPARE(settings.query.stallTimeout.count(), 1500);
    QCOMPARE(settings.query.host, QStringLiteral("[::1]:8080"));
    QCOMPARE(settings.format, MinedKeywordFormat::Csv);
    QVERIFY(settings.csvSafe);
    QCOMPARE(settings.outputPath, m_dir.filePath("out.csv"));
    QVERIFY(!settings.progress);

    const MineSettingsReading printUrl = read({"--print-url", "-d", "1", "-d", "3", "a"});
    QVERIFY(printUrl.settings);
    QCOMPARE(printUrl.settings->action, MineSettings::Action::PrintUrl);
    QCOMPARE(printUrl.settings->mining.depth, 3); // the last value counts

    // A first wait longer than the usual cap raises the cap with it.
    const MineSettingsReading slow = read({"--retry-delay", "60000", "a"});
    QVERIFY(slow.settings);
    QCOMPARE(slow.settings->mining.maxRetryDelay.count(), 60'000);
}

void TestMineSettings::standardInputReadOnlyForNames()
{
    // One counter runs through all three readings, so it has to be still 0 after the second and
    // exactly 1 after the third.
    int reads = 0;
    QVERIFY(read({"a"}, "b\n", false, &reads).settings);
    QCOMPARE(reads, 0);
    // A terminal is not read: it would wait for names typed by hand.
    const MineSettingsReading terminal = read({}, "b\n", true, &reads);
    QVERIFY(!terminal.settings);
    QVERIFY(terminal.error.contains(u"no names"));
    QCOMPARE(reads, 0);
    // Options alone name nothing to query, so the names are taken from standard input.
    const MineSettingsReading piped = read({"-e", "letters"}, "b\n", false, &reads);
    QVERIFY(piped.settings);
    QCOMPARE(piped.settings->mining.names, QStringList{"b"});
    QCOMPARE(reads, 1);
}

void TestMineSettings::gbkSuffixFile()
{
    const MineSettingsReading reading = read({"-e", "@/gbk-suffixes.txt", "-e", "digits", "a"});
    QVERIFY2(reading.settings, qPrintable(reading.error));
    // The file's two suffixes come before 0, the first of the digits, because its option was given
    // first.
    QCOMPARE(reading.settings->mining.suffixes.mid(0, 3), (QStringList{"大码", "新款", "0"}));
}

void TestMineSettings::workbookToAFile()
{
    const MineSettingsReading reading = read({"-f", "xlsx", "-o", "@/枸杞.xlsx", "a"});
    QVERIFY2(reading.settings, qPrintable(reading.error));
    QVERIFY(reading.settings->workbook);
    QCOMPARE(reading.settings->outputPath, m_dir.filePath(QStringLiteral("枸杞.xlsx")));
    // An output file alone does not make a workbook; the format decides.
    QVERIFY(!read({"-f", "tsv", "-o", "@/枸杞.tsv", "a"}).settings->workbook);
    // Addresses are lines whatever the format.
    const MineSettingsReading addresses = read({"-f", "xlsx", "--print-url", "a"});
    // No --output is given here, which errors_data() shows refused for a workbook: with
    // --print-url no workbook is written, so no file is needed.
    QVERIFY2(addresses.settings, qPrintable(addresses.error));
}

void TestMineSettings::helpWinsOverBadValues()
{
    // The bad value comes before --help and would be the first error, yet the help is given.
    const MineSettingsReading help = read({"--depth", "x", "--help"});
    QVERIFY(help.settings);
    QCOMPARE(help.settings->action, MineSettings::Action::Help);
    const MineSettingsReading version = read({"-v", "-c", "0"});
    QVERIFY(version.settings);
    QCOMPARE(version.settings->action, MineSettings::Action::Version);

    // An argument that is not UTF-8 is named by its place.
    CommandInput input;
    // These bytes are set directly: 0xE9 begins a three-byte character in UTF-8, but the text ends
    // there. No openStdin is set, so the refusal has to come before standard input is asked for.
    input.arguments = {"queyuxingpan-cli", "a", "caf\xE9"};
    const MineSettingsReading bad = readMineSettings(input);
    QVERIFY(!bad.settings);
    QVERIFY2(bad.error.contains(u"argument 2") && bad.error.contains(u"not UTF-8"),
        qPrintable(bad.error));
}

void TestMineSettings::permissionsNamed()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps access rights in ACLs, which QFile::setPermissions does not set");
#else
    if (::geteuid() == 0)
        QSKIP("root may read and write anything");
#endif
    // A folder of its own keeps the changed rights away from the files that other tests share.
    QTemporaryDir dir;
    QFile secret(dir.filePath("secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("a\n");
    // Closed first, so that the content is written out before the rights change.
    secret.close();
    QVERIFY(secret.setPermissions(QFileDevice::WriteOwner));
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    // The folder can be entered and listed, but nothing can be created in it, so the path is found
    // and only writing fails.
    QVERIFY(QFile::setPermissions(
        dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const MineSettingsReading unreadable = read({"-e", secret.fileName(), "a"});
    QVERIFY2(unreadable.error.contains(u"Permission denied"), qPrintable(unreadable.error));
    const MineSettingsReading unwritable = read({"-o", dir.filePath("locked/out.txt"), "a"});
    QVERIFY2(unwritable.error.contains(u"no permission to write in the folder"),
        qPrintable(unwritable.error));
    // Gives back the right to write before dir removes the folder at the end of the function.
    QFile::setPermissions(dir.filePath("locked"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestMineSettings::historyOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("databasePath"); // "@/" stands for the files' folder
    QTest::addColumn<bool>("resume");
    // An empty path stands for a command line without --database.
    QTest::newRow("recorded by default") << QStringList{"a"} << true << QString() << false;
    QTest::newRow("--no-history") << QStringList{"--no-history", "a"} << false << QString()
                                  << false;
    QTest::newRow("--database, --resume")
        << QStringList{"--database", "@/h.db", "--resume", "a"} << true << "@/h.db" << true;
    // record follows --no-history alone and stays true here, so code that uses it has to look at
    // the action too.
    QTest::newRow("--print-url records nothing anyway")
        << QStringList{"--print-url", "a"} << true << QString() << false;
}

void TestMineSettings::historyOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, record);
    QFETCH(QString, databasePath);
    QFETCH(bool, resume);
    const MineSettingsReading reading = read(arguments);
    QVERIFY2(reading.settings, qPrintable(reading.error));
    QCOMPARE(reading.settings->record, record);
    QCOMPARE(reading.settings->databasePath,
        databasePath.replace(QStringLiteral("@/"), m_dir.path() + u'/'));
    QCOMPARE(reading.settings->resume, resume);
}

// Qt Test runs the private slots in the order in which the class declares them; it does not run
// initTestCase() and the _data functions as tests of their own.
QTEST_GUILESS_MAIN(TestMineSettings)
#include "TestMineSettings.moc"
