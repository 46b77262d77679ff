#include "HistoryValues.h"

#include <QTest>
#include <QTimeZone>

using namespace queyu;

class TestHistoryValues : public QObject
{
    Q_OBJECT
private slots:
    void writesTimesAsQtDoes_data();
    void writesTimesAsQtDoes();
};

// Times are kept as Qt's ISO 8601 with milliseconds in UTC writes them, so that files written
// before and after read and sort alike.
void TestHistoryValues::writesTimesAsQtDoes_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QTest::newRow("milliseconds") << QDateTime(QDate(2026, 12, 1), QTime(8, 0, 0, 7), Qt::UTC);
    QTest::newRow("end of a year")
        << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("before year 1") << QDateTime(QDate(-5, 3, 1), QTime(1, 2, 3), Qt::UTC);
    QTest::newRow("offset from UTC")
        << QDateTime(QDate(2027, 1, 1), QTime(7, 30, 0, 250), QTimeZone(8 * 3600));
}

void TestHistoryValues::writesTimesAsQtDoes()
{
    QFETCH(QDateTime, moment);
    QCOMPARE(historyTime(moment), moment.toUTC().toString(Qt::ISODateWithMs));
    // Qt reads back the years it writes as four digits.
    const int year = moment.toUTC().date().year();
    if (year >= 1 && year <= 9999)
        QCOMPARE(historyTimeFromText(historyTime(moment)), moment.toUTC());
}

QTEST_APPLESS_MAIN(TestHistoryValues)
#include "TestHistoryValues.moc"
