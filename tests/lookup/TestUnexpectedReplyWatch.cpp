#include "UnexpectedReplyWatch.h"

#include <QTest>

using namespace queyu;

class TestUnexpectedReplyWatch : public QObject
{
    Q_OBJECT
private slots:
    void most_data();
    void most();
};

void TestUnexpectedReplyWatch::most_data()
{
    // Replies in the order they came, "<plan index><kind>": p a page (a 2xx reply that is not a
    // suggestion list), s suggestions, f another failure (tells nothing).
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<bool>("most");
    QTest::newRow("none") << QStringList{} << false;
    // One name's page, however often it comes, is that name's own.
    QTest::newRow("one name, asked again and again")
        << QStringList{"0p", "0p", "0p", "0p", "0p"} << false;
    QTest::newRow("two names") << QStringList{"0p", "1p"} << false;
    QTest::newRow("three of three") << QStringList{"0p", "1p", "2p"} << true;
    QTest::newRow("three of six, not more than half")
        << QStringList{"0p", "1s", "2p", "3s", "4p", "5s"} << false;
    QTest::newRow("three of five") << QStringList{"0p", "1s", "2p", "3s", "4p"} << true;
    QTest::newRow("other failures are not counted")
        << QStringList{"0p", "1f", "2p", "3f", "4p", "5f"} << true;
    // A query answered at last counts by its latest reply.
    QTest::newRow("a page, then suggestions") << QStringList{"0p", "1p", "2p", "0s", "1s"} << false;
    // Only the latest ten queries count: the pages before them are forgotten.
    QTest::newRow("pages long ago") << QStringList{"0p", "1p", "2p", "3s", "4s", "5s", "6s", "7s",
        "8s", "9s", "10s", "11s", "12s"}
                                    << false;
    QTest::newRow("pages of late after many answers") << QStringList{"0s", "1s", "2s", "3s", "4s",
        "5s", "6s", "7s", "8s", "9s", "10p", "11p", "12p", "13p", "14p", "15p"}
                                                      << true;
}

void TestUnexpectedReplyWatch::most()
{
    QFETCH(QStringList, replies);
    QFETCH(bool, most);
    UnexpectedReplyWatch watch;
    for (const QString &reply : std::as_const(replies)) {
        QueryResult result;
        const QChar kind = reply.back();
        if (kind == u'p')
            result.failure = QueryFailure::UnexpectedReply;
        else if (kind == u'f')
            result.failure = QueryFailure::Timeout;
        watch.note(reply.chopped(1).toInt(), result);
    }
    QCOMPARE(watch.isMost(), most);
}

QTEST_GUILESS_MAIN(TestUnexpectedReplyWatch)
#include "TestUnexpectedReplyWatch.moc"
