#include "BlueCommand.h"
#include "BuildSettings.h"
#include "CliLanguage.h"
#include "CommandLineArguments.h"
#include "CommandWord.h"
#include "CutCommand.h"
#include "DiffCommand.h"
#include "HistoryCommand.h"
#include "ImportCommand.h"
#include "Messages.h"
#include "MineCommand.h"
#include "MineOptionTable.h"
#include "MineSettings.h"
#include "RadarCommand.h"
#include "RootsCommand.h"
#include "SignalWatcher.h"
#ifndef Q_OS_WIN
#include "TeamCommand.h"
#endif
#include "Terminal.h"
#include "TitleCommand.h"
#include "WatchCommand.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// Reads a command's settings and runs it, or says what is wrong with its command line.
template<typename Command, typename Reading>
int run(Reading (*read)(const CommandInput &), const CommandInput &input, const QString &word)
{
    const Reading reading = read(input);
    if (!reading.settings)
        return usageError(reading.error, word);
    return Command(*reading.settings).execute();
}

// A command word, the options its command takes and how it runs.
struct Command
{
    const char *word;
    QList<QCommandLineOption> (*options)();
    int (*run)(const CommandInput &input);
};

const Command kCommands[] = {
    {"history", &HistoryCommand::options,
        [](const CommandInput &input) {
            return run<HistoryCommand>(&readHistorySettings, input, QStringLiteral("history"));
        }},
    {"diff", &DiffCommand::options,
        [](const CommandInput &input) {
            return run<DiffCommand>(&readDiffSettings, input, QStringLiteral("diff"));
        }},
    {"radar", &RadarCommand::options,
        [](const CommandInput &input) {
            return run<RadarCommand>(&readRadarSettings, input, QStringLiteral("radar"));
        }},
    {"roots", &RootsCommand::options,
        [](const CommandInput &input) {
            return run<RootsCommand>(&readRootsSettings, input, QStringLiteral("roots"));
        }},
    {"title", &TitleCommand::options,
        [](const CommandInput &input) {
            return run<TitleCommand>(&readTitleSettings, input, QStringLiteral("title"));
        }},
    {"cut", &CutCommand::options,
        [](const CommandInput &input) {
            return run<CutCommand>(&readCutSettings, input, QStringLiteral("cut"));
        }},
    {"watch", &WatchCommand::options,
        [](const CommandInput &input) {
            return run<WatchCommand>(&readWatchSettings, input, QStringLiteral("watch"));
        }},
    {"import", &ImportCommand::options,
        [](const CommandInput &input) {
            return run<ImportCommand>(&readImportSettings, input, QStringLiteral("import"));
        }},
    {"blue", &BlueCommand::options,
        [](const CommandInput &input) {
            return run<BlueCommand>(&readBlueSettings, input, QStringLiteral("blue"));
        }},
#ifndef Q_OS_WIN // no Windows libpq yet
    {"team", &TeamCommand::options,
        [](const CommandInput &input) {
            const TeamSettingsReading reading = readTeamSettings(input);
            if (!reading.settings)
                return usageError(reading.error, QStringLiteral("team"));
            return TeamCommand(*reading.settings, input).execute();
        }},
#endif
};

} // namespace

int main(int argc, char *argv[])
{
    // Before anything that takes time: a signal from here on ends the program as an interrupted
    // run ends.
    SignalWatcher::exitOnSignal(MineCommand::Interrupted);
    Terminal::holdStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("queyuxingpan-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(queyu::kProgramVersion));
    Terminal::ignoreBrokenPipeSignal();
    QTranslator translator;
    if (CliLanguage::load(translator, CliLanguage::ofThisProcess()))
        QCoreApplication::installTranslator(&translator);

    QList<QByteArray> words;
    QList<QCommandLineOption> options = MineOptionTable().options();
    for (const Command &command : kCommands) {
        words.append(command.word);
        options += command.options();
    }
    const CommandWordChoice choice
        = chooseCommand(CommandLineArguments::read(argc, argv), words, options);

    CommandInput input;
    input.arguments = choice.arguments;
    input.stdinIsTerminal = Terminal::stdinIsTerminal();
    input.stderrIsTerminal = Terminal::stderrIsTerminal();
    input.openStdin = &Terminal::openStdin;
    for (const Command &command : kCommands) {
        if (choice.word == command.word)
            return command.run(input);
    }
    const MineSettingsReading reading = readMineSettings(input);
    if (!reading.settings)
        return MineCommand::usageError(reading.error);
    return MineCommand(*reading.settings).execute();
}
