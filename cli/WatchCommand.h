#pragma once

#include "WatchSettings.h"
#include "WatchStore.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QList>
#include <memory>

namespace queyu {

// The watch command: makes, changes, lists and runs watches kept in the history, and registers
// their checks with the system's scheduler.
class WatchCommand
{
    Q_DECLARE_TR_FUNCTIONS(WatchCommand)

public:
    enum ExitCode {
        Done = 0,          // done; every watch asked to run ran, whatever it found
        NotRun = 1,        // a watch could not run, its run failed, or the scheduler refused
        UsageError = 2,    // bad command line, a bad time, an unknown watch
        Interrupted = 130, // a signal stopped a run
    };

    explicit WatchCommand(const WatchSettings &settings);

    // The options the command takes, as its parser has them.
    static QList<QCommandLineOption> options();

    // Does what the settings say and returns the exit status. Needs a QCoreApplication.
    int execute();

private:
    std::unique_ptr<queyu::WatchStore> openStore();
    int add(queyu::WatchStore &store);
    int edit(queyu::WatchStore &store);
    int setPaused(queyu::WatchStore &store, bool paused);
    int list(queyu::WatchStore &store);
    int show(queyu::WatchStore &store);
    // Applies the schedule the settings give to schedule (all of it for add).
    bool applySchedule(queyu::WatchSchedule &schedule);
    // Keeps the alert rules and the robot the settings give for the kept watch: the address and
    // the signing secret in the secret store, the rest in the history.
    int applyAlerts(const queyu::Watch &watch, const QString &path);
    // The lines of show that say what the watch alerts on and where its alerts go.
    static QString alertsText(const queyu::Watch &watch, const QString &path);

    WatchSettings m_settings;
};

} // namespace queyu
