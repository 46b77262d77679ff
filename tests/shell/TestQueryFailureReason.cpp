/*
 * Checks the Chinese reason that queryFailureReason builds from a QueryResult. A table test
 * compares the whole text for given failures and HTTP statuses. A second test holds the status
 * fixed and requires the listed failures to give different texts, so one failure cannot borrow
 * another's wording unnoticed.
 */
#include "QueryFailureReason.h"

#include <QTest>

using namespace Qt::StringLiterals;
using queyu::QueryFailure;

// Lets the test table carry the enum in a QVariant; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(queyu::QueryFailure)

class TestQueryFailureReason : public QObject
{
    Q_OBJECT
private slots:
    void reason_data();
    void reason();
    void everyFailureHasItsOwnReason();
};

void TestQueryFailureReason::reason_data()
{
    QTest::addColumn<QueryFailure>("failure");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("expected");

    // Success has no reason: the text is empty.
    QTest::newRow("success") << QueryFailure::None << 200 << QString();
    QTest::newRow("name look-up") << QueryFailure::NameLookup << 0 << u"查询失败：找不到服务器"_s;
    QTest::newRow("refused") << QueryFailure::ConnectionRefused << 0
                             << u"查询失败：无法连接服务器"_s;
    QTest::newRow("lost") << QueryFailure::ConnectionLost << 0 << u"查询失败：连接中断"_s;
    QTest::newRow("time-out") << QueryFailure::Timeout << 0 << u"查询失败：超时"_s;
    QTest::newRow("404") << QueryFailure::HttpStatus << 404 << u"查询失败：服务器返回 404"_s;
    QTest::newRow("503") << QueryFailure::HttpStatus << 503 << u"查询失败：服务器返回 503"_s;
    QTest::newRow("302") << QueryFailure::Redirect << 302 << u"查询失败：服务器返回 302（转向）"_s;
    QTest::newRow("too large") << QueryFailure::ReplyTooLarge << 200 << u"查询失败：回复过大"_s;
    QTest::newRow("bad reply") << QueryFailure::BadReply << 0 << u"查询失败：回复无法识别"_s;
    QTest::newRow("other") << QueryFailure::Other << 0 << u"查询失败：未知错误"_s;
}

void TestQueryFailureReason::reason()
{
    QFETCH(QueryFailure, failure);
    QFETCH(int, httpStatus);
    QFETCH(QString, expected);

    queyu::QueryResult result;
    result.failure = failure;
    result.httpStatus = httpStatus;
    // No expected text contains this message, so a reason that let it through would fail the
    // comparison.
    result.message = QStringLiteral("English detail that the window does not show");
    QCOMPARE(queyu::queryFailureReason(result), expected);
}

void TestQueryFailureReason::everyFailureHasItsOwnReason()
{
    QSet<QString> seen;
    // None is left out because it has no reason. The list is kept by hand: a failure added to the
    // enum is tested here only once it is added to the list.
    for (const QueryFailure failure :
        {QueryFailure::NameLookup, QueryFailure::ConnectionRefused, QueryFailure::ConnectionLost,
            QueryFailure::Timeout, QueryFailure::HttpStatus, QueryFailure::Redirect,
            QueryFailure::ReplyTooLarge, QueryFailure::BadReply, QueryFailure::Other}) {
        queyu::QueryResult result;
        result.failure = failure;
        // With 500 for both, HttpStatus and Redirect can differ only by their wording, such as the
        // suffix （转向）.
        result.httpStatus = 500;
        const QString reason = queyu::queryFailureReason(result);
        QVERIFY2(reason.startsWith(u"查询失败："), qPrintable(reason));
        QVERIFY2(!seen.contains(reason), qPrintable(reason));
        seen.insert(reason);
    }
}

QTEST_APPLESS_MAIN(TestQueryFailureReason)
#include "TestQueryFailureReason.moc"
