/*
 * Compares the last runs of some names kept in the history and writes what changed between them.
 * readRadarSettings() turns the command line into settings or an error message. execute() then
 * opens the history, takes the names given or those of a watch, chooses the runs, reads their
 * results, computes the radar and writes it as a workbook or in one of the text formats.
 * OptionTable defines the options for both the parsing and the help. The reader has to come first,
 * since execute() relies on its checks, such as a workbook having an output path.
 */
#include "RadarCommand.h"

#include "HistoryCommand.h"
#include "HistoryReader.h"
#include "KeywordRadar.h"
#include "Messages.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "RadarRuns.h"
#include "RadarWriter.h"
#include "TableOutput.h"
#include "WatchStore.h"
#include "WordDictionary.h"

#include <QCommandLineParser>
#include <QDir>
#include <cmath>

namespace queyu {

namespace {

// The most runs --runs takes: far more than a schedule makes in a year.
constexpr int kMostRuns = 1000;

// Made afresh in each function that needs it, so that tr() runs at the time of the call. The
// members are also what isSet() and value() are asked with below.
struct OptionTable
{
    QCommandLineOption database{QStringLiteral("database"),
        RadarCommand::tr("Read the history from FILE instead of %1.")
            .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
        QStringLiteral("file")};
    // The default shown is kRadarRuns, while the default used is the initial value of
    // RadarSettings::runs, so the two have to agree.
    QCommandLineOption runs{QStringLiteral("runs"),
        RadarCommand::tr("Compare the last N runs of the names (default %1).").arg(kRadarRuns),
        QStringLiteral("n")};
    QCommandLineOption minChange{QStringLiteral("min-change"),
        RadarCommand::tr("Leave out rises and falls smaller than N percent (default 0: every "
                         "change)."),
        QStringLiteral("n")};
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
        RadarCommand::tr("Output format: text, tsv, csv, jsonl or xlsx (default text)."),
        QStringLiteral("format")};
    QCommandLineOption csvSafe{QStringLiteral("csv-safe"), csvSafeHelp()};
    QCommandLineOption csvRaw{QStringLiteral("csv-raw"), csvRawHelp()};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
        RadarCommand::tr("Write to FILE instead of standard output, replacing it when done."),
        QStringLiteral("file")};
    QCommandLineOption watch{QStringLiteral("watch"),
        RadarCommand::tr(
            "Compare the runs of the watch NAME, of its names, instead of names given."),
        QStringLiteral("name")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
        RadarCommand::tr("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        for (const QCommandLineOption *option :
            {&database, &runs, &minChange, &format, &csvSafe, &csvRaw, &output, &watch, &help})
            parser.addOption(*option);
        // This only feeds the help text; the parser does not insist on a name, so
        // readRadarSettings() checks for one itself.
        parser.addPositionalArgument(QStringLiteral("NAME"),
            RadarCommand::tr("The names whose runs to compare: runs that planned every one of "
                             "them, over their queries."),
            QStringLiteral("NAME..."));
    }
};

QString localTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// Checks in a fixed order and stops at the first problem, so a bad --runs is reported before a bad
// --format however they were typed. reading.settings is filled in only for --help and after the
// last check; on the other paths it stays empty.
RadarSettingsReading readRadarSettings(const CommandInput &input)
{
    RadarSettingsReading reading;
    QString &error = reading.error;
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    if (!decodeAndParse(parser, input.arguments, &error))
        return reading;
    RadarSettings settings;
    if (parser.isSet(table.help)) {
        settings.help = true;
        reading.settings = settings;
        return reading;
    }
    if (!readDatabaseOption(parser, table.database, &settings.databasePath, &error))
        return reading;
    if (parser.isSet(table.runs)) {
        // Two is the least, as a single run has nothing to be compared with; execute() refuses
        // that case too when the history yields just one.
        const std::optional<int> runs
            = intValue(QStringLiteral("runs"), parser.value(table.runs), 2, kMostRuns, &error);
        if (!runs)
            return reading;
        settings.runs = *runs;
    }
    if (parser.isSet(table.minChange)) {
        const QString value = parser.value(table.minChange);
        bool ok = false;
        const double percent = value.toDouble(&ok);
        if (!ok || !std::isfinite(percent) || percent < 0) {
            error = RadarCommand::tr("--min-change takes a percentage of 0 or more, not %1")
                        .arg(quoted(value));
            return reading;
        }
        settings.minChangePercent = percent;
    }
    if (parser.isSet(table.format)) {
        const QString name = parser.value(table.format);
        const auto format = historyDiffFormatFromName(name);
        settings.workbook = name == workbookFormatName();
        if (!format && !settings.workbook) {
            error = RadarCommand::tr("--format takes one of %1, not %2")
                        .arg((historyDiffFormatNames() << workbookFormatName())
                                 .join(QStringLiteral(", ")),
                            quoted(name));
            return reading;
        }
        // With xlsx the format may be left at Text, which means nothing then: workbook has to be
        // tested before format.
        settings.format = format.value_or(HistoryDiffFormat::Text);
    }
    settings.csvSafe = parser.isSet(table.csvSafe);
    settings.csvRaw = parser.isSet(table.csvRaw);
    // The second argument says whether the output is csv or tsv. A workbook is ruled out first,
    // since format does not describe the output then.
    error = formulaGuardProblem({settings.csvSafe, settings.csvRaw},
        !settings.workbook
            && (settings.format == HistoryDiffFormat::Csv
                || settings.format == HistoryDiffFormat::Tsv));
    if (!error.isEmpty())
        return reading;
    if (parser.isSet(table.output)) {
        error = outputPathProblem(parser.value(table.output));
        if (!error.isEmpty())
            return reading;
        settings.outputPath = parser.value(table.output);
    }
    error = outputOverHistoryProblem(settings.outputPath, settings.databasePath);
    if (!error.isEmpty())
        return reading;
    if (settings.workbook) {
        error = workbookOutputProblem(settings.outputPath);
        if (!error.isEmpty())
            return reading;
    }
    // The tests below look at the cleaned names, so an argument that cleaning drops does not count
    // as a name.
    settings.names = cleanNames(parser.positionalArguments());
    settings.watch = parser.value(table.watch);
    if (!settings.watch.isEmpty() && !settings.names.isEmpty()) {
        error = RadarCommand::tr("give the names or --watch, not both");
        return reading;
    }
    if (settings.names.isEmpty() && settings.watch.isEmpty()) {
        error = RadarCommand::tr("radar needs the names of the runs to compare");
        return reading;
    }
    reading.settings = std::move(settings);
    return reading;
}

RadarCommand::RadarCommand(const RadarSettings &settings)
    : m_settings(settings)
{ }

// Failing to find something to compare ends in kUsageError, a workbook that cannot be built in
// kOutputFailed; otherwise the result is what writeWholeOutput() returns. Nothing goes to the
// output until the whole radar is ready, so an earlier failure leaves an existing output file as
// it was.
int RadarCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    const std::unique_ptr<HistoryReader> store = openHistoryToRead(m_settings.databasePath);
    if (!store)
        return kUsageError;
    const QString file = quoted(QDir::toNativeSeparators(store->path()));
    // The store's own error goes before the reason given, because a failed read can look like an
    // empty result: "no runs of these names" would mislead when the runs could not be read.
    const auto fail = [&](const QString &reason) {
        reportLine(store->lastError().isEmpty() ? reason : store->lastError());
        return kUsageError;
    };
    // A watch's runs are mining runs of its names with its options: the newest of them picks the
    // runs compared, as for names given.
    QStringList names = m_settings.names;
    if (!m_settings.watch.isEmpty()) {
        QString error;
        // Uses store->path() and not the setting, which is empty when the default history is
        // meant.
        const std::unique_ptr<WatchStore> watches = WatchStore::open(store->path(), &error);
        // Empty both when the watches did not open and when no watch has the name, so the first
        // case is told apart before watch is tested.
        const std::optional<Watch> watch
            = watches ? watches->find(m_settings.watch) : std::optional<Watch>();
        if (!watches) {
            reportLine(error);
            return kUsageError;
        }
        if (!watch)
            return fail(RadarCommand::tr("there is no watch named %1 in %2")
                            .arg(quoted(m_settings.watch), file));
        names = watch->names;
    }
    const std::optional<RadarRunChoice> choice = chooseRadarRuns(*store, names, m_settings.runs);
    if (!choice)
        return fail(QString());
    if (choice->runs.isEmpty())
        return fail(RadarCommand::tr("no runs of these names in %1").arg(file));
    // One run is refused although the names may have older ones: runs with other options are not
    // compared, so a changed option set has to run twice before there is a radar.
    if (choice->runs.size() == 1)
        return fail(RadarCommand::tr("nothing to compare: only one run of these names with the "
                                     "options of their latest, run %1 of %2")
                        .arg(choice->runs.first().id)
                        .arg(localTime(choice->runs.first().started)));
    QString error;
    // Works from the path and not from store, so a failure is told through error and is reported
    // directly instead of through fail().
    const std::optional<QList<RadarRun>> runs
        = readRadarRunsAtOnce(store->path(), choice->runs, names, &error);
    if (!runs) {
        reportLine(error);
        return kUsageError;
    }

    const WordCutter cutter(
        WordDictionary::builtIn(), shippedWordList(ShippedWordList::ShopLexicon));
    const WordList stopWords = shippedWordList(ShippedWordList::StopWords);
    const WordList banned = shippedWordList(ShippedWordList::Banned);
    RadarOptions options;
    options.minChangePercent = m_settings.minChangePercent;
    Radar radar = computeRadar(*runs, names, {cutter, stopWords, banned}, options);
    // computeRadar() is given only the chosen runs, so what is known of runs with other options is
    // added here, before the radar is turned into rows or text.
    radar.otherOptionRuns = choice->otherOptions;

    // The workbook is made from these rows; the other formats are written from the radar itself
    // and use the rows only for their number.
    const QList<RadarRow> rows = radarRows(radar);
    if (m_settings.workbook) {
        QString error;
        const std::optional<QByteArray> workbook = xlsxWorkbook(radarXlsxTable(rows), &error);
        if (!workbook) {
            reportLine(RadarCommand::tr("cannot write the workbook %1: %2")
                           .arg(quoted(m_settings.outputPath), error));
            return kOutputFailed;
        }
        return writeWholeOutput(m_settings.outputPath, *workbook, rows.size());
    }
    // The last argument is true for csv alone, unlike the formula check in readRadarSettings(),
    // which counts tsv as well. output.start has to go before the first byte of the table.
    const TableOutputStart output = tableOutputStart(m_settings.outputPath,
        {m_settings.csvSafe, m_settings.csvRaw}, m_settings.format == HistoryDiffFormat::Csv);
    const MinedKeywordWriterOptions &writerOptions = output.options;
    const QByteArray &start = output.start;
    return writeWholeOutput(m_settings.outputPath,
        start + writeRadar(radar, m_settings.format, writerOptions), rows.size());
}

QList<QCommandLineOption> RadarCommand::options()
{
    const OptionTable table;
    return {table.database, table.runs, table.minChange, table.format, table.csvSafe, table.csvRaw,
        table.output, table.help};
}

QString RadarCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    // Replaces the parser's own usage line, up to but without its line break, as that line does
    // not know the command word radar.
    text.replace(0, text.indexOf(u'\n'),
        RadarCommand::tr("Usage: %1 radar [options] NAME... [--runs N]").arg(programName()));
    return text
        + RadarCommand::tr(R"TEXT(
Compares the last runs of the names kept in the history: the newest mining run that
planned every one of them and answered a query (the window's lookups only for names
never mined), and the runs before it made with the same options (an edited option set
starts afresh), over the queries every one of those runs answered (a query refused or
failed in one of them is left out). Per name:
  new       listed in the latest run, in none of the earlier ones
  rising    a better best place in the latest two runs than in the ones before, or
            the same place and listed by more queries
  falling   a worse best place in the latest two runs, or listed by fewer queries
  vanished  listed in an earlier run, in neither of the latest two
and the root words whose heat (as "roots" counts it) rose or fell most, the mean of
the latest two runs against that of the ones before. Of two runs, the latest one
stands for the latest two.

Formats:
  text   by name and class, each keyword with its places run by run ("—": not listed)
  tsv    one row per keyword or root word: name, class (new, rising, falling,
         vanished, hotter_root, cooler_root), word, trail (places, or heat, run by
         run), best_before, best_recent, queries_before, queries_recent, heat_before,
         heat_recent, change_percent; empty where none applies
  csv    the same columns, as RFC 4180 says
  jsonl  one JSON object per row with the same keys (trail as an array); null where
         none applies
  xlsx   an Excel workbook with the same columns under Chinese titles (needs --output)

Exit status: 0 compared; 2 bad command line, unreadable history or nothing to compare;
4 the output could not be written.

Examples:
  %1 radar 枸杞
  %1 radar 枸杞 --runs 14 --format xlsx --output 枸杞-雷达.xlsx
)TEXT")
              .arg(programName())
        + u'\n' + spreadsheetFileHelp();
}

} // namespace queyu
