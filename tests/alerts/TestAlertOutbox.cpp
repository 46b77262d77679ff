#include "AlertOutbox.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace queyu;

namespace {

const QDateTime kStart(QDate(2026, 5, 4), QTime(9, 0), QTimeZone::utc());

AlertMessage message(const QString &title)
{
    return {title, QStringLiteral("新词：连衣裙 碎花"), false};
}

AlertTarget target()
{
    return {RobotKind::DingTalk, QStringLiteral("watch-1-address"), QStringLiteral("watch-1-sign")};
}

// The secret store's part: an address and a signing secret.
std::optional<QByteArray> secrets(const QString &key)
{
    if (key == QLatin1String("watch-1-address"))
        return QByteArray("https://oapi.dingtalk.com/robot/send?access_token=abcdef123456");
    if (key == QLatin1String("watch-1-sign"))
        return QByteArray("SECabc");
    return std::nullopt;
}

// A robot that answers as told and counts what it was sent.
struct FakeRobot
{
    QList<RobotRequest> sent;
    QList<RobotKind> kinds;
    RobotAnswer answer{true, {}};

    AlertDelivery delivery()
    {
        return [this](RobotKind kind, const RobotRequest &request) {
            kinds.append(kind);
            sent.append(request);
            return answer;
        };
    }
};

} // namespace

class TestAlertOutbox : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("history.sqlite3")); }

private slots:
    void init() { QFile::remove(path()); }

    void deliveredOnce()
    {
        FakeRobot robot;
        {
            auto outbox = AlertOutbox::open(path());
            QVERIFY(outbox);
            QVERIFY(outbox->raise(
                1, QStringLiteral("夏装"), 7, message(QStringLiteral("新词")), target(), kStart));
            // The same run raises nothing a second time.
            QCOMPARE(outbox->raise(1, QStringLiteral("夏装"), 7, message(QStringLiteral("新词")),
                         target(), kStart),
                0);
            QVERIFY(outbox->lastError().isEmpty());
            const AlertRound round = outbox->deliverDue(kStart, robot.delivery(), secrets);
            QCOMPARE(round.delivered, 1);
        }
        QCOMPARE(robot.sent.size(), 1);
        QCOMPARE(robot.kinds, QList<RobotKind>{RobotKind::DingTalk});
        QVERIFY(robot.sent[0].url.query().contains(QLatin1String("sign=")));
        QVERIFY(!robot.sent[0].body.contains("SECabc"));

        // A later process sends it no more, long after.
        auto later = AlertOutbox::open(path());
        QCOMPARE(later->deliverDue(kStart.addDays(3), robot.delivery(), secrets).delivered, 0);
        QCOMPARE(robot.sent.size(), 1);
        const QList<KeptAlert> kept = later->list();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].state, QStringLiteral("delivered"));
        QCOMPARE(kept[0].attempts, 1);
    }

    void retriedAcrossProcessesWithBackOff()
    {
        FakeRobot robot;
        robot.answer = {false, QStringLiteral("errcode 310000: sign not match")};
        {
            auto first = AlertOutbox::open(path());
            QVERIFY(first->raise(
                1, QStringLiteral("夏装"), 7, message(QStringLiteral("新词")), target(), kStart));
            const AlertRound round = first->deliverDue(kStart, robot.delivery(), secrets);
            QCOMPARE(round.failed, 1);
            QVERIFY(round.failures[0].contains(QLatin1String("sign not match")));
        }
        auto second = AlertOutbox::open(path());
        // Within the back-off: not tried again.
        QCOMPARE(second->deliverDue(kStart.addSecs(59), robot.delivery(), secrets).failed, 0);
        QCOMPARE(robot.sent.size(), 1);
        // After it: tried, fails again, the answer kept.
        QCOMPARE(second->deliverDue(kStart.addSecs(60), robot.delivery(), secrets).failed, 1);
        QCOMPARE(robot.sent.size(), 2);
        QList<KeptAlert> kept = second->list();
        QCOMPARE(kept[0].state, QStringLiteral("failing"));
        QCOMPARE(kept[0].attempts, 2);
        QCOMPARE(kept[0].answer, QStringLiteral("errcode 310000: sign not match"));
        // The second failure waits two minutes.
        QCOMPARE(second->deliverDue(kStart.addSecs(60 + 119), robot.delivery(), secrets).failed, 0);
        robot.answer = {true, {}};
        QCOMPARE(
            second->deliverDue(kStart.addSecs(60 + 120), robot.delivery(), secrets).delivered, 1);
        kept = second->list();
        QCOMPARE(kept[0].state, QStringLiteral("delivered"));
        QVERIFY(kept[0].answer.isEmpty());
    }

    void backOff_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("first") << 1 << qint64(60);
        QTest::newRow("second") << 2 << qint64(120);
        QTest::newRow("fifth") << 5 << qint64(960);
        QTest::newRow("capped") << 10 << qint64(6 * 3600);
        QTest::newRow("many") << 1000 << qint64(6 * 3600);
    }

    void backOff()
    {
        QFETCH(int, attempts);
        QFETCH(qint64, seconds);
        QCOMPARE(qint64(AlertOutbox::backOff(attempts).count()), seconds);
    }

    void claimedDeliveryIsNotSentByAnotherProcess()
    {
        auto first = AlertOutbox::open(path());
        auto second = AlertOutbox::open(path());
        QVERIFY(first->raise(
            1, QStringLiteral("夏装"), 7, message(QStringLiteral("新词")), target(), kStart));
        FakeRobot other;
        int sent = 0;
        int sentMeanwhile = -1;
        // While the first process sends, the second one delivers what is due.
        const AlertDelivery slow = [&](RobotKind, const RobotRequest &) {
            ++sent;
            sentMeanwhile = second->deliverDue(kStart, other.delivery(), secrets).delivered;
            return RobotAnswer{true, {}};
        };
        QCOMPARE(first->deliverDue(kStart, slow, secrets).delivered, 1);
        QCOMPARE(sent, 1);
        QCOMPARE(sentMeanwhile, 0);
        QVERIFY(other.sent.isEmpty());
    }

    void missingSecretFailsAndIsKept()
    {
        auto outbox = AlertOutbox::open(path());
        AlertTarget lost = target();
        lost.addressKey = QStringLiteral("watch-9-address");
        QVERIFY(outbox->raise(
            1, QStringLiteral("夏装"), 7, message(QStringLiteral("新词")), lost, kStart));
        FakeRobot robot;
        QCOMPARE(outbox->deliverDue(kStart, robot.delivery(), secrets).failed, 1);
        QVERIFY(robot.sent.isEmpty());
        QCOMPARE(outbox->list()[0].state, QStringLiteral("failing"));
    }

    void seenIsKept()
    {
        {
            auto outbox = AlertOutbox::open(path());
            const qint64 id = outbox->raise(1, QStringLiteral("夏装"), 7,
                message(QStringLiteral("新词")), std::nullopt, kStart);
            QVERIFY(id);
            QVERIFY(!outbox->list()[0].seen);
            QVERIFY(outbox->list()[0].state.isEmpty());
            QVERIFY(outbox->markSeen(id));
        }
        QVERIFY(AlertOutbox::open(path())->list()[0].seen);
    }
};

QTEST_GUILESS_MAIN(TestAlertOutbox)
#include "TestAlertOutbox.moc"
