#pragma once

#include "AlertRules.h"
#include "CommandInput.h"
#include "RobotMessage.h"
#include "WatchSchedule.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace queyu {

// What one `watch` command is to do, read from its command line.
struct WatchSettings
{
    enum class Action {
        Help,
        Add,
        List,
        Show,
        Edit,
        Pause,
        Resume,
        Remove,
        Run,      // one watch, now
        RunDue,   // every due watch, once each
        Schedule, // register `watch run --due` with the system's scheduler
        Unschedule,
        ShowSchedule,
    };

    Action action = Action::Help;
    QString name;         // the watch, for the actions on one
    QString databasePath; // the history file; empty: HistoryFile::defaultPath()

    // Add and Edit: what was given. The names are cleaned and checked; the mining options are
    // checked as a run would check them, and kept as given.
    std::optional<QStringList> names;
    std::optional<QStringList> miningOptions;
    std::optional<QList<QTime>> dailyTimes;
    std::optional<int> everyHours;
    std::optional<int> weekdays;
    // The alert rules given (they replace the watch's), and where its alerts go: the robot's
    // kind and address, and the signing secret read from a file or standard input.
    std::optional<queyu::AlertRules> alertRules;
    std::optional<queyu::RobotKind> notifyKind;
    QString notifyAddress;
    std::optional<QByteArray> notifySecret;

    // Schedule, Unschedule, ShowSchedule: where the scheduler's files go instead of the
    // system's own place (--unit-folder), for a look at them before registering; empty: the
    // system's own.
    QString unitFolder;
};

struct WatchSettingsReading
{
    std::optional<WatchSettings> settings;
    QString error; // when there are no settings: what is wrong
};

// Reads a `watch` command line (input.arguments: the program, then the words after `watch`).
// Checks every option and the mining options as a mining run would (reading the --input and
// --expand files), and that add has names and a schedule. Writes nothing.
WatchSettingsReading readWatchSettings(const CommandInput &input);

// The mining command line that runs names with the watch's options into the history at
// databasePath: the program, the options, then the names after "--".
QList<QByteArray> watchMiningArguments(
    const QStringList &options, const QStringList &names, const QString &databasePath);

// Every option the watch command's parser has (those it refuses too).
QList<QCommandLineOption> watchOptions();

// The help of the watch command.
QString watchHelpText(const QString &programName);

} // namespace queyu
