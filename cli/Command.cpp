/*
 * Puts the program's commands behind one interface, so that a caller can run any of them without
 * knowing its settings type. commandTable() builds the entries, each with its word, help, options
 * and reader. readAndExecute() drives one entry in two steps: read() parses the arguments and
 * stores the settings, then execute() hands them to a runner made for that call. The order
 * matters, since execute() works on what a successful read() stored.
 */
#include "Command.h"

#include "BlueCommand.h"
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
#ifndef Q_OS_WIN
#include "TeamCommand.h"
#endif
#include "TitleCommand.h"
#include "WatchCommand.h"

namespace queyu {

namespace {

// A command whose settings are read by a function giving a Reading (the settings, or what is
// wrong) and that Runner runs.
template<typename Runner, typename Reading> class TableCommand : public Command
{
public:
    using ReadFunction = Reading (*)(const CommandInput &);
    using HelpFunction = QString (*)();
    using OptionsFunction = QList<QCommandLineOption> (*)();

    TableCommand(const char *word, ReadFunction read, HelpFunction help, OptionsFunction options)
        : m_word(word)
        , m_read(read)
        , m_help(help)
        , m_options(options)
    { }

    QByteArray word() const override { return m_word; }
    QString help() const override { return m_help(); }
    QList<QCommandLineOption> options() const override { return m_options(); }

    bool read(const CommandInput &input, QString *error) override
    {
        Reading reading = m_read(input);
        // The presence of settings decides, not the error text. A failed read leaves m_settings as
        // it was.
        if (!reading.settings) {
            *error = reading.error;
            return false;
        }
        m_settings = std::move(reading.settings);
        return true;
    }

    // Precondition: read() has returned true. The runner is a temporary that lives for this call
    // only.
    int execute() override { return Runner(*m_settings).execute(); }

private:
    QByteArray m_word;
    ReadFunction m_read;
    HelpFunction m_help;
    OptionsFunction m_options;
    // The type comes from the reading, for example std::optional<BlueSettings> from
    // BlueSettingsReading, so the template needs no parameter for the settings.
    decltype(Reading::settings) m_settings;
};

#ifndef Q_OS_WIN
// The team command, which also needs the command line's input when it runs (a password read from
// standard input). No Windows libpq yet: Linux only.
class TeamTableCommand : public Command
{
public:
    QByteArray word() const override { return "team"; }
    QString help() const override { return TeamCommand::helpText(); }
    QList<QCommandLineOption> options() const override { return TeamCommand::options(); }

    bool read(const CommandInput &input, QString *error) override
    {
        TeamSettingsReading reading = readTeamSettings(input);
        if (!reading.settings) {
            *error = reading.error;
            return false;
        }
        m_settings = std::move(reading.settings);
        // Kept as a copy because execute() runs after read() has returned.
        m_input = input;
        return true;
    }

    int execute() override { return TeamCommand(*m_settings, m_input).execute(); }

private:
    decltype(TeamSettingsReading::settings) m_settings;
    CommandInput m_input;
};
#endif

// Reading is deduced from the read argument, so a caller names only the runner:
// tableCommand<BlueCommand>("blue", &readBlueSettings, ...) makes a TableCommand<BlueCommand,
// BlueSettingsReading>. The plain function pointers also accept lambdas that capture nothing.
template<typename Runner, typename Reading>
std::unique_ptr<Command> tableCommand(const char *word, Reading (*read)(const CommandInput &),
    QString (*help)(), QList<QCommandLineOption> (*options)())
{
    return std::make_unique<TableCommand<Runner, Reading>>(word, read, help, options);
}

} // namespace

int Command::usageError(const QString &reason) const
{
    // The queyu:: prefix is needed: inside the class the bare name finds this one-argument member,
    // which hides the free function.
    return queyu::usageError(reason, QString::fromLatin1(word()));
}

// Each call makes new command objects, which hold no settings until read() is called on them.
std::vector<std::unique_ptr<Command>> commandTable()
{
    std::vector<std::unique_ptr<Command>> table;
    // Mining needs no word.
    table.push_back(tableCommand<MineCommand>(
        "", &readMineSettings, [] { return mineHelpText(programName()); },
        [] { return MineOptionTable().options(); }));
    table.push_back(tableCommand<HistoryCommand>(
        "history", &readHistorySettings, &HistoryCommand::helpText, &HistoryCommand::options));
    table.push_back(tableCommand<DiffCommand>(
        "diff", &readDiffSettings, &DiffCommand::helpText, &DiffCommand::options));
    table.push_back(tableCommand<RadarCommand>(
        "radar", &readRadarSettings, &RadarCommand::helpText, &RadarCommand::options));
    table.push_back(tableCommand<RootsCommand>(
        "roots", &readRootsSettings, &RootsCommand::helpText, &RootsCommand::options));
    table.push_back(tableCommand<TitleCommand>(
        "title", &readTitleSettings, &TitleCommand::helpText, &TitleCommand::options));
    table.push_back(tableCommand<CutCommand>(
        "cut", &readCutSettings, &CutCommand::helpText, &CutCommand::options));
    // watchHelpText() takes the program's name but the table wants a function without arguments,
    // so a lambda supplies the name at each call; mining above does the same.
    table.push_back(tableCommand<WatchCommand>(
        "watch", &readWatchSettings, [] { return watchHelpText(programName()); },
        &WatchCommand::options));
    table.push_back(tableCommand<ImportCommand>(
        "import", &readImportSettings, &ImportCommand::helpText, &ImportCommand::options));
    table.push_back(tableCommand<BlueCommand>(
        "blue", &readBlueSettings, &BlueCommand::helpText, &BlueCommand::options));
#ifndef Q_OS_WIN
    // Made directly because this class stores the input besides the settings. Its include, its
    // definition and this entry stand under the same condition and must change together.
    table.push_back(std::make_unique<TeamTableCommand>());
#endif
    return table;
}

// Returns the usage error's status when the arguments are refused, without reaching execute();
// otherwise the status of the command itself.
int readAndExecute(Command &command, const CommandInput &input)
{
    QString error;
    if (!command.read(input, &error))
        return command.usageError(error);
    return command.execute();
}

} // namespace queyu
