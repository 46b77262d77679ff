#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>

namespace queyu {

// What registering the watches' check with a system's scheduler takes: the files to write and
// the commands to run, in order. Made from the program's path, never run here: the watch
// command carries the plan out, the tests read it.
struct SchedulerPlan
{
    enum class System {
        WindowsTaskScheduler, // schtasks.exe with a task's XML, for the current user
        SystemdUser,          // a user service and timer
        Crontab,              // a line in the user's crontab
    };
    struct File
    {
        QString path;
        QByteArray contents;
    };

    System system = System::SystemdUser;
    QList<File> files;           // written before the commands run
    QList<QStringList> commands; // a program and its arguments each
    QStringList removedFiles;    // removed after the commands run (unscheduling)
};

// The watches' check: `watch run --due` every kCheckInterval, however the system runs it.
class WatchScheduler
{
public:
    static constexpr std::chrono::minutes kCheckInterval{15};
    // The name the check is registered under: the task, the units' base name, the crontab
    // line's mark.
    static QString taskName();

    // The command the scheduler runs: program, then its arguments (`watch run --due`, or none
    // for the windowless runner of Windows), then --database databasePath when it is given.
    static QStringList checkCommand(
        const QString &program, bool windowless, const QString &databasePath);

    // The task of the Windows Task Scheduler, as the XML schtasks.exe /XML reads (UTF-16 with
    // its byte-order mark): every kCheckInterval from startBoundary (local time, ISO 8601), for
    // the user who registers it without administrator rights, on battery too, started when a
    // time was missed, never twice at once, stopped after two hours.
    static QByteArray taskXml(const QStringList &command, const QString &startBoundary);
    // The program a task's XML runs (its <Command>); empty when it holds none.
    static QString taskCommandOf(const QByteArray &xml);
    static SchedulerPlan windowsPlan(
        const QStringList &command, const QString &xmlPath, const QString &startBoundary);
    static SchedulerPlan windowsRemovalPlan();

    // The systemd user units (NAME.service and NAME.timer) in unitFolder, and the systemctl
    // commands that make the timer run (none when runSystemctl is false: the files only).
    static QByteArray systemdService(const QStringList &command);
    static QByteArray systemdTimer();
    static SchedulerPlan systemdPlan(
        const QStringList &command, const QString &unitFolder, bool runSystemctl);
    static SchedulerPlan systemdRemovalPlan(const QString &unitFolder, bool runSystemctl);
    // The program a service unit runs (its ExecStart's first word); empty when none.
    static QString serviceCommandOf(const QByteArray &service);

    // The crontab line of the check, and a crontab with it in place of any older one, or
    // without it; every other line stays as it was.
    static QString crontabLine(const QStringList &command);
    static QByteArray crontabWith(const QByteArray &crontab, const QStringList &command);
    static QByteArray crontabWithout(const QByteArray &crontab);
    // The program the crontab's check line runs; empty when it has none.
    static QString crontabCommandOf(const QByteArray &crontab);
};

} // namespace queyu
