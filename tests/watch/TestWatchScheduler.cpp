/*
 * Checks the plans WatchScheduler makes for starting the watch check from Windows Task Scheduler,
 * systemd or cron. A plan is plain data, files with their contents and commands as argument lists,
 * so the tests compare it without registering anything on the machine. The quoting rules differ by
 * system; for each one a reader must get the plain program path back from what the writer
 * produced.
 */
#include "WatchScheduler.h"

#include <QTest>

using namespace queyu;

namespace {

QString utf16Text(const QByteArray &bytes)
{
    // Skips the two-byte mark and counts 16-bit units, so the caller must have checked that the
    // mark is there. The bytes are taken in the host's order, which fits this little-endian text
    // on a little-endian machine.
    return QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

} // namespace

class TestWatchScheduler : public QObject
{
    Q_OBJECT

private slots:
    void checkCommand();
    void windowsTask();
    void systemdUnits_data();
    void systemdUnits();
    void crontab_data();
    void crontab();
};

void TestWatchScheduler::checkCommand()
{
    // With false the program gets the subcommand words, and an empty database path adds no
    // --database option.
    QCOMPARE(WatchScheduler::checkCommand("/opt/q/queyuxingpan-cli", false, {}),
        (QStringList{"/opt/q/queyuxingpan-cli", "watch", "run", "--due"}));
    // With true the subcommand words are left out: the program is followed directly by its
    // options.
    QCOMPARE(WatchScheduler::checkCommand("C:/q/queyuxingpan-watches.exe", true, "D:/h.sqlite3"),
        (QStringList{"C:/q/queyuxingpan-watches.exe", "--database", "D:/h.sqlite3"}));
}

void TestWatchScheduler::windowsTask()
{
    // The values are chosen to need conversion: forward slashes, spaces, non-ASCII letters and an
    // ampersand.
    const QStringList command{"C:/Users/王/雀羽 星盘/queyuxingpan-watches.exe", "--database",
        "D:\\店铺 历史\\h&1.sqlite3"};
    const SchedulerPlan plan = WatchScheduler::windowsPlan(
        command, "C:/Users/王/AppData/Local/Temp/task.xml", "2027-01-04T00:00:00");
    QCOMPARE(plan.system, SchedulerPlan::System::WindowsTaskScheduler);
    // Must come before files[0] is read; a failed comparison leaves the function.
    QCOMPARE(plan.files.size(), 1);
    const QByteArray xml = plan.files[0].contents;
    QVERIFY(xml.startsWith("\xff\xfe")); // schtasks reads UTF-16
    const QString text = utf16Text(xml);
    QVERIFY(text.startsWith(R"(<?xml version="1.0" encoding="UTF-16"?>)"));
    // PT15M is a duration of 15 minutes. The program path has an XML element of its own and stays
    // unquoted despite its space, while the database path is quoted as an argument first and then
    // escaped for XML.
    for (const char *part : {"<Interval>PT15M</Interval>", "<StartBoundary>2027-01-04T00:00:00<",
             "<LogonType>InteractiveToken</LogonType>", "<RunLevel>LeastPrivilege</RunLevel>",
             "<DisallowStartIfOnBatteries>false<", "<StopIfGoingOnBatteries>false<",
             "<StartWhenAvailable>true<", "<MultipleInstancesPolicy>IgnoreNew<",
             "<Command>C:\\Users\\王\\雀羽 星盘\\queyuxingpan-watches.exe</Command>",
             "<Arguments>--database &quot;D:\\店铺 历史\\h&amp;1.sqlite3&quot;</Arguments>"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    QVERIFY(!text.contains("<UserId>")); // the user who registers it
    // The reader returns the path with backslashes, as written in the task, so it differs from the
    // forward-slash form passed in.
    QCOMPARE(
        WatchScheduler::taskCommandOf(xml), "C:\\Users\\王\\雀羽 星盘\\queyuxingpan-watches.exe");
    // /F replaces a task of the same name, so registering again needs no removal first.
    QCOMPARE(plan.commands,
        (QList<QStringList>{{"schtasks.exe", "/Create", "/TN", "queyuxingpan-watches", "/XML",
            "C:\\Users\\王\\AppData\\Local\\Temp\\task.xml", "/F"}}));
    // Here /F suppresses the confirmation question, which would otherwise wait for an answer.
    QCOMPARE(WatchScheduler::windowsRemovalPlan().commands,
        (QList<QStringList>{{"schtasks.exe", "/Delete", "/TN", "queyuxingpan-watches", "/F"}}));
    // What schtasks /Query /XML prints may come without the byte-order mark.
    QCOMPARE(WatchScheduler::taskCommandOf(xml.mid(2)), WatchScheduler::taskCommandOf(xml));
    // Text without a task gives an empty string, the sign that no command was found.
    QCOMPARE(WatchScheduler::taskCommandOf("no task"), QString());
}

void TestWatchScheduler::systemdUnits_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("execStart");
    QTest::newRow("plain")
        << "/usr/bin/queyuxingpan-cli"
        << "ExecStart=\"/usr/bin/queyuxingpan-cli\" \"watch\" \"run\" \"--due\"\n";
    // systemd expands percent signs as specifiers and dollar signs as variables even inside
    // quotes, so both are doubled. Quotes in the path get a backslash.
    QTest::newRow("spaces, specifiers, quotes")
        << "/home/王/My 100% \"tools\"/$HOME/queyuxingpan-cli"
        << "ExecStart=\"/home/王/My 100%% \\\"tools\\\"/$$HOME/queyuxingpan-cli\" \"watch\" "
           "\"run\" \"--due\"\n";
}

void TestWatchScheduler::systemdUnits()
{
    QFETCH(QString, program);
    QFETCH(QString, execStart);
    const QStringList command = WatchScheduler::checkCommand(program, false, {});
    const SchedulerPlan plan = WatchScheduler::systemdPlan(command, "/tmp/units", true);
    // The order matters below: the service is files[0], the timer files[1].
    QCOMPARE(plan.files.size(), 2);
    QCOMPARE(plan.files[0].path, "/tmp/units/queyuxingpan-watches.service");
    QCOMPARE(plan.files[1].path, "/tmp/units/queyuxingpan-watches.timer");
    const QString service = QString::fromUtf8(plan.files[0].contents);
    // The newlines on both sides make sure the setting fills a whole line and is not part of a
    // longer one.
    QVERIFY(service.contains("\nType=oneshot\n"));
    QVERIFY2(service.contains(execStart), qPrintable(service));
    // Undoes the quoting: the doubled signs and escaped quotes must come back as the original
    // path.
    QCOMPARE(WatchScheduler::serviceCommandOf(plan.files[0].contents), program);
    const QString timer = QString::fromUtf8(plan.files[1].contents);
    // Matches minutes 0, 15, 30 and 45 of every hour, the same 15-minute pace as the Windows task.
    QVERIFY(timer.contains("\nOnCalendar=*:0/15\n"));
    QVERIFY(timer.contains("\nPersistent=true\n")); // a check missed while off runs on boot
    QVERIFY(timer.contains("\nWantedBy=timers.target\n"));
    // The reload has to come first, so that systemd knows the newly written units before the timer
    // is enabled.
    QCOMPARE(plan.commands,
        (QList<QStringList>{{"systemctl", "--user", "daemon-reload"},
            {"systemctl", "--user", "enable", "--now", "queyuxingpan-watches.timer"}}));
    // With false the files are still planned but no systemctl command is.
    QVERIFY(WatchScheduler::systemdPlan(command, "/tmp/units", false).commands.isEmpty());

    const SchedulerPlan removal = WatchScheduler::systemdRemovalPlan("/tmp/units", true);
    // Only the timer is disabled, as it is the unit that was enabled; the service file is just
    // deleted with it.
    QCOMPARE(removal.commands,
        (QList<QStringList>{
            {"systemctl", "--user", "disable", "--now", "queyuxingpan-watches.timer"}}));
    QCOMPARE(removal.removedFiles,
        (QStringList{
            "/tmp/units/queyuxingpan-watches.timer", "/tmp/units/queyuxingpan-watches.service"}));
}

void TestWatchScheduler::crontab_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Two escapes meet here. A single quote ends the shell string, adds an escaped quote and opens
    // the string again; a percent sign gets a backslash because cron would take it as a line
    // break. The trailing comment marks the line as ours.
    const QByteArray line = "*/15 * * * * '/opt/it'\\''s 50\\%/queyuxingpan-cli' 'watch' 'run' "
                            "'--due' >/dev/null 2>&1 # queyuxingpan-watches\n";
    QTest::newRow("empty") << QByteArray() << line;
    QTest::newRow("other lines stay")
        << QByteArray("MAILTO=me\n0 3 * * * backup\n") << "MAILTO=me\n0 3 * * * backup\n" + line;
    // The old line is recognised although its program path differs. It is taken out of its place
    // and the new one goes to the end, after "# last".
    QTest::newRow("an older line is replaced")
        << QByteArray("0 3 * * * backup\n*/15 * * * * '/old/queyuxingpan-cli' 'watch' 'run' "
                      "'--due' >/dev/null 2>&1 # queyuxingpan-watches\n# last\n")
        << "0 3 * * * backup\n# last\n" + line;
}

void TestWatchScheduler::crontab()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // Its quoted form is written out by hand in the expected line of crontab_data, so change the
    // two together.
    const QString program = "/opt/it's 50%/queyuxingpan-cli";
    const QStringList command = WatchScheduler::checkCommand(program, false, {});
    const QByteArray with = WatchScheduler::crontabWith(before, command);
    QCOMPARE(with, after);
    // Both escapes must be undone, giving the path with its plain quote and percent sign.
    QCOMPARE(WatchScheduler::crontabCommandOf(with), program);
    const QByteArray without = WatchScheduler::crontabWithout(with);
    QVERIFY(!without.contains("queyuxingpan-watches"));
    // Once the line is removed, the reader reports an empty string, as for a crontab that never
    // had one.
    QCOMPARE(WatchScheduler::crontabCommandOf(without), QString());
    QCOMPARE(WatchScheduler::crontabWith(with, command), with); // registering twice: one line
}

QTEST_GUILESS_MAIN(TestWatchScheduler)
#include "TestWatchScheduler.moc"
