/*
 * Defines the mining command's options once, so that parsing, error messages and the help text all
 * draw on the same objects. The constructor builds each option with its translated description,
 * and the private list of pointers to them is what registration, copying and name lookup walk
 * through. The help text is made by filling a throwaway parser from a fresh table and appending
 * fixed sections on formats, pace, history, exit statuses and examples. Nothing here checks or
 * stores a value: the ranges and defaults in the texts are prose, and readMineOptionValue() does
 * the checking.
 */
#include "MineOptionTable.h"

#include "BuildSettings.h"
#include "HistoryFile.h"
#include "OptionReading.h"

#include <QCoreApplication>
#include <QDir>

namespace queyu {

namespace {
// Gives the free function and the constructor's initializers a tr() in the context MineSettings.
// Translations are looked up by context and source text together, so changing the context or
// rewording a text makes its existing translation stop matching until the translation files
// follow.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(MineSettings)
};
} // namespace

// Two-name options list the short name first and the long one last; longName() relies on that
// order. An option with a value name as its third argument takes a value, as --depth does with
// "n"; one without, such as --resume, is a plain flag. No default is handed to QCommandLineOption,
// so an option that was not given reads as empty, and a default changed elsewhere must be changed
// in these texts too. The texts are translated and the history path is worked out here, so a
// translator installed after construction has no effect on this table.
MineOptionTable::MineOptionTable()
    : expand({QStringLiteral("e"), QStringLiteral("expand")},
        Tr::tr("Also query each name followed by each suffix of SET: letters (a to z), "
               "digits (0 to 9) or a file of suffixes, one a line (UTF-8 or GBK), read as the "
               "names are. Repeatable; the suffixes apply to the names only."),
        QStringLiteral("set"))
    , separator({QStringLiteral("s"), QStringLiteral("separator")},
          Tr::tr("Put TEXT between a name and a suffix (default: nothing)."),
          QStringLiteral("text"))
    , depth({QStringLiteral("d"), QStringLiteral("depth")},
          Tr::tr("Query the keywords found again, as they are, N levels deep (default 0)."),
          QStringLiteral("n"))
    , concurrency({QStringLiteral("c"), QStringLiteral("concurrency")},
          Tr::tr("At most N requests in flight at once, 1 to 32 (default 4)."), QStringLiteral("n"))
    , interval({QStringLiteral("i"), QStringLiteral("interval")},
          Tr::tr("At least MS milliseconds between the starts of two requests "
                 "(default 100)."),
          QStringLiteral("ms"))
    , maxInterval(QStringLiteral("max-interval"),
          Tr::tr("When the service refuses requests, slow down at most to one request at a "
                 "time, MS milliseconds apart (default 10000; never faster than "
                 "--interval); see Pace below."),
          QStringLiteral("ms"))
    , maxQueries({QStringLiteral("m"), QStringLiteral("max-queries")},
          Tr::tr("Send at most N queries; those planned beyond are left out "
                 "(default 1000)."),
          QStringLiteral("n"))
    , timeout({QStringLiteral("t"), QStringLiteral("timeout")},
          Tr::tr("Give a request at most S seconds (default 20); it also fails after 10 s "
                 "without progress."),
          QStringLiteral("s"))
    , retries({QStringLiteral("r"), QStringLiteral("retries")},
          Tr::tr("Try a request again up to N times after a transport failure, a 5xx "
                 "status or a reply that is not suggestions (default 1; 0: send it once); a "
                 "refused request goes back in line without using up a retry."),
          QStringLiteral("n"))
    , retryDelay(QStringLiteral("retry-delay"),
          Tr::tr("Before the first retry of a request wait a random time below MS "
                 "milliseconds, below twice that before the second, and so on, up to 30 s "
                 "(default 500); when the service asks for a wait (Retry-After), wait that "
                 "long instead."),
          QStringLiteral("ms"))
    , format({QStringLiteral("f"), QStringLiteral("format")},
          Tr::tr("Output format: lines, tsv, csv, jsonl, dot or xlsx (default lines); "
                 "see Formats below."),
          QStringLiteral("format"))
    , csvSafe(QStringLiteral("csv-safe"), csvSafeHelp())
    , csvRaw(QStringLiteral("csv-raw"), csvRawHelp())
    , output({QStringLiteral("o"), QStringLiteral("output")},
          Tr::tr("Write to FILE instead of standard output. A regular FILE is replaced only "
                 "when the run has ended, never left half-written (through a symbolic link: "
                 "the file it points to); a device or FIFO is written to as rows come."),
          QStringLiteral("file"))
    , input(QStringLiteral("input"),
          Tr::tr("Read the names from FILE, one a line (- for standard input)."),
          QStringLiteral("file"))
    , host(QStringLiteral("host"),
          Tr::tr("Ask the suggestion service at HOST[:PORT] instead of %1.")
              .arg(QString::fromLatin1(kSuggestHost)),
          QStringLiteral("host[:port]"))
    , printUrl(QStringLiteral("print-url"),
          Tr::tr("Print the addresses of the requests for the names and their expansions, "
                 "and send nothing."))
    , database(QStringLiteral("database"),
          Tr::tr("Keep the history of runs in FILE instead of %1.")
              .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
          QStringLiteral("file"))
    , noHistory(QStringLiteral("no-history"), Tr::tr("Record nothing of this run in the history."))
    , resume(QStringLiteral("resume"),
          Tr::tr("Continue the last interrupted run of the same names and options: what "
                 "it was answered is taken from the history, not asked again."))
    , progress(QStringLiteral("progress"),
          Tr::tr("Show the progress line on standard error (the default when it is a "
                 "terminal)."))
    , noProgress(QStringLiteral("no-progress"), Tr::tr("Do not show the progress line."))
    , help({QStringLiteral("h"), QStringLiteral("help")}, Tr::tr("Show this help and exit."))
    , version({QStringLiteral("v"), QStringLiteral("version")},
          Tr::tr("Show the program's version and exit."))
{ }

// The one list that addTo(), options() and longName() walk. A new member has to be added here as
// well as in the constructor: left out, it would compile, but parsers would reject it as unknown
// and the help would not show it. The pointers lead into this table and must not outlive it.
QList<const QCommandLineOption *> MineOptionTable::all() const
{
    // The order counts: the parser prints options in the order they were added, so this is the
    // order of the help, with related options side by side and --help and --version last.
    return {&expand, &separator, &depth, &concurrency, &interval, &maxInterval, &maxQueries,
        &timeout, &retries, &retryDelay, &format, &csvSafe, &csvRaw, &output, &input, &host,
        &printUrl, &database, &noHistory, &resume, &progress, &noProgress, &help, &version};
}

// Only describes the command to parser and parses nothing. The parser must not hold options of the
// same names yet, since QCommandLineParser refuses to add a name twice; that includes its own
// addHelpOption() and addVersionOption().
void MineOptionTable::addTo(QCommandLineParser &parser) const
{
    // The parser wraps the options' descriptions itself but prints this text as given, so its
    // lines are broken by hand and a reworded line has to be broken again. The command words
    // listed in it are only text to this parser: it would report "history" as an ordinary
    // positional argument.
    parser.setApplicationDescription(Tr::tr(
        "Asks Taobao's search-suggestion service which keywords it suggests for item names,\n"
        "and mines the long tail: each name followed by each letter or digit, then the\n"
        "keywords found, level after level. Each keyword is listed once, credited to the\n"
        "first query that found it, with the service's count.\n"
        "\n"
        "Names come from the arguments or, when none is given, from --input FILE or\n"
        "standard input, one a line (UTF-8, or GBK as Chinese Windows tools save it;\n"
        "lines end at LF, CRLF or CR); a first line whose first cell is a column title\n"
        "(宝贝名称, 关键词, title...) is a table's header and left out. Arguments and\n"
        "lines alike: white space and byte-order marks around a name are removed, blank\n"
        "names are skipped, and text that is not UTF-8 (nor GBK, in a file) or holds a\n"
        "NUL is refused, as is a file that mixes the two.\n"
        "\n"
        "Commands (the first argument that is no option nor an option's value, the options\n"
        "before it being the command's; put -- before a name that is a command word):\n"
        "  history [NAME...]  the latest runs in the history, or those of the names\n"
        "  diff NAME...       what changed between the last two runs of the names\n"
        "  radar NAME...      what is new, rising, falling and gone over their last runs\n"
        "  roots NAME...      the root words (词根) of the last run's keywords, hottest first\n"
        "  title NAME...      a listing title of at most 60 units from those root words\n"
        "  cut NAME...        each keyword of the last run with the words it is cut into\n"
        "  import FILE        keep the seller's own analytics export (搜索人气...) in the history\n"
        "  blue NAME...       the 蓝海词 of the run by that export's demand and supply\n"
        "See \"history --help\", \"diff --help\", \"radar --help\", \"roots --help\",\n"
        "\"title --help\", \"cut --help\", \"import --help\" and \"blue --help\"."));
    // In this mode a single dash starts a run of short options, and the first that takes a value
    // swallows the rest. So -depth is not --depth but -d with the value "epth", which the check
    // for a whole number then turns down. Long names need two dashes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // The parser stores copies, so it stays usable after the table is gone. Because --help and
    // --version are added as ordinary options, not as Qt's built-in ones, the parser does not
    // print anything or exit on them by itself; whoever parses has to look whether they are set.
    for (const QCommandLineOption *option : all())
        parser.addOption(*option);
    // This serves the help text only. QCommandLineParser neither demands a positional argument nor
    // limits their number, so a command line without names parses well; readMineNames() then
    // decides whether the names come from a file, from standard input or are missing.
    parser.addPositionalArgument(
        QStringLiteral("NAME"), Tr::tr("Item names to query."), QStringLiteral("[NAME...]"));
}

// Hands out copies rather than all()'s pointers, so that the list may be kept after the table is
// destroyed. QCommandLineOption shares its data implicitly, which makes the copies cheap. The
// order is that of all().
QList<QCommandLineOption> MineOptionTable::options() const
{
    QList<QCommandLineOption> options;
    for (const QCommandLineOption *option : all())
        options.append(*option);
    return options;
}

// Lets code that handles an option deal with one spelling: readMineOptionValue() compares long
// names only, so a short name has to pass through here first. For example "c" gives "concurrency",
// while "csv-raw", which has a single name, gives itself.
QString MineOptionTable::longName(const QString &name) const
{
    for (const QCommandLineOption *option : all()) {
        // The last name is the long one because the constructor lists it last, as in {"e",
        // "expand"}. An option added with its names the other way round would be known by its
        // short letter in errors.
        if (option->names().contains(name))
            return option->names().constLast();
    }
    // An unknown name comes back unchanged, so the result can go straight into a message; it does
    // not tell whether the option exists.
    return name;
}

// Can be called without any command line having been parsed, since it builds what it needs and
// keeps nothing. The table is built anew on each call, so the help follows the translation in
// force at that moment.
QString mineHelpText(const QString &programName)
{
    const MineOptionTable table;
    QCommandLineParser parser;
    // The same registration as for real parsing, so that the options printed cannot differ from
    // those accepted.
    table.addTo(parser);
    // arg() binds to the appended text alone, not to the sum, so a "%1" that happened to stand in
    // the options' help, say in the history path, is left as it is. Within the appended text every
    // %1 becomes programName; another percent sign followed by a digit would be taken for a
    // placeholder too. The raw string keeps backslashes as typed, so \r shows as two characters,
    // and its leading line break sets the first heading off from the options.
    return parser.helpText()
        + Tr::tr(R"(
Formats:
  lines  the keywords, one a line; a backslash, CR or LF inside a keyword is written
         \\, \r, \n, so that each keyword stays on one line
  tsv    columns seed, query, level, position, keyword, count under a header line; a
         backslash, tab, CR or LF inside a value is written \\, \t, \r, \n
  csv    the same columns, quoted as RFC 4180 says, lines ending in CRLF; a file
         begins with a UTF-8 byte-order mark, so that Excel and WPS read it as UTF-8
  jsonl  one JSON object a line with the same keys; count is a number when the service
         gave a whole number, else its text, or null when it gave none
  dot    a Graphviz graph of query -> keyword edges, labelled with the counts; the
         names' expansions hang off their names by dashed edges; &, < and > in a label
         are written as HTML entities, which Graphviz shows as they were
  xlsx   the window's Excel workbook (关键词, 次数, 层级, 来源; counts and levels as
         numbers), written when the run ends; needs --output FILE, a regular file
On a terminal, control characters in a keyword (such as ESC) are shown escaped, \xHH
(\u00HH in jsonl). Text that is not valid Unicode is written as U+FFFD.
In a csv or tsv file (--output, a regular file) a cell that starts with =, +, -, @, tab
or CR (numbers aside) gets a ' before it, so that a spreadsheet shows it as text instead
of running it as a formula; --csv-raw writes it as it is. Standard output, pipes and
devices get the cells as they are, for scripts, unless --csv-safe is given.

Rows come out by level, then in the order the queries were planned, then by their place in
the reply, however the replies arrive: the same replies give the same bytes. A keyword that
was found before is neither printed nor queried again.

A failed query gets a line on standard error: its name, the kind of failure and a message.

Pace:
A request the service refuses (a 429, a 503 with Retry-After, a redirect to another host,
or a page instead of suggestions while most requests get one) goes back in line, and the
run slows down: twice the interval (at least 100 ms) and half as many requests at once,
at most once per interval, down to one at a time --max-interval apart. A request refused
twice waits until the others have been sent. After 3 answers in a row the run speeds up
by a quarter of a request a second and one more at once, back to --concurrency and
--interval. The progress line shows the pace while it is slower than asked. Five refusals
in a row at the slowest pace stop the run: "the service is refusing queries", exit status
5. A page instead of suggestions for a few names only is their failure, after --retries.
A 429 or 503 reply with Retry-After holds every request for as long as it asks, up to
30 s; its own request waits the whole time asked before it is sent again (more than an
hour: it fails), and the progress line shows the wait.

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
       a history that cannot be opened, an output that is the history or an input,
       no run to resume, or one still running in another process); nothing was sent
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

} // namespace queyu
