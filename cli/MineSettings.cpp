#include "MineSettings.h"

#include "ExpansionSet.h"
#include "MineInputLists.h"
#include "MineOptionTable.h"
#include "MineOptionValues.h"
#include "MineSettingsChecks.h"
#include "OptionReading.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>

namespace queyu {

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(MineSettings)
};

// The files the run reads: the names' file and the suffix files (not the built-in sets).
QList<InputFile> inputFilesOf(const QCommandLineParser &parser, const MineOptionTable &table)
{
    QList<InputFile> files;
    for (const QString &path : parser.values(table.input)) {
        if (path != u"-")
            files.append({QStringLiteral("--input"), path});
    }
    for (const QString &set : parser.values(table.expand)) {
        if (!builtinExpansionSet(set))
            files.append({QStringLiteral("--expand"), set});
    }
    return files;
}

// Whether the names come from standard input, as readMineNames() takes them.
bool readsStandardInput(
    const QCommandLineParser &parser, const MineOptionTable &table, const CommandInput &input)
{
    const QStringList inputs = parser.values(table.input);
    if (!inputs.isEmpty())
        return inputs.constLast() == u"-";
    return parser.positionalArguments().isEmpty() && !input.stdinIsTerminal;
}

} // namespace

MineSettingsReading readMineSettings(const CommandInput &input)
{
    MineSettingsReading reading;
    QString &error = reading.error;
    const std::optional<QStringList> arguments = decodeArguments(input.arguments, &error);
    if (!arguments)
        return reading;

    const MineOptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    if (!parseOptions(parser, *arguments, &error))
        return reading;

    MineSettings settings;
    if (parser.isSet(table.help) || parser.isSet(table.version)) {
        settings.action
            = parser.isSet(table.help) ? MineSettings::Action::Help : MineSettings::Action::Version;
        reading.settings = settings;
        return reading;
    }

    // An output that is one of the run's inputs is refused before any of them is read.
    const QStringList outputs = parser.values(table.output);
    error = outputOverInputProblem(outputs.isEmpty() ? QString() : outputs.constLast(),
        inputFilesOf(parser, table), readsStandardInput(parser, table, input));
    if (!error.isEmpty())
        return reading;

    // The options in the order they were given, so that the first bad one is named.
    QHash<QString, int> occurrences;
    std::optional<QString> inputPath;
    for (const QString &given : parser.optionNames()) {
        const QString name = table.longName(given);
        const QStringList values = parser.values(name);
        const int occurrence = occurrences[name]++;
        const QString value = occurrence < values.size() ? values[occurrence] : QString();
        if (!readMineOptionValue(name, value, input, settings, &inputPath, &error))
            return reading;
    }

    // Mining reads only suggestion lists: any other reply would feed its words to deeper queries.
    settings.query.requireJsonResult = parser.isSet(table.expand) || settings.mining.depth >= 1;

    if (parser.isSet(table.progress) && parser.isSet(table.noProgress)) {
        error = Tr::tr("--progress and --no-progress contradict each other");
        return reading;
    }
    settings.progress = parser.isSet(table.progress)
        || (!parser.isSet(table.noProgress) && input.stderrIsTerminal);
    error = mineSettingsConflict(settings);
    if (!error.isEmpty())
        return reading;

    // Names beyond the first maxQueries + 1 distinct ones can never be planned (each distinct
    // name is a level-0 text of its own), so a long list is not kept whole; one more than can be
    // planned tells the miner that the list was cut.
    const qsizetype namesKept = qsizetype(settings.mining.maxQueries) + 1;
    std::optional<QStringList> names = readMineNames(
        parser.positionalArguments(), inputPath, namesKept, input, &error, &settings.notices);
    if (!names)
        return reading;
    settings.mining.names = std::move(*names);
    reading.settings = std::move(settings);
    return reading;
}

} // namespace queyu
