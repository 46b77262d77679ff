#include "RootsCommand.h"

#include "Messages.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "RootWords.h"
#include "Terminal.h"

#include <QCommandLineParser>

using namespace queyu;

namespace {

struct OptionTable
{
    AnalysisOptionTable input;
    QCommandLineOption top{{QStringLiteral("n"), QStringLiteral("top")},
        QStringLiteral("List only the N hottest root words (default: all)."), QStringLiteral("n")};
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
        QStringLiteral("Output format: text, tsv, csv or jsonl (default text)."),
        QStringLiteral("format")};
    QCommandLineOption csvSafe{QStringLiteral("csv-safe"),
        QStringLiteral("Put a ' before csv cells that a spreadsheet would take for a formula.")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write to FILE instead of standard output, replacing it when done."),
        QStringLiteral("file")};
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        input.addTo(parser);
        for (const QCommandLineOption *option : {&top, &format, &csvSafe, &output, &help})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            QStringLiteral("The names of the run whose keywords to analyse."),
            QStringLiteral("NAME..."));
    }
};

} // namespace

RootsSettingsReading readRootsSettings(const CommandInput &input)
{
    RootsSettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    RootsSettings settings;
    if (!readAnalysisCommandLine(
            input, table, parser, QStringLiteral("roots"), &settings, &reading.error))
        return reading;
    if (settings.help) {
        reading.settings = settings;
        return reading;
    }
    if (parser.isSet(table.top)) {
        const std::optional<int> top = intValue(
            QStringLiteral("top"), parser.value(table.top), 1, 1000000000, &reading.error);
        if (!top)
            return reading;
        settings.top = *top;
    }
    if (parser.isSet(table.format)) {
        const auto format = rootWordFormatFromName(parser.value(table.format));
        if (!format) {
            reading.error = QStringLiteral("--format takes one of %1, not %2")
                                .arg(rootWordFormatNames().join(QStringLiteral(", ")),
                                    quoted(parser.value(table.format)));
            return reading;
        }
        settings.format = *format;
    }
    settings.csvSafe = parser.isSet(table.csvSafe);
    if (parser.isSet(table.output)) {
        reading.error = outputPathProblem(parser.value(table.output));
        if (!reading.error.isEmpty())
            return reading;
        settings.outputPath = parser.value(table.output);
        reading.error = outputOverHistoryProblem(settings.outputPath, settings.input.databasePath);
        if (!reading.error.isEmpty())
            return reading;
    }
    reading.settings = std::move(settings);
    return reading;
}

RootsCommand::RootsCommand(const RootsSettings &settings)
    : m_settings(settings)
{ }

int RootsCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    const std::optional<AnalysisInput> input = loadAnalysisInput(m_settings.input);
    if (!input)
        return kUsageError;
    const RootWordTable table = rootWordsOf(*input);
    MinedKeywordWriterOptions options;
    options.guardFormulas = m_settings.csvSafe;
    options.escapeControls = m_settings.outputPath.isEmpty() && Terminal::stdoutIsTerminal();
    QByteArray out;
    if (m_settings.format == RootWordFormat::Text)
        out = QStringLiteral("%1: %2 keywords, %3 root words, heat %4\n\n")
                  .arg(oneLineText(input->source, options.escapeControls))
                  .arg(table.keywords.size())
                  .arg(table.roots.size())
                  .arg(heatText(table.totalHeat))
                  .toUtf8();
    out += writeRootWords(table, m_settings.top, m_settings.format, options);
    return writeWholeOutput(m_settings.outputPath, out);
}

QString RootsCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'\n'),
        QStringLiteral("Usage: %1 roots [options] NAME... | --run ID | --from FILE")
            .arg(programName()));
    return text + QStringLiteral(R"TEXT(
Lists the root words (词根) of the keywords: each word with the number of keywords
holding it, the sum of their heat, the sum of their counts, the best place any of them
had, and the banned word it holds, hottest first (ties by the word).
)TEXT") + analysisInputHelp()
        + QStringLiteral(R"TEXT(
Formats:
  text   heat, keywords, count, best, word; "(banned: 最)" after a banned word
  tsv    columns word, keywords, heat, count, best_position, banned
  csv    the same columns, as RFC 4180 says
  jsonl  one JSON object a line with the same keys; banned is null when none

Exit status: 0 listed; 2 bad command line, unreadable history, file or word list, or no
such run; 4 the output could not be written.

Examples:
  %1 roots 枸杞 --top 20
  %1 roots --from 枸杞.tsv --format csv --output 枸杞-词根.csv
)TEXT")
              .arg(programName());
}
