/*
 * Checks that a buffer which numbers items as they are added, and takes their results in any
 * order, gives both back in number order. Results are put by number and drained with takeNext()
 * for as long as isNextReady() holds. putInOrder() records what each single put releases, so the
 * table rows pin the moment of release as well as the order. The CSV test puts a writer behind the
 * same loop and compares whole outputs. The last two tests cover items dropped without a result
 * and numbering after the buffer has emptied.
 */
#include "MinedKeyword.h"
#include "MinedKeywordWriter.h"
#include "ReorderBuffer.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

using namespace queyu;

namespace {

using Buffer = ReorderBuffer<QString, QStringList>;

// Puts the results of items 0 to order.size() - 1 in the given order, taking out what is ready
// after each; returns what came out after each put, "item:result,..." joined by blanks.
QStringList putInOrder(const QList<int> &order)
{
    Buffer buffer;
    QStringList steps;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // A wrong number adds an extra step, so the returned list no longer matches the expected
        // one and the calling test fails.
        if (buffer.add(QStringLiteral("q%1").arg(i)) != int(i))
            steps.append(QStringLiteral("numbered wrong"));
    }
    for (const int number : order) {
        buffer.put(number, {QStringLiteral("r%1").arg(number)});
        QStringList out;
        // One put can release several items: with the order 0, 2, 3, 1, 4 the puts of 2 and 3
        // release nothing, then the put of 1 releases 1, 2 and 3. A put that releases nothing
        // still leaves an empty step, keeping one step per put.
        while (buffer.isNextReady()) {
            const auto [item, result] = buffer.takeNext();
            out.append(item + u':' + result.join(u','));
        }
        steps.append(out.join(u' '));
    }
    return steps;
}

} // namespace

// Results go in by number in any order and come out in number order, each as soon as every
// earlier one has come out.
class TestReorderBuffer : public QObject
{
    Q_OBJECT
private slots:
    void comesOutInNumberOrder_data();
    void comesOutInNumberOrder();
    void sameBytesWhateverArrivalOrder();
    void dropLetsTheRestComeOut();
    void numbersGoOnAfterItemsCameOut();
};

void TestReorderBuffer::comesOutInNumberOrder_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("in order") << QList<int>{0, 1, 2} << QStringList{"q0:r0", "q1:r1", "q2:r2"};
    QTest::newRow("reversed") << QList<int>{2, 1, 0} << QStringList{"", "", "q0:r0 q1:r1 q2:r2"};
    QTest::newRow("a gap filled late")
        << QList<int>{0, 2, 3, 1, 4} << QStringList{"q0:r0", "", "", "q1:r1 q2:r2 q3:r3", "q4:r4"};
}

void TestReorderBuffer::comesOutInNumberOrder()
{
    QFETCH(QList<int>, order);
    QFETCH(QStringList, steps);
    QCOMPARE(putInOrder(order), steps);
}

void TestReorderBuffer::sameBytesWhateverArrivalOrder()
{
    // Twelve queries, each with rows of its own; written as CSV in the order they come out.
    const auto written = [](const QList<int> &order) {
        ReorderBuffer<MinedQuery, MinedKeywordList> buffer;
        for (int i = 0; i < int(order.size()); ++i)
            buffer.add(MinedQuery{QStringLiteral("种子"), QStringLiteral("词%1").arg(i), i % 3, i});
        MinedKeywordWriter writer(MinedKeywordFormat::Csv);
        QByteArray bytes = writer.begin();
        for (const int number : order) {
            // The item is still held, as it cannot come out before its own result is put. The
            // reference is not used after put(), because the loop below may take the item out.
            const MinedQuery &query = buffer.item(number);
            MinedKeywordList rows;
            // Gives 0 to 3 rows per query, 18 in all. Queries 0, 4 and 8 have none, and their
            // empty results must still let later ones pass.
            for (int k = 0; k < number % 4; ++k)
                rows.append(MinedKeyword{query.seed, query.query, query.level, k + 1,
                    query.query + QString::number(k), QString::number(number * 10 + k)});
            buffer.put(number, rows);
            while (buffer.isNextReady())
                bytes += writer.write(buffer.takeNext().second);
        }
        return bytes + writer.end();
    };
    QList<int> order(12);
    std::iota(order.begin(), order.end(), 0);
    const QByteArray expected = written(order);
    // Guards against outputs that match only because the rows are missing.
    QVERIFY(expected.count('\n') > 12);
    // Now 0 arrives last, so all twelve results wait and come out in one go.
    std::reverse(order.begin(), order.end());
    QCOMPARE(written(order), expected);
    // The fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
    QRandomGenerator random(8);
    for (int round = 0; round < 200; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        QCOMPARE(written(order), expected);
    }
}

void TestReorderBuffer::dropLetsTheRestComeOut()
{
    Buffer buffer;
    for (int i = 0; i < 4; ++i)
        buffer.add(QString::number(i));
    // An empty list counts as a result: 1 and 3 are held up only by 0 and 2.
    buffer.put(1, {});
    buffer.put(3, {});
    QVERIFY(!buffer.isNextReady());
    buffer.dropNext(); // 0 never gets its result
    QVERIFY(buffer.isNextReady());
    QCOMPARE(buffer.takeNext().first, QStringLiteral("1"));
    QVERIFY(!buffer.holds(1));
    QVERIFY(buffer.holds(2));
    buffer.dropNext();
    QCOMPARE(buffer.takeNext().first, QStringLiteral("3"));
    QVERIFY(buffer.isEmpty());
    // Dropped items count as come out, so both counters reach 4 although only two items were
    // taken.
    QCOMPARE(buffer.nextOut(), 4);
    QCOMPARE(buffer.added(), 4);
}

void TestReorderBuffer::numbersGoOnAfterItemsCameOut()
{
    Buffer buffer;
    buffer.add(QStringLiteral("a"));
    buffer.put(0, {QStringLiteral("x")});
    buffer.takeNext();
    QVERIFY(buffer.isEmpty());
    // Items added later get the next numbers, not reused ones.
    QCOMPARE(buffer.add(QStringLiteral("b")), 1);
    QCOMPARE(buffer.add(QStringLiteral("c")), 2);
    QVERIFY(!buffer.holds(0));
    buffer.put(2, {QStringLiteral("z")});
    QVERIFY(buffer.hasResult(2));
    QVERIFY(!buffer.hasResult(1));
    QCOMPARE(buffer.item(1), QStringLiteral("b"));
    buffer.put(1, {QStringLiteral("y")});
    QCOMPARE(buffer.takeNext().second, QStringList{"y"});
    QCOMPARE(buffer.takeNext().second, QStringList{"z"});
}

QTEST_GUILESS_MAIN(TestReorderBuffer)
#include "TestReorderBuffer.moc"
