/*
 * Tests the list of runs in two parts: the caption made from a run's names, and how the model
 * turns a new list into signals for its views. The model is given whole lists each time and must
 * work out the difference itself, so signal spies count the insertions, removals, changes and
 * resets it announces. Runs are matched by id, and a reset is accepted only when the runs that
 * stay have changed their order.
 */
#include "RunListModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

class TestRunListModel : public QObject
{
    Q_OBJECT

private slots:
    void namesCaption_data();
    void namesCaption();
    void runsChangeInPlace();
    void runsReorderedReset();
};

namespace {

// The id is also added to the start time in seconds, so a higher id is a later run. Two runs made
// with the same arguments are equal, which the "nothing said" check relies on.
RunInfo runOf(qint64 id, int queries = 0)
{
    RunInfo run;
    run.id = id;
    run.names = {u"枸杞"_s};
    run.queries = queries;
    run.started = QDateTime(QDate(2026, 12, 14), QTime(9, 41), Qt::UTC).addSecs(id);
    return run;
}

QList<qint64> idsOf(const RunListModel &model)
{
    QList<qint64> ids;
    for (const RunInfo &run : model.runs())
        ids.append(run.id);
    return ids;
}

} // namespace

void TestRunListModel::namesCaption_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("caption");
    QStringList sixty;
    for (int i = 1; i <= 60; ++i)
        sixty.append(u"保温杯%1"_s.arg(i));
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("a few, whole") << QStringList{u"枸杞"_s, u"红枣"_s} << u"枸杞，红枣"_s;
    // Five names of 4 characters and four separators make exactly 24, the limit the test passes.
    // The count at the end comes on top of that.
    QTest::newRow("as many as fit, then the count")
        << sixty << u"保温杯1，保温杯2，保温杯3，保温杯4，保温杯5 等 60 个"_s;
    // The name has 25 characters, one too many: 23 are kept and the ellipsis is the 24th.
    QTest::newRow("one name longer than a caption")
        << QStringList{u"不锈钢保温杯男女学生大容量便携带茶隔泡茶杯子大号款"_s}
        << u"不锈钢保温杯男女学生大容量便携带茶隔泡茶杯子大…"_s;
    QTest::newRow("a long first name, and more")
        << QStringList{u"不锈钢保温杯男女学生大容量便携带茶隔泡茶杯子大号款"_s, u"红枣"_s}
        << u"不锈钢保温杯男女学生大容量便携带茶隔泡茶杯子大… 等 2 个"_s;
}

void TestRunListModel::namesCaption()
{
    QFETCH(QStringList, names);
    QFETCH(QString, caption);
    QCOMPARE(runNamesCaption(names, 24), caption);
}

void TestRunListModel::runsChangeInPlace()
{
    RunListModel model;
    model.setRuns({runOf(3), runOf(2), runOf(1)});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A persistent index is moved by the model's row signals, but a reset would make it invalid.
    // It shows whether a selection on run 2 would survive the update.
    const QPersistentModelIndex two = model.index(1, 0);
    // A run began, one was deleted, one grew.
    model.setRuns({runOf(4), runOf(3, 7), runOf(2)});
    QCOMPARE(idsOf(model), (QList<qint64>{4, 3, 2}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 0);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(changed.size(), 1);
    // Run 3 was in row 0 and is reported as changed in row 1, below the inserted run 4.
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(model.index(1, RunListModel::QueriesColumn).data().toInt(), 7);
    // The views' indexes follow their runs.
    QCOMPARE(two.row(), 2);
    QCOMPARE(two.data(RunListModel::RunIdRole).toLongLong(), 2);
    // The same again: nothing said.
    model.setRuns({runOf(4), runOf(3, 7), runOf(2)});
    // The three are the one insertion, one removal and one change from the update before; the
    // second, equal list adds none.
    QCOMPARE(inserted.size() + removed.size() + changed.size() + reset.size(), 3);
}

void TestRunListModel::runsReorderedReset()
{
    RunListModel model;
    model.setRuns({runOf(3), runOf(2), runOf(1)});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Run 1 goes and the two that stay swap places. Single insertions and removals do not describe
    // that, so one reset is expected.
    model.setRuns({runOf(2), runOf(3)});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(idsOf(model), (QList<qint64>{2, 3}));
}

QTEST_MAIN(TestRunListModel)
#include "TestRunListModel.moc"
