/*
 * Checks how the panel lists alerts that an AlertOutbox has put in a history file, through its
 * table, its unseen count and its newAlerts signal. Outbox and panel share only the file, so an
 * alert raised after the panel was built shows up once refresh() reads it. Showing the panel marks
 * alerts as seen, and that is kept in the file.
 */
#include "AlertOutbox.h"
#include "AlertsPanel.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;

// The 提醒 tab of the workbench, on Qt's offscreen platform, over a history of the test's own.
class TestAlertsPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_history;

    // Opens an outbox for this one alert and closes it on return. Without a target there is no
    // robot to deliver to.
    void raise(qint64 runId, const QString &title, const std::optional<AlertTarget> &target = {})
    {
        std::unique_ptr<AlertOutbox> outbox = AlertOutbox::open(m_history);
        QVERIFY(outbox);
        QVERIFY(outbox->raise(1, QStringLiteral("裙子"), runId,
            {title, QStringLiteral("新词：连衣裙 碎花")}, target, QDateTime::currentDateTimeUtc()));
    }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous test's folder along with its history.
        m_dir = std::make_unique<QTemporaryDir>();
        m_history = m_dir->filePath("history.sqlite3");
    }

    void missingHistoryIsNotMade()
    {
        AlertsPanel panel(m_history);
        QCOMPARE(panel.table()->rowCount(), 0);
        QVERIFY(!QFileInfo::exists(m_history));
    }

    void listsNewAlertsAndMarksThemSeen()
    {
        raise(1, QStringLiteral("监控“裙子”：1 条提醒"),
            AlertTarget{RobotKind::DingTalk, QStringLiteral("k"), {}});
        {
            // A robot that keeps failing shows its answer.
            std::unique_ptr<AlertOutbox> outbox = AlertOutbox::open(m_history);
            // Both callbacks answer locally, so nothing is sent. The refusal is stored with the
            // alert, and column 3 shows its text below.
            outbox->deliverDue(
                QDateTime::currentDateTimeUtc(),
                [](RobotKind, const RobotRequest &) {
                    return RobotAnswer{false, QStringLiteral("errcode 300001: token is not exist")};
                },
                [](const QString &) {
                    return std::optional<QByteArray>("https://x.invalid/?access_token=t");
                });
        }
        AlertsPanel panel(m_history);
        QSignalSpy told(&panel, &AlertsPanel::newAlerts);
        QCOMPARE(panel.table()->rowCount(), 1);
        QCOMPARE(panel.unseen(), 1);
        QVERIFY(panel.table()->item(0, 0)->font().bold());
        QVERIFY(panel.table()->item(0, 3)->text().contains(QLatin1String("token is not exist")));
        QCOMPARE(told.count(), 0); // found at the first reading: not told

        raise(2, QStringLiteral("监控“裙子”：2 条提醒"));
        panel.refresh();
        // Only the title raised since the last reading is told, although the first alert is still
        // unseen.
        QCOMPARE(told.count(), 1);
        QCOMPARE(
            told.at(0).at(0).toStringList(), QStringList{QStringLiteral("监控“裙子”：2 条提醒")});
        QCOMPARE(panel.table()->rowCount(), 2);
        QCOMPARE(panel.table()->item(0, 1)->text(), QStringLiteral("裙子"));
        QCOMPARE(panel.unseen(), 2);

        // The panel stays hidden until here, since showing it takes the count from 2 to 0.
        panel.show();
        QCOMPARE(panel.unseen(), 0);
        QVERIFY(!panel.table()->item(0, 0)->font().bold());
        // Seen stays seen.
        AlertsPanel again(m_history);
        QCOMPARE(again.unseen(), 0);
    }
};

QTEST_MAIN(TestAlertsPanel)
#include "TestAlertsPanel.moc"
