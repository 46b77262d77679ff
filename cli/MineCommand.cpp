#include "MineCommand.h"

#include "BuildSettings.h"
#include "ExpansionSet.h"
#include "KeywordMiner.h"
#include "LineList.h"
#include "ProgressLine.h"
#include "RequestAddress.h"
#include "RunnerQuerySource.h"
#include "Terminal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace queyu;

namespace {

constexpr int kMaxDepth = 100;
constexpr int kMaxRetries = 10;
constexpr int kMaxIntervalMs = 3'600'000;
constexpr double kMaxTimeoutSeconds = 3600;
constexpr std::chrono::milliseconds kProgressRedraw{100};

QString programName()
{
    return QCoreApplication::applicationName();
}

QByteArray line(const QString &text)
{
    return (programName() + QStringLiteral(": ") + text + u'\n').toUtf8();
}

// The value of a whole-number option, checked against its range.
std::optional<int> intValue(const QCommandLineParser &parser, const QCommandLineOption &option,
    int defaultValue, int min, int max, QString *error)
{
    if (!parser.isSet(option))
        return defaultValue;
    const QString text = parser.value(option);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max) {
        *error = QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"")
                     .arg(option.names().constLast())
                     .arg(min)
                     .arg(max)
                     .arg(text);
        return std::nullopt;
    }
    return value;
}

// HOST or HOST:PORT, HOST being a name, an IPv4 address or a bracketed IPv6 address.
bool isHostAndPort(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])"
                       "(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && (!match.hasCaptured(1) || match.captured(1).toInt() <= 65535);
}

// Why the output file could not be written.
QString outputFileError(const QString &path, const QSaveFile &file)
{
    return QStringLiteral("cannot write output file \"%1\": %2").arg(path, file.errorString());
}

std::optional<QStringList> readListFile(const QString &path, const QString &what, QString *error)
{
    QByteArray bytes;
    if (path == u"-") {
        bytes = Terminal::readStdin();
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1 file \"%2\": %3")
                         .arg(what, path, file.errorString());
            return std::nullopt;
        }
        bytes = file.readAll();
    }
    std::optional<QStringList> lines = readLineList(bytes);
    if (!lines) {
        *error = path == u"-"
            ? QStringLiteral("the %1s on standard input are not UTF-8 text").arg(what)
            : QStringLiteral("%1 file \"%2\" is not UTF-8 text").arg(what, path);
    }
    return lines;
}

} // namespace

MineCommand::MineCommand()
    : m_expand({QStringLiteral("e"), QStringLiteral("expand")},
        QStringLiteral("Also query each name followed by each suffix of SET: letters (a "
                       "to z), digits (0 to 9) or a UTF-8 file of suffixes, one a line. "
                       "Repeatable; the suffixes apply to the names only."),
        QStringLiteral("set"))
    , m_separator({QStringLiteral("s"), QStringLiteral("separator")},
          QStringLiteral("Put TEXT between a name and a suffix (default: nothing)."),
          QStringLiteral("text"))
    , m_depth({QStringLiteral("d"), QStringLiteral("depth")},
          QStringLiteral("Query the keywords found again, as they are, N levels deep "
                         "(default 0)."),
          QStringLiteral("n"))
    , m_concurrency({QStringLiteral("c"), QStringLiteral("concurrency")},
          QStringLiteral("At most N requests in flight at once, 1 to 32 (default 4)."),
          QStringLiteral("n"))
    , m_interval({QStringLiteral("i"), QStringLiteral("interval")},
          QStringLiteral("At least MS milliseconds between the starts of two requests "
                         "(default 100)."),
          QStringLiteral("ms"))
    , m_maxQueries({QStringLiteral("m"), QStringLiteral("max-queries")},
          QStringLiteral("Send at most N queries; those planned beyond are left out "
                         "(default 1000)."),
          QStringLiteral("n"))
    , m_timeout({QStringLiteral("t"), QStringLiteral("timeout")},
          QStringLiteral("Give a request at most S seconds (default 20); it also fails "
                         "after 10 s without progress."),
          QStringLiteral("s"))
    , m_retries({QStringLiteral("r"), QStringLiteral("retries")},
          QStringLiteral("Try a request again up to N times after a transport failure or "
                         "a 5xx status, after 0.5 s, then 1 s, 2 s... (default 1)."),
          QStringLiteral("n"))
    , m_format({QStringLiteral("f"), QStringLiteral("format")},
          QStringLiteral("Output format: lines, tsv, csv, jsonl or dot (default lines)."),
          QStringLiteral("format"))
    , m_output({QStringLiteral("o"), QStringLiteral("output")},
          QStringLiteral("Write to FILE instead of standard output. FILE is replaced only "
                         "when the run has ended, never left half-written."),
          QStringLiteral("file"))
    , m_input(QStringLiteral("input"),
          QStringLiteral("Read the names from FILE, one a line (- for standard input)."),
          QStringLiteral("file"))
    , m_host(QStringLiteral("host"),
          QStringLiteral("Ask the suggestion service at HOST[:PORT] instead of %1.")
              .arg(QString::fromLatin1(kSuggestHost)),
          QStringLiteral("host[:port]"))
    , m_printUrl(QStringLiteral("print-url"),
          QStringLiteral("Print the addresses of the requests for the names and their "
                         "expansions, and send nothing."))
    , m_progress(QStringLiteral("progress"),
          QStringLiteral("Show the progress line on standard error (the default when it "
                         "is a terminal)."))
    , m_noProgress(QStringLiteral("no-progress"), QStringLiteral("Do not show the progress line."))
    , m_help(
          {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."))
    , m_version({QStringLiteral("v"), QStringLiteral("version")},
          QStringLiteral("Show the program's version and exit."))
{
    m_parser.setApplicationDescription(QStringLiteral(
        "Asks Taobao's search-suggestion service which keywords it suggests for item names,\n"
        "and mines the long tail: each name followed by each letter or digit, then the\n"
        "keywords found, level after level. Each keyword is listed once, credited to the\n"
        "first query that found it, with the service's count.\n"
        "\n"
        "Names come from the arguments or, when none is given, from --input FILE or\n"
        "standard input, one a line (UTF-8; blank lines are skipped, white space around a\n"
        "name is removed)."));
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    m_parser.addOptions({m_expand, m_separator, m_depth, m_concurrency, m_interval, m_maxQueries,
        m_timeout, m_retries, m_format, m_output, m_input, m_host, m_printUrl, m_progress,
        m_noProgress, m_help, m_version});
    m_parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("Item names to query."),
        QStringLiteral("[NAME...]"));
}

QString MineCommand::helpText()
{
    return m_parser.helpText()
        + QStringLiteral(R"(
Formats:
  lines  the keywords, one a line
  tsv    columns seed, query, level, position, keyword, count under a header line; a
         backslash, tab, CR or LF inside a value is written \\, \t, \r, \n
  csv    the same columns, quoted as RFC 4180 says, lines ending in CRLF
  jsonl  one JSON object a line with the same keys; count is a number when the service
         gave a whole number, else its text, or null when it gave none
  dot    a Graphviz graph of query -> keyword edges, labelled with the counts; the
         names' expansions hang off their names by dashed edges

Rows come out by level, then in the order the queries were planned, then by their place in
the reply, however the replies arrive: the same replies give the same bytes. A keyword that
was found before is neither printed nor queried again.

A failed query gets a line on standard error: its name, the kind of failure and a message.

Exit status:
  0  every query was answered
  1  some queries failed; the keywords of the others were printed
  2  usage or input error (unknown option, bad number, unreadable file, no names)
  3  every query failed

Examples:
  %1 枸杞子
  %1 --expand letters --expand digits 枸杞 --format csv --output 枸杞.csv
  %1 --expand letters --depth 2 --concurrency 8 --interval 200 --input names.txt
  %1 --expand digits --depth 1 --format dot 连衣裙 | dot -Tsvg -o 连衣裙.svg
  %1 --expand letters --separator " " --print-url 枸杞
)")
              .arg(programName());
}

int MineCommand::execute(const QStringList &arguments)
{
    if (!m_parser.parse(arguments))
        return usageError(m_parser.errorText());
    if (m_parser.isSet(m_help)) {
        Terminal::writeStdout(helpText().toUtf8());
        return AllAnswered;
    }
    if (m_parser.isSet(m_version)) {
        Terminal::writeStdout(
            (programName() + u' ' + QString::fromLatin1(kProgramVersion) + u'\n').toUtf8());
        return AllAnswered;
    }
    QString error;
    const std::optional<Settings> settings = readSettings(&error);
    if (!settings)
        return usageError(error);
    return settings->printUrl ? printAddresses(*settings) : mine(*settings);
}

std::optional<MineCommand::Settings> MineCommand::readSettings(QString *error)
{
    Settings settings;
    MiningOptions &mining = settings.mining;

    const auto depth = intValue(m_parser, m_depth, kDefaultMiningDepth, 0, kMaxDepth, error);
    const auto concurrency = intValue(
        m_parser, m_concurrency, kDefaultMiningConcurrency, 1, kMaxMiningConcurrency, error);
    const auto interval = intValue(
        m_parser, m_interval, int(kDefaultMiningInterval.count()), 0, kMaxIntervalMs, error);
    const auto maxQueries = intValue(
        m_parser, m_maxQueries, kDefaultMaxQueries, 1, std::numeric_limits<int>::max(), error);
    const auto retries
        = intValue(m_parser, m_retries, kDefaultMiningRetries, 0, kMaxRetries, error);
    if (!depth || !concurrency || !interval || !maxQueries || !retries)
        return std::nullopt;
    mining.depth = *depth;
    mining.concurrency = *concurrency;
    mining.interval = std::chrono::milliseconds(*interval);
    mining.maxQueries = *maxQueries;
    mining.retries = *retries;
    mining.separator = m_parser.value(m_separator);
    // Mining reads only suggestion lists: any other reply would feed its words to deeper queries.
    settings.query.requireJsonResult = m_parser.isSet(m_expand) || mining.depth >= 1;

    if (m_parser.isSet(m_timeout)) {
        const QString text = m_parser.value(m_timeout);
        bool ok = false;
        const double seconds = text.toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeoutSeconds) {
            *error = QStringLiteral("--timeout takes a number of seconds above 0 and up to %1, "
                                    "not \"%2\"")
                         .arg(kMaxTimeoutSeconds)
                         .arg(text);
            return std::nullopt;
        }
        const std::chrono::milliseconds total(std::max<qint64>(1, std::llround(seconds * 1000)));
        settings.query.totalTimeout = total;
        settings.query.stallTimeout = std::min(settings.query.stallTimeout, total);
    }

    if (m_parser.isSet(m_host)) {
        settings.query.host = m_parser.value(m_host);
        if (!isHostAndPort(settings.query.host)) {
            *error = QStringLiteral("--host takes HOST or HOST:PORT, not \"%1\"")
                         .arg(settings.query.host);
            return std::nullopt;
        }
    }

    if (m_parser.isSet(m_format)) {
        const auto format = minedKeywordFormatFromName(m_parser.value(m_format));
        if (!format) {
            *error = QStringLiteral("--format takes one of %1, not \"%2\"")
                         .arg(minedKeywordFormatNames().join(QStringLiteral(", ")),
                             m_parser.value(m_format));
            return std::nullopt;
        }
        settings.format = *format;
    }

    if (m_parser.isSet(m_progress) && m_parser.isSet(m_noProgress)) {
        *error = QStringLiteral("--progress and --no-progress contradict each other");
        return std::nullopt;
    }
    settings.progress = m_parser.isSet(m_progress)
        || (!m_parser.isSet(m_noProgress) && Terminal::stderrIsTerminal());
    settings.printUrl = m_parser.isSet(m_printUrl);

    if (m_parser.isSet(m_output)) {
        settings.outputPath = m_parser.value(m_output);
        const QFileInfo target(settings.outputPath);
        const QFileInfo folder(target.absolutePath());
        if (settings.outputPath.isEmpty() || target.isDir() || !folder.isDir()
            || !folder.isWritable()) {
            *error = QStringLiteral("cannot write output file \"%1\"").arg(settings.outputPath);
            return std::nullopt;
        }
    }

    for (const QString &set : m_parser.values(m_expand)) {
        std::optional<QStringList> suffixes = builtinExpansionSet(set);
        if (!suffixes)
            suffixes = readListFile(set, QStringLiteral("suffix"), error);
        if (!suffixes)
            return std::nullopt;
        mining.suffixes += *suffixes;
    }

    const std::optional<QStringList> names = readNames(error);
    if (!names)
        return std::nullopt;
    mining.names = *names;
    return settings;
}

std::optional<QStringList> MineCommand::readNames(QString *error)
{
    const QStringList arguments = m_parser.positionalArguments();
    if (!arguments.isEmpty() && m_parser.isSet(m_input)) {
        *error = QStringLiteral("give the names as arguments or with --input, not both");
        return std::nullopt;
    }
    std::optional<QStringList> names = arguments;
    if (m_parser.isSet(m_input))
        names = readListFile(m_parser.value(m_input), QStringLiteral("name"), error);
    // A terminal would wait for names typed by hand; take it as no names at all.
    else if (arguments.isEmpty() && !Terminal::stdinIsTerminal())
        names = readListFile(QStringLiteral("-"), QStringLiteral("name"), error);
    if (names && names->isEmpty()) {
        *error = QStringLiteral("no names to query");
        return std::nullopt;
    }
    return names;
}

int MineCommand::printAddresses(const Settings &settings)
{
    QByteArray out;
    for (const MinedQuery &query : KeywordMiner::planFirstLevel(settings.mining))
        out += buildRequestAddress(query.query, settings.query.host) + '\n';
    QString error;
    if (!writeResult(settings, out, &error)) {
        Terminal::writeStderr(line(error));
        return UsageError;
    }
    return AllAnswered;
}

int MineCommand::mine(const Settings &settings)
{
    RunnerQuerySource source(settings.query);
    KeywordMiner miner(settings.mining, &source);
    MinedKeywordWriter writer(settings.format);
    ProgressLine progress(settings.progress);
    const bool toStdout = settings.outputPath.isEmpty();
    // With --output the rows go to the file's temporary copy as they come, which replaces the file
    // only once the run has ended (commit); a run that is killed or finds nothing leaves it alone.
    QSaveFile saved(settings.outputPath);
    if (!toStdout && !saved.open(QIODevice::WriteOnly)) {
        Terminal::writeStderr(line(outputFileError(settings.outputPath, saved)));
        return UsageError;
    }

    const auto emitOutput = [&](const QByteArray &bytes) {
        if (bytes.isEmpty())
            return;
        if (!toStdout) {
            saved.write(bytes); // a failed write fails the commit
            return;
        }
        progress.clear();
        Terminal::writeStdout(bytes);
    };
    const auto report = [&](const QString &text) {
        progress.clear();
        Terminal::writeStderr(line(text));
    };

    QObject::connect(&miner, &KeywordMiner::keywordsFound,
        [&](const MinedKeywordList &rows) { emitOutput(writer.write(rows)); });
    QObject::connect(&miner, &KeywordMiner::queryFailed,
        [&](const MinedQuery &query, const QueryResult &result) {
            QString text = QStringLiteral("query \"%1\" failed: %2")
                               .arg(query.query, failureName(result.failure));
            if (!result.message.isEmpty())
                text += QStringLiteral(": ") + result.message;
            report(text);
        });

    QEventLoop loop;
    QTimer redraw;
    redraw.setInterval(kProgressRedraw);
    QObject::connect(&redraw, &QTimer::timeout, [&] { progress.show(miner.progress()); });
    QObject::connect(&miner, &KeywordMiner::finished, &loop, &QEventLoop::quit);

    emitOutput(writer.begin());
    miner.start();
    progress.show(miner.progress());
    if (settings.progress)
        redraw.start();
    loop.exec();
    redraw.stop();
    emitOutput(writer.end());

    const MiningProgress done = miner.progress();
    progress.finish(done);
    if (done.skipped > 0)
        report(QStringLiteral("--max-queries %1 reached; %2 more queries were planned and not "
                              "sent")
                   .arg(settings.mining.maxQueries)
                   .arg(done.skipped));

    const int exitCode = done.failed == 0 ? AllAnswered
        : done.answered == 0              ? AllFailed
                                          : SomeFailed;
    if (!toStdout) {
        if (exitCode == AllFailed) {
            saved.cancelWriting();
            report(QStringLiteral("every query failed; \"%1\" was left as it was")
                       .arg(settings.outputPath));
            return exitCode;
        }
        if (!saved.commit()) {
            report(outputFileError(settings.outputPath, saved));
            return UsageError;
        }
    }
    return exitCode;
}

bool MineCommand::writeResult(const Settings &settings, const QByteArray &bytes, QString *error)
{
    if (settings.outputPath.isEmpty())
        return Terminal::writeStdout(bytes);
    QSaveFile file(settings.outputPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = outputFileError(settings.outputPath, file);
        return false;
    }
    return true;
}

int MineCommand::usageError(const QString &reason)
{
    Terminal::writeStderr(line(reason)
        + line(QStringLiteral("try \"%1 --help\" for more information").arg(programName())));
    return UsageError;
}
