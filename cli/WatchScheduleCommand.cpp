/*
 * Registers the periodic check of the watches with the system's scheduler, removes it, or prints
 * its state. system() picks one of three schedulers and the other methods branch on it: for the
 * Task Scheduler and systemd, WatchScheduler makes a plan of files and commands that carryOut()
 * performs, while the crontab is read, changed and written back through run(). show() builds the
 * same plan as schedule() but prints it instead. What is registered is read back from the
 * scheduler or its unit file, and no state is kept here between calls.
 */
#include "WatchScheduleCommand.h"

#include "Messages.h"
#include "WatchCommand.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace queyu {

namespace {

// One minute for a scheduler program to end once it has started; run() kills it after that.
constexpr int kProgramTimeoutMs = 60'000;

// Joins a command for messages and for show(), with quotes around a word that holds a space: the
// words "a b" and run become "a b" run. Programs are started from the word list itself, not from
// this text.
QString commandText(const QStringList &command)
{
    QStringList words;
    for (const QString &word : command)
        words.append(word.contains(u' ') ? u'"' + word + u'"' : word);
    return words.join(u' ');
}

} // namespace

WatchScheduleCommand::WatchScheduleCommand(const WatchSettings &settings)
    : m_settings(settings)
{ }

// Off Windows, a given unit folder selects systemd even where no systemd runs, so that units can
// be written for use elsewhere.
SchedulerPlan::System WatchScheduleCommand::system() const
{
#ifdef Q_OS_WIN
    return SchedulerPlan::System::WindowsTaskScheduler;
#else
    if (!m_settings.unitFolder.isEmpty())
        return SchedulerPlan::System::SystemdUser;
    // All three must hold: systemd is the running init system, the session has the runtime folder
    // through which the user's systemd is reached, and systemctl is on the path. If one is
    // missing, the crontab is used.
    const bool systemd = QFileInfo::exists(QStringLiteral("/run/systemd/system"))
        && qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
        && !QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty();
    return systemd ? SchedulerPlan::System::SystemdUser : SchedulerPlan::System::Crontab;
#endif
}

QStringList WatchScheduleCommand::checkCommand() const
{
    // The scheduler starts the check from a folder of its own, so a relative path is fixed against
    // the present one: h.db given in /data becomes /data/h.db. An empty path is passed on empty.
    const QString database = m_settings.databasePath.isEmpty()
        ? QString()
        : QFileInfo(m_settings.databasePath).absoluteFilePath();
    if (system() == SchedulerPlan::System::WindowsTaskScheduler) {
        const QString runner = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("queyuxingpan-watches.exe"));
        return WatchScheduler::checkCommand(runner, true, database);
    }
    return WatchScheduler::checkCommand(QCoreApplication::applicationFilePath(), false, database);
}

QString WatchScheduleCommand::unitFolder() const
{
    if (!m_settings.unitFolder.isEmpty())
        return QFileInfo(m_settings.unitFolder).absoluteFilePath();
    // On Linux this is usually ~/.config/systemd/user, where the user's systemd looks for units.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("systemd/user"));
}

// Starts the program directly with its arguments, without a shell, so the words need no quoting.
// Besides a failed start, a timeout and a crash also give -1. *out is left untouched when the
// program did not start or did not finish in time.
int WatchScheduleCommand::run(
    const QStringList &command, const QByteArray &input, QByteArray *out, QString *error)
{
    QProcess process;
    process.start(command.value(0), command.mid(1));
    if (!process.waitForStarted()) {
        if (error)
            *error = process.errorString();
        return -1;
    }
    process.write(input);
    // Closing the channel gives the program its end of input; without it, "crontab -" would go on
    // waiting for more lines.
    process.closeWriteChannel();
    if (!process.waitForFinished(kProgramTimeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        process.waitForFinished();
        if (error)
            *error = tr("it did not finish");
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput();
    // This is filled on success as well, so callers judge by the returned status and use the text
    // only for their message.
    if (error)
        *error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Works in a fixed order: files first, since the commands may refer to them, then commands, then
// removals. A file that cannot be written ends it before any command has run.
bool WatchScheduleCommand::carryOut(const SchedulerPlan &plan)
{
    for (const SchedulerPlan::File &file : plan.files) {
        QDir().mkpath(QFileInfo(file.path).absolutePath());
        // QSaveFile replaces the target at commit(), so a failed write leaves an earlier file of
        // that name as it was. A folder that mkpath() could not make shows up here as a failed
        // open.
        QSaveFile out(file.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.contents) != file.contents.size()
            || !out.commit()) {
            reportLine(tr("cannot write %1: %2")
                           .arg(QDir::toNativeSeparators(file.path), out.errorString()));
            return false;
        }
    }
    bool done = true;
    for (const QStringList &command : plan.commands) {
        QString error;
        const int status = run(command, {}, nullptr, &error);
        if (status != 0) {
            reportLine(tr("%1 failed: %2")
                           .arg(commandText(command),
                               error.isEmpty() ? tr("exit status %1").arg(status) : error));
            done = false;
            // Later commands are not tried after a failure, but the removals below still take
            // place.
            break;
        }
    }
    for (const QString &path : plan.removedFiles)
        QFile::remove(path);
    return done;
}

int WatchScheduleCommand::schedule()
{
    const QStringList command = checkCommand();
    switch (system()) {
    case SchedulerPlan::System::WindowsTaskScheduler: {
        const QString xml = QDir(QDir::tempPath()).filePath(WatchScheduler::taskName() + ".xml");
        // Local midnight at the start of today, written without an offset from UTC.
        const QString start
            = QDate::currentDate().startOfDay().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        if (!carryOut(WatchScheduler::windowsPlan(command, xml, start)))
            return WatchCommand::NotRun;
        break;
    }
    case SchedulerPlan::System::SystemdUser:
        // The last argument is true when no unit folder was given; with a folder, the units are
        // only written there.
        if (!carryOut(WatchScheduler::systemdPlan(
                command, unitFolder(), m_settings.unitFolder.isEmpty())))
            return WatchCommand::NotRun;
        break;
    case SchedulerPlan::System::Crontab: {
        QByteArray crontab;
        run({QStringLiteral("crontab"), QStringLiteral("-l")}, {}, &crontab); // none: empty
        QString error;
        // "crontab -" replaces the user's whole table, so the lines read above are passed through
        // crontabWith() together with the new one.
        const int status = run({QStringLiteral("crontab"), QStringLiteral("-")},
            WatchScheduler::crontabWith(crontab, command), nullptr, &error);
        if (status != 0) {
            reportLine(tr("crontab refused the line: %1")
                           .arg(error.isEmpty() ? tr("exit status %1").arg(status) : error));
            return WatchCommand::NotRun;
        }
        break;
    }
    }
    reportLine(tr("the watches are checked every %n minutes: %1", nullptr,
        int(WatchScheduler::kCheckInterval.count()))
                   .arg(commandText(command)));
    return WatchCommand::Done;
}

// Nothing registered counts as Done, so calling it twice succeeds both times. For the Task
// Scheduler and systemd the test is an empty registeredProgram().
int WatchScheduleCommand::unschedule()
{
    switch (system()) {
    case SchedulerPlan::System::WindowsTaskScheduler:
        if (registeredProgram().isEmpty())
            return WatchCommand::Done;
        return carryOut(WatchScheduler::windowsRemovalPlan()) ? WatchCommand::Done
                                                              : WatchCommand::NotRun;
    case SchedulerPlan::System::SystemdUser: {
        const bool systemctl = m_settings.unitFolder.isEmpty();
        if (registeredProgram().isEmpty())
            return WatchCommand::Done;
        return carryOut(WatchScheduler::systemdRemovalPlan(unitFolder(), systemctl))
            ? WatchCommand::Done
            : WatchCommand::NotRun;
    }
    case SchedulerPlan::System::Crontab: {
        QByteArray crontab;
        // With no table or no line of ours in it, the crontab is not written at all.
        if (run({QStringLiteral("crontab"), QStringLiteral("-l")}, {}, &crontab) != 0
            || WatchScheduler::crontabCommandOf(crontab).isEmpty())
            return WatchCommand::Done;
        QString error;
        if (run({QStringLiteral("crontab"), QStringLiteral("-")},
                WatchScheduler::crontabWithout(crontab), nullptr, &error)
            != 0) {
            reportLine(tr("crontab refused the change: %1").arg(error));
            return WatchCommand::NotRun;
        }
        return WatchCommand::Done;
    }
    }
    return WatchCommand::Done;
}

// Tells what is registered now, which can differ from checkCommand() when the program has moved
// since. An empty result also covers a query that failed or a unit file that could not be opened.
QString WatchScheduleCommand::registeredProgram() const
{
    QByteArray out;
    switch (system()) {
    case SchedulerPlan::System::WindowsTaskScheduler:
        if (run({QStringLiteral("schtasks.exe"), QStringLiteral("/Query"), QStringLiteral("/TN"),
                    WatchScheduler::taskName(), QStringLiteral("/XML")},
                {}, &out)
            != 0)
            return {};
        return WatchScheduler::taskCommandOf(out);
    case SchedulerPlan::System::SystemdUser: {
        // The unit file is read without asking systemctl, so this also works for units written
        // into a given folder.
        QFile service(QDir(unitFolder()).filePath(WatchScheduler::taskName() + ".service"));
        if (!service.open(QIODevice::ReadOnly))
            return {};
        return WatchScheduler::serviceCommandOf(service.readAll());
    }
    case SchedulerPlan::System::Crontab:
        if (run({QStringLiteral("crontab"), QStringLiteral("-l")}, {}, &out) != 0)
            return {};
        return WatchScheduler::crontabCommandOf(out);
    }
    return {};
}

// Builds the plan with the arguments schedule() uses and never passes it to carryOut(), so nothing
// is written or registered.
int WatchScheduleCommand::show()
{
    const QStringList command = checkCommand();
    QString text;
    SchedulerPlan plan;
    switch (system()) {
    case SchedulerPlan::System::WindowsTaskScheduler: {
        text += tr("scheduler: the Windows Task Scheduler, task %1, for this user")
                    .arg(WatchScheduler::taskName());
        const QString start
            = QDate::currentDate().startOfDay().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        plan = WatchScheduler::windowsPlan(
            command, QDir(QDir::tempPath()).filePath(WatchScheduler::taskName() + ".xml"), start);
        break;
    }
    case SchedulerPlan::System::SystemdUser:
        text += tr("scheduler: a systemd user timer in %1")
                    .arg(QDir::toNativeSeparators(unitFolder()));
        plan = WatchScheduler::systemdPlan(command, unitFolder(), m_settings.unitFolder.isEmpty());
        break;
    case SchedulerPlan::System::Crontab:
        text += tr("scheduler: the user's crontab");
        break;
    }
    text += u'\n';
    text += tr("every %n minutes: %1", nullptr, int(WatchScheduler::kCheckInterval.count()))
                .arg(commandText(command))
        + u'\n';
    const QString registered = registeredProgram();
    // Three cases: nothing registered, a registered program that is gone from its path, and one
    // that is still there.
    if (registered.isEmpty())
        text += tr("registered: no") + u'\n';
    else if (!QFileInfo::exists(registered))
        text += tr("registered: yes, but its program %1 no longer exists (moved or removed); "
                   "run \"watch schedule\" again from where the program is now")
                    .arg(QDir::toNativeSeparators(registered))
            + u'\n';
    else
        text += tr("registered: yes, running %1").arg(QDir::toNativeSeparators(registered)) + u'\n';
    for (const SchedulerPlan::File &file : std::as_const(plan.files)) {
        // The bytes FF FE mark UTF-16 text. The mark is skipped and the rest counted in units of
        // two bytes: a file of 12 bytes gives (12 - 2) / 2 = 5 units.
        const QString contents = file.contents.startsWith("\xff\xfe")
            ? QString::fromUtf16(reinterpret_cast<const char16_t *>(file.contents.constData() + 2),
                (file.contents.size() - 2) / 2)
            : QString::fromUtf8(file.contents);
        text += QStringLiteral("\n--- %1\n").arg(QDir::toNativeSeparators(file.path)) + contents;
    }
    // The crontab case left the plan empty, so its line is printed here in place of files and
    // commands.
    if (system() == SchedulerPlan::System::Crontab)
        text += u'\n' + WatchScheduler::crontabLine(command) + u'\n';
    for (const QStringList &step : std::as_const(plan.commands))
        text += QStringLiteral("\n$ ") + commandText(step);
    if (!plan.commands.isEmpty())
        text += u'\n';
    const int written = writeWholeOutput(QString(), text.toUtf8());
    // A failure to write the text becomes the exit status as it is.
    return written == 0 ? WatchCommand::Done : written;
}

} // namespace queyu
