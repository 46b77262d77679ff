/*
 * Reads the arguments of the title command, runs it and writes its help. A single option table
 * feeds the parser, the list of options and the help text, so the three agree on names and
 * descriptions. Settings are checked before any keyword is loaded; execution then loads the
 * keywords, makes a root word table weighed by heat or by a data column, and either builds titles
 * from that table or reads a given title against it. Output is gathered as one text and written in
 * a single call at the end.
 */
#include "TitleCommand.h"

#include "DataTable.h"
#include "ImportData.h"
#include "Messages.h"
#include "MinedKeywordWriter.h"
#include "NormalForm.h"
#include "OptionReading.h"
#include "RootWordWriter.h"
#include "RootWords.h"
#include "Terminal.h"
#include "TerminalColumns.h"
#include "TitleByData.h"
#include "TitleCheck.h"

#include <QCommandLineParser>

namespace queyu {

namespace {

// Each use builds its own table, as the descriptions are translated when the members are
// initialised. A new option must be added here, to the list in addTo() and to the list in
// options(); one left out of addTo() is unknown to the parser.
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
    QCommandLineOption brand{QStringLiteral("brand"),
        TitleCommand::tr("The seller's own brand: first in the title, no other brand beside it."),
        QStringLiteral("word")};
    QCommandLineOption forDevice{QStringLiteral("for-device"),
        TitleCommand::tr("For an accessory of a device (case, film, charger, strap): put 适用 "
                         "before the device's brand.")};
    QCommandLineOption candidates{{QStringLiteral("n"), QStringLiteral("candidates")},
        TitleCommand::tr("Offer up to N titles, the best first (default 1)."), QStringLiteral("N")};
    QCommandLineOption check{QStringLiteral("check"),
        TitleCommand::tr("Read TITLE (a listing's title) against the run instead of making one."),
        QStringLiteral("title")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
        TitleCommand::tr("Show this help and exit.")};
    QCommandLineOption data = dataOption();
    QCommandLineOption by{QStringLiteral("by"),
        TitleCommand::tr("With --data: choose the words by this column of the data (default: "
                         "搜索人气, or the demand column it has) instead of the heat."),
        QStringLiteral("column")};

    // In compacted mode, letters after a single dash are read as short options, and the rest after
    // one that takes a value is that value: -b40 means a budget of 40, -n3 three candidates.
    void addTo(QCommandLineParser &parser) const
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        input.addTo(parser);
        for (const QCommandLineOption *option :
            {&budget, &must, &avoid, &brand, &forDevice, &candidates, &check, &data, &by, &help})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            TitleCommand::tr("The names of the run whose keywords to build the title from."),
            QStringLiteral("NAME..."));
    }
};

// Takes a share where 1 is the whole and keeps one decimal: 0.4567 becomes 45.7%.
QString percent(double share)
{
    return QString::number(100 * share, 'f', 1) + u'%';
}

} // namespace

// Either settings or error is filled in the result: each refusal returns with settings unset, so a
// caller can test settings alone. Values are checked one after another and the first bad one ends
// the reading, so the user is told of one mistake at a time.
TitleSettingsReading readTitleSettings(const CommandInput &input)
{
    TitleSettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    TitleSettings settings;
    // This call also fills the parser, which the isSet() and value() calls below depend on.
    if (!readAnalysisCommandLine(
            input, table, parser, QStringLiteral("title"), &settings, &reading.error))
        return reading;
    // Help leaves before the title's own options are checked, so a bad --budget beside --help does
    // not hide the help.
    if (settings.help) {
        reading.settings = settings;
        return reading;
    }
    // Accepts 1 to 10000; intValue() puts the reason for a refusal in reading.error. Without the
    // option the default budget of TitleSettings stands.
    if (parser.isSet(table.budget)) {
        const std::optional<int> budget = intValue(
            QStringLiteral("budget"), parser.value(table.budget), 1, 10000, &reading.error);
        if (!budget)
            return reading;
        settings.budget = *budget;
    }
    // Both options may be repeated and follow the same rule, so each is paired with the list it
    // fills and one loop serves both.
    for (const auto &[option, words] :
        {std::pair{&table.must, &settings.must}, std::pair{&table.avoid, &settings.avoid}}) {
        for (const QString &word : parser.values(*option)) {
            // The normal form is used only for the test: a word that comes out empty could match
            // nothing. The word itself is kept as typed.
            if (normalForm(word).isEmpty()) {
                reading.error = TitleCommand::tr("--%1 takes a word, not %2")
                                    .arg(option->names().constFirst(), quoted(word));
                return reading;
            }
            words->append(word);
        }
    }
    if (parser.isSet(table.brand)) {
        settings.brand = parser.value(table.brand);
        if (normalForm(settings.brand).isEmpty()) {
            reading.error
                = TitleCommand::tr("--brand takes a word, not %1").arg(quoted(settings.brand));
            return reading;
        }
    }
    settings.forDevice = parser.isSet(table.forDevice);
    // Accepts 1 to 20. The count also picks the output's layout in execute().
    if (parser.isSet(table.candidates)) {
        const std::optional<int> count = intValue(
            QStringLiteral("candidates"), parser.value(table.candidates), 1, 20, &reading.error);
        if (!count)
            return reading;
        settings.candidates = *count;
    }
    if (parser.isSet(table.check)) {
        settings.check = parser.value(table.check);
        // A flag of its own tells execute() which mode to run, so it need not infer the mode from
        // the title's text.
        settings.checking = true;
        if (normalForm(settings.check).isEmpty()) {
            reading.error
                = TitleCommand::tr("--check takes a title, not %1").arg(quoted(settings.check));
            return reading;
        }
        // The test is for the option's presence, not its value, so even --candidates 1 is refused
        // beside --check.
        if (parser.isSet(table.candidates)) {
            reading.error = TitleCommand::tr("--check reads one title: it takes no --candidates");
            return reading;
        }
    }
    // An option not given yields an empty string, and empty is what the rest of the command takes
    // as not set. So --by with an empty value counts as absent and passes the test below.
    settings.data = parser.value(table.data);
    settings.by = parser.value(table.by);
    if (!settings.by.isEmpty() && settings.data.isEmpty()) {
        reading.error = TitleCommand::tr("--by names a column of --data, which is missing");
        return reading;
    }
    reading.settings = std::move(settings);
    return reading;
}

TitleCommand::TitleCommand(const TitleSettings &settings)
    : m_settings(settings)
{ }

// Each failure before the output returns kUsageError. Past that point the result of
// writeWholeOutput() is the exit status, so a failed write reaches the shell.
int TitleCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    std::optional<AnalysisInput> input = loadAnalysisInput(m_settings.input);
    if (!input)
        return kUsageError;
    QString weight; // the data's column the words are chosen by; empty: the heat
    std::optional<RootWordTable> weighed;
    // rootWordsByData() reports its own failure, so only the status is returned here. On success
    // it also sets weight, and from then on an empty weight means that the words were chosen by
    // heat.
    if (!m_settings.data.isEmpty()) {
        weighed = rootWordsByData(m_settings, *input, &weight);
        if (!weighed)
            return kUsageError;
    }
    const RootWordTable table = weighed ? std::move(*weighed) : rootWordsOf(std::move(*input));
    TitleOptions options;
    options.budget = m_settings.budget;
    options.must = m_settings.must;
    options.avoid = m_settings.avoid;
    options.brand = m_settings.brand;
    options.forDevice = m_settings.forDevice;
    // Asked once and passed to every oneLineText() call, so that all names and words in one output
    // are treated alike.
    const bool escape = Terminal::stdoutIsTerminal();
    // Checking ends here, before a title is built. A title over the budget is a finding in the
    // text, not a failure, so the status is still that of the write.
    if (m_settings.checking)
        return writeWholeOutput({}, checkText(*input, table, options, escape).toUtf8());
    const TitleCandidates candidates = buildTitles(table, options, m_settings.candidates);
    // The front() call further down relies on this test, as it must not be called on an empty
    // list.
    if (candidates.titles.isEmpty()) {
        reportLine(candidates.error);
        return kUsageError;
    }
    // The line under a title, shared by both layouts. tr() puts the number of keywords in place of
    // %n. The values go in through one arg() call, which replaces all markers in a single pass, so
    // a percent sign with a digit in the source's name is not taken for a marker. %5 stands twice
    // in the second text and both places get the column's name.
    const auto measures = [&](const Title &title) {
        if (weight.isEmpty())
            return tr("%1 of %2 units, coverage %3 of the heat of %n keywords (%4)\n", nullptr,
                int(table.keywords.size()))
                .arg(QString::number(title.units), QString::number(m_settings.budget),
                    percent(title.coverage), oneLineText(input->source, escape));
        return tr("%1 of %2 units, coverage %3 of the %5 of %n keywords (%4), words chosen by "
                  "%5\n",
            nullptr, int(table.keywords.size()))
            .arg(QString::number(title.units), QString::number(m_settings.budget),
                percent(title.coverage), oneLineText(input->source, escape), weight);
    };
    QString text;
    // The layout follows the number asked for, not the number found: with --candidates 3 and a
    // single title made, that title is still printed as "1." and without its table of words.
    if (m_settings.candidates > 1) {
        for (qsizetype i = 0; i < candidates.titles.size(); ++i) {
            const Title &title = candidates.titles[i];
            text += QStringLiteral("%1. ").arg(i + 1) + oneLineText(title.text, escape) + u'\n';
            text += QStringLiteral("   ") + measures(title);
        }
        return writeWholeOutput({}, text.toUtf8());
    }
    const Title &title = candidates.titles.front();
    text = oneLineText(title.text, escape) + u'\n' + measures(title);
    // The heading is padded to 10 places and followed by two spaces, the same measure as the rows
    // below; change the two together or the columns no longer line up. A title without words gets
    // no heading.
    if (!title.words.isEmpty())
        text += u'\n' + alignedRight(weight.isEmpty() ? tr("heat", "column heading") : weight, 10)
            + QStringLiteral("  ") + tr("word", "column heading") + u'\n';
    for (const TitleWord &word : title.words) {
        // With --data, word.heat carries the column's value instead of a heat, hence the other
        // number format. The width of 10 pads on the left, so numbers stand flush right.
        text += QStringLiteral("%1  %2")
                    .arg(weight.isEmpty() ? heatText(word.heat) : dataNumberText(word.heat), 10)
                    .arg(oneLineText(word.word, escape));
        if (word.must)
            text += TitleCommand::tr("  (must)");
        // firstMatch() gives an empty string when nothing on the list matches. A match only adds a
        // note to the row; the title stays as built.
        const QString banned = input->banned.firstMatch(word.word);
        if (!banned.isEmpty())
            text += TitleCommand::tr("  (banned: %1)").arg(banned);
        text += u'\n';
    }
    return writeWholeOutput({}, text.toUtf8());
}

// Formats what checkTitle() finds and decides nothing itself. The table must be the one given to
// checkTitle(), because the missed keywords come back as positions in it.
QString TitleCommand::checkText(const AnalysisInput &input, const RootWordTable &table,
    const TitleOptions &options, bool escape) const
{
    const TitleCheck check
        = checkTitle(table, input.cutter, input.stopWords, input.banned, m_settings.check, options);
    // An empty list is printed as "none", so each heading stays in the output and a reader can
    // tell nothing found from not looked at.
    const auto listed = [&](const QStringList &words) {
        return words.isEmpty() ? tr("none") : oneLineText(words.join(u' '), escape);
    };
    QString text = oneLineText(m_settings.check, escape) + u'\n';
    text += tr("%1 of %2 units, coverage %3 of the heat of %n keywords (%4)\n", nullptr,
        int(table.keywords.size()))
                .arg(QString::number(check.units), QString::number(options.budget),
                    percent(check.coverage), oneLineText(input.source, escape));
    // With a budget of 60 and a title of 64 units this says 4; a title of exactly 60 gets no such
    // line.
    if (check.units > options.budget)
        text += tr("over the budget by %1 units\n").arg(check.units - options.budget);
    text += tr("words: %1\n").arg(listed(check.words));
    text += tr("banned words: %1\n").arg(listed(check.banned));
    text += tr("repeated words: %1\n").arg(listed(check.repeated));
    text += tr("pieces: %1\n").arg(listed(check.pieces));
    text += tr("rival brands: %1\n").arg(listed(check.rivalBrands));
    text += tr("store words: %1\n").arg(listed(check.storeWords));
    // Three outcomes: a swap whose out is empty is a word that can come in without another
    // leaving, so it is worded as an addition; one with both sides set is a true exchange; no swap
    // at all means that no single change raises the coverage.
    if (check.swap && check.swap->out.isEmpty())
        text += tr("best addition: %1, coverage %2\n")
                    .arg(oneLineText(check.swap->in, escape), percent(check.swap->coverage));
    else if (check.swap)
        text += tr("best swap: %1 out, %2 in, coverage %3\n")
                    .arg(oneLineText(check.swap->out, escape), oneLineText(check.swap->in, escape),
                        percent(check.swap->coverage));
    else
        text += tr("no swap of one word gains coverage\n");
    if (!check.missed.isEmpty()) {
        text += u'\n' + tr("The hottest keywords it misses:") + u'\n';
        text += alignedRight(tr("heat", "column heading"), 10) + QStringLiteral("  ")
            + tr("keyword", "column heading") + u'\n';
        // Each k is an index into table.keywords, not a keyword's text.
        for (qsizetype k : check.missed) {
            const KeywordHeat &keyword = table.keywords[k].keyword;
            text += QStringLiteral("%1  %2\n")
                        .arg(heatText(keyword.heat), 10)
                        .arg(oneLineText(keyword.keyword, escape));
        }
    }
    return text;
}

// The shared input options come first, then the title's own. This list is kept by hand beside the
// one in addTo().
QList<QCommandLineOption> TitleCommand::options()
{
    const OptionTable table;
    return table.input.options()
        + QList{table.budget, table.must, table.avoid, table.brand, table.forDevice,
            table.candidates, table.check, table.data, table.by, table.help};
}

// Lets Qt lay out the list of options from a filled parser, then puts the command's own text
// around it.
QString TitleCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    // Qt's first line is a general usage line that knows nothing of the title command or of the
    // --run and --from forms. Everything up to the first line break is replaced, and the break
    // itself stays.
    text.replace(0, text.indexOf(u'\n'),
        TitleCommand::tr("Usage: %1 title [options] NAME... | --run ID | --from FILE")
            .arg(programName()));
    // The closing arg() belongs to the second text block alone, since a member call binds before
    // the plus signs. It fills every %1 in the examples at once; a %1 written into the first block
    // would be printed as it stands.
    return text + TitleCommand::tr(R"TEXT(
Makes a listing title of the keywords as a seller writes one: the core word (the
hottest product word), then keyword by keyword the one whose words bring the most
heat of keywords fully covered per unit, each kept whole while the title fits the
budget. Only words that a keyword holds with the core word come in, none twice or
inside another, none banned, holding an --avoid word or a piece of one character;
of two words that exclude each other (男 and 女, two seasons, two materials) only
the hotter side, unless a keyword holds both. Brands and store words (官方, 旗舰店)
stay out unless named with --brand or --must; an accessory for a device may carry
one device brand, after 适用 with --for-device. The marketplace counts a title in
GBK bytes, 60 at most: a Han character or full-width sign 2, an ASCII character 1.
Prints the title, its length in units and its coverage (the share of all heat held
by keywords every word of which is in the title), then the words with their heat.
--check TITLE reads a listing's title instead: its length, words, banned and
repeated words, pieces, rival brands, store words, coverage, the best swap of one
word and the hottest keywords it misses.
)TEXT") + analysisInputHelp()
        + TitleCommand::tr(R"TEXT(
Exit status: 0 a title was made; 2 bad command line, unreadable history, file or word
list, no such run, or the --must words do not fit the budget; 4 the output could not
be written.

Examples:
  %1 title 枸杞
  %1 title 枸杞 --budget 40 --must 宁夏 --avoid 黑
  %1 title 猫粮 --brand 皇家 --candidates 3
  %1 title 手机壳 --for-device
  %1 title 连衣裙 --check "碎花连衣裙女夏季新款法式"
  %1 title --from 枸杞.tsv
  %1 title 连衣裙 --data 1

With --data (an import or an export file) the words are chosen, and the coverage
counted, by the data's 搜索人气 (or the column --by names) instead of the heat: a
keyword the data lacks weighs nothing, the data's keywords the run never found
count too.
)TEXT")
              .arg(programName());
}

} // namespace queyu
