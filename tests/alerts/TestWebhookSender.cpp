#include "RobotMessage.h"
#include "WebhookDelivery.h"
#include "WebhookSender.h"
#include "WebhookSettings.h"

#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace std::chrono_literals;

// The webhook sender against a stand-in robot over HTTPS on 127.0.0.1 (webhook_standin.py), whose
// certificate the test CA signed. On Linux the test starts the stand-in itself; under Wine the
// script that runs the test starts it on the Linux side and names its port and the CA file in
// QUEYU_WEBHOOK_STANDIN_PORT and QUEYU_WEBHOOK_TEST_CA.
class TestWebhookSender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void postsTheBodyByteForByte();
    void deliversTheOutboxsMessages();
    void judgesTheRobotsAnswer_data();
    void judgesTheRobotsAnswer();
    void checksTheCertificate();
    void reportsWhatKeptItFromTheRobot_data();
    void reportsWhatKeptItFromTheRobot();
    void masksTheToken_data();
    void masksTheToken();
    void readsTheSettings_data();
    void readsTheSettings();

private:
    QString address(const QString &path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    WebhookOptions trusting() const
    {
        WebhookOptions options;
        options.caFile = m_caFile;
        options.timeout = 10s;
        return options;
    }

    QProcess m_standin;
    quint16 m_port = 0;
    QString m_caFile;
};

void TestWebhookSender::initTestCase()
{
#ifdef Q_OS_WIN
    m_port = quint16(qEnvironmentVariableIntValue("QUEYU_WEBHOOK_STANDIN_PORT"));
    m_caFile = qEnvironmentVariable("QUEYU_WEBHOOK_TEST_CA");
    if (m_port == 0 || m_caFile.isEmpty())
        QSKIP("the stand-in robot is started by the script that runs this test under Wine");
#else
    m_caFile = QStringLiteral(QUEYU_TEST_CERTS "/test-ca.pem");
    m_standin.start(QStringLiteral("python3"), {QStringLiteral(QUEYU_WEBHOOK_STANDIN)});
    QVERIFY2(m_standin.waitForStarted(10000), "python3 is needed for the stand-in robot");
    QVERIFY(m_standin.waitForReadyRead(10000));
    m_port = quint16(m_standin.readLine().trimmed().toUInt());
    QVERIFY(m_port != 0);
#endif
}

void TestWebhookSender::cleanupTestCase()
{
    if (m_standin.state() != QProcess::NotRunning) {
        m_standin.closeWriteChannel();
        if (!m_standin.waitForFinished(5000))
            m_standin.kill();
        m_standin.waitForFinished(5000);
    }
}

void TestWebhookSender::postsTheBodyByteForByte()
{
    // UTF-8 Chinese, escaped quotes, a line break and a backslash, as a robot's JSON carries them;
    // then a markdown message of many lines, longer than one TLS record.
    const QByteArray text = QStringLiteral("{\"msgtype\":\"text\",\"text\":{\"content\":"
                                           "\"雀羽星盘：新词 \\\"连衣裙 夏\\\"\\n上升 3 个\\\\\"}}")
                                .toUtf8();
    QByteArray markdown = "{\"msgtype\":\"markdown\",\"markdown\":{\"title\":\"新词\",\"text\":\"";
    for (int i = 0; i < 800; ++i)
        markdown += QStringLiteral("- 连衣裙 夏 新款 %1\\n").arg(i).toUtf8();
    markdown += "\"}}";
    for (const QByteArray &body : {text, markdown}) {
        const WebhookResult result = sendWebhook(
            address(QStringLiteral("/echo")), body, WebhookKind::DingTalk, trusting());
        QVERIFY2(result.delivered(), qPrintable(result.message));
        QCOMPARE(result.status, 200L);
        QVERIFY2(result.answer.contains("\"body\": \"" + body.toHex() + '"'),
            result.answer.left(200).constData());
        QVERIFY2(result.answer.contains("\"type\": \"application/json"), result.answer.constData());
        QVERIFY(result.message.isEmpty());
    }
}

void TestWebhookSender::deliversTheOutboxsMessages()
{
    // A signed DingTalk message, as the outbox hands it over, reaches the robot whole; a refusal
    // comes back with the robot's words and without the address's token.
    const AlertDelivery deliver = webhookDelivery(trusting());
    const RobotRequest signedOne = RobotMessage::request(RobotKind::DingTalk,
        QUrl(address(QStringLiteral("/echo?access_token=0123456789abcdeff3a9"))),
        AlertMessage{QStringLiteral("雀羽星盘：新词"), QStringLiteral("连衣裙 夏")},
        QStringLiteral("SEC0123456789"));
    const RobotAnswer took = deliver(RobotKind::DingTalk, signedOne);
    QVERIFY2(took.delivered, qPrintable(took.detail));
    const RobotRequest refused = RobotMessage::request(RobotKind::DingTalk,
        QUrl(address(QStringLiteral("/refuse?access_token=0123456789abcdeff3a9"))),
        AlertMessage{QStringLiteral("t"), QStringLiteral("x")});
    const RobotAnswer no = deliver(RobotKind::DingTalk, refused);
    QVERIFY(!no.delivered);
    QVERIFY2(no.detail.contains(QStringLiteral("keywords not in content")), qPrintable(no.detail));
    QVERIFY(!no.detail.contains(QStringLiteral("0123456789abcdeff3a9")));
}

void TestWebhookSender::judgesTheRobotsAnswer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<WebhookKind>("kind");
    QTest::addColumn<WebhookFailure>("failure");
    QTest::addColumn<long>("status");
    QTest::addColumn<QString>("shownAnswer"); // part of the answer the message must show

    QTest::newRow("DingTalk took it")
        << "/echo" << WebhookKind::DingTalk << WebhookFailure::None << 200L << QString();
    QTest::newRow("DingTalk refused")
        << "/refuse" << WebhookKind::DingTalk << WebhookFailure::RobotRefused << 200L
        << "keywords not in content";
    QTest::newRow("WeCom refused")
        << "/refuse" << WebhookKind::WeCom << WebhookFailure::RobotRefused << 200L << "310000";
    QTest::newRow("Feishu took it")
        << "/feishu" << WebhookKind::Feishu << WebhookFailure::None << 200L << QString();
    QTest::newRow("Feishu refused") << "/feishu-bad" << WebhookKind::Feishu
                                    << WebhookFailure::RobotRefused << 200L << "sign match fail";
    QTest::newRow("Feishu without its code")
        << "/echo" << WebhookKind::Feishu << WebhookFailure::UnreadableAnswer << 200L << "errcode";
    QTest::newRow("robot answering a page")
        << "/html" << WebhookKind::WeCom << WebhookFailure::UnreadableAnswer << 200L << "<html>";
    QTest::newRow("JSON address, any 2xx")
        << "/html" << WebhookKind::Json << WebhookFailure::None << 200L << QString();
    QTest::newRow("JSON address down")
        << "/status" << WebhookKind::Json << WebhookFailure::HttpStatus << 500L << "down";
    QTest::newRow("robot down") << "/status" << WebhookKind::DingTalk << WebhookFailure::HttpStatus
                                << 500L << "500";
    QTest::newRow("no such robot") << "/nothing" << WebhookKind::Feishu
                                   << WebhookFailure::HttpStatus << 404L << "no such robot";
}

void TestWebhookSender::judgesTheRobotsAnswer()
{
    QFETCH(QString, path);
    QFETCH(WebhookKind, kind);
    QFETCH(WebhookFailure, failure);
    QFETCH(long, status);
    QFETCH(QString, shownAnswer);

    const WebhookResult result
        = sendWebhook(address(path + QStringLiteral("?access_token=0123456789abcdeff3a9")), "{}",
            kind, trusting());
    QCOMPARE(result.failure, failure);
    QCOMPARE(result.status, status);
    QVERIFY(!result.answer.isEmpty());
    if (!shownAnswer.isEmpty())
        QVERIFY2(result.message.contains(shownAnswer), qPrintable(result.message));
    QVERIFY2(!result.message.contains(QLatin1String("0123456789")), qPrintable(result.message));
}

void TestWebhookSender::checksTheCertificate()
{
    // Signed by a CA the system does not know: refused, and nothing reaches the robot.
    const QString hook = address(QStringLiteral("/echo?access_token=0123456789abcdeff3a9"));
    WebhookOptions untrusting;
    untrusting.timeout = 10s;
    const WebhookResult refused = sendWebhook(hook, "{}", WebhookKind::DingTalk, untrusting);
    QCOMPARE(refused.failure, WebhookFailure::Certificate);
    QCOMPARE(refused.status, 0L);
    QVERIFY(refused.answer.isEmpty());
    QVERIFY2(refused.message.contains(QStringLiteral("证书")), qPrintable(refused.message));
    QVERIFY2(refused.message.contains(QStringLiteral("access_token=…f3a9")),
        qPrintable(refused.message));
    QVERIFY(!refused.message.contains(QLatin1String("0123456789")));

    // The same robot with the test CA as the CA file set.
    const WebhookResult trusted = sendWebhook(hook, "{}", WebhookKind::DingTalk, trusting());
    QVERIFY2(trusted.delivered(), qPrintable(trusted.message));
}

void TestWebhookSender::reportsWhatKeptItFromTheRobot_data()
{
    QTest::addColumn<QString>("hook"); // %1: the stand-in's port, %2: a closed port
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<WebhookFailure>("failure");

    QTest::newRow("plain http") << "http://127.0.0.1:%1/echo?key=0123456789abcdeff3a9" << QString()
                                << 5000 << WebhookFailure::BadAddress;
    QTest::newRow("no address") << "" << QString() << 5000 << WebhookFailure::BadAddress;
    QTest::newRow("not an address") << "https://[::1/x?key=0123456789abcdeff3a9" << QString()
                                    << 5000 << WebhookFailure::BadAddress;
    QTest::newRow("CA file missing") << "https://127.0.0.1:%1/echo?key=0123456789abcdeff3a9"
                                     << "no-such-ca.pem" << 5000 << WebhookFailure::BadCaFile;
    QTest::newRow("nobody listening") << "https://127.0.0.1:%2/echo?key=0123456789abcdeff3a9"
                                      << QString() << 5000 << WebhookFailure::Unreachable;
    QTest::newRow("robot too slow") << "https://127.0.0.1:%1/slow?key=0123456789abcdeff3a9"
                                    << "CA" << 500 << WebhookFailure::TimedOut;
}

void TestWebhookSender::reportsWhatKeptItFromTheRobot()
{
    QFETCH(QString, hook);
    QFETCH(QString, caFile);
    QFETCH(int, timeoutMs);
    QFETCH(WebhookFailure, failure);

    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    WebhookOptions options;
    options.caFile = caFile == QLatin1String("CA") ? m_caFile : caFile;
    options.timeout = std::chrono::milliseconds(timeoutMs);
    const WebhookResult result
        = sendWebhook(hook.replace(QLatin1String("%1"), QString::number(m_port))
                          .replace(QLatin1String("%2"), QString::number(closedPort)),
            "{\"msgtype\":\"text\"}", WebhookKind::WeCom, options);
    QCOMPARE(result.failure, failure);
    QVERIFY(!result.delivered());
    QVERIFY(!result.message.isEmpty());
    QVERIFY2(!result.message.contains(QLatin1String("0123456789")), qPrintable(result.message));
}

void TestWebhookSender::masksTheToken_data()
{
    QTest::addColumn<QString>("hook");
    QTest::addColumn<QString>("shown");

    QTest::newRow("DingTalk") << "https://oapi.dingtalk.com/robot/send?access_token=6d1c0ab2e4f3a9"
                              << "https://oapi.dingtalk.com/robot/send?access_token=…f3a9";
    QTest::newRow("DingTalk signed")
        << "https://oapi.dingtalk.com/robot/send?access_token=6d1c0ab2e4f3a9&timestamp="
           "1700000000000&sign=Zm9vYmFyYmF6cXV4%2Bab12"
        << "https://oapi.dingtalk.com/robot/send?access_token=…f3a9&timestamp=1700000000000&"
           "sign=…ab12";
    QTest::newRow("WeCom") << "https://qyapi.weixin.qq.com/cgi-bin/webhook/"
                              "send?key=693a91f6-7a0c-4bc4-97a0-0ec2c1e45aaa"
                           << "https://qyapi.weixin.qq.com/cgi-bin/webhook/send?key=…5aaa";
    QTest::newRow("Feishu")
        << "https://open.feishu.cn/open-apis/bot/v2/hook/2f4ab7c0-1234-4d2e-9f3a-aa11bb22f3a9"
        << "https://open.feishu.cn/open-apis/bot/v2/hook/…f3a9";
    QTest::newRow("short token") << "https://example.com/send?token=abc"
                                 << "https://example.com/send?token=…c";
    QTest::newRow("password in the address") << "https://robot:hunter2@example.com/in"
                                             << "https://example.com/in";
    QTest::newRow("nothing secret") << "https://example.com/alerts?team=3"
                                    << "https://example.com/alerts?team=3";
}

void TestWebhookSender::masksTheToken()
{
    QFETCH(QString, hook);
    QFETCH(QString, shown);
    QCOMPARE(maskedWebhookAddress(hook), shown);
}

void TestWebhookSender::readsTheSettings_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<int>("timeoutSeconds");

    QTest::newRow("unset") << "" << QString() << 15;
    QTest::newRow("company CA")
        << "[webhooks]\ncaFile=C:/Certs/company-root.pem\ntimeoutSeconds=30\n"
        << "C:/Certs/company-root.pem" << 30;
    QTest::newRow("no time at all") << "[webhooks]\ntimeoutSeconds=0\n" << QString() << 15;
    QTest::newRow("too long") << "[webhooks]\ntimeoutSeconds=86400\n" << QString() << 15;
    QTest::newRow("not a number") << "[webhooks]\ntimeoutSeconds=soon\n" << QString() << 15;
}

void TestWebhookSender::readsTheSettings()
{
    QFETCH(QString, ini);
    QFETCH(QString, caFile);
    QFETCH(int, timeoutSeconds);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("queyuxingpan.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini.toUtf8());
    file.close();
    const QSettings settings(file.fileName(), QSettings::IniFormat);
    const WebhookOptions options = readWebhookOptions(settings);
    QCOMPARE(options.caFile, caFile);
    QCOMPARE(options.timeout, std::chrono::milliseconds(std::chrono::seconds(timeoutSeconds)));
}

QTEST_GUILESS_MAIN(TestWebhookSender)
#include "TestWebhookSender.moc"
