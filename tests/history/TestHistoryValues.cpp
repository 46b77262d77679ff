#include "HistoryTexts.h"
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
    void keysTextsByXxh64_data();
    void keysTextsByXxh64();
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

// The text ids are kept in the files: the hash is XXH64 and never changes. XXH64's published
// values first (lengths 0, 1, 3 and 39: 32 + 4 + 3), then two keywords whose lengths take the
// 8-byte steps (16, and 43: 32 + 8 + 3), pinned as the first version of format 5 gave them.
void TestHistoryValues::keysTextsByXxh64_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<quint64>("hash");
    QTest::newRow("empty") << QByteArray() << quint64(0xEF46DB3751D8E999ULL);
    QTest::newRow("a") << QByteArray("a") << quint64(0xD24EC4F1A98C6E5BULL);
    QTest::newRow("abc") << QByteArray("abc") << quint64(0x44BC2CF5AD770999ULL);
    QTest::newRow("39 bytes") << QByteArray("Nobody inspects the spammish repetition")
                              << quint64(0xFBCEA83C8A378BF1ULL);
    QTest::newRow("16 bytes") << QByteArray("枸杞子 宁夏") << quint64(0xC64E7B6AB8594E1EULL);
    QTest::newRow("43 bytes") << QByteArray("枸杞子 宁夏 特级 100 款7 0123456789")
                              << quint64(0x4C81B1BFCBADE646ULL);
}

void TestHistoryValues::keysTextsByXxh64()
{
    QFETCH(QByteArray, utf8);
    QFETCH(quint64, hash);
    QCOMPARE(quint64(historyTextHash(utf8)), hash);
}

QTEST_APPLESS_MAIN(TestHistoryValues)
#include "TestHistoryValues.moc"
