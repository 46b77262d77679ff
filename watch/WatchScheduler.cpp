/*
 * Builds the files, commands and crontab text that make an operating system run the watches' check
 * at a fixed interval, as data for the caller to carry out. checkCommand() makes the word list;
 * the Windows, systemd and crontab builders each quote it by their own rules, and a matching
 * reader for each form undoes the quoting to tell which program is registered. A writer and its
 * reader must therefore change together. taskName() identifies the registration in all three
 * systems, so under another name earlier registrations would no longer be found or replaced.
 */
#include "WatchScheduler.h"

#include <QDir>
#include <QRegularExpression>

namespace queyu {

namespace {

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString xmlUnescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand comes last. Done first, it would turn &amp;lt; into &lt; and the next step
    // into <, though the text meant was &lt; itself.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// One argument as CommandLineToArgvW reads it back: quoted when it holds a space, a tab or a
// quote, with the backslashes before a quote doubled.
QString windowsArgument(const QString &argument)
{
    // An empty argument is quoted too, or it would vanish from the command line and shift those
    // after it.
    if (!argument.isEmpty() && !argument.contains(QRegularExpression(QStringLiteral("[ \t\"]"))))
        return argument;
    QString quoted(u'"');
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known. Before a quote, one
        // backslash becomes three: two for itself and one to escape the quote. Before anything
        // else the count is unchanged.
        quoted += QString(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    return quoted + QString(backslashes * 2, u'\\') + u'"';
}

// One word of a unit's command line: quoted, with systemd's specifiers and variables kept as
// they are.
QString systemdWord(QString word)
{
    // Backslashes are doubled before quotes are escaped, since the second step adds backslashes
    // that must stay single.
    word.replace(u'\\', QStringLiteral("\\\\"));
    word.replace(u'"', QStringLiteral("\\\""));
    word.replace(u'%', QStringLiteral("%%"));
    word.replace(u'$', QStringLiteral("$$"));
    return u'"' + word + u'"';
}

// One word of a crontab command for sh, with cron's % (a line break to cron) escaped.
QString crontabWord(QString word)
{
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'. The percent sign needs its backslash even
    // here, because cron looks for it before sh sees any quoting.
    word.replace(u'\'', QStringLiteral("'\\''"));
    word.replace(u'%', QStringLiteral("\\%"));
    return u'\'' + word + u'\'';
}

QString crontabMark()
{
    return QStringLiteral("# ") + WatchScheduler::taskName();
}

// A path as Windows writes it, whichever system the plan is made on.
QString windowsPath(QString path)
{
    return path.replace(u'/', u'\\');
}

QString textOf(const QByteArray &bytes)
{
    // The mark is skipped and the remaining bytes are read in pairs; the division drops an odd
    // last byte.
    if (bytes.startsWith("\xff\xfe"))
        return QString::fromUtf16(
            reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Without its byte-order mark, UTF-16 still shows by its zero bytes.
    if (bytes.size() >= 2 && bytes[1] == '\0')
        return QString::fromUtf16(
            reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    return QString::fromUtf8(bytes);
}

} // namespace

QString WatchScheduler::taskName()
{
    return QStringLiteral("queyuxingpan-watches");
}

QStringList WatchScheduler::checkCommand(
    const QString &program, bool windowless, const QString &databasePath)
{
    QStringList command{program};
    if (!windowless)
        command += {QStringLiteral("watch"), QStringLiteral("run"), QStringLiteral("--due")};
    if (!databasePath.isEmpty())
        command += {QStringLiteral("--database"), databasePath};
    return command;
}

QByteArray WatchScheduler::taskXml(const QStringList &command, const QString &startBoundary)
{
    // The program is left out here because it has its own element, where it stands unquoted. Only
    // the arguments share one line and need windowsArgument().
    QStringList arguments;
    for (qsizetype i = 1; i < command.size(); ++i)
        arguments.append(windowsArgument(command[i]));
    // The three texts go in through a single arg() call, which does not look for placeholders in
    // what it inserts. A path containing %3 or %4 therefore stays intact.
    const QString xml
        = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-16"?>
<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">
  <RegistrationInfo>
    <Description>雀羽星盘: runs the watches whose time has come</Description>
  </RegistrationInfo>
  <Triggers>
    <TimeTrigger>
      <Repetition>
        <Interval>PT%1M</Interval>
        <StopAtDurationEnd>false</StopAtDurationEnd>
      </Repetition>
      <StartBoundary>%2</StartBoundary>
      <Enabled>true</Enabled>
    </TimeTrigger>
  </Triggers>
  <Principals>
    <Principal id="Author">
      <LogonType>InteractiveToken</LogonType>
      <RunLevel>LeastPrivilege</RunLevel>
    </Principal>
  </Principals>
  <Settings>
    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>
    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>
    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>
    <StartWhenAvailable>true</StartWhenAvailable>
    <RunOnlyIfNetworkAvailable>false</RunOnlyIfNetworkAvailable>
    <IdleSettings>
      <StopOnIdleEnd>false</StopOnIdleEnd>
      <RestartOnIdle>false</RestartOnIdle>
    </IdleSettings>
    <AllowStartOnDemand>true</AllowStartOnDemand>
    <Enabled>true</Enabled>
    <Hidden>false</Hidden>
    <ExecutionTimeLimit>PT2H</ExecutionTimeLimit>
  </Settings>
  <Actions Context="Author">
    <Exec>
      <Command>%3</Command>
      <Arguments>%4</Arguments>
    </Exec>
  </Actions>
</Task>
)")
              .arg(kCheckInterval.count())
              .arg(xmlEscaped(startBoundary), xmlEscaped(windowsPath(command.value(0))),
                  xmlEscaped(arguments.join(u' ')));
    // The bytes must agree with the UTF-16 declared in the XML header, so the mark is followed by
    // the string's own two-byte units.
    QByteArray bytes("\xff\xfe");
    bytes.append(reinterpret_cast<const char *>(xml.utf16()), xml.size() * 2);
    return bytes;
}

QString WatchScheduler::taskCommandOf(const QByteArray &xml)
{
    // Escaped text holds no <, so the capture runs exactly to the closing tag. A program given as
    // C:/a/b.exe comes back as C:\a\b.exe, since taskXml() changed its slashes.
    static const QRegularExpression kCommand(QStringLiteral("<Command>([^<]*)</Command>"));
    const QRegularExpressionMatch match = kCommand.match(textOf(xml));
    return match.hasMatch() ? xmlUnescaped(match.captured(1)).trimmed() : QString();
}

SchedulerPlan WatchScheduler::windowsPlan(
    const QStringList &command, const QString &xmlPath, const QString &startBoundary)
{
    SchedulerPlan plan;
    plan.system = SchedulerPlan::System::WindowsTaskScheduler;
    plan.files.append({xmlPath, taskXml(command, startBoundary)});
    // With /F an existing task of this name is replaced without a question, so scheduling again is
    // allowed.
    plan.commands.append(
        {QStringLiteral("schtasks.exe"), QStringLiteral("/Create"), QStringLiteral("/TN"),
            taskName(), QStringLiteral("/XML"), windowsPath(xmlPath), QStringLiteral("/F")});
    // The XML file only carries the definition to schtasks.exe; once the task is created, the
    // scheduler keeps its own copy.
    plan.removedFiles.append(xmlPath);
    return plan;
}

SchedulerPlan WatchScheduler::windowsRemovalPlan()
{
    SchedulerPlan plan;
    plan.system = SchedulerPlan::System::WindowsTaskScheduler;
    plan.commands.append({QStringLiteral("schtasks.exe"), QStringLiteral("/Delete"),
        QStringLiteral("/TN"), taskName(), QStringLiteral("/F")});
    return plan;
}

QByteArray WatchScheduler::systemdService(const QStringList &command)
{
    QStringList words;
    // The program is quoted like its arguments, so a path with spaces remains one word.
    for (const QString &word : command)
        words.append(systemdWord(word));
    return QStringLiteral("[Unit]\n"
                          "Description=雀羽星盘: runs the watches whose time has come\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "ExecStart=%1\n")
        .arg(words.join(u' '))
        .toUtf8();
}

QByteArray WatchScheduler::systemdTimer()
{
    // At 15 the calendar rule means minutes 0, 15, 30 and 45 of each hour. The count restarts
    // every hour, so an interval that does not divide 60 would be uneven: 25 would give 0, 25, 50
    // and then 0 again. The crontab line follows the same rule.
    return QStringLiteral("[Unit]\n"
                          "Description=雀羽星盘: checks the watches every %1 minutes\n"
                          "\n"
                          "[Timer]\n"
                          "OnCalendar=*:0/%1\n"
                          "Persistent=true\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(kCheckInterval.count())
        .toUtf8();
}

SchedulerPlan WatchScheduler::systemdPlan(
    const QStringList &command, const QString &unitFolder, bool runSystemctl)
{
    SchedulerPlan plan;
    plan.system = SchedulerPlan::System::SystemdUser;
    const QDir folder(unitFolder);
    // Both units share a base name because the timer names no unit of its own, and systemd then
    // starts the service called the same.
    plan.files.append(
        {folder.filePath(taskName() + QStringLiteral(".service")), systemdService(command)});
    plan.files.append({folder.filePath(taskName() + QStringLiteral(".timer")), systemdTimer()});
    if (runSystemctl) {
        // The reload comes first so that systemd knows the files just written. Only the timer is
        // enabled; the service has no [Install] section and is started by it.
        plan.commands.append({QStringLiteral("systemctl"), QStringLiteral("--user"),
            QStringLiteral("daemon-reload")});
        plan.commands.append(
            {QStringLiteral("systemctl"), QStringLiteral("--user"), QStringLiteral("enable"),
                QStringLiteral("--now"), taskName() + QStringLiteral(".timer")});
    }
    return plan;
}

SchedulerPlan WatchScheduler::systemdRemovalPlan(const QString &unitFolder, bool runSystemctl)
{
    SchedulerPlan plan;
    plan.system = SchedulerPlan::System::SystemdUser;
    // The timer is disabled while its file still exists, since systemctl reads the [Install]
    // section to find the links to take away.
    if (runSystemctl)
        plan.commands.append(
            {QStringLiteral("systemctl"), QStringLiteral("--user"), QStringLiteral("disable"),
                QStringLiteral("--now"), taskName() + QStringLiteral(".timer")});
    const QDir folder(unitFolder);
    plan.removedFiles = {folder.filePath(taskName() + QStringLiteral(".timer")),
        folder.filePath(taskName() + QStringLiteral(".service"))};
    return plan;
}

QString WatchScheduler::serviceCommandOf(const QByteArray &service)
{
    for (const QString &line : QString::fromUtf8(service).split(u'\n')) {
        if (!line.startsWith(QStringLiteral("ExecStart=")))
            continue;
        const QString rest = line.mid(10).trimmed();
        // An unquoted line, which systemdService() does not write, is cut at the first space and
        // returned without undoing any escapes.
        if (!rest.startsWith(u'"'))
            return rest.section(u' ', 0, 0);
        QString word;
        for (qsizetype i = 1; i < rest.size(); ++i) {
            if (rest[i] == u'\\' && i + 1 < rest.size()) {
                word += rest[++i];
            } else if (rest[i] == u'"') {
                break;
            } else {
                // A doubled % or $ is added once and its twin skipped, so "/opt/50%%/app" gives
                // /opt/50%/app.
                word += rest[i];
                if ((rest[i] == u'%' || rest[i] == u'$') && i + 1 < rest.size()
                    && rest[i + 1] == rest[i])
                    ++i;
            }
        }
        return word;
    }
    return {};
}

QString WatchScheduler::crontabLine(const QStringList &command)
{
    QStringList words;
    for (const QString &word : command)
        words.append(crontabWord(word));
    // The mark comes last, where sh takes it for a comment and the functions below can find it by
    // the end of the line. Output is discarded because cron would otherwise mail it to the user.
    return QStringLiteral("*/%1 * * * * %2 >/dev/null 2>&1 %3")
        .arg(kCheckInterval.count())
        .arg(words.join(u' '), crontabMark());
}

QByteArray WatchScheduler::crontabWithout(const QByteArray &crontab)
{
    QStringList kept;
    for (const QString &line : QString::fromUtf8(crontab).split(u'\n')) {
        if (!line.endsWith(crontabMark()))
            kept.append(line);
    }
    // The split leaves an empty piece after the final line break. Dropping it, along with any
    // blank lines at the end, lets the result finish with exactly one break, or be wholly empty
    // when no line is left.
    while (!kept.isEmpty() && kept.constLast().isEmpty())
        kept.removeLast();
    return kept.isEmpty() ? QByteArray() : (kept.join(u'\n') + u'\n').toUtf8();
}

QByteArray WatchScheduler::crontabWith(const QByteArray &crontab, const QStringList &command)
{
    // Removing the old line first keeps a repeated call from adding a second check. The new line
    // goes to the end, and the break left by crontabWithout() keeps it apart from the line before.
    return crontabWithout(crontab) + (crontabLine(command) + u'\n').toUtf8();
}

QString WatchScheduler::crontabCommandOf(const QByteArray &crontab)
{
    for (const QString &line : QString::fromUtf8(crontab).split(u'\n')) {
        if (!line.endsWith(crontabMark()))
            continue;
        // The schedule fields hold no quote, so the first one opens the program's word.
        const qsizetype start = line.indexOf(u'\'');
        if (start < 0)
            return {};
        QString word;
        for (qsizetype i = start + 1; i < line.size(); ++i) {
            // The four-character form of a quote is tested before the lone quote, since it begins
            // with one and would otherwise end the word early: 'it'\''s' has to give it's, not it.
            if (line.mid(i, 4) == QStringLiteral("'\\''")) {
                word += u'\'';
                i += 3;
            } else if (line.mid(i, 2) == QStringLiteral("\\%")) {
                word += u'%';
                ++i;
            } else if (line[i] == u'\'') {
                break;
            } else {
                word += line[i];
            }
        }
        return word;
    }
    return {};
}

} // namespace queyu
