/*
 * Lists the words each keyword of a run is cut into, proposes new words from those keywords, or
 * adds words to a user dictionary. readCutSettings turns the arguments into CutSettings and
 * settles every conflict between options before any keyword is loaded. CutCommand::execute then
 * takes one path by those settings: help, accepting, learning or cutting. Learning and cutting
 * share the loaded AnalysisInput and build their whole output in memory before it is written,
 * while accepting loads no keywords.
 */
#include "CutCommand.h"

#include "CutWriter.h"
#include "Messages.h"
#include "NewWordDiscovery.h"
#include "NewWordWriter.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "TableOutput.h"
#include "UserWordLists.h"
#include "WordListAppend.h"

#include <QCommandLineParser>
#include <QDir>

namespace queyu {

namespace {

// Built afresh wherever the options are needed, so that parsing, the help text and the list for
// finding the command word work from the same declarations.
struct OptionTable
{
    AnalysisOptionTable input;
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
        CutCommand::tr("Output format: text, tsv, csv, jsonl or xlsx (default text)."),
        QStringLiteral("format")};
    QCommandLineOption csvSafe{QStringLiteral("csv-safe"),
        CutCommand::tr("Put a ' before csv cells that a spreadsheet would take for a formula.")};
    QCommandLineOption csvRaw{QStringLiteral("csv-raw"), csvRawHelp()};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
        CutCommand::tr("Write to FILE instead of standard output, replacing it when done."),
        QStringLiteral("file")};
    QCommandLineOption learn{QStringLiteral("learn"),
        CutCommand::tr("List the new words the keywords suggest (strings they use as words "
                       "that no dictionary has) instead of the cuts.")};
    QCommandLineOption accept{QStringLiteral("accept"),
        CutCommand::tr("Add the words given (instead of names) to the user dictionary, or to "
                       "--user-dict FILE.")};
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")}, CutCommand::tr("Show this help and exit.")};

    // With compacted short options -fcsv is read as -f csv, the way valuesAfter counts an option's
    // values when it looks for the command word.
    void addTo(QCommandLineParser &parser) const
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        input.addTo(parser);
        for (const QCommandLineOption *option :
            {&format, &csvSafe, &csvRaw, &output, &learn, &accept, &help})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            CutCommand::tr("The names of the run whose keywords to cut."),
            QStringLiteral("NAME..."));
    }
};

// cut --accept WORD...: the words, and the dictionary they go to; nothing else may be given.
CutSettingsReading readAcceptSettings(
    const QCommandLineParser &parser, const OptionTable &table, CutSettings settings)
{
    CutSettingsReading reading;
    // --user-dict is missing from this list because it names the file the words go to. The message
    // uses the last name of an option, so -f is reported as --format.
    for (const QCommandLineOption *other :
        {&table.input.run, &table.input.from, &table.input.database, &table.input.stopWords,
            &table.input.seed, &table.input.wholeRun, &table.format, &table.csvSafe, &table.csvRaw,
            &table.output, &table.learn}) {
        if (parser.isSet(*other)) {
            reading.error = CutCommand::tr("--accept adds words to the user dictionary; give "
                                           "no --%1 with it")
                                .arg(other->names().constLast());
            return reading;
        }
    }
    // Words are stored without the white space around them, and blank ones are dropped, so a
    // command line of blank words only ends in the error below.
    for (const QString &word : parser.positionalArguments()) {
        if (!word.trimmed().isEmpty())
            settings.acceptWords.append(word.trimmed());
    }
    if (settings.acceptWords.isEmpty()) {
        reading.error = CutCommand::tr("--accept needs the words to add");
        return reading;
    }
    if (parser.isSet(table.input.userDict)) {
        settings.input.userDictPath = parser.value(table.input.userDict);
        // An empty path must not get through: acceptWords reads it as "no file given" and would
        // write to the default user dictionary.
        if (settings.input.userDictPath.isEmpty()) {
            reading.error = CutCommand::tr("--user-dict takes a file name, not an empty text");
            return reading;
        }
    }
    settings.accept = true;
    reading.settings = std::move(settings);
    return reading;
}

} // namespace

QList<QCommandLineOption> CutCommand::options()
{
    const OptionTable table;
    return table.input.options()
        + QList{table.format, table.csvSafe, table.csvRaw, table.output, table.learn, table.accept,
            table.help};
}

// Settings are filled in stages, and the first problem returns with the error set and settings
// empty. The order matters: help and --accept leave early because neither needs a run, and the
// output checks come last because they use the paths and the format read before them.
CutSettingsReading readCutSettings(const CommandInput &input)
{
    CutSettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    CutSettings settings;
    table.addTo(parser);
    if (!decodeAndParse(parser, input.arguments, &reading.error))
        return reading;
    // With --help the checks that follow are skipped, so "cut --help" works without names. A
    // command line that does not parse is still refused first.
    settings.help = parser.isSet(table.help);
    if (!settings.help && parser.isSet(table.accept))
        return readAcceptSettings(parser, table, std::move(settings));
    if (!settings.help
        && !table.input.read(parser, QStringLiteral("cut"), &settings.input, &reading.error))
        return reading;
    settings.learn = parser.isSet(table.learn);
    // Learning counts the queries that listed a keyword as well as the keyword, so the queries
    // have to be loaded with it. Plain cutting does without them.
    settings.input.withQueries = settings.learn;
    if (settings.help) {
        reading.settings = settings;
        return reading;
    }
    if (!readRootWordFormat(parser, table.format,
            CutCommand::tr("--format takes one of %1, not %2"), &settings.format,
            &settings.workbook, &reading.error))
        return reading;
    // The flag passed in the middle is true for csv and tsv only. The workbook has to be ruled out
    // first, since format does not describe the output once workbook is set. This call needs
    // settings.input to be filled already, as the history and word list paths come from there.
    const std::optional<TableOutputOptions> written = readTableOutputOptions(parser, table.csvSafe,
        table.csvRaw, table.output,
        !settings.workbook
            && (settings.format == RootWordFormat::Csv || settings.format == RootWordFormat::Tsv),
        settings.input.databasePath,
        {{QStringLiteral("--from"), settings.input.fromPath},
            {QStringLiteral("--user-dict"), settings.input.userDictPath},
            {QStringLiteral("--stop-words"), settings.input.stopWordsPath}},
        &reading.error);
    if (!written)
        return reading;
    settings.csvSafe = written->csvSafe;
    settings.csvRaw = written->csvRaw;
    settings.outputPath = written->outputPath;
    // execute turns to learning before it looks at workbook, so without this check --learn
    // --format xlsx would write the plain format instead of a workbook.
    if (settings.workbook && settings.learn) {
        reading.error = CutCommand::tr("--learn writes text, tsv, csv or jsonl, not xlsx");
        return reading;
    }
    if (settings.workbook) {
        // An empty text means that the path will do for a workbook.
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

// Help and accepting come before loadAnalysisInput so that they work without a readable history or
// run. Learning comes before cutting because the cut consumes the loaded input.
int CutCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    if (m_settings.accept)
        return acceptWords();
    std::optional<AnalysisInput> input = loadAnalysisInput(m_settings.input);
    if (!input)
        return kUsageError;
    if (m_settings.learn)
        return writeNewWordsOf(*input);
    // input is moved from here and must not be used afterwards; all that follows, the row count
    // included, comes from table.
    const RootWordTable table = rootWordsOf(std::move(*input));
    if (m_settings.workbook) {
        QString error;
        // The workbook is made completely before any output is written, so a failure here leaves
        // an existing file at outputPath as it was.
        const std::optional<QByteArray> workbook
            = xlsxWorkbook(cutKeywordsXlsxTable(table), &error);
        if (!workbook) {
            reportLine(CutCommand::tr("cannot write the workbook %1: %2")
                           .arg(quoted(m_settings.outputPath), error));
            return kOutputFailed;
        }
        return writeWholeOutput(m_settings.outputPath, *workbook, table.keywords.size());
    }
    // start holds the bytes that go before the table and options says how its cells are written;
    // both come from one call, so they fit the same destination and format.
    const TableOutputStart output = tableOutputStart(m_settings.outputPath,
        {m_settings.csvSafe, m_settings.csvRaw}, m_settings.format == RootWordFormat::Csv);
    const MinedKeywordWriterOptions &options = output.options;
    QByteArray out = output.start;
    out += writeCutKeywords(table, m_settings.format, options);
    return writeWholeOutput(m_settings.outputPath, out, table.keywords.size());
}

// Feeds every listed keyword with its query to the discovery first and asks for proposals only
// then, since the counts behind a proposal cover the whole input.
int CutCommand::writeNewWordsOf(const AnalysisInput &input)
{
    NewWordDiscovery discovery;
    for (const auto &[keyword, query] : input.listed)
        discovery.add(keyword, query);
    // A string counts as known when the built-in dictionary or the lexicon words loaded with the
    // input have it, and known words are not proposed.
    const QList<NewWord> words
        = discovery.proposals(KnownWords(WordDictionary::builtIn(), input.lexiconWords));
    const TableOutputStart output = tableOutputStart(m_settings.outputPath,
        {m_settings.csvSafe, m_settings.csvRaw}, m_settings.format == RootWordFormat::Csv);
    const MinedKeywordWriterOptions &options = output.options;
    QByteArray out = output.start;
    out += writeNewWords(words, m_settings.format, options);
    // Finding no words is no failure: the output is written all the same, with a count of 0.
    return writeWholeOutput(m_settings.outputPath, out, words.size());
}

// Adds the words to the file of --user-dict, or to the default user dictionary when none was
// given. readAcceptSettings has made sure that there is at least one word and that none is blank.
int CutCommand::acceptWords()
{
    const QString path = m_settings.input.userDictPath.isEmpty()
        ? userWordListPath(kUserDictionaryFileName)
        : m_settings.input.userDictPath;
    const WordListAppending appending = appendToWordListFile(path, m_settings.acceptWords);
    if (!appending.error.isEmpty()) {
        reportLine(CutCommand::tr("cannot add to the user dictionary: %1").arg(appending.error));
        return kOutputFailed;
    }
    const QString file = quoted(QDir::toNativeSeparators(path));
    // Only words that were really added are named: when two are given and the file has one of
    // them, the message counts and lists the other. When nothing was added the exit status is
    // still 0, because the dictionary holds what was asked for.
    QString said = appending.added.isEmpty()
        ? CutCommand::tr("%1 has every word given already").arg(file)
        : CutCommand::tr("added %n word(s) to %1: %2", nullptr, int(appending.added.size()))
              .arg(file, appending.added.join(QStringLiteral(", ")));
    reportLine(said);
    return 0;
}

// Fills in the program's name itself, so callers append the result as finished text.
QString CutCommand::learningHelp()
{
    return CutCommand::tr(R"TEXT(
New words (--learn): strings that the keywords use as words although no dictionary,
lexicon or user dictionary has them (brands, product lines, new product words). Each
distinct keyword counts once, with the text of the queries that listed it taken out
(every answer repeats its query). A string of 2 to 6 characters is proposed when at
least 3 keywords (and one in 10 000 of the keywords), listed by at least 3 queries, hold
it; when its parts occur together far more often than chance (cohesion: the least
pointwise mutual information over its splits, at least 2); and when the characters
before it and after it vary (freedom: the smaller branching entropy of its two sides, at
least 1.2). Phrases of known words and pieces of longer known words are left out.
Formats: text, or tsv, csv, jsonl with the columns word, keywords, queries, cohesion,
freedom. Proposals change no cut: "cut --accept WORD..." adds words to the user
dictionary (the window's user-dict.txt, or --user-dict FILE), each once, keeping the
file's other lines; it exits with 0 when the words are in the dictionary, 4 when it
cannot be written.

  %1 cut 连衣裙 --learn
  %1 cut --accept 鸾翎 雀羽杯
)TEXT")
        .arg(programName());
}

QString CutCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    // The parser's own first line is replaced up to its line break, which stays, because it cannot
    // show that NAME, --run and --from are alternatives.
    text.replace(0, text.indexOf(u'\n'),
        CutCommand::tr("Usage: %1 cut [options] NAME... | --run ID | --from FILE")
            .arg(programName()));
    // Each arg() applies only to the tr() text directly before it, so the program's name goes into
    // the examples and the texts joined on either side are left alone.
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
              .arg(programName())
        + learningHelp() + u'\n' + spreadsheetFileHelp();
}

} // namespace queyu
