#include "BuildSettings.h"
#include "CliLanguage.h"
#include "CommandLineArguments.h"
#include "CutCommand.h"
#include "DiffCommand.h"
#include "HistoryCommand.h"
#include "Messages.h"
#include "MineCommand.h"
#include "MineSettings.h"
#include "RootsCommand.h"
#include "Terminal.h"
#include "TitleCommand.h"

#include <QCoreApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    Terminal::holdStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("queyuxingpan-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(queyu::kProgramVersion));
    Terminal::ignoreBrokenPipeSignal();
    QTranslator translator;
    if (CliLanguage::load(translator, CliLanguage::ofThisProcess()))
        QCoreApplication::installTranslator(&translator);

    CommandInput input;
    input.arguments = CommandLineArguments::read(argc, argv);
    input.stdinIsTerminal = Terminal::stdinIsTerminal();
    input.stderrIsTerminal = Terminal::stderrIsTerminal();
    input.readStdin = &Terminal::readStdin;

    // A command word comes first; anything else (also "--" before a name that is a command
    // word) is mining.
    const QByteArray command = input.arguments.value(1);
    if (command == "roots" || command == "title") {
        input.arguments.removeAt(1);
        if (command == "roots") {
            const RootsSettingsReading reading = readRootsSettings(input);
            if (!reading.settings)
                return usageError(reading.error, QStringLiteral("roots"));
            return RootsCommand(*reading.settings).execute();
        }
        const TitleSettingsReading reading = readTitleSettings(input);
        if (!reading.settings)
            return usageError(reading.error, QStringLiteral("title"));
        return TitleCommand(*reading.settings).execute();
    }
    if (command == "cut") {
        input.arguments.removeAt(1);
        const CutSettingsReading reading = readCutSettings(input);
        if (!reading.settings)
            return usageError(reading.error, QStringLiteral("cut"));
        return CutCommand(*reading.settings).execute();
    }
    if (command == "history" || command == "diff") {
        input.arguments.removeAt(1);
        if (command == "history") {
            const HistorySettingsReading reading = readHistorySettings(input);
            if (!reading.settings)
                return usageError(reading.error, QStringLiteral("history"));
            return HistoryCommand(*reading.settings).execute();
        }
        const DiffSettingsReading reading = readDiffSettings(input);
        if (!reading.settings)
            return usageError(reading.error, QStringLiteral("diff"));
        return DiffCommand(*reading.settings).execute();
    }

    const MineSettingsReading reading = readMineSettings(input);
    if (!reading.settings)
        return MineCommand::usageError(reading.error);
    return MineCommand(*reading.settings).execute();
}
