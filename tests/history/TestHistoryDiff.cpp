#include "HistoryDiff.h"

#include <QTest>

using namespace queyu;

namespace {

// A run written as "query:keyword=count,keyword,...;query:...", in plan order; "query!" was asked
// without an answer. A query's seed is its text up to the first blank.
RunAnswers run(const QString &text)
{
    RunAnswers run;
    for (const QString &entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (entry.endsWith(QLatin1Char('!'))) {
            run.unanswered.insert(entry.chopped(1));
            continue;
        }
        RecordedAnswer answer;
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        answer.query.query = entry.left(colon);
        answer.query.seed = answer.query.query.section(QLatin1Char(' '), 0, 0);
        answer.query.index = int(run.answers.size());
        for (const QString &item : entry.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            answer.suggestions.append(
                {item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1)});
        run.answers.append(answer);
    }
    return run;
}

QList<RecordedAnswer> answers(const QString &text)
{
    return run(text).answers;
}

// A group's changes as "group: keyword old>new, ..." with " [count>count pct%]" when a count
// changed; groups apart by "; ".
QString renderGroup(const QString &group, const QList<KeywordChange> &changes)
{
    QStringList texts;
    for (const KeywordChange &change : changes) {
        QString text = QStringLiteral("%1 %2>%3")
                           .arg(change.keyword)
                           .arg(change.oldPosition)
                           .arg(change.newPosition);
        if (change.countChanged) {
            text += QStringLiteral(" [%1>%2").arg(change.oldCount, change.newCount);
            if (change.changePercent)
                text += QStringLiteral(" %1%").arg(*change.changePercent);
            text += QLatin1Char(']');
        }
        texts.append(text);
    }
    return group + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
}

// The changes by query, then the queries not compared, as " | not answered: old N, new M".
QString render(const HistoryDiff &diff)
{
    QStringList queries;
    for (const QueryDiff &query : diff.queries)
        queries.append(renderGroup(query.query, query.changes));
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
    void byName_data();
    void byName();
    void totals();
};

void TestHistoryDiff::diff_data()
{
    QTest::addColumn<QString>("oldRun");
    QTest::addColumn<QString>("newRun");
    QTest::addColumn<double>("minChangePercent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same") << "a:x=1,y=2"
                          << "a:x=1,y=2" << 0.0 << "";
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
    QTest::newRow("count from zero") << "a:x=0"
                                     << "a:x=7" << 90.0 << "a: x 1>1 [0>7]";
    QTest::newRow("filter hides small changes")
        << "a:x=100,y=100,z=100"
        << "a:x=104,y=90,z=111" << 10.0 << "a: y 2>2 [100>90 -10%], z 3>3 [100>111 11%]";
    QTest::newRow("filter keeps the move") << "a:x=100,y=1"
                                           << "a:y=1,x=101" << 5.0 << "a: y 2>1, x 1>2";
    QTest::newRow("same number written differently") << "a:x=1200"
                                                     << "a:x=1200.0" << 1.0 << "";
    // A query one run did not answer is not compared: its keywords are neither new nor
    // dropped. It is counted only when that run asked it (and it failed), not when the run never
    // planned it.
    QTest::newRow("query only in one run") << "a:x;gone:g=1"
                                           << "a:x;new:n=2" << 0.0 << "";
    QTest::newRow("query failed in one run")
        << "a:x;gone:g=1;new!"
        << "a:x;new:n=2;gone!;other!" << 0.0 << " | not answered: old 1, new 2";
    QTest::newRow("order: the new run's plan")
        << "c:x;b:x;a:x"
        << "a:y;b:y;d:y" << 0.0 << "a: y 0>1, x 1>0; b: y 0>1, x 1>0";
    QTest::newRow("newer run interrupted before any answer") << "a:x;b:y"
                                                             << "" << 0.0 << "";
    // No percentage from a base of 0 or below: the change is shown whatever the filter.
    QTest::newRow("count from below zero") << "a:x=-5,y=0"
                                           << "a:x=5,y=3" << 50.0 << "a: x 1>1 [-5>5], y 2>2 [0>3]";
    QTest::newRow("keyword twice in an answer counts at its first place")
        << "a:x=1,y=1,x=9"
        << "a:x=1,y=1" << 0.0 << "";
    QTest::newRow("empty answers") << "a:"
                                   << "a:x" << 0.0 << "a: x 0>1";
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
    QCOMPARE(render(diffRuns(run(oldRun), run(newRun), options)), expected);
}

void TestHistoryDiff::planIndexes()
{
    const HistoryDiff diff = diffAnswers(answers("a:x;b:x"), answers("c:x;d:x;b:y"));
    QCOMPARE(diff.queries.size(), 1);
    QCOMPARE(diff.queries[0].query, QStringLiteral("b"));
    QCOMPARE(diff.queries[0].oldPlanIndex, 1);
    QCOMPARE(diff.queries[0].newPlanIndex, 2);
    QCOMPARE(diff.notAnsweredInOld, 0);
    QCOMPARE(diff.notAnsweredInNew, 0);
}

void TestHistoryDiff::byName_data()
{
    QTest::addColumn<QString>("oldRun");
    QTest::addColumn<QString>("newRun");
    QTest::addColumn<QString>("expected");
    // Each keyword at its best place over the name's queries, with the count given there.
    QTest::newRow("best place over the queries") << "a:x=1,y=2;a b:y=4,x=4"
                                                 << "a:y=5,x=6;a b:z=1,x=8"
                                                 << "a: y 1>1 [4>5 25%], z 0>1, x 1>2 [1>6 500%]";
    // Listed by another query of the name: neither new nor dropped, though each query says so.
    QTest::newRow("keyword moved to another query") << "a:x;a b:y"
                                                    << "a:y;a b:x"
                                                    << "";
    QTest::newRow("new to the name and gone from it") << "a:x;a b:y;c:z"
                                                      << "a:x;a c:w;c:z,y"
                                                      << "a: w 0>1, y 1>0; c: y 0>2";
    // A text that one run answered and the other asked in vain drops nothing; one the other
    // never asked (its plan differs) counts.
    QTest::newRow("failed query left out on both sides") << "a:x;a b:y;a c:v"
                                                         << "a:x;a b!"
                                                         << "a: v 1>0";
    QTest::newRow("names in the new run's order, then the old run's")
        << "b:x;c:x"
        << "a:y;b:y"
        << "a: y 0>1; b: y 0>1, x 1>0; c: x 1>0";
}

void TestHistoryDiff::byName()
{
    QFETCH(QString, oldRun);
    QFETCH(QString, newRun);
    QFETCH(QString, expected);
    const HistoryDiff diff = diffRuns(run(oldRun), run(newRun));
    QStringList names;
    for (const NameDiff &name : diff.names)
        names.append(renderGroup(name.name, name.changes));
    QCOMPARE(names.join(QStringLiteral("; ")), expected);
}

// A keyword that moved and changed its count is counted as both, by query and by name.
void TestHistoryDiff::totals()
{
    const HistoryDiff diff
        = diffAnswers(answers("a:x=1,y=2,z=3;a b:q=1"), answers("a:y=2,x=5,n=1;a b:q=2"));
    for (const ChangeTotals &totals : {totalChanges(diff.queries), totalChanges(diff.names)}) {
        QCOMPARE(totals.added, 1);
        QCOMPARE(totals.dropped, 1);
        QCOMPARE(totals.moved, 2);
        QCOMPARE(totals.counts, 2);
    }
}

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_GUILESS_MAIN(TestHistoryDiff)
#include "TestHistoryDiff.moc"
