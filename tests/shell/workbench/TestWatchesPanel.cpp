/*
 * Tests the watches tab together with its run queue: watches are kept in a history file, found
 * due, run in the background against a local server, and their outcome is written back. Every test
 * gets an empty directory, and the history comes into being only when something is stored there.
 * Stores are opened for a moment to set things up or to read results, so what is checked is what
 * reached the file and not what the panel remembers. The dialog tests need neither file nor
 * server: they fill in the fields, accept, and read the watch or the alert rules made from them.
 */
#include "AlertOutbox.h"
#include "LoopbackServer.h"
#include "RunLock.h"
#include "WatchAlertSettings.h"
#include "WatchDialog.h"
#include "WatchRunQueue.h"
#include "WatchStore.h"
#include "WatchesPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace queyu::test;

// The 监控 tab of the workbench, on Qt's offscreen platform, over a history of the test's own
// and a stand-in service on 127.0.0.1.
class TestWatchesPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listsAndPauses();
    void missingHistoryIsNotMade();
    void dueWatchRunsInTheBackground();
    void watchClaimedElsewhereIsNotRun();
    void closingStopsTheRun();
    void dialogChecksWhatItTakes();
    void runInTheWindowRaisesItsAlert();
    void dialogTakesAlertRules();

private:
    // Keeps a watch made long ago, so that it is due.
    Watch addWatch(const QString &name, const QStringList &options = {});

    // Replaced before each test, which deletes the directory of the one before along with its
    // history.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_history;
};

void TestWatchesPanel::runInTheWindowRaisesItsAlert()
{
    // The server's handler holds this list by reference, so giving it new values between two runs
    // changes what the second run is told.
    QStringList answer{"a1", "a2"};
    LoopbackServer server([&answer](const ReceivedRequest &) {
        return ScriptedReply::suggestions({{answer[0], "3"}, {answer[1], "2"}});
    });
    const Watch watch = addWatch("one", {"--host", server.host()});
    {
        // The block closes the settings store before the panel opens the same history.
        const std::unique_ptr<WatchAlertSettingsStore> alerts
            = WatchAlertSettingsStore::open(m_history);
        WatchAlertSettings settings;
        settings.rules.anyNew = true;
        QVERIFY(alerts->write(watch.id, settings));
    }
    WatchesPanel panel(m_history);
    QSignalSpy ran(&panel, &WatchesPanel::watchRan);
    QString error;
    // Started by hand: this test never calls startChecks(), so the two runs below are the only
    // ones.
    QVERIFY2(panel.queue()->runNow("one", &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(ran.size(), 1, 30'000);
    // a3 takes the place of a2, so the second run has one word the first did not. A single alert
    // is expected after both: the first run has nothing to compare with and raises none.
    answer = QStringList{"a1", "a3"};
    QVERIFY2(panel.queue()->runNow("one", &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(ran.size(), 2, 30'000);
    const QList<KeptAlert> alerts = AlertOutbox::open(m_history)->list();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts[0].watchName, QStringLiteral("one"));
    QVERIFY2(alerts[0].message.text.contains("a3"), qPrintable(alerts[0].message.text));
    QVERIFY(alerts[0].state.isEmpty()); // no robot: only the window shows it
}

void TestWatchesPanel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Only the path is set here; the file itself appears once a store is opened on it.
    m_history = m_dir->filePath("history.sqlite3");
}

Watch TestWatchesPanel::addWatch(const QString &name, const QStringList &options)
{
    std::unique_ptr<WatchStore> store = WatchStore::open(m_history);
    Watch watch;
    watch.name = name;
    watch.names = {"a"};
    watch.options = options;
    watch.schedule = WatchSchedule::every(1);
    // The watch is to run every hour and was made three days ago without ever running, so its
    // first run is overdue.
    watch.created = QDateTime::currentDateTimeUtc().addDays(-3);
    if (!store || !store->add(watch))
        qFatal("cannot keep the watch");
    return watch;
}

void TestWatchesPanel::listsAndPauses()
{
    addWatch("连衣裙");
    addWatch("半身裙");
    WatchesPanel panel(m_history);
    QTableWidget *table = panel.table();
    QCOMPARE(table->rowCount(), 2);
    // The rows are not in the order of adding: 半身裙 was added second but is listed first, so row 1
    // below is 连衣裙.
    QCOMPARE(table->item(0, 0)->text(), "半身裙");
    QVERIFY(!panel.pauseButton()->isEnabled());
    table->selectRow(1);
    QVERIFY(panel.pauseButton()->isEnabled());
    QCOMPARE(panel.pauseButton()->text(), "暂停");
    QTest::mouseClick(panel.pauseButton(), Qt::LeftButton);
    // Read through a store opened just for this, so the pause has to be in the file and not only
    // on the button.
    QVERIFY(WatchStore::open(m_history)->find("连衣裙")->paused);
    QCOMPARE(table->item(1, 2)->text(), "已暂停");
    // The one button does both. The row is still selected after the table was updated, so the
    // second click resumes the same watch.
    QCOMPARE(panel.pauseButton()->text(), "恢复");
    QTest::mouseClick(panel.pauseButton(), Qt::LeftButton);
    QVERIFY(!WatchStore::open(m_history)->find("连衣裙")->paused);
}

// The workbench over a history not made yet: the tab makes none until a watch is added.
void TestWatchesPanel::missingHistoryIsNotMade()
{
    WatchesPanel panel(m_history);
    panel.startChecks();
    QCOMPARE(panel.table()->rowCount(), 0);
    QVERIFY(panel.addButton()->isEnabled());
    QVERIFY(!panel.runButton()->isEnabled());
    QVERIFY(!QFileInfo::exists(m_history));
    // Made meanwhile, it is read at the next look.
    addWatch("w", {"--host", "127.0.0.1:1", "--retries", "0"});
    panel.refresh();
    QCOMPARE(panel.table()->rowCount(), 1);
    // Nobody presses the run button: the checks that began while there was no history find the due
    // watch by themselves.
    QTRY_VERIFY(panel.statusLabel()->text().contains("运行结束"));
}

// Due watches run one after the other while the panel lives; the event loop goes on meanwhile.
void TestWatchesPanel::dueWatchRunsInTheBackground()
{
    // The 200 ms before each answer keep the first run going while the lines after startChecks()
    // look at it.
    LoopbackServer server([](const ReceivedRequest &) {
        return ScriptedReply::suggestions({{"a1", "3"}, {"a2", "2"}})
            .wait(std::chrono::milliseconds(200));
    });
    addWatch("one", {"--host", server.host()});
    addWatch("two", {"--host", server.host()});
    WatchesPanel panel(m_history);
    QSignalSpy ran(&panel, &WatchesPanel::watchRan);
    panel.startChecks();
    QVERIFY2(panel.queue()->running() == "one", qPrintable(panel.statusLabel()->text()));
    QVERIFY(ran.isEmpty()); // the run goes on in the background
    QTRY_COMPARE_WITH_TIMEOUT(ran.size(), 2, 30'000);
    // One request for each watch: both have the single name "a", and no answer needs a second try.
    QCOMPARE(server.requestCount(), 2);
    const std::unique_ptr<WatchStore> store = WatchStore::open(m_history);
    for (const char *name : {"one", "two"}) {
        const Watch watch = *store->find(name);
        QCOMPARE(watch.lastOutcome, WatchOutcome::Answered);
        QVERIFY(watch.lastRunId > 0);
        // With an interval of one hour a watch that has just run is not due, which is why the
        // check at the end starts nothing.
        QVERIFY(!watch.isDue(QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone()));
    }
    QVERIFY(panel.statusLabel()->text().contains("two"));
    // A check finds nothing more to run.
    panel.queue()->check();
    QVERIFY(panel.queue()->running().isEmpty());
}

void TestWatchesPanel::watchClaimedElsewhereIsNotRun()
{
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::suggestions({}); });
    const Watch watch = addWatch("w", {"--host", server.host()});
    RunLock elsewhere;
    // Takes the claim on the first watch of this history, as another program running it would.
    // While the lock is held the queue must leave that watch alone.
    QVERIFY(elsewhere.acquire(m_history, WatchStore::claimLockOffset(1)));
    WatchesPanel panel(m_history);
    panel.startChecks();
    QVERIFY(panel.queue()->running().isEmpty());
    panel.table()->selectRow(0);
    // The timed check passed over the watch in silence; a click has to tell the user why nothing
    // starts.
    QTest::mouseClick(panel.runButton(), Qt::LeftButton);
    QCOMPARE(panel.statusLabel()->text(), "监控“w”已在别处运行");
    QCOMPARE(server.requestCount(), 0);
}

// Closed while a watch runs: the run and the watch's last run are kept as interrupted.
void TestWatchesPanel::closingStopsTheRun()
{
    // The server never answers, so the run cannot finish by itself before the panel is closed.
    LoopbackServer server([](const ReceivedRequest &) { return ScriptedReply::silence(); });
    addWatch("w", {"--host", server.host()});
    {
        WatchesPanel panel(m_history);
        panel.startChecks();
        QCOMPARE(panel.queue()->running(), "w");
        // Waits until the request has arrived, so the panel goes away in the middle of a run and
        // not before it has begun.
        QTRY_COMPARE(server.requestCount(), 1);
    }
    // The panel is gone by now, so its destruction must have stopped the run and written the
    // outcome.
    const Watch watch = *WatchStore::open(m_history)->find("w");
    QCOMPARE(watch.lastOutcome, WatchOutcome::Interrupted);
    QVERIFY(watch.lastRunId > 0);
    WatchesPanel again(m_history);
    QVERIFY(again.queue()->running().isEmpty());
}

void TestWatchesPanel::dialogTakesAlertRules()
{
    Watch watch;
    watch.name = "裙子";
    watch.names = {"连衣裙"};
    watch.schedule = WatchSchedule::daily({QTime(9, 0)});
    AlertRules rules;
    rules.words = {"碎花", "长款"};
    // A drop of 0 is written as the bare word and any other number after an @, as in 连衣裙 黑色@10.
    rules.drops = {{"连衣裙 白色", 0}, {"连衣裙 黑色", 10}};
    WatchDialog dialog(watch, rules);
    QCOMPARE(dialog.alertWordsEdit()->text(), "碎花，长款");
    QCOMPARE(dialog.alertDropsEdit()->text(), "连衣裙 白色，连衣裙 黑色@10");
    // The bare word already stands for 0, so an explicit @0 is refused: the dialog names the
    // problem and is not accepted.
    dialog.alertDropsEdit()->setText("连衣裙 白色@0");
    dialog.accept();
    QVERIFY2(dialog.problemLabel()->text().startsWith("关注的词写作"),
        qPrintable(dialog.problemLabel()->text()));
    // The field is filled with a full-width comma, but an ASCII comma and a space after it are
    // read as well.
    dialog.alertDropsEdit()->setText("连衣裙 白色, 连衣裙 红色@5");
    dialog.alertRootBox()->setChecked(true);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Starts from the rules handed in, so the comparison also shows that the words, which were not
    // edited, come back unchanged.
    AlertRules made = rules;
    made.newRoot = true;
    made.drops = {{"连衣裙 白色", 0}, {"连衣裙 红色", 5}};
    QCOMPARE(dialog.alertRules(), made);
}

void TestWatchesPanel::dialogChecksWhatItTakes()
{
    Watch watch;
    // --host must come out as it went in, while the value of --depth is shown and changed in the
    // depth box.
    watch.options = {"--host", "127.0.0.1:1", "--depth", "2"};
    watch.schedule = WatchSchedule::daily({QTime(9, 0)});
    WatchDialog dialog(watch);
    QCOMPARE(dialog.depthBox()->value(), 2);
    dialog.nameEdit()->setText("连衣裙");
    dialog.accept();
    QCOMPARE(dialog.problemLabel()->text(), "请填写至少一个宝贝名称");
    // Each line is a name: the blanks around it are trimmed and the empty line is dropped, which
    // leaves two.
    dialog.namesEdit()->setPlainText(" 连衣裙 \n\n半身裙\n");
    dialog.timesEdit()->setText("25:00");
    dialog.accept();
    QVERIFY(dialog.problemLabel()->text().startsWith("时间写作"));
    // 9:00 is accepted without its leading zero and comes out as 09:00.
    dialog.timesEdit()->setText("9:00,18:30");
    // Days are numbered from Monday as 1, so with 6 and 7 off the schedule reads "weekdays 1-5".
    dialog.weekdayBox(6)->setChecked(false);
    dialog.weekdayBox(7)->setChecked(false);
    dialog.depthBox()->setValue(1);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const Watch made = dialog.watch();
    QCOMPARE(made.names, (QStringList{"连衣裙", "半身裙"}));
    QCOMPARE(made.schedule.toText(), "daily 09:00,18:30 weekdays 1-5");
    QCOMPARE(made.options, (QStringList{"--host", "127.0.0.1:1", "--depth", "1"}));

    WatchDialog hourly(made);
    // Going from fixed times to an interval drops the times but keeps the weekdays, as the text
    // below shows.
    hourly.kindBox()->setCurrentIndex(1);
    hourly.hoursBox()->setValue(6);
    hourly.accept();
    QCOMPARE(hourly.watch().schedule.toText(), "every 6h weekdays 1-5");
}

QTEST_MAIN(TestWatchesPanel)
#include "TestWatchesPanel.moc"
