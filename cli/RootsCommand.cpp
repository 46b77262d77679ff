/*
 * Finds the root words of a set of keywords and writes them, or the keywords holding one chosen
 * word. readRootsSettings() turns the command line into settings or an error message. execute()
 * loads the keywords and then takes one of two roads: with --data it hands settings and keywords
 * to writeRootsWithData(), otherwise it builds a RootWordTable and writes a workbook or a text
 * format from it. On the second road a null root means the list of root words, any other the
 * keywords of that word. Settings must come from the reader, since execute() does not repeat its
 * checks.
 */
#include "RootsCommand.h"

#include "ImportData.h"
#include "Messages.h"
#include "NormalForm.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "RootWords.h"
#include "RootsWithData.h"
#include "TableOutput.h"
#include "XlsxTable.h"

#include <QCommandLineParser>

namespace queyu {

namespace {

// Joins the options of AnalysisOptionTable with those of roots. They go into one parser, which
// takes a name only once, so an option added to AnalysisOptionTable must not use a name or letter
// taken here, such as n, f, w, o or h.
struct OptionTable
{
    AnalysisOptionTable input;
    QCommandLineOption top{{QStringLiteral("n"), QStringLiteral("top")},
        RootsCommand::tr(
            "List only the N hottest root words, or keywords with --word (default: all)."),
        QStringLiteral("n")};
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
        RootsCommand::tr("Output format: text, tsv, csv, jsonl or xlsx (default text)."),
        QStringLiteral("format")};
    QCommandLineOption word{{QStringLiteral("w"), QStringLiteral("word")},
        RootsCommand::tr("List the keywords holding this root word instead of the root words."),
        QStringLiteral("word")};
    QCommandLineOption csvSafe{QStringLiteral("csv-safe"), csvSafeHelp()};
    QCommandLineOption csvRaw{QStringLiteral("csv-raw"), csvRawHelp()};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
        RootsCommand::tr("Write to FILE instead of standard output, replacing it when done."),
        QStringLiteral("file")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
        RootsCommand::tr("Show this help and exit.")};
    QCommandLineOption data = dataOption();
    QCommandLineOption sort{QStringLiteral("sort"),
        RootsCommand::tr("With --data: order the root words by this column of numbers, the "
                         "largest first (搜索人气合计, 需求供给比...)."),
        QStringLiteral("column")};

    void addTo(QCommandLineParser &parser) const
    {
        // Letters after one dash are short options, and one that takes a value takes the rest:
        // -n20 is --top 20.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        input.addTo(parser);
        for (const QCommandLineOption *option :
            {&top, &format, &word, &csvSafe, &csvRaw, &output, &data, &sort, &help})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            RootsCommand::tr("The names of the run whose keywords to analyse."),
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
    // The parser goes in empty and is read from below, so this call has to come before any isSet()
    // or value(). It also fills in settings.help and settings.input.
    if (!readAnalysisCommandLine(
            input, table, parser, QStringLiteral("roots"), &settings, &reading.error))
        return reading;
    if (settings.help) {
        reading.settings = settings;
        return reading;
    }
    if (parser.isSet(table.top)) {
        // 0 is refused because a top of 0 stands for no limit in RootsSettings; the upper bound
        // still fits an int.
        const std::optional<int> top = intValue(
            QStringLiteral("top"), parser.value(table.top), 1, 1000000000, &reading.error);
        if (!top)
            return reading;
        settings.top = *top;
    }
    if (!readRootWordFormat(parser, table.format,
            RootsCommand::tr("--format takes one of %1, not %2"), &settings.format,
            &settings.workbook, &reading.error))
        return reading;
    if (parser.isSet(table.word)) {
        // Tested after normalForm(), so a text that it reduces to nothing is refused too. isSet()
        // tells an empty --word from a missing one; without the error, execute() would take the
        // empty word for "list the root words".
        settings.word = normalForm(parser.value(table.word));
        if (settings.word.isEmpty()) {
            reading.error = RootsCommand::tr("--word takes a word, not an empty text");
            return reading;
        }
    }
    settings.data = parser.value(table.data);
    settings.sortBy = parser.value(table.sort);
    // Only the road with --data makes use of sortBy; without it the order asked for would be
    // silently ignored. Whether the data has such a column is not checked here.
    if (!settings.sortBy.isEmpty() && settings.data.isEmpty()) {
        reading.error
            = RootsCommand::tr("--sort orders by the numbers of --data, which is missing");
        return reading;
    }
    // Needs the format, the history path and the input files, each with the name of its option for
    // the message, so settings.format, settings.input and settings.data have to be filled in
    // before this call.
    const std::optional<TableOutputOptions> written = readTableOutputOptions(parser, table.csvSafe,
        table.csvRaw, table.output,
        !settings.workbook
            && (settings.format == RootWordFormat::Csv || settings.format == RootWordFormat::Tsv),
        settings.input.databasePath,
        {{QStringLiteral("--from"), settings.input.fromPath},
            {QStringLiteral("--user-dict"), settings.input.userDictPath},
            {QStringLiteral("--stop-words"), settings.input.stopWordsPath},
            {QStringLiteral("--data"), settings.data}},
        &reading.error);
    if (!written)
        return reading;
    settings.csvSafe = written->csvSafe;
    settings.csvRaw = written->csvRaw;
    settings.outputPath = written->outputPath;
    if (settings.workbook) {
        reading.error = workbookOutputProblem(settings.outputPath);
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
    std::optional<AnalysisInput> input = loadAnalysisInput(m_settings.input);
    if (!input)
        return kUsageError;
    // Takes over the rest of the command, --word, --top and the output included, and its result is
    // the exit status. The keywords are moved, so nothing may use them after this.
    if (!m_settings.data.isEmpty())
        return writeRootsWithData(m_settings, std::move(*input));
    const RootWordTable table = rootWordsOf(std::move(*input));
    const RootWord *root = nullptr;
    if (!m_settings.word.isEmpty()) {
        root = table.find(m_settings.word);
        // A word that no keyword holds is an error and not an empty list, so no output file is
        // written for it.
        if (!root) {
            reportLine(RootsCommand::tr("no keyword of %1 holds the root word %2")
                           .arg(input->source, quoted(m_settings.word)));
            return kUsageError;
        }
    }
    if (m_settings.workbook) {
        QString error;
        const XlsxTable sheet = root ? rootWordKeywordsXlsxTable(table, *root, m_settings.top)
                                     : rootWordXlsxTable(table, m_settings.top);
        const std::optional<QByteArray> workbook = xlsxWorkbook(sheet, &error);
        if (!workbook) {
            reportLine(RootsCommand::tr("cannot write the workbook %1: %2")
                           .arg(quoted(m_settings.outputPath), error));
            return kOutputFailed;
        }
        return writeWholeOutput(m_settings.outputPath, *workbook, sheet.rowCount);
    }
    const TableOutputStart output = tableOutputStart(m_settings.outputPath,
        {m_settings.csvSafe, m_settings.csvRaw}, m_settings.format == RootWordFormat::Csv);
    const MinedKeywordWriterOptions &options = output.options;
    QByteArray out = output.start;
    // The arguments go into one arg() call, hence the numbers made into strings: chained calls
    // would also replace a "%2" that stands in the source's name or in the word itself. In text
    // format this heading takes the place of output.start.
    if (m_settings.format == RootWordFormat::Text && root)
        out = tr("%1: %2 of %3 keywords hold %4, heat %5 of %6\n\n")
                  .arg(oneLineText(input->source, options.escapeControls),
                      QString::number(root->keywords), QString::number(table.keywords.size()),
                      oneLineText(root->word, options.escapeControls), heatText(root->heat),
                      heatText(table.totalRootHeat))
                  .toUtf8();
    else if (m_settings.format == RootWordFormat::Text)
        out = tr("%1: %2 keywords, %3 root words, heat %4\n\n")
                  .arg(oneLineText(input->source, options.escapeControls),
                      QString::number(table.keywords.size()), QString::number(table.roots.size()),
                      heatText(table.totalRootHeat))
                  .toUtf8();
    out += root ? writeRootWordKeywords(table, *root, m_settings.top, m_settings.format, options)
                : writeRootWords(table, m_settings.top, m_settings.format, options);
    const qsizetype listed = root ? root->keywordIndexes.size() : table.roots.size();
    // The number of rows written, not of those found: of 35 root words, --top 20 gives 20. A top
    // of 0 has to be kept out of qMin(), which would make the number 0 although the whole list is
    // written.
    return writeWholeOutput(
        m_settings.outputPath, out, m_settings.top > 0 ? qMin(m_settings.top, listed) : listed);
}

// The analysis options come first, as in addTo(). An option added to OptionTable has to be added
// both there and here.
QList<QCommandLineOption> RootsCommand::options()
{
    const OptionTable table;
    return table.input.options()
        + QList{table.top, table.format, table.word, table.csvSafe, table.csvRaw, table.output,
            table.data, table.sort, table.help};
}

QString RootsCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'\n'),
        RootsCommand::tr("Usage: %1 roots [options] [--word WORD] NAME... | --run ID | --from FILE")
            .arg(programName()));
    // arg() is called on the second text alone, so it leaves the first text and
    // analysisInputHelp() untouched, and one call fills in each %1 of the examples. In that second
    // text a percent sign followed by a digit would be taken for a place marker.
    return text + RootsCommand::tr(R"TEXT(
Lists the root words (词根) of the keywords: each word with the number of keywords
holding it, the sum of their heat, the sum of their counts, the best place any of them
had, and the banned word it holds, hottest first (ties by the word). With --word,
the keywords holding that root word instead, hottest first: each with its heat, its
count as the service gave it, its best place and how many answers listed it.
)TEXT") + analysisInputHelp()
        + RootsCommand::tr(R"TEXT(
Formats:
  text   heat, keywords, count, best, word; "(banned: 最)" after a banned word
  tsv    columns word, keywords, heat, count, best_position, banned
  csv    the same columns, as RFC 4180 says
  jsonl  one JSON object a line with the same keys; banned is null when none
  xlsx   an Excel workbook with the same columns under Chinese titles (needs --output)
With --word: text shows heat, count, best, keyword; tsv, csv and jsonl have the
columns keyword, heat, count, best_position, appearances.

With --data (an import, see import --list, or an export file) the keywords of the
export that the run never found count too (来源 导入), and each root word gains
per column of numbers of the export the sum over its keywords (搜索人气合计,
在线商品数合计...), the mean of shares and prices weighted by 搜索人气 (点击率均值...)
and 需求供给比 (Σ搜索人气 ÷ Σ在线商品数); whole words, as the roots are counted: 裙
is not counted inside 连衣裙. A keyword the export lacks adds no numbers (missing,
not 0). With --word, the keywords carry every column of the export.

Exit status: 0 listed; 2 bad command line, unreadable history, file or word list, no
such run, or no keyword holding the --word; 4 the output could not be written.

Examples:
  %1 roots 枸杞 --top 20
  %1 roots --from 枸杞.tsv --format csv --output 枸杞-词根.csv
  %1 roots 枸杞 --format xlsx --output 枸杞-词根.xlsx
  %1 roots 枸杞 --word 宁夏
  %1 roots 连衣裙 --data 1 --sort 需求供给比
)TEXT")
              .arg(programName())
        + u'\n' + spreadsheetFileHelp();
}

} // namespace queyu
