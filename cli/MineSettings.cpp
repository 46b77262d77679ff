#include "MineSettings.h"

#include "MineInputLists.h"
#include "MineOptionTable.h"
#include "MineOptionValues.h"
#include "MineSettingsChecks.h"
#include "OptionReading.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>

using namespace queyu;

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(MineSettings)
};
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
