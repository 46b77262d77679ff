#include "MineSettings.h"

#include "BuildSettings.h"
#include "ExpansionSet.h"
#include "HistoryStore.h"
#include "LineList.h"
#include "OptionReading.h"
#include "OutputSink.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

using namespace queyu;

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(MineSettings)
};

constexpr int kMaxDepth = 100;
constexpr int kMaxRetries = 10;
constexpr int kMaxIntervalMs = 3'600'000;
constexpr int kMaxRetryDelayMs = 600'000;
constexpr double kMaxTimeoutSeconds = 3600;

// The options of the command line and their help.
struct OptionTable
{
    QCommandLineOption expand{{QStringLiteral("e"), QStringLiteral("expand")},
        Tr::tr("Also query each name followed by each suffix of SET: letters (a to z), "
               "digits (0 to 9) or a file of suffixes, one a line (UTF-8 or GBK), read as the "
               "names are. Repeatable; the suffixes apply to the names only."),
        QStringLiteral("set")};
    QCommandLineOption separator{{QStringLiteral("s"), QStringLiteral("separator")},
        Tr::tr("Put TEXT between a name and a suffix (default: nothing)."), QStringLiteral("text")};
    QCommandLineOption depth{{QStringLiteral("d"), QStringLiteral("depth")},
        Tr::tr("Query the keywords found again, as they are, N levels deep (default 0)."),
        QStringLiteral("n")};
    QCommandLineOption concurrency{{QStringLiteral("c"), QStringLiteral("concurrency")},
        Tr::tr("At most N requests in flight at once, 1 to 32 (default 4)."), QStringLiteral("n")};
    QCommandLineOption interval{{QStringLiteral("i"), QStringLiteral("interval")},
        Tr::tr("At least MS milliseconds between the starts of two requests "
               "(default 100)."),
        QStringLiteral("ms")};
    QCommandLineOption maxInterval{QStringLiteral("max-interval"),
        Tr::tr("When the service refuses requests, slow down at most to one request at a "
               "time, MS milliseconds apart (default 10000; never faster than "
               "--interval); see Pace below."),
        QStringLiteral("ms")};
    QCommandLineOption maxQueries{{QStringLiteral("m"), QStringLiteral("max-queries")},
        Tr::tr("Send at most N queries; those planned beyond are left out "
               "(default 1000)."),
        QStringLiteral("n")};
    QCommandLineOption timeout{{QStringLiteral("t"), QStringLiteral("timeout")},
        Tr::tr("Give a request at most S seconds (default 20); it also fails after 10 s "
               "without progress."),
        QStringLiteral("s")};
    QCommandLineOption retries{{QStringLiteral("r"), QStringLiteral("retries")},
        Tr::tr("Try a request again up to N times after a transport failure or a 5xx "
               "status (default 1); a refused request goes back in line without using "
               "up a retry."),
        QStringLiteral("n")};
    QCommandLineOption retryDelay{QStringLiteral("retry-delay"),
        Tr::tr("Before the first retry of a request wait a random time below MS "
               "milliseconds, below twice that before the second, and so on, up to 30 s "
               "(default 500); when the service asks for a wait (Retry-After), wait that "
               "long instead."),
        QStringLiteral("ms")};
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
        Tr::tr("Output format: lines, tsv, csv, jsonl, dot or xlsx (default lines); "
               "see Formats below."),
        QStringLiteral("format")};
    QCommandLineOption csvSafe{QStringLiteral("csv-safe"),
        Tr::tr("With --format csv: write a ' before a cell that starts with =, +, -, @, "
               "tab or CR (numbers aside), so that a spreadsheet cannot take it for a "
               "formula.")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
        Tr::tr("Write to FILE instead of standard output. A regular FILE is replaced only "
               "when the run has ended, never left half-written (through a symbolic link: "
               "the file it points to); a device or FIFO is written to as rows come."),
        QStringLiteral("file")};
    QCommandLineOption input{QStringLiteral("input"),
        Tr::tr("Read the names from FILE, one a line (- for standard input)."),
        QStringLiteral("file")};
    QCommandLineOption host{QStringLiteral("host"),
        Tr::tr("Ask the suggestion service at HOST[:PORT] instead of %1.")
            .arg(QString::fromLatin1(kSuggestHost)),
        QStringLiteral("host[:port]")};
    QCommandLineOption printUrl{QStringLiteral("print-url"),
        Tr::tr("Print the addresses of the requests for the names and their expansions, "
               "and send nothing.")};
    QCommandLineOption database{QStringLiteral("database"),
        Tr::tr("Keep the history of runs in FILE instead of %1.")
            .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
        QStringLiteral("file")};
    QCommandLineOption noHistory{
        QStringLiteral("no-history"), Tr::tr("Record nothing of this run in the history.")};
    QCommandLineOption resume{QStringLiteral("resume"),
        Tr::tr("Continue the last interrupted run of the same names and options: what "
               "it was answered is taken from the history, not asked again.")};
    QCommandLineOption progress{QStringLiteral("progress"),
        Tr::tr("Show the progress line on standard error (the default when it is a "
               "terminal).")};
    QCommandLineOption noProgress{
        QStringLiteral("no-progress"), Tr::tr("Do not show the progress line.")};
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")}, Tr::tr("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
        Tr::tr("Show the program's version and exit.")};

    QList<const QCommandLineOption *> all() const
    {
        return {&expand, &separator, &depth, &concurrency, &interval, &maxInterval, &maxQueries,
            &timeout, &retries, &retryDelay, &format, &csvSafe, &output, &input, &host, &printUrl,
            &database, &noHistory, &resume, &progress, &noProgress, &help, &version};
    }

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(Tr::tr(
            "Asks Taobao's search-suggestion service which keywords it suggests for item names,\n"
            "and mines the long tail: each name followed by each letter or digit, then the\n"
            "keywords found, level after level. Each keyword is listed once, credited to the\n"
            "first query that found it, with the service's count.\n"
            "\n"
            "Names come from the arguments or, when none is given, from --input FILE or\n"
            "standard input, one a line (UTF-8, or GBK as Chinese Windows tools save it;\n"
            "lines end at LF, CRLF or CR). Arguments and lines alike: white space and\n"
            "byte-order marks around a name are removed, blank names are skipped, and text\n"
            "that is not UTF-8 (nor GBK, in a file) or holds a NUL is refused.\n"
            "\n"
            "Commands (the first argument; put -- before a name that is a command word):\n"
            "  history NAME...  list the runs kept in the history that queried the names\n"
            "  diff NAME...     what changed between the last two runs of the names\n"
            "  roots NAME...    the root words (词根) of the last run's keywords, hottest first\n"
            "  title NAME...    a listing title of at most 60 units from those root words\n"
            "See \"history --help\", \"diff --help\", \"roots --help\" and \"title --help\"."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        for (const QCommandLineOption *option : all())
            parser.addOption(*option);
        parser.addPositionalArgument(
            QStringLiteral("NAME"), Tr::tr("Item names to query."), QStringLiteral("[NAME...]"));
    }

    // The option's long name, by which errors name it.
    QString longName(const QString &name) const
    {
        for (const QCommandLineOption *option : all()) {
            if (option->names().contains(name))
                return option->names().constLast();
        }
        return name;
    }
};

// HOST or HOST:PORT, HOST being a name, an IPv4 address or a bracketed IPv6 address.
bool isHostAndPort(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])"
                       "(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && (!match.hasCaptured(1) || match.captured(1).toInt() <= 65535);
}

// Why a file cannot be opened for reading, in the user's terms.
QString readProblem(const QString &path, const QFile &file)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Tr::tr("it is a folder");
    if (!info.exists() && !QFileInfo(info.absolutePath()).isDir())
        return Tr::tr("the folder \"%1\" does not exist").arg(info.absolutePath());
    if (!info.exists())
        return Tr::tr("there is no such file");
    return file.errorString();
}

// What a list file holds.
enum class ListKind { Names, Suffixes };

// The entries of a list file; "-" is standard input. maxDistinct as readLineList() takes it.
std::optional<QStringList> readListFile(const QString &path, ListKind kind,
    const CommandInput &input, QString *error, qsizetype maxDistinct = -1)
{
    const QString cannotRead = kind == ListKind::Names ? Tr::tr("cannot read name file %1: %2")
                                                       : Tr::tr("cannot read suffix file %1: %2");
    QByteArray bytes;
    QString source;
    if (path == u"-") {
        bytes = input.readStdin ? input.readStdin() : QByteArray();
        source = Tr::tr("standard input");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = cannotRead.arg(quoted(path), readProblem(path, file));
            return std::nullopt;
        }
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *error = cannotRead.arg(quoted(path), file.errorString());
            return std::nullopt;
        }
        source = (kind == ListKind::Names ? Tr::tr("name file %1") : Tr::tr("suffix file %1"))
                     .arg(quoted(path));
    }
    // The window's import reads the same files by the same rule.
    LineList list = readLineListUtf8OrGbk(bytes, maxDistinct);
    switch (list.problem) {
    case LineListProblem::None:
        return std::move(list.lines);
    case LineListProblem::NotUtf8:
        *error
            = Tr::tr("%1, line %2: neither UTF-8 nor GBK text").arg(source).arg(list.problemLine);
        break;
    case LineListProblem::Nul:
        *error = Tr::tr("%1, line %2: holds a NUL character").arg(source).arg(list.problemLine);
        break;
    }
    return std::nullopt;
}

std::optional<QStringList> readSuffixes(
    const QString &set, const CommandInput &input, QString *error)
{
    if (set.isEmpty()) {
        *error = Tr::tr("--expand takes letters, digits or a file of suffixes, not an "
                        "empty text");
        return std::nullopt;
    }
    if (set == u"-") {
        *error = Tr::tr("--expand takes letters, digits or a file of suffixes; \"-\" "
                        "(standard input) is for names only");
        return std::nullopt;
    }
    if (std::optional<QStringList> builtin = builtinExpansionSet(set))
        return builtin;
    const QString like = expansionSetNameLike(set);
    if (!like.isEmpty() && !QFileInfo::exists(set)) {
        *error = Tr::tr("no file named %1; did you mean %2?").arg(set, like);
        return std::nullopt;
    }
    std::optional<QStringList> suffixes = readListFile(set, ListKind::Suffixes, input, error);
    if (suffixes && suffixes->isEmpty()) {
        *error = Tr::tr("suffix file %1 holds no suffixes").arg(quoted(set));
        return std::nullopt;
    }
    return suffixes;
}

} // namespace

MineSettingsReading readMineSettings(const CommandInput &input)
{
    MineSettingsReading reading;
    QString &error = reading.error;
    const std::optional<QStringList> arguments = decodeArguments(input.arguments, &error);
    if (!arguments)
        return reading;

    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    if (!parseOptions(parser, *arguments, &error))
        return reading;

    MineSettings settings;
    if (parser.isSet(table.help)) {
        settings.action = MineSettings::Action::Help;
        reading.settings = settings;
        return reading;
    }
    if (parser.isSet(table.version)) {
        settings.action = MineSettings::Action::Version;
        reading.settings = settings;
        return reading;
    }

    // The options in the order they were given, so that the first bad one is named.
    MiningOptions &mining = settings.mining;
    QHash<QString, int> occurrences;
    QString inputPath;
    bool hasInput = false;
    for (const QString &given : parser.optionNames()) {
        const QString name = table.longName(given);
        const QStringList values = parser.values(name);
        const int occurrence = occurrences[name]++;
        const QString value = occurrence < values.size() ? values[occurrence] : QString();

        if (name == u"expand") {
            const std::optional<QStringList> suffixes = readSuffixes(value, input, &error);
            if (!suffixes)
                return reading;
            mining.suffixes += *suffixes;
        } else if (name == u"separator") {
            mining.separator = value;
        } else if (name == u"depth") {
            const auto n = intValue(name, value, 0, kMaxDepth, &error);
            if (!n)
                return reading;
            mining.depth = *n;
        } else if (name == u"concurrency") {
            const auto n = intValue(name, value, 1, kMaxMiningConcurrency, &error);
            if (!n)
                return reading;
            mining.concurrency = *n;
        } else if (name == u"interval") {
            const auto n = intValue(name, value, 0, kMaxIntervalMs, &error);
            if (!n)
                return reading;
            mining.interval = std::chrono::milliseconds(*n);
        } else if (name == u"max-interval") {
            const auto n = intValue(name, value, 0, kMaxIntervalMs, &error);
            if (!n)
                return reading;
            mining.maxInterval = std::chrono::milliseconds(*n);
        } else if (name == u"max-queries") {
            const auto n = intValue(name, value, 1, std::numeric_limits<int>::max(), &error);
            if (!n)
                return reading;
            mining.maxQueries = *n;
        } else if (name == u"retries") {
            const auto n = intValue(name, value, 0, kMaxRetries, &error);
            if (!n)
                return reading;
            mining.retries = *n;
        } else if (name == u"retry-delay") {
            const auto n = intValue(name, value, 0, kMaxRetryDelayMs, &error);
            if (!n)
                return reading;
            mining.retryDelay = std::chrono::milliseconds(*n);
            mining.maxRetryDelay = std::max(kDefaultMaxRetryDelay, mining.retryDelay);
        } else if (name == u"timeout") {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeoutSeconds) {
                error = Tr::tr("--timeout takes a number of seconds above 0 and up to "
                               "%1, not %2")
                            .arg(kMaxTimeoutSeconds)
                            .arg(quoted(value));
                return reading;
            }
            const std::chrono::milliseconds total(
                std::max<qint64>(1, std::llround(seconds * 1000)));
            settings.query.totalTimeout = total;
            settings.query.stallTimeout = std::min(kDefaultStallTimeout, total);
        } else if (name == u"format") {
            const auto format = minedKeywordFormatFromName(value);
            settings.workbook = value == workbookFormatName();
            if (!format && !settings.workbook) {
                error = Tr::tr("--format takes one of %1, not %2")
                            .arg((minedKeywordFormatNames() << workbookFormatName())
                                     .join(QStringLiteral(", ")),
                                quoted(value));
                return reading;
            }
            settings.format = format.value_or(MinedKeywordFormat::Lines);
        } else if (name == u"output") {
            error = outputPathProblem(value);
            if (!error.isEmpty())
                return reading;
            settings.outputPath = value;
        } else if (name == u"input") {
            if (value.isEmpty()) {
                error = Tr::tr("--input takes a file name or -, not an empty text");
                return reading;
            }
            inputPath = value;
            hasInput = true;
        } else if (name == u"host") {
            if (!isHostAndPort(value)) {
                error = Tr::tr("--host takes HOST or HOST:PORT, not %1").arg(quoted(value));
                return reading;
            }
            settings.query.host = value;
        } else if (name == u"print-url") {
            settings.action = MineSettings::Action::PrintUrl;
        } else if (name == u"csv-safe") {
            settings.csvSafe = true;
        } else if (name == u"database") {
            const std::optional<QString> database = databaseValue(value, &error);
            if (!database)
                return reading;
            settings.databasePath = *database;
        } else if (name == u"no-history") {
            settings.record = false;
        } else if (name == u"resume") {
            settings.resume = true;
        }
    }

    // Mining reads only suggestion lists: any other reply would feed its words to deeper queries.
    settings.query.requireJsonResult = parser.isSet(table.expand) || mining.depth >= 1;

    if (parser.isSet(table.progress) && parser.isSet(table.noProgress)) {
        error = Tr::tr("--progress and --no-progress contradict each other");
        return reading;
    }
    settings.progress = parser.isSet(table.progress)
        || (!parser.isSet(table.noProgress) && input.stderrIsTerminal);
    if (settings.resume && !settings.record) {
        error = Tr::tr("--resume takes what was answered from the history; it cannot go "
                       "with --no-history");
        return reading;
    }
    if (!settings.record && !settings.databasePath.isEmpty()) {
        error = Tr::tr("--database and --no-history contradict each other");
        return reading;
    }
    if (settings.resume && settings.action == MineSettings::Action::PrintUrl) {
        error = Tr::tr("--resume continues a mining run; --print-url sends nothing");
        return reading;
    }
    if (settings.csvSafe && settings.format != MinedKeywordFormat::Csv) {
        error = Tr::tr("--csv-safe applies to --format csv only");
        return reading;
    }
    if (settings.workbook && settings.action == MineSettings::Action::Mine) {
        error = workbookOutputProblem(settings.outputPath);
        if (!error.isEmpty())
            return reading;
    }
    // Also with --no-history or --print-url: the file is the history all the same.
    if (settings.action == MineSettings::Action::Mine
        || settings.action == MineSettings::Action::PrintUrl) {
        error = outputOverHistoryProblem(settings.outputPath, settings.databasePath);
        if (!error.isEmpty())
            return reading;
    }

    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty() && hasInput) {
        error = Tr::tr("give the names as arguments or with --input, not both");
        return reading;
    }
    // Names beyond the first maxQueries + 1 distinct ones can never be planned (each distinct
    // name is a level-0 text of its own), so a long list is not kept whole; one more than can be
    // planned tells the miner that the list was cut.
    const qsizetype namesKept = qsizetype(mining.maxQueries) + 1;
    if (hasInput) {
        std::optional<QStringList> names
            = readListFile(inputPath, ListKind::Names, input, &error, namesKept);
        if (!names)
            return reading;
        mining.names = std::move(*names);
    } else if (!positional.isEmpty()) {
        for (const QString &argument : positional) {
            QString name = cleanListEntry(argument);
            if (!name.isEmpty())
                mining.names.append(std::move(name));
        }
    } else if (!input.stdinIsTerminal) {
        // A terminal would wait for names typed by hand; it is taken as no names at all.
        std::optional<QStringList> names
            = readListFile(QStringLiteral("-"), ListKind::Names, input, &error, namesKept);
        if (!names)
            return reading;
        mining.names = std::move(*names);
    }
    if (mining.names.isEmpty()) {
        error = Tr::tr("no names to query");
        return reading;
    }
    reading.settings = std::move(settings);
    return reading;
}

QString mineHelpText(const QString &programName)
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    return parser.helpText()
        + Tr::tr(R"(
Formats:
  lines  the keywords, one a line; a backslash, CR or LF inside a keyword is written
         \\, \r, \n, so that each keyword stays on one line
  tsv    columns seed, query, level, position, keyword, count under a header line; a
         backslash, tab, CR or LF inside a value is written \\, \t, \r, \n
  csv    the same columns, quoted as RFC 4180 says, lines ending in CRLF; cells are
         written as they are unless --csv-safe is given
  jsonl  one JSON object a line with the same keys; count is a number when the service
         gave a whole number, else its text, or null when it gave none
  dot    a Graphviz graph of query -> keyword edges, labelled with the counts; the
         names' expansions hang off their names by dashed edges; &, < and > in a label
         are written as HTML entities, which Graphviz shows as they were
  xlsx   the window's Excel workbook (关键词, 次数, 层级, 来源; counts and levels as
         numbers), written when the run ends; needs --output FILE, a regular file
On a terminal, control characters in a keyword (such as ESC) are shown escaped, \xHH
(\u00HH in jsonl). Text that is not valid Unicode is written as U+FFFD.

Rows come out by level, then in the order the queries were planned, then by their place in
the reply, however the replies arrive: the same replies give the same bytes. A keyword that
was found before is neither printed nor queried again.

A failed query gets a line on standard error: its name, the kind of failure and a message.

Pace:
A request the service refuses (a 429, a 503 with Retry-After, a page instead of
suggestions, a redirect to another host) goes back in line, and the run slows down: twice
the interval (at least 100 ms) and half as many requests at once, at most once per
interval, down to one at a time --max-interval apart. After 3 answers in a row it speeds
up by a quarter of a request a second and one more at once, back to --concurrency and
--interval. The progress line shows the pace while it is slower than asked. Five refusals
in a row at the slowest pace stop the run: "the service is refusing queries", exit status
5. A 429 or 503 reply with Retry-After holds every request for as long as it asks, up to
30 s.

History:
Every mining run is kept in the history (--database, or the file named above): its
options, every query and every answer. "history" lists the runs, "diff" compares two.
A run stopped before its end (Ctrl-C, a kill, the service refusing) can be continued
with the same command and --resume: what it was answered is not asked again, and the
output is the same as a run never stopped would write. A run still going on in another
process is not resumed. --output may not name the history file.

Exit status:
  0    every query was answered
  1    some queries failed; the keywords of the others were printed
  2    usage or input error (unknown option, bad number, unreadable file, no names,
       a history that cannot be opened, an output that is the history, no run to
       resume, or one still running in another process); nothing was sent
  3    every query failed
  4    the output could not be written (full disk, closed output...); the run stopped
  5    the service kept refusing queries at the slowest pace (429 statuses, pages instead
       of suggestions, redirects to another host); the run stopped, and what was answered
       was written
  130  interrupted (SIGINT or SIGTERM); a file given to --output was left as it was
  141  the reader of standard output went away (| head); nothing is said

Examples:
  %1 枸杞子
  %1 --expand letters --expand digits 枸杞 --format csv --output 枸杞.csv
  %1 --expand letters --depth 1 枸杞 --format xlsx --output 枸杞.xlsx
  %1 --expand letters --depth 2 --concurrency 8 --interval 200 --input names.txt
  %1 --expand digits --depth 1 --format dot 连衣裙 | dot -Tsvg -o 连衣裙.svg
  %1 --expand letters --separator " " --print-url 枸杞
  %1 --expand letters --depth 1 枸杞 --resume
  %1 diff 枸杞 --since 2026-12-07 --format tsv
  %1 roots 枸杞 --top 20
  %1 title 枸杞 --must 宁夏
)")
              .arg(programName);
}
