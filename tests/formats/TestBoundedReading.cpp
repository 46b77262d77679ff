/*
 * Checks that readBounded refuses input at two limits, one on the bytes of the whole and one on
 * the bytes of a line, and that it names the line at fault. The table-driven test reads from an
 * in-memory buffer and also looks at how far the device was read. The other tests cover the
 * optional refusal of NUL and of text that is not UTF-8, then a device that never ends, where
 * stopping early is the way the call can return.
 */
#include "BoundedReading.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

using namespace queyu;

class TestBoundedReading : public QObject
{
    Q_OBJECT
private slots:
    void limits_data();
    void limits();
    void textChecks();
    void deviceWithoutEnd();
};

void TestBoundedReading::limits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem"); // a BoundedReadProblem
    QTest::addColumn<int>("line");
    const auto none = int(BoundedReadProblem::None);
    const auto tooLarge = int(BoundedReadProblem::TooLarge);
    const auto tooLong = int(BoundedReadProblem::LineTooLong);
    // At most 100 bytes, lines of at most 10.
    QTest::newRow("empty") << QByteArray() << none << 0;
    // The limits are inclusive, and a line break does not count towards its line: ten digits and
    // the break are 11 bytes, yet the row is accepted.
    QTest::newRow("lines at their limit") << QByteArray("0123456789\n0123456789") << none << 0;
    QTest::newRow("the whole at its limit") << QByteArray(100, '\n') << none << 0;
    QTest::newRow("a byte past the whole") << QByteArray(101, '\n') << tooLarge << 0;
    QTest::newRow("a byte past a line") << QByteArray("a\n0123456789x\n") << tooLong << 2;
    QTest::newRow("CRLF is one line break")
        << QByteArray("a\r\nb\r\n\r\n0123456789x") << tooLong << 4;
    QTest::newRow("CR alone ends a line") << QByteArray("a\rb\r0123456789x") << tooLong << 3;
    QTest::newRow("a long line past a block")
        << QByteArray("a\n") + QByteArray(200'000, 'x') << tooLong << 2;
    QTest::newRow("many short lines past several blocks")
        << QByteArray(200'000, '\n') << tooLarge << 0;
}

void TestBoundedReading::limits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QFETCH(int, line);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const BoundedRead read = readBounded(buffer, ReadLimits{100, 10});
    QCOMPARE(int(read.problem), problem);
    QCOMPARE(read.line, line);
    // A refused read gives back no bytes, not even those before the limit.
    QCOMPARE(read.bytes, problem == int(BoundedReadProblem::None) ? bytes : QByteArray());
    // Reading stops at the limit's block: a long input is not read to its end.
    if (problem != int(BoundedReadProblem::None))
        QVERIFY(buffer.pos() <= 2 * 64 * 1024);
}

void TestBoundedReading::textChecks()
{
    // Both limits are 1 MiB, far above the inputs below, so that a refusal can come from the text
    // checks alone.
    const auto read = [](QByteArray bytes, bool refuseNul, bool refuseNonUtf8) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return readBounded(buffer, ReadLimits{1 << 20, 1 << 20, refuseNul, refuseNonUtf8});
    };
    // The length is given because a QByteArray made from a plain C string would end at the NUL.
    const QByteArray nul("a\nb\r\nc\0d", 8);
    QCOMPARE(read(nul, false, false).problem, BoundedReadProblem::None);
    const BoundedRead refused = read(nul, true, false);
    QCOMPARE(refused.problem, BoundedReadProblem::Nul);
    QCOMPARE(refused.line, 3);
    // A character cut between two blocks is UTF-8 all the same.
    QByteArray split(64 * 1024 - 1, 'x');
    // The 65535 bytes before it leave room for one byte of the three-byte 枸 in the first 64 KiB;
    // its other two fall into the next block.
    split += QString::fromUtf8("枸杞").toUtf8();
    QCOMPARE(read(split, false, true).problem, BoundedReadProblem::None);
    QCOMPARE(read(split + "\xFF", false, true).problem, BoundedReadProblem::NotUtf8);
    QCOMPARE(read(split + "\xFF", false, false).problem, BoundedReadProblem::None);
}

void TestBoundedReading::deviceWithoutEnd()
{
#ifdef Q_OS_WIN
    QSKIP("/dev/zero is a POSIX device");
#else
    QFile zero(QStringLiteral("/dev/zero"));
    QVERIFY(zero.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const BoundedRead oneLine = readBounded(zero, ReadLimits{1 << 30, 64 * 1024});
    QCOMPARE(oneLine.problem, BoundedReadProblem::LineTooLong);
    QCOMPARE(oneLine.line, 1);
#endif
}

QTEST_GUILESS_MAIN(TestBoundedReading)
#include "TestBoundedReading.moc"
