/*
 * Reads the arguments of the history listing, fetches the matching runs through a read-only
 * HistoryReader and prints them as one aligned table. Reading the arguments gives either settings
 * or an error text, and running the command takes the settings as already checked. Trouble with
 * the history, or a listing with no runs, is reported as a line and ends with kUsageError;
 * otherwise the status is that of writing the output. The functions that open the history and
 * clean names are outside the unnamed namespace because other commands can use them too.
 */
#include "HistoryCommand.h"

#include "HistoryReader.h"
#include "LineList.h"
#include "Messages.h"
#include "MinedKeywordWriter.h"
#include "OptionReading.h"
#include "Terminal.h"
#include "TerminalColumns.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <limits>

namespace queyu {

namespace {

// The same option objects are registered with the parser and later used to ask it for values, so
// each option's name is spelled once. A table is built afresh in each function, which gives its
// texts the translation and default path of that moment.
struct OptionTable
{
    QCommandLineOption database{QStringLiteral("database"),
        HistoryCommand::tr("Read the history from FILE instead of %1.")
            .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
        QStringLiteral("file")};
    QCommandLineOption limit{QStringLiteral("limit"),
        HistoryCommand::tr("List at most the N newest runs (default: %1 without names, every "
                           "run of the names given).")
            .arg(kLatestRunsListed),
        QStringLiteral("n")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
        HistoryCommand::tr("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.addOption(database);
        parser.addOption(limit);
        parser.addOption(help);
        // The parser uses this for the help text only; it neither requires nor limits the names.
        parser.addPositionalArgument(QStringLiteral("NAME"),
            HistoryCommand::tr(
                "Names whose runs to list; a run is listed when it planned every one "
                "of them. Without names, the latest runs are listed."),
            QStringLiteral("[NAME...]"));
    }
};

// Gives 16 characters, such as 2026-12-01 09:05, which is the width of the "started" column in
// execute().
QString localTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// The caller owns the reader. With nullptr the reason has already been reported, so a caller only
// has to return its exit status.
std::unique_ptr<HistoryReader> openHistoryToRead(const QString &databasePath)
{
    const QString path = databasePath.isEmpty() ? HistoryFile::defaultPath() : databasePath;
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
    if (reader)
        return reader;
    // Reading creates nothing: a missing or empty file is a history with no runs yet.
    if (refusal.noHistory)
        reportLine(HistoryCommand::tr("there is no history in %1 yet")
                       .arg(quoted(QDir::toNativeSeparators(path))));
    else
        reportLine(refusal.message);
    return nullptr;
}

// The names given as arguments, cleaned as the mining names are.
QStringList cleanNames(const QStringList &arguments)
{
    QStringList names;
    for (const QString &argument : arguments) {
        QString name = cleanListEntry(argument);
        // Compared after cleaning, so arguments that clean to the same text count once and the
        // first keeps its place: a, b, a gives a, b.
        if (!name.isEmpty() && !names.contains(name))
            names.append(std::move(name));
    }
    return names;
}

// On each early return settings stays empty and the error text has been filled by the helper that
// failed.
HistorySettingsReading readHistorySettings(const CommandInput &input)
{
    HistorySettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    if (!decodeAndParse(parser, input.arguments, &reading.error))
        return reading;
    HistorySettings settings;
    // Answered before the other values are read, so --help together with --limit 0 still shows the
    // help.
    if (parser.isSet(table.help)) {
        settings.help = true;
        reading.settings = settings;
        return reading;
    }
    if (!readDatabaseOption(parser, table.database, &settings.databasePath, &reading.error))
        return reading;
    if (parser.isSet(table.limit)) {
        // The lower bound of 1 keeps -1 free to mean "no limit given" in the test further down.
        const std::optional<int> limit = intValue(QStringLiteral("limit"),
            parser.value(table.limit), 1, std::numeric_limits<int>::max(), &reading.error);
        if (!limit)
            return reading;
        settings.limit = *limit;
    }
    settings.names = cleanNames(parser.positionalArguments());
    // Tested on the cleaned names, so arguments that are all blank count as none. No names and no
    // --limit gives 20; names without --limit keep -1, every run; --limit 5 stays 5 in both cases.
    if (settings.names.isEmpty() && settings.limit < 0)
        settings.limit = kLatestRunsListed;
    reading.settings = settings;
    return reading;
}

HistoryCommand::HistoryCommand(const HistorySettings &settings)
    : m_settings(settings)
{ }

int HistoryCommand::execute()
{
    // Comes before the history is opened, so the help works without one.
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    const std::unique_ptr<HistoryReader> store = openHistoryToRead(m_settings.databasePath);
    if (!store)
        return kUsageError;
    // The runs that planned every one of the names (any run without names), of every kind.
    RunFilter filter;
    filter.seeds = m_settings.names;
    filter.limit = m_settings.limit;
    const QList<RunInfo> runs = store->runs(filter);
    // Asked before the empty test, so that a failed read is not reported as a history without
    // runs.
    if (!store->lastError().isEmpty()) {
        reportLine(store->lastError());
        return kUsageError;
    }
    if (runs.isEmpty()) {
        const QString file = quoted(QDir::toNativeSeparators(store->path()));
        reportLine(m_settings.names.isEmpty()
                ? HistoryCommand::tr("there are no runs in %1 yet").arg(file)
                : HistoryCommand::tr("no runs of these names in %1").arg(file));
        return kUsageError;
    }
    const bool escape = Terminal::stdoutIsTerminal();
    // Padded by terminal columns, so that the columns stay aligned in Chinese too.
    const auto row = [](const QStringList &cells) {
        // Takes exactly nine cells, in the order of the headings below. The names come last and
        // unpadded, since their length has no bound.
        return QStringList{alignedRight(cells[0], 6), alignedLeft(cells[1], 16),
            alignedLeft(cells[2], 6), alignedLeft(cells[3], 13), alignedRight(cells[4], 7),
            alignedRight(cells[5], 8), alignedRight(cells[6], 8), alignedRight(cells[7], 7),
            cells[8]}
            .join(QStringLiteral("  "));
    };
    QStringList lines{row(
        {tr("run", "column heading"), tr("started", "column heading"), tr("kind", "column heading"),
            tr("status", "column heading"), tr("queries", "column heading"),
            tr("answered", "column heading"), tr("listed", "column heading"),
            tr("refused", "column heading"), tr("names", "column heading")})};
    for (const RunInfo &run : runs) {
        QStringList names;
        for (const QString &name : run.names)
            names.append(oneLineText(name, escape));
        // The cells must keep the order of the headings, because the row function goes by position
        // alone.
        lines.append(row({QString::number(run.id), localTime(run.started), runKindText(run.kind),
            runStatusText(run.status), QString::number(run.queries), QString::number(run.answered),
            QString::number(run.keywords), QString::number(run.refusals),
            names.join(QStringLiteral(", "))}));
    }
    // The table is built whole and written in one call, whose result is the exit status.
    return writeWholeOutput({}, (lines.join(u'\n') + u'\n').toUtf8());
}

QList<QCommandLineOption> HistoryCommand::options()
{
    const OptionTable table;
    return {table.database, table.help};
}

QString HistoryCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    // Replaces the parser's own usage line, up to but not including its line break, because that
    // line does not know the command word "history".
    text.replace(0, text.indexOf(u'\n'),
        HistoryCommand::tr("Usage: %1 history [--database FILE] [--limit N] [NAME...]")
            .arg(programName()));
    return text + HistoryCommand::tr(R"TEXT(
Lists the runs kept in the history that planned every one of the names as a seed,
or the latest runs when no name is given, newest first: run id, start (local
time), kind (mining, or the window's lookup), status (running, finished,
interrupted, refused, output-failed; a run that was killed is interrupted),
queries recorded, queries answered, keywords listed (every answer's, repeats
included: a keyword two queries list counts twice), the times the service
refused a query (each was asked again, more slowly) and the run's names. The
file is only read.
)TEXT");
}

} // namespace queyu
