#include "CutCommand.h"

#include "CutWriter.h"
#include "Messages.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "Terminal.h"

#include <QCommandLineParser>

using namespace queyu;

namespace {

struct OptionTable
{
    AnalysisOptionTable input;
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
        CutCommand::tr("Output format: text, tsv, csv, jsonl or xlsx (default text)."),
        QStringLiteral("format")};
    QCommandLineOption csvSafe{QStringLiteral("csv-safe"),
        CutCommand::tr("Put a ' before csv cells that a spreadsheet would take for a formula.")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
        CutCommand::tr("Write to FILE instead of standard output, replacing it when done."),
        QStringLiteral("file")};
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")}, CutCommand::tr("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        input.addTo(parser);
        for (const QCommandLineOption *option : {&format, &csvSafe, &output, &help})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            CutCommand::tr("The names of the run whose keywords to cut."),
            QStringLiteral("NAME..."));
    }
};

} // namespace

CutSettingsReading readCutSettings(const CommandInput &input)
{
    CutSettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    CutSettings settings;
    if (!readAnalysisCommandLine(
            input, table, parser, QStringLiteral("cut"), &settings, &reading.error))
        return reading;
    if (settings.help) {
        reading.settings = settings;
        return reading;
    }
    if (parser.isSet(table.format)) {
        const QString name = parser.value(table.format);
        const auto format = rootWordFormatFromName(name);
        settings.workbook = name == workbookFormatName();
        if (!format && !settings.workbook) {
            reading.error = CutCommand::tr("--format takes one of %1, not %2")
                                .arg((rootWordFormatNames() << workbookFormatName())
                                         .join(QStringLiteral(", ")),
                                    quoted(name));
            return reading;
        }
        settings.format = format.value_or(RootWordFormat::Text);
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
    if (settings.workbook) {
        reading.error = workbookOutputProblem(settings.outputPath);
        if (!reading.error.isEmpty())
            return reading;
    }
    reading.settings = std::move(settings);
    return reading;
}

CutCommand::CutCommand(const CutSettings &settings)
    : m_settings(settings)
{ }

int CutCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    const std::optional<AnalysisInput> input = loadAnalysisInput(m_settings.input);
    if (!input)
        return kUsageError;
    const RootWordTable table = rootWordsOf(*input);
    if (m_settings.workbook) {
        QString error;
        const std::optional<QByteArray> workbook
            = xlsxWorkbook(cutKeywordsXlsxTable(table), &error);
        if (!workbook) {
            reportLine(CutCommand::tr("cannot write the workbook %1: %2")
                           .arg(quoted(m_settings.outputPath), error));
            return kOutputFailed;
        }
        return writeWholeOutput(m_settings.outputPath, *workbook);
    }
    MinedKeywordWriterOptions options;
    options.guardFormulas = m_settings.csvSafe;
    options.escapeControls = m_settings.outputPath.isEmpty() && Terminal::stdoutIsTerminal();
    return writeWholeOutput(
        m_settings.outputPath, writeCutKeywords(table, m_settings.format, options));
}

QString CutCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'\n'),
        CutCommand::tr("Usage: %1 cut [options] NAME... | --run ID | --from FILE")
            .arg(programName()));
    return text + CutCommand::tr(R"TEXT(
Lists every keyword with the words it is cut into, in order, as "roots" and "title"
count them (stop words left out, a word repeated kept once), in the keyword's own
spelling. The cut of a keyword depends only on the keyword and the word lists.
)TEXT") + analysisInputHelp()
        + CutCommand::tr(R"TEXT(
Formats:
  text   the keyword, a tab, the words joined by " | "
  tsv    columns keyword, words (the words joined by one space)
  csv    the same columns, as RFC 4180 says
  jsonl  {"keyword": "...", "words": ["...", ...]} a line
  xlsx   an Excel workbook with the same columns under 关键词, 分词 (needs --output)

Exit status: 0 listed; 2 bad command line, unreadable history, file or word list, or
no such run; 4 the output could not be written.

Examples:
  %1 cut 连衣裙
  %1 cut --from 连衣裙.tsv --format jsonl
  %1 cut 连衣裙 --user-dict 我的词典.txt --format xlsx --output 连衣裙-分词.xlsx
)TEXT")
              .arg(programName());
}
