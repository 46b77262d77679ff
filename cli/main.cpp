#include "BlueCommand.h"
#include "BuildSettings.h"
#include "CliLanguage.h"
#include "Command.h"
#include "CommandLineArguments.h"
#include "CommandWord.h"
#include "Messages.h"
#include "MineCommand.h"
#include "SignalWatcher.h"
#ifndef Q_OS_WIN
#include "TeamCommand.h"
#endif
#include "Terminal.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace queyu;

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

    const std::vector<std::unique_ptr<Command>> commands = commandTable();
    QList<QByteArray> words;
    QList<QCommandLineOption> options;
    for (const std::unique_ptr<Command> &command : commands) {
        if (!command->word().isEmpty())
            words.append(command->word());
        options += command->options();
    }
    const CommandWordChoice choice
        = chooseCommand(CommandLineArguments::read(argc, argv), words, options);

    CommandInput input;
    input.arguments = choice.arguments;
    input.stdinIsTerminal = Terminal::stdinIsTerminal();
    input.stderrIsTerminal = Terminal::stderrIsTerminal();
    input.openStdin = &Terminal::openStdin;
    for (const std::unique_ptr<Command> &command : commands) {
        if (choice.word == command->word())
            return readAndExecute(*command, input);
    }
    return kUsageError; // not reached: mining takes every command line without a word
}
