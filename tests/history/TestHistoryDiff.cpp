/*
 * Checks diffAnswers() on small made-up runs that are written as text. answers() parses such a
 * text into a list of recorded answers, diffAnswers() compares two of these lists, and render()
 * flattens the result into one string, so a table row can state the whole expected difference and
 * a failing row shows it in full. No history file is involved.
 */
#include "HistoryDiff.h"

#include <QTest>

using namespace queyu;

namespace {

// Answers written as "query:keyword=count,keyword,...;query:...", in plan order.
QList<RecordedAnswer> answers(const QString &text)
{
    QList<RecordedAnswer> list;
    // An empty text gives an empty list, a run that answered nothing, whereas "a:" gives one
    // answer without suggestions.
    for (const QString &entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        RecordedAnswer answer;
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        answer.query.query = entry.left(colon);
        // Taken before the append, so it counts from 0: in "a:x;b:x", b gets 1.
        answer.query.index = int(list.size());
        for (const QString &item : entry.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            answer.suggestions.append(
                {item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1)});
        list.append(answer);
    }
    return list;
}

// A change as "keyword old>new" with " [count>count pct%]" when its count changed; then the
// queries not compared, as " | not answered: old N, new M".
QString render(const HistoryDiff &diff)
{
    QStringList queries;
    for (const QueryDiff &query : diff.queries) {
        QStringList changes;
        for (const KeywordChange &change : query.changes) {
            QString text = QStringLiteral("%1 %2>%3")
                               .arg(change.keyword)
                               .arg(change.oldPosition)
                               .arg(change.newPosition);
            if (change.countChanged) {
                text += QStringLiteral(" [%1>%2").arg(change.oldCount, change.newCount);
                // The percentage is unset where none can be formed, as from 多 to 少 or from 0 to 7;
                // the bracket then holds the two counts alone.
                if (change.changePercent)
                    text += QStringLiteral(" %1%").arg(*change.changePercent);
                text += QLatin1Char(']');
            }
            changes.append(text);
        }
        queries.append(query.query + QStringLiteral(": ") + changes.join(QStringLiteral(", ")));
    }
    QString text = queries.join(QStringLiteral("; "));
    if (diff.notAnsweredInOld > 0 || diff.notAnsweredInNew > 0)
        text += QStringLiteral(" | not answered: old %1, new %2")
                    .arg(diff.notAnsweredInOld)
                    .arg(diff.notAnsweredInNew);
    return text;
}

} // namespace

class TestHistoryDiff : public QObject
{
    Q_OBJECT
private slots:
    void diff_data();
    void diff();
    void planIndexes();
};

void TestHistoryDiff::diff_data()
{
    QTest::addColumn<QString>("oldRun");
    QTest::addColumn<QString>("newRun");
    QTest::addColumn<double>("minChangePercent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same") << "a:x=1,y=2"
                          << "a:x=1,y=2" << 0.0 << "";
    // Position 0 means absent: z is new at 2, y was at 2 and is dropped. The new answer's keywords
    // come first, the dropped ones after them.
    QTest::newRow("new and dropped") << "a:x=1,y=2"
                                     << "a:x=1,z=3" << 0.0 << "a: z 0>2, y 2>0";
    QTest::newRow("moved") << "a:x=1,y=2,z=3"
                           << "a:y=2,x=1,z=3" << 0.0 << "a: y 2>1, x 1>2";
    QTest::newRow("count up and down")
        << "a:x=200,y=50"
        << "a:x=300,y=25" << 0.0 << "a: x 1>1 [200>300 50%], y 2>2 [50>25 -50%]";
    QTest::newRow("count not a number") << "a:x=多,y=5"
                                        << "a:x=少,y=五" << 0.0 << "a: x 1>1 [多>少], y 2>2 [5>五]";
    QTest::newRow("count appears and goes") << "a:x,y=5"
                                            << "a:x=5,y" << 0.0 << "a: x 1>1 [>5], y 2>2 [5>]";
    // A rise from 0 has no percentage, so even a minimum of 90 does not hide it.
    QTest::newRow("count from zero") << "a:x=0"
                                     << "a:x=7" << 90.0 << "a: x 1>1 [0>7]";
    // x grows by 4 % and is hidden. y falls by exactly 10 % and stays: the minimum includes its
    // own value and ignores the sign.
    QTest::newRow("filter hides small changes")
        << "a:x=100,y=100,z=100"
        << "a:x=104,y=90,z=111" << 10.0 << "a: y 2>2 [100>90 -10%], z 3>3 [100>111 11%]";
    // The count of x rose by 1 %, under the minimum of 5, so it goes unmentioned while the move
    // from 1 to 2 is still reported.
    QTest::newRow("filter keeps the move") << "a:x=100,y=1"
                                           << "a:y=1,x=101" << 5.0 << "a: y 2>1, x 1>2";
    QTest::newRow("same number written differently") << "a:x=1200"
                                                     << "a:x=1200.0" << 1.0 << "";
    // A query one run did not answer (failed, never asked, not planned) is not compared: its
    // keywords are neither new nor dropped.
    QTest::newRow("query only in one run")
        << "a:x;gone:g=1"
        << "a:x;new:n=2" << 0.0 << " | not answered: old 1, new 1";
    QTest::newRow("order: the new run's plan")
        << "c:x;b:x;a:x"
        << "a:y;b:y;d:y" << 0.0 << "a: y 0>1, x 1>0; b: y 0>1, x 1>0 | not answered: old 1, new 1";
    QTest::newRow("newer run interrupted before any answer")
        << "a:x;b:y"
        << "" << 0.0 << " | not answered: old 0, new 2";
    QTest::newRow("keyword twice in an answer counts at its first place")
        << "a:x=1,y=1,x=9"
        << "a:x=1,y=1" << 0.0 << "";
    QTest::newRow("empty answers") << "a:"
                                   << "a:x" << 0.0 << "a: x 0>1";
    // The empty keyword and the single space are two different keywords: the first is new at 1,
    // the second moves from 1 to 2.
    QTest::newRow("blank and empty keywords") << "a: =1"
                                              << "a:=1, =1" << 0.0 << "a:  0>1,   1>2";
}

void TestHistoryDiff::diff()
{
    QFETCH(QString, oldRun);
    QFETCH(QString, newRun);
    QFETCH(double, minChangePercent);
    QFETCH(QString, expected);
    HistoryDiffOptions options;
    options.minChangePercent = minChangePercent;
    QCOMPARE(render(diffAnswers(answers(oldRun), answers(newRun), options)), expected);
}

void TestHistoryDiff::planIndexes()
{
    // Only b is in both runs, at index 1 of the old and 2 of the new. c and d count as not
    // answered in the old run, a as not answered in the new.
    const HistoryDiff diff = diffAnswers(answers("a:x;b:x"), answers("c:x;d:x;b:y"));
    QCOMPARE(diff.queries.size(), 1);
    QCOMPARE(diff.queries[0].query, QStringLiteral("b"));
    QCOMPARE(diff.queries[0].oldPlanIndex, 1);
    QCOMPARE(diff.queries[0].newPlanIndex, 2);
    QCOMPARE(diff.notAnsweredInOld, 2);
    QCOMPARE(diff.notAnsweredInNew, 1);
}

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_GUILESS_MAIN(TestHistoryDiff)
#include "TestHistoryDiff.moc"
