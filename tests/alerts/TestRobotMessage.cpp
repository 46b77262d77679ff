#include "RobotMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

QDateTime atMs(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

const QUrl kDingTalk(u"https://oapi.dingtalk.com/robot/send?access_token=XXXXXX"_s);
const QUrl kWeCom(
    u"https://qyapi.weixin.qq.com/cgi-bin/webhook/send?key=693a91f6-7xxx-4bc4-97a0-0ec2sifa5aaa"_s);
const QUrl kFeishu(u"https://open.feishu.cn/open-apis/bot/v2/hook/xxxxxxxxxxxxxxxxx"_s);

} // namespace

// The group robots' messages, against the examples of their documentation (written compact),
// and their signatures against the documented algorithm's own results.
class TestRobotMessage : public QObject
{
    Q_OBJECT

private slots:
    void signatures();
    void bodies_data();
    void bodies();
    void dingTalkSignsInTheAddress();
    void feishuSignsInTheBody();
    void anyTextStaysJson_data();
    void anyTextStaysJson();
    void answers_data();
    void answers();
    void maskedAddresses_data();
    void maskedAddresses();
    void addressProblems_data();
    void addressProblems();
    void kindNames();
};

void TestRobotMessage::signatures()
{
    // As DingTalk's sample code computes it: hmac(secret, timestamp + "\n" + secret), Base64.
    QCOMPARE(RobotMessage::dingTalkSign(1577262236757, u"this is secret"_s),
        QByteArray("hmPWwU+7lVdm3ZZz0r9tSfx0L4Q26jWOZr9+Gs6EZQM="));
    QCOMPARE(RobotMessage::dingTalkSign(1700000000004, u"SEC0123456789abcdef"_s),
        QByteArray("XfO/jmfw9YvSrKqFVH1OXENIx845//JnzTVqD6Z8RO4="));
    // As Feishu's: hmac(timestamp + "\n" + secret, ""), Base64; the secret in UTF-8.
    QCOMPARE(RobotMessage::feishuSign(1599360473, u"demo-secret"_s),
        QByteArray("3/MaVZ8JLIy4TUG+7KSFJqvUkTKd+HWY8g+56DZWq8s="));
    QCOMPARE(RobotMessage::feishuSign(1599360473, u"你的密钥"_s),
        QByteArray("LGQ8uyis9+PUlaQz4PLURvxr+NWlGF+dpzH2lNT3ISQ="));
}

void TestRobotMessage::bodies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("markdown");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("dingtalk text")
        << int(RobotKind::DingTalk) << QString() << u"我就是我, 是不一样的烟火"_s << false
        << QByteArray(R"({"msgtype":"text","text":{"content":"我就是我, 是不一样的烟火"}})");
    QTest::newRow("dingtalk markdown")
        << int(RobotKind::DingTalk) << u"杭州天气"_s
        << u"#### 杭州天气 \n> 9度，西北风1级，空气良89，相对温度73%\n"_s << true
        << QByteArray(
               R"({"msgtype":"markdown","markdown":{"title":"杭州天气","text":"#### 杭州天气 \n> 9度，西北风1级，空气良89，相对温度73%\n"}})");
    QTest::newRow("wecom text")
        << int(RobotKind::WeCom) << QString() << u"广州今日天气：29度，大部分多云，降雨概率：60%"_s
        << false
        << QByteArray(
               R"({"msgtype":"text","text":{"content":"广州今日天气：29度，大部分多云，降雨概率：60%"}})");
    QTest::newRow("wecom markdown")
        << int(RobotKind::WeCom) << QString()
        << u"实时新增用户反馈<font color=\"warning\">132例</font>，请相关同事注意。"_s << true
        << QByteArray(
               R"({"msgtype":"markdown","markdown":{"content":"实时新增用户反馈<font color=\"warning\">132例</font>，请相关同事注意。"}})");
    QTest::newRow("feishu text")
        << int(RobotKind::Feishu) << QString() << u"request example"_s << false
        << QByteArray(R"({"msg_type":"text","content":{"text":"request example"}})");
    QTest::newRow("feishu shows markdown as text")
        << int(RobotKind::Feishu) << u"雷达"_s << u"**新词** 枸杞茶"_s << true
        << QByteArray(R"({"msg_type":"text","content":{"text":"雷达\n\n**新词** 枸杞茶"}})");
    QTest::newRow("title and text, plain")
        << int(RobotKind::DingTalk) << u"雀羽星盘提醒"_s << u"新词：枸杞茶"_s << false
        << QByteArray(R"({"msgtype":"text","text":{"content":"雀羽星盘提醒\n\n新词：枸杞茶"}})");
    QTest::newRow("json")
        << int(RobotKind::Json) << u"雀羽星盘提醒"_s << u"新词：枸杞茶"_s << false
        << QByteArray(R"({"title":"雀羽星盘提醒","text":"新词：枸杞茶","markdown":false})");
}

void TestRobotMessage::bodies()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, markdown);
    QFETCH(QByteArray, body);
    const QUrl webhook = kind == int(RobotKind::WeCom) ? kWeCom
        : kind == int(RobotKind::Feishu)               ? kFeishu
                                                       : kDingTalk;
    const RobotRequest request
        = RobotMessage::request(RobotKind(kind), webhook, {title, text, markdown});
    QCOMPARE(QString::fromUtf8(request.body), QString::fromUtf8(body));
    QCOMPARE(request.url, webhook); // unsigned: the address as given
}

void TestRobotMessage::dingTalkSignsInTheAddress()
{
    const QString secret = u"this is secret"_s;
    const RobotRequest request = RobotMessage::request(
        RobotKind::DingTalk, kDingTalk, {QString(), u"hi"_s, false}, secret, atMs(1577262236757));
    // + / = percent-encoded, never a + that a server would read as a space.
    QCOMPARE(request.url.toEncoded(),
        QByteArray("https://oapi.dingtalk.com/robot/send?access_token=XXXXXX&timestamp="
                   "1577262236757&sign=hmPWwU%2B7lVdm3ZZz0r9tSfx0L4Q26jWOZr9%2BGs6EZQM%3D"));
    QCOMPARE(request.body, QByteArray(R"({"msgtype":"text","text":{"content":"hi"}})"));
    QVERIFY(!request.url.toString().contains(secret));
    QVERIFY(!request.body.contains(secret.toUtf8()));
}

void TestRobotMessage::feishuSignsInTheBody()
{
    const QString secret = u"demo-secret"_s;
    const RobotRequest request = RobotMessage::request(RobotKind::Feishu, kFeishu,
        {QString(), u"request example"_s, false}, secret, atMs(1599360473'999));
    // Seconds, as text, before the message.
    QCOMPARE(request.body,
        QByteArray(
            R"({"timestamp":"1599360473","sign":"3/MaVZ8JLIy4TUG+7KSFJqvUkTKd+HWY8g+56DZWq8s=","msg_type":"text","content":{"text":"request example"}})"));
    QCOMPARE(request.url, kFeishu);
    QVERIFY(!request.body.contains(secret.toUtf8()));
    // WeCom has no signing: a secret changes nothing.
    QCOMPARE(RobotMessage::request(RobotKind::WeCom, kWeCom, {{}, u"x"_s, false}, secret).body,
        RobotMessage::request(RobotKind::WeCom, kWeCom, {{}, u"x"_s, false}).body);
}

void TestRobotMessage::anyTextStaysJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes and backslashes") << u"a \"b\" \\c\\ </script>"_s;
    QTest::newRow("controls") << QString::fromUtf16(u"\u0000\u0001\t\r\n\u001b\u007f\u2028");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u"尾"_s;
}

void TestRobotMessage::anyTextStaysJson()
{
    QFETCH(QString, text);
    for (RobotKind kind :
        {RobotKind::DingTalk, RobotKind::WeCom, RobotKind::Feishu, RobotKind::Json}) {
        for (bool markdown : {false, true}) {
            const RobotRequest request = RobotMessage::request(
                kind, kDingTalk, {text, text, markdown}, u"s"_s, atMs(1700000000000));
            QJsonParseError error;
            const QJsonDocument parsed = QJsonDocument::fromJson(request.body, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, request.body);
            QVERIFY(parsed.isObject());
        }
    }
}

void TestRobotMessage::answers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QString>("detail");

    QTest::newRow("dingtalk ok") << int(RobotKind::DingTalk) << 200
                                 << QByteArray(R"({"errcode":0,"errmsg":"ok"})") << true
                                 << QString();
    QTest::newRow("dingtalk wrong sign")
        << int(RobotKind::DingTalk) << 200
        << QByteArray(R"({"errcode":310000,"errmsg":"sign not match"})") << false
        << u"the robot answered 310000: sign not match"_s;
    QTest::newRow("wecom bad key")
        << int(RobotKind::WeCom) << 200
        << QByteArray(R"({"errcode":93000,"errmsg":"invalid webhook url"})") << false
        << u"the robot answered 93000: invalid webhook url"_s;
    QTest::newRow("feishu ok") << int(RobotKind::Feishu) << 200
                               << QByteArray(R"({"code":0,"msg":"success","data":{}})") << true
                               << QString();
    QTest::newRow("feishu older ok")
        << int(RobotKind::Feishu) << 200
        << QByteArray(R"({"StatusCode":0,"StatusMessage":"success"})") << true << QString();
    QTest::newRow("feishu sign")
        << int(RobotKind::Feishu) << 200
        << QByteArray(
               R"({"code":19021,"msg":"sign match fail or timestamp is not within one hour from current time"})")
        << false
        << u"the robot answered 19021: sign match fail or timestamp is not within one hour from current time"_s;
    QTest::newRow("a web page") << int(RobotKind::DingTalk) << 200 << QByteArray("<html>") << false
                                << u"an answer that is not the robot's"_s;
    QTest::newRow("server error") << int(RobotKind::WeCom) << 502 << QByteArray() << false
                                  << u"HTTP status 502"_s;
    QTest::newRow("json 204") << int(RobotKind::Json) << 204 << QByteArray() << true << QString();
    QTest::newRow("json 404") << int(RobotKind::Json) << 404 << QByteArray() << false
                              << u"HTTP status 404"_s;
}

void TestRobotMessage::answers()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, delivered);
    QFETCH(QString, detail);
    const RobotAnswer answer = RobotMessage::readAnswer(RobotKind(kind), status, body);
    QCOMPARE(answer.delivered, delivered);
    QCOMPARE(answer.detail, detail);
}

void TestRobotMessage::maskedAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");

    QTest::newRow("dingtalk")
        << u"https://oapi.dingtalk.com/robot/send?access_token=9a1bc0de55e7f3a9"_s
        << u"https://oapi.dingtalk.com/robot/send?access_token=…f3a9"_s;
    QTest::newRow("wecom")
        << u"https://qyapi.weixin.qq.com/cgi-bin/webhook/send?key=693a91f6-7aaa-4bc4-97a0-0ec2sifa5aaa"_s
        << u"https://qyapi.weixin.qq.com/cgi-bin/webhook/send?key=…5aaa"_s;
    QTest::newRow("feishu") << u"https://open.feishu.cn/open-apis/bot/v2/hook/2f1e8a7c-0d1b-4c55"_s
                            << u"https://open.feishu.cn/open-apis/bot/v2/hook/…4c55"_s;
    QTest::newRow("password and short token")
        << u"https://team:hunter2@hooks.example.com/alert?token=abc&x=12345"_s
        << u"https://hooks.example.com/alert?token=…&x=…2345"_s;
}

void TestRobotMessage::maskedAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QCOMPARE(RobotMessage::maskedAddress(QUrl(address)), shown);
}

void TestRobotMessage::addressProblems_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("problem");

    QTest::newRow("dingtalk")
        << int(RobotKind::DingTalk)
        << u"https://oapi.dingtalk.com/robot/send?access_token=9a1bc0de55e7f3a9"_s << QString();
    QTest::newRow("plain http")
        << int(RobotKind::DingTalk)
        << u"http://oapi.dingtalk.com/robot/send?access_token=9a1bc0de55e7f3a9"_s
        << u"http://oapi.dingtalk.com/robot/send?access_token=…f3a9 is not an https address"_s;
    QTest::newRow("http to this machine")
        << int(RobotKind::Json) << u"http://127.0.0.1:8123/hook"_s << QString();
    QTest::newRow("no token")
        << int(RobotKind::DingTalk) << u"https://oapi.dingtalk.com/robot/send"_s
        << u"https://oapi.dingtalk.com/robot/send has no access_token: copy the robot's whole webhook address"_s;
    QTest::newRow("no key")
        << int(RobotKind::WeCom) << u"https://qyapi.weixin.qq.com/cgi-bin/webhook/send?k=1"_s
        << u"https://qyapi.weixin.qq.com/cgi-bin/webhook/send?k=… has no key: copy the robot's whole webhook address"_s;
    QTest::newRow("no host") << int(RobotKind::Feishu) << u"feishu"_s
                             << u"feishu is no web address"_s;
}

void TestRobotMessage::addressProblems()
{
    QFETCH(int, kind);
    QFETCH(QString, address);
    QFETCH(QString, problem);
    QCOMPARE(RobotMessage::addressProblem(RobotKind(kind), QUrl(address)), problem);
}

void TestRobotMessage::kindNames()
{
    for (const QString &name : robotKindNames())
        QCOMPARE(robotKindName(*robotKindFromName(name)), name);
    QVERIFY(!robotKindFromName(u"slack"));
}

QTEST_GUILESS_MAIN(TestRobotMessage)
#include "TestRobotMessage.moc"
