/*
 * Parses the arguments of one command, then lists a run's keywords that have many searchers for
 * few listings. readBlueSettings() checks the options one after another and stops at the first
 * wrong one, handing back an error text in place of settings. execute() loads the run and the
 * seller's table, joins the two, picks the keywords that qualify and writes them under a heading.
 * Parsing, help text and options() all build the same option table, so an option is defined once.
 */
#include "BlueCommand.h"

#include "BlueKeywords.h"
#include "ExportJoin.h"
#include "ImportData.h"
#include "ImportedTables.h"
#include "Messages.h"
#include "OptionReading.h"
#include "TableOutput.h"

#include <QCommandLineParser>
#include <QLocale>
#include <cmath>

namespace queyu {

namespace {

// readAnalysisCommandLine() reaches into this struct by member name: it calls addTo() and uses
// help and input, so these three must keep their names. The struct holds definitions only; the
// parsed values stay in the parser.
struct OptionTable
{
    AnalysisOptionTable input;
    QCommandLineOption data = dataOption();
    // The option itself has no default value: when it is absent, BlueSettings::minDemand stays
    // empty, which stands for the export's median, a number that is known only once the data is
    // loaded.
    QCommandLineOption minDemand{QStringLiteral("min-demand"),
        BlueCommand::tr("Leave out keywords of fewer than N searchers (搜索人气; default: the "
                        "export's median)."),
        QStringLiteral("n")};
    QCommandLineOption top{{QStringLiteral("n"), QStringLiteral("top")},
        BlueCommand::tr("List only the N best keywords (default: all)."), QStringLiteral("n")};
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
        BlueCommand::tr("Output format: text, tsv, csv, jsonl or xlsx (default text)."),
        QStringLiteral("format")};
    QCommandLineOption csvSafe{QStringLiteral("csv-safe"), csvSafeHelp()};
    QCommandLineOption csvRaw{QStringLiteral("csv-raw"), csvRawHelp()};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
        BlueCommand::tr("Write to FILE instead of standard output, replacing it when done."),
        QStringLiteral("file")};
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")}, BlueCommand::tr("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        // In this mode a value may follow its letter directly: -n20 is read as --top 20.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        input.addTo(parser);
        // A new option has to go into this list and into the one in BlueCommand::options(); left
        // out here, the parser would report it as unknown.
        for (const QCommandLineOption *option :
            {&data, &minDemand, &top, &format, &csvSafe, &csvRaw, &output, &help})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            BlueCommand::tr("The names of the run whose keywords to join with the data."),
            QStringLiteral("NAME..."));
    }
};

} // namespace

// Gives either settings or an error: the settings are built in a local variable and reach the
// result only for a help request or after the last check has passed.
BlueSettingsReading readBlueSettings(const CommandInput &input)
{
    BlueSettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    BlueSettings settings;
    if (!readAnalysisCommandLine(
            input, table, parser, QStringLiteral("blue"), &settings, &reading.error))
        return reading;
    // With --help the input options were not read, and the checks below must not run either: "blue
    // --help" has to work without --data.
    if (settings.help) {
        reading.settings = settings;
        return reading;
    }
    settings.data = parser.value(table.data);
    // Empty both when --data is absent and when it is given as "--data=" with nothing after it.
    if (settings.data.isEmpty()) {
        reading.error = BlueCommand::tr("blue needs --data: an import's ID or an export file");
        return reading;
    }
    if (parser.isSet(table.minDemand)) {
        bool ok = false;
        const double value = QLocale::c().toDouble(parser.value(table.minDemand), &ok);
        if (!ok || value < 0 || !std::isfinite(value)) {
            reading.error = BlueCommand::tr("--min-demand takes a number of 0 or more, not %1")
                                .arg(quoted(parser.value(table.minDemand)));
            return reading;
        }
        settings.minDemand = value;
    }
    if (parser.isSet(table.top)) {
        // The lower bound is 1 because 0 in settings.top already means every keyword.
        const std::optional<int> top = intValue(
            QStringLiteral("top"), parser.value(table.top), 1, 1000000000, &reading.error);
        if (!top)
            return reading;
        settings.top = *top;
    }
    DataOutputSettings &output = settings.output;
    if (!readRootWordFormat(parser, table.format,
            BlueCommand::tr("--format takes one of %1, not %2"), &output.format, &output.workbook,
            &reading.error))
        return reading;
    // The flag says whether the rows are written as csv or tsv text. A workbook counts as neither,
    // whatever output.format holds, hence the separate test.
    const std::optional<TableOutputOptions> written
        = readTableOutputOptions(parser, table.csvSafe, table.csvRaw, table.output,
            !output.workbook
                && (output.format == RootWordFormat::Csv || output.format == RootWordFormat::Tsv),
            settings.input.databasePath,
            {{QStringLiteral("--from"), settings.input.fromPath},
                {QStringLiteral("--data"), settings.data}},
            &reading.error);
    if (!written)
        return reading;
    output.csvSafe = written->csvSafe;
    output.csvRaw = written->csvRaw;
    output.outputPath = written->outputPath;
    if (output.workbook) {
        reading.error = workbookOutputProblem(output.outputPath);
        if (!reading.error.isEmpty())
            return reading;
    }
    // output refers into settings, so it must be filled before this move and not used after it.
    reading.settings = std::move(settings);
    return reading;
}

BlueCommand::BlueCommand(const BlueSettings &settings)
    : m_settings(settings)
{ }

int BlueCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    std::optional<AnalysisInput> input = loadAnalysisInput(m_settings.input);
    if (!input)
        return kUsageError;
    const std::optional<ImportData> data
        = loadImportData(m_settings.data, m_settings.input.databasePath);
    if (!data)
        return kUsageError;
    // The keywords are moved out of input here; after this, only input->source is used.
    const JoinedKeywords joined = joinExport(std::move(input->keywords), data->table);
    const std::optional<BlueKeywords> blue
        = blueKeywordsOf(joined, data->table, m_settings.minDemand);
    if (!blue) {
        reportLine(tr("%1 has no column of searchers (%2) or none of listings (%3)")
                       .arg(data->source, demandHeaders().join(QStringLiteral(", ")),
                           supplyHeaders().join(QStringLiteral(", "))));
        return kUsageError;
    }
    // The limit applies to the table alone, while the heading counts without it: with --top 10, 40
    // qualifying keywords and 200 joined ones, it still says 40 of 200.
    const DataTable table = blueKeywordsTable(*blue, joined, data->table, m_settings.top);
    const QString heading
        = tr("%1 with %2: %3 of %4 keywords have at least %5 %6 and listings to compare")
              .arg(input->source, data->source, QString::number(blue->keywords.size()),
                  QString::number(joined.keywords.size()), dataNumberText(blue->minDemand),
                  data->table.columns.at(blue->demandColumn).name);
    return DataOutput::write(table, m_settings.output, heading);
}

QList<QCommandLineOption> BlueCommand::options()
{
    const OptionTable table;
    return table.input.options()
        + QList{table.data, table.minDemand, table.top, table.format, table.csvSafe, table.csvRaw,
            table.output, table.help};
}

QString BlueCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    // Replaces the first line of Qt's text, up to its newline, because the generated usage line
    // cannot show that NAME, --run and --from are alternatives.
    text.replace(0, text.indexOf(u'\n'),
        BlueCommand::tr("Usage: %1 blue [options] --data ID|FILE NAME... | --run ID | --from FILE")
            .arg(programName()));
    // arg() binds to the last block only and fills both %1 of its examples; analysisInputHelp() is
    // joined outside that call, so a percent sign in it is left alone.
    return text + BlueCommand::tr(R"TEXT(
Lists the 蓝海词 of a run's keywords joined with the seller's own numbers: keywords
of many searchers and few competing listings, by 需求供给比 (搜索人气 ÷ 在线商品数),
the highest first. The keywords of the export that the run never found are listed
too (来源 导入). Keywords without both numbers, with no listings, or with fewer
searchers than --min-demand (default: the export's median) are left out.
)TEXT") + analysisInputHelp()
        + BlueCommand::tr(R"TEXT(
Exit status: 0 listed; 2 bad command line, unreadable history, file or data, no
such run or import, or data without 搜索人气 or 在线商品数; 4 the output could not
be written.

Examples:
  %1 blue 连衣裙 --data 1
  %1 blue 连衣裙 --data 搜索分析.xlsx --min-demand 500 --format xlsx --output 蓝海词.xlsx
)TEXT")
              .arg(programName())
        + u'\n' + spreadsheetFileHelp();
}

} // namespace queyu
