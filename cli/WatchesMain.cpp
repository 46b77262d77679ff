// queyuxingpan-watches [--database FILE]: `queyuxingpan-cli watch run --due` for the Windows Task
// Scheduler, with no console window; its exit status is the same.
#include "BuildSettings.h"
#include "CliLanguage.h"
#include "CommandLineArguments.h"
#include "Terminal.h"
#include "WatchCommand.h"
#include "WatchSettings.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace queyu;

int main(int argc, char *argv[])
{
    Terminal::holdStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("queyuxingpan-watches"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(queyu::kProgramVersion));
    QTranslator translator;
    if (CliLanguage::load(translator, CliLanguage::ofThisProcess()))
        QCoreApplication::installTranslator(&translator);

    CommandInput input;
    input.arguments = CommandLineArguments::read(argc, argv);
    input.arguments.insert(1, "--due");
    input.arguments.insert(1, "run");
    input.stdinIsTerminal = true; // nothing is read from standard input
    input.openStdin = [] { return std::unique_ptr<QIODevice>(); };
    const WatchSettingsReading reading = readWatchSettings(input);
    if (!reading.settings)
        return WatchCommand::UsageError;
    return WatchCommand(*reading.settings).execute();
}
