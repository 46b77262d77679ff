#include "BuildSettings.h"
#include "MineCommand.h"
#include "MineSettings.h"
#include "Terminal.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    Terminal::holdStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("queyuxingpan-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(queyu::kProgramVersion));
    Terminal::ignoreBrokenPipeSignal();

    CommandInput input;
    for (int i = 0; i < argc; ++i)
        input.arguments.append(QByteArray(argv[i]));
    input.stdinIsTerminal = Terminal::stdinIsTerminal();
    input.stderrIsTerminal = Terminal::stderrIsTerminal();
    input.readStdin = &Terminal::readStdin;
    const MineSettingsReading reading = readMineSettings(input);
    if (!reading.settings)
        return MineCommand::usageError(reading.error);
    return MineCommand(*reading.settings).execute();
}
