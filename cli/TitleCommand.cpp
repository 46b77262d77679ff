#include "TitleCommand.h"

#include "Messages.h"
#include "MinedKeywordWriter.h"
#include "NormalForm.h"
#include "OptionReading.h"
#include "RootWordWriter.h"
#include "RootWords.h"
#include "Terminal.h"
#include "TerminalColumns.h"

#include <QCommandLineParser>

using namespace queyu;

namespace {

struct OptionTable
{
    AnalysisOptionTable input;
    QCommandLineOption budget{{QStringLiteral("b"), QStringLiteral("budget")},
        TitleCommand::tr("The most units the title may take (default %1: a Han character counts 2, "
                         "an ASCII character 1).")
            .arg(kDefaultTitleBudget),
        QStringLiteral("units")};
    QCommandLineOption must{QStringLiteral("must"),
        TitleCommand::tr("Put WORD in the title (may be given again)."), QStringLiteral("word")};
    QCommandLineOption avoid{QStringLiteral("avoid"),
        TitleCommand::tr("Leave out every root word holding WORD (may be given again)."),
        QStringLiteral("word")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
        TitleCommand::tr("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        input.addTo(parser);
        for (const QCommandLineOption *option : {&budget, &must, &avoid, &help})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            TitleCommand::tr("The names of the run whose keywords to build the title from."),
            QStringLiteral("NAME..."));
    }
};

QString percent(double share)
{
    return QString::number(100 * share, 'f', 1) + u'%';
}

} // namespace

TitleSettingsReading readTitleSettings(const CommandInput &input)
{
    TitleSettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    TitleSettings settings;
    if (!readAnalysisCommandLine(
            input, table, parser, QStringLiteral("title"), &settings, &reading.error))
        return reading;
    if (settings.help) {
        reading.settings = settings;
        return reading;
    }
    if (parser.isSet(table.budget)) {
        const std::optional<int> budget = intValue(
            QStringLiteral("budget"), parser.value(table.budget), 1, 10000, &reading.error);
        if (!budget)
            return reading;
        settings.budget = *budget;
    }
    for (const auto &[option, words] :
        {std::pair{&table.must, &settings.must}, std::pair{&table.avoid, &settings.avoid}}) {
        for (const QString &word : parser.values(*option)) {
            if (normalForm(word).isEmpty()) {
                reading.error = TitleCommand::tr("--%1 takes a word, not %2")
                                    .arg(option->names().constFirst(), quoted(word));
                return reading;
            }
            words->append(word);
        }
    }
    reading.settings = std::move(settings);
    return reading;
}

TitleCommand::TitleCommand(const TitleSettings &settings)
    : m_settings(settings)
{ }

int TitleCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    std::optional<AnalysisInput> input = loadAnalysisInput(m_settings.input);
    if (!input)
        return kUsageError;
    const RootWordTable table = rootWordsOf(std::move(*input));
    TitleOptions options;
    options.budget = m_settings.budget;
    options.must = m_settings.must;
    options.avoid = m_settings.avoid;
    const TitleBuilding building = buildTitle(table, options);
    if (!building.title) {
        reportLine(building.error);
        return kUsageError;
    }
    const Title &title = *building.title;
    const bool escape = Terminal::stdoutIsTerminal();
    QString text = oneLineText(title.text, escape) + u'\n';
    text += tr("%1 of %2 units, coverage %3 of the heat of %n keywords (%4)\n", nullptr,
        int(table.keywords.size()))
                .arg(QString::number(title.units), QString::number(m_settings.budget),
                    percent(title.coverage), oneLineText(input->source, escape));
    if (!title.words.isEmpty())
        text += u'\n' + alignedRight(tr("heat", "column heading"), 10) + QStringLiteral("  ")
            + tr("word", "column heading") + u'\n';
    for (const TitleWord &word : title.words) {
        text += QStringLiteral("%1  %2")
                    .arg(heatText(word.heat), 10)
                    .arg(oneLineText(word.word, escape));
        if (word.must)
            text += TitleCommand::tr("  (must)");
        const QString banned = input->banned.firstMatch(word.word);
        if (!banned.isEmpty())
            text += TitleCommand::tr("  (banned: %1)").arg(banned);
        text += u'\n';
    }
    return writeWholeOutput({}, text.toUtf8());
}

QString TitleCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'\n'),
        TitleCommand::tr("Usage: %1 title [options] NAME... | --run ID | --from FILE")
            .arg(programName()));
    return text + TitleCommand::tr(R"TEXT(
Makes a listing title of the root words of the keywords: the --must words, then the
words with the most heat per unit, each taken while the title still fits the budget,
none twice and none the title already holds (枸杞 after 枸杞子); root words holding an --avoid word or a banned word are left out. The
marketplace counts a title in GBK bytes, 60 at most: a Han character or full-width
sign 2, an ASCII character 1. Each word goes where it stands in the hottest keyword
holding it; words are joined without spaces, but for one between two Latin words.
Prints the title, its length in units and its coverage (the share of all heat held
by keywords every word of which is in the title), then the words with their heat.
)TEXT") + analysisInputHelp()
        + TitleCommand::tr(R"TEXT(
Exit status: 0 a title was made; 2 bad command line, unreadable history, file or word
list, no such run, or the --must words do not fit the budget; 4 the output could not
be written.

Examples:
  %1 title 枸杞
  %1 title 枸杞 --budget 40 --must 宁夏 --avoid 黑
  %1 title --from 枸杞.tsv
)TEXT")
              .arg(programName());
}
