/*
 * Presses the main window's 查询 button against servers run by the test itself, then checks the
 * keyword list, the two status panels and the requests that arrived. Each LoopbackServer gets a
 * handler that turns a request into a scripted reply, and a QueryWindow is pointed at that
 * server's host. The tests compare results right after query() returns, so the click has to last
 * until the query has ended. What happens in between is observed by a zero timer queued
 * beforehand, which fires while the window waits.
 */
#include "LoopbackServer.h"
#include "ScratchSettings.h"
#include "Unit1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using queyu::test::LoopbackServer;
using queyu::test::ReceivedRequest;
using queyu::test::RefusingPort;
using queyu::test::ScriptedReply;

// Lets a test table carry a ScriptedReply column, as failureShowsReason_data does. The macro
// specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(queyu::test::ScriptedReply)

namespace {

// Changes the host only; the remaining options keep their defaults unless a test sets them
// afterwards.
queyu::QueryOptions optionsFor(const QString &host)
{
    queyu::QueryOptions options;
    options.host = host;
    return options;
}

// The item name a request asked about: its q value, form-decoded.
QString itemNameOf(const ReceivedRequest &request)
{
    const QByteArray target = request.target;
    // Takes everything after the last &q= up to the end of the target, so q must be the final
    // parameter.
    const qsizetype at = target.lastIndexOf("&q=");
    // The marker keeps a request without q apart from one with an empty name, which decodes to an
    // empty string.
    if (at < 0)
        return u"<no q>"_s;
    QByteArray value = target.mid(at + 3);
    // Plus signs become spaces before the percent codes are decoded. In this order a%2Bb+c becomes
    // a%2Bb c and then a+b c; the other way round, the encoded plus would be lost as a space.
    value.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

// A 200 reply in the service's JSON that the server sends only after a pause.
ScriptedReply lateSuggestions(const QByteArray &json)
{
    // The length is counted in bytes of the JSON, 22 for {"result":[["a","1"]]}. The 300 ms pause
    // gives a zero timer time to run while the query is still open.
    return ScriptedReply().wait(300ms).write(
        ScriptedReply::head(200,
            {{"Content-Type", "application/json;charset=UTF-8"},
                {"Content-Length", QByteArray::number(json.size())}})
        + json);
}

// A window that sends its queries to host and opens no pages.
class QueryWindow : public TForm1
{
public:
    explicit QueryWindow(const QString &host)
    {
        setQueryOptions(optionsFor(host));
        // Reports success without opening anything.
        setLinkOpener([](const QString &) { return true; });
    }

    // Clicks as a user would, and returns after the window's handler for the click has finished.
    void query() { QTest::mouseClick(Button3, Qt::LeftButton); }
    QString listed() const { return Memo1->toPlainText(); }
    QString panel(int index) const { return statusPanel(index)->text(); }
};

} // namespace

// Queries through the main window's 查询 button, against a loopback service.
class TestMainWindowQuery : public QObject
{
    Q_OBJECT
private slots:
    void listsKeywordsInOrder();
    void listsKeywordsOfGbkReply();
    void secondQueryReplacesFirst();
    void emptyNameStillAsks();
    void emptyAndBlankKeywordsKeepTheirLines();
    void failureShowsReason_data();
    void failureShowsReason();
    void reasonClearsWhenNextQueryStarts();
    void busyAndOneQueryAtATime();

private:
    queyu::test::ScratchSettings m_settings;
};

void TestMainWindowQuery::listsKeywordsInOrder()
{
    // Each pair holds a keyword and a count. The first keyword comes back a second time at the
    // end, to show that duplicates are kept and the service's order is left alone.
    LoopbackServer server([](const ReceivedRequest &) {
        return ScriptedReply::suggestions({{u"枸杞子茶"_s, u"120"_s}, {u"枸杞子"_s, u"98"_s},
            {u"宁夏枸杞子"_s, u"7"_s}, {u"枸杞子茶"_s, u"5"_s}});
    });
    QueryWindow form(server.host());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    form.query();
    QCOMPARE(form.listed(), u"枸杞子茶\n枸杞子\n宁夏枸杞子\n枸杞子茶"_s);
    QCOMPARE(form.panel(0), QString());
    QCOMPARE(form.panel(1), QString());
    QCOMPARE(server.requestCount(), 1);
    // The name sent is the one the edit box holds from the start, as nothing was typed.
    QCOMPARE(itemNameOf(server.requests().first()), u"枸杞子"_s);
    QCOMPARE(form.Edit_Url->text(), u"枸杞子"_s);
    // The busy cursor must have been taken back by the time the query ends.
    QVERIFY(!QApplication::overrideCursor());
}

void TestMainWindowQuery::listsKeywordsOfGbkReply()
{
    // {"result":[["枸杞子茶","120"],["宁夏枸杞子","7"]]} in GBK, as older gateways still send.
    const QByteArray gbk("{\"result\":[[\"\xe8\xdb\xe8\xbd\xd7\xd3\xb2\xe8\",\"120\"],"
                         "[\"\xc4\xfe\xcf\xc4\xe8\xdb\xe8\xbd\xd7\xd3\",\"7\"]]}");
    // The handler refers to gbk without copying it, so the bytes are declared first and outlive
    // the server.
    LoopbackServer server([&](const ReceivedRequest &) {
        // The charset in the header is what tells these bytes from UTF-8.
        return ScriptedReply::http(200, "text/javascript; charset=GBK", gbk);
    });
    QueryWindow form(server.host());

    form.query();
    QCOMPARE(form.listed(), u"枸杞子茶\n宁夏枸杞子"_s);
    QCOMPARE(form.panel(0), QString());
}

void TestMainWindowQuery::secondQueryReplacesFirst()
{
    // Answers by name, so a list left over from the first query cannot pass for the second one's
    // result.
    LoopbackServer server([](const ReceivedRequest &request) {
        if (itemNameOf(request) == u"红枣"_s)
            return ScriptedReply::suggestions({{u"红枣片"_s, u"3"_s}});
        return ScriptedReply::suggestions({{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}, {u"c"_s, u"3"_s}});
    });
    QueryWindow form(server.host());

    form.query();
    QCOMPARE(form.listed(), u"a\nb\nc"_s);
    form.Edit_Url->setText(u"红枣"_s);
    form.query();
    QCOMPARE(form.listed(), u"红枣片"_s);
    // The same name asked again must neither double the line nor be skipped; the count of 3 shows
    // that each click reached the server.
    form.query();
    QCOMPARE(form.listed(), u"红枣片"_s);
    QCOMPARE(server.requestCount(), 3);
}

void TestMainWindowQuery::emptyNameStillAsks()
{
    LoopbackServer server([](const ReceivedRequest &) {
        return ScriptedReply::suggestions({{u"热卖"_s, u"1"_s}});
    });
    QueryWindow form(server.host());
    form.Edit_Url->clear();

    form.query();
    QCOMPARE(server.requestCount(), 1);
    // An empty name is still sent as a parameter, with nothing after the equals sign. The target
    // itself is the failure message.
    QVERIFY2(server.requests().first().target.endsWith("&q="), server.requests().first().target);
    QCOMPARE(form.listed(), u"热卖"_s);
}

void TestMainWindowQuery::emptyAndBlankKeywordsKeepTheirLines()
{
    LoopbackServer server([](const ReceivedRequest &) {
        return ScriptedReply::suggestions(
            {{QString(), u"1"_s}, {u"  "_s, u"2"_s}, {u"x"_s, u"3"_s}});
    });
    QueryWindow form(server.host());

    form.query();
    // Three keywords make three lines even when one is empty and one is two blanks; neither is
    // dropped or trimmed, hence a text that begins with a line break.
    QCOMPARE(form.Memo1->blockCount(), 3);
    QCOMPARE(form.listed(), u"\n  \nx"_s);
}

void TestMainWindowQuery::failureShowsReason_data()
{
    QTest::addColumn<ScriptedReply>("reply"); // what the failing service sends
    QTest::addColumn<bool>("refused");        // nothing listens at all
    QTest::addColumn<QString>("reason");

    QTest::newRow("not found") << ScriptedReply::http(404, "text/html", "<h1>404</h1>") << false
                               << u"查询失败：服务器返回 404"_s;
    QTest::newRow("server error") << ScriptedReply::http(500) << false
                                  << u"查询失败：服务器返回 500"_s;
    // The redirect is reported as a failure with its own note and is not followed.
    QTest::newRow("redirect") << ScriptedReply::http(302, {}, {}, {{"Location", "/elsewhere"}})
                              << false << u"查询失败：服务器返回 302（转向）"_s;
    // Ends only through the stall timeout, which the test shortens.
    QTest::newRow("silence") << ScriptedReply::silence() << false << u"查询失败：超时"_s;
    // The reply is a mere filler here, since refused selects a port where nothing listens.
    QTest::newRow("refused") << ScriptedReply() << true << u"查询失败：无法连接服务器"_s;
}

void TestMainWindowQuery::failureShowsReason()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, refused);
    QFETCH(QString, reason);

    // Fills the list first, so that the empty list after the failure proves it was cleared.
    LoopbackServer good([](const ReceivedRequest &) {
        return ScriptedReply::suggestions({{u"a"_s, u"1"_s}});
    });
    LoopbackServer failing([reply](const ReceivedRequest &) { return reply; });
    const RefusingPort refusing;
    QueryWindow form(good.host());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.query();
    QCOMPARE(form.listed(), u"a"_s);

    queyu::QueryOptions options = optionsFor(refused ? refusing.host() : failing.host());
    // Set for all rows, though just the silent service runs into it; the others fail sooner.
    options.stallTimeout = 300ms; // for the silent service
    form.setQueryOptions(options);
    form.query();
    // The list was emptied before the query failed; nothing came to be listed.
    QCOMPARE(form.listed(), QString());
    QCOMPARE(form.panel(0), reason);
    QCOMPARE(form.panel(1), QString());
    // The failure is told in the panel alone, without a message box that would hold up the user.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::overrideCursor());

    // The reason stays until the next query, which succeeds and leaves both panels empty.
    form.Edit_Url->setText(u"x"_s);
    // Typing a new name does not clear the reason; starting a query does.
    QCOMPARE(form.panel(0), reason);
    form.setQueryOptions(optionsFor(good.host()));
    form.query();
    QCOMPARE(form.listed(), u"a"_s);
    QCOMPARE(form.panel(0), QString());
    QCOMPARE(form.panel(1), QString());
}

void TestMainWindowQuery::reasonClearsWhenNextQueryStarts()
{
    const RefusingPort refusing;
    LoopbackServer late(
        [](const ReceivedRequest &) { return lateSuggestions(R"({"result":[["a","1"]]})"); });
    QueryWindow form(refusing.host());
    form.query();
    QCOMPARE(form.panel(0), u"查询失败：无法连接服务器"_s);

    // Seen from inside the next query, while it waits for the late reply.
    form.setQueryOptions(optionsFor(late.host()));
    // The starting text tells a timer that never fired from a panel that was seen empty.
    QString panelWhileWaiting = u"<not seen>"_s;
    // Queued before the click, so it fires from the event loop that runs while the query waits.
    QTimer::singleShot(0, &form, [&] { panelWhileWaiting = form.panel(0); });
    form.query();
    QCOMPARE(panelWhileWaiting, QString());
    QCOMPARE(form.listed(), u"a"_s);
}

void TestMainWindowQuery::busyAndOneQueryAtATime()
{
    LoopbackServer server([](const ReceivedRequest &) {
        return lateSuggestions(R"({"result":[["a","1"],["b","2"]]})");
    });
    QueryWindow form(server.host());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // While the query waits: the cursor shows it is busy, and a second click starts nothing.
    std::optional<Qt::CursorShape> cursorWhileWaiting;
    // Both observations are made inside the waiting query: the cursor's shape is copied, then the
    // button is clicked again. With no override cursor the optional stays empty and the comparison
    // below fails.
    QTimer::singleShot(0, &form, [&] {
        if (const QCursor *cursor = QApplication::overrideCursor())
            cursorWhileWaiting = cursor->shape();
        form.Button3->click();
    });
    form.query();

    QCOMPARE(cursorWhileWaiting, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    QVERIFY(!QApplication::overrideCursor());
    // One request in all means that the second click was ignored, not queued for later.
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(form.listed(), u"a\nb"_s);
}

QTEST_MAIN(TestMainWindowQuery)
#include "TestMainWindowQuery.moc"
