#pragma once

#include "WatchScheduler.h"
#include "WatchSettings.h"

#include <QCoreApplication>
#include <QString>

namespace queyu {

// watch schedule, unschedule and schedule --show: registers `watch run --due` every
// WatchScheduler::kCheckInterval with this system's scheduler, removes it, or prints what it
// registers and what is registered now. Windows: the Task Scheduler through schtasks.exe,
// running the windowless queyuxingpan-watches.exe beside this program. Elsewhere: a systemd
// user timer where the user's systemd runs (or the units only, into --unit-folder), else a
// crontab line.
class WatchScheduleCommand
{
    Q_DECLARE_TR_FUNCTIONS(WatchScheduleCommand)

public:
    explicit WatchScheduleCommand(const WatchSettings &settings);

    // Returns the watch command's exit status: 0 done, 1 the scheduler refused.
    int schedule();
    int unschedule();
    int show();

private:
    queyu::SchedulerPlan::System system() const;
    QStringList checkCommand() const;
    QString unitFolder() const;
    // The program the registered check runs; empty when none is registered.
    QString registeredProgram() const;
    bool carryOut(const queyu::SchedulerPlan &plan);
    // Runs command to its end with input on its standard input; its exit status, or -1 when it
    // could not start. *out gets its standard output, *error what it said on standard error.
    static int run(const QStringList &command, const QByteArray &input, QByteArray *out,
        QString *error = nullptr);

    WatchSettings m_settings;
};

} // namespace queyu
