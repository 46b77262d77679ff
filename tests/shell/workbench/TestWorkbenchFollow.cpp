/*
 * Checks that an open workbench keeps up with a history file that is being written. Each test gets
 * a fresh history with one finished run from init(), then writes through a second HistoryStore on
 * the same path or starts a separate writer process. The window learns of the changes through its
 * HistoryFollower, so the tests wait on signals or retry comparisons instead of reading at once. A
 * RunLock held by the writing side tells a run in progress from one that broke off.
 */
#include "HistoryFollower.h"
#include "HistoryStore.h"
#include "KeywordTable.h"
#include "MinedKeywordModel.h"
#include "RecordedRuns.h"
#include "RunListModel.h"
#include "RunLock.h"
#include "RunsPanel.h"
#include "ScratchSettings.h"
#include "WorkbenchWindow.h"

#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QStringList columnTexts(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// Reads the table's filtered model, so a run that is not listed yet, or is hidden by the filter,
// gives an empty string; QTRY_COMPARE then simply tries again.
QString statusOf(RunsPanel *panel, qint64 run)
{
    const QAbstractItemModel *model = panel->table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(RunListModel::RunIdRole).toLongLong() == run)
            return model->index(row, RunListModel::StatusColumn).data().toString();
    }
    return {};
}

// Splits each text at its first colon: 宁夏枸杞:100 becomes the keyword 宁夏枸杞 with 100 beside it, and
// further colons would stay in the second part.
QueryResult answerOf(const QStringList &keywords)
{
    QueryResult result;
    result.httpStatus = 200;
    for (const QString &keyword : keywords)
        result.suggestions.append(
            Suggestion{keyword.section(u':', 0, 0), keyword.section(u':', 1)});
    return result;
}

} // namespace

// The workbench open while runs start, grow and end: in this process, and in another one
// writing the same file.
class TestWorkbenchFollow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void runOfThisProcessGrowsAndEnds();
    void growingRunReadAgainAtMostEveryInterval();
    void firstRunOfAnEmptyHistory();
    void runOfAnotherProcess_data();
    void runOfAnotherProcess();

private:
    // A workbench on the newest run, following the history every few milliseconds.
    std::unique_ptr<WorkbenchWindow> open();

    test::ScratchSettings m_settings;
    QTemporaryDir m_dir;
    QString m_path;
    // The run init() records, which windows must go on showing while others begin.
    qint64 m_first = 0;
};

void TestWorkbenchFollow::initTestCase()
{
    QVERIFY(m_settings.isValid());
}

// Runs before each test and each data row, so nothing written by one is seen by the next.
void TestWorkbenchFollow::init()
{
    m_settings.reset();
    // The data tag keeps the two rows of runOfAnotherProcess apart, as in
    // runOfAnotherProcess-killed.sqlite3; without a tag the name ends in a bare hyphen.
    m_path = QDir(m_dir.path())
                 .filePath(u"%1-%2.sqlite3"_s.arg(QString::fromLatin1(QTest::currentTestFunction()),
                     QString::fromLatin1(QTest::currentDataTag())));
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    QVERIFY(store);
    // Dated an hour back so that runs begun by the tests are newer and come first in the list.
    m_first = test::recordRun(store->writer(), {u"枸杞"_s},
        {{u"枸杞"_s, {u"宁夏枸杞:100"_s, u"枸杞子:50"_s}}},
        QDateTime::currentDateTimeUtc().addSecs(-3600), RunStatus::Finished);
    QVERIFY(m_first);
}

std::unique_ptr<WorkbenchWindow> TestWorkbenchFollow::open()
{
    auto window = std::make_unique<WorkbenchWindow>(m_path);
    // The history is looked at every 20 ms, and a growing run is read again at most every 300 ms,
    // which keeps the waits below short.
    window->follower()->setIntervals(20ms, 300ms);
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    QSignalSpy compared(window.get(), &WorkbenchWindow::changesShown);
    window->showRun(0);
    window->show();
    // The comparison may finish while the first wait is still running, so its spy is checked
    // before waiting on it. Returning earlier would let a late changesShown fall into the test
    // itself.
    if (!shown.wait(10'000) || (compared.isEmpty() && !compared.wait(10'000)))
        return nullptr;
    return window;
}

void TestWorkbenchFollow::runOfThisProcessGrowsAndEnds()
{
    const auto window = open();
    QVERIFY(window);
    QCOMPARE(window->shownRun(), m_first);
    RunsPanel *runs = window->runsPanel();
    QVERIFY(window->follower()->isFollowing());

    // A run begins: listed without asking, the run shown stays shown.
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    QVERIFY(store);
    // A reference into store, which must therefore outlive it.
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {u"红枣"_s}, {}, u"digest"_s);
    // Held until the test returns: a run with no end recorded and no lock would be listed as 已中断
    // instead of 进行中.
    RunLock lock;
    QVERIFY(lock.acquire(m_path, run));
    QTRY_COMPARE(runs->runs().size(), 2);
    QCOMPARE(statusOf(runs, run), u"进行中"_s);
    QCOMPARE(window->shownRun(), m_first);
    QCOMPARE(runs->chosenRun().value_or(RunInfo()).id, m_first);

    // The seller looks at it as it grows: a filter, a keyword chosen, the table scrolled.
    QVERIFY(runs->selectRun(run));
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    window->showRun(run);
    QVERIFY(shown.wait(5000));
    QStringList answer;
    // Gives 红枣0 with 100 down to 红枣59 with 41, each number different, so the sorted order is
    // fixed.
    for (int i = 0; i < 60; ++i)
        answer.append(u"红枣%1:%2"_s.arg(i).arg(100 - i));
    QVERIFY(writer.recordQuery(run, MinedQuery{u"红枣"_s, u"红枣"_s, 0, 0}, answerOf(answer)));
    KeywordTable *keywords = window->keywordTable();
    // This is the unfiltered model; the filtered and sorted one belongs to the table.
    QTRY_COMPARE(keywords->model()->rowCount(), 60);
    keywords->filterEdit()->setText(u"红枣"_s);
    QTableView *table = keywords->table();
    // The fewest 次数 first.
    table->sortByColumn(1, Qt::AscendingOrder);
    // Also shows that the numbers sort as numbers: as text, 100 would come before 41.
    QCOMPARE(table->model()->index(0, 0).data().toString(), u"红枣59"_s);
    // Row 30 counts up from 41 to 71, which is 红枣29.
    const QModelIndex chosen = table->model()->index(30, 0);
    table->selectionModel()->setCurrentIndex(
        chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollTo(chosen, QAbstractItemView::PositionAtTop);
    // Kept as text because a QModelIndex must not be relied on once the model has changed.
    const QString chosenKeyword = chosen.data().toString();
    // Proves the table really scrolled; at the very top, the check for a kept position would mean
    // little.
    QVERIFY(table->verticalScrollBar()->value() > 0);
    const QString top = table->indexAt(QPoint(0, 0)).data().toString();
    QCOMPARE(top, chosenKeyword);

    // 红枣干 with 5 and 新疆红枣干 with 3 pass the filter and sort above 41, pushing the chosen row from
    // 30 to 32. 蜜枣 lacks 红枣 and is filtered out, hence 63 keywords but 62 rows.
    QVERIFY(writer.recordQuery(run, MinedQuery{u"红枣"_s, u"红枣干"_s, 1, 1},
        answerOf({u"红枣干:5"_s, u"新疆红枣干:3"_s, u"蜜枣:1"_s})));
    QTRY_COMPARE(keywords->model()->rowCount(), 63);
    QCOMPARE(keywords->filterEdit()->text(), u"红枣"_s);
    QCOMPARE(table->model()->rowCount(), 62);
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), chosenKeyword);
    // The same keyword at the top, though two rows came in above it.
    QCOMPARE(table->indexAt(QPoint(0, 0)).data().toString(), top);
    QCOMPARE(table->model()->index(0, 0).data().toString(), u"新疆红枣干"_s);
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(window->shownRun(), run);

    // It ends: said in the list and of the run shown.
    QVERIFY(writer.endRun(run, RunStatus::Finished));
    QTRY_COMPARE(statusOf(runs, run), u"已完成"_s);
    QTRY_VERIFY(window->statusLabel()->text().contains(u"已完成"_s));
    QCOMPARE(runs->chosenRun().value_or(RunInfo()).id, run);
}

void TestWorkbenchFollow::growingRunReadAgainAtMostEveryInterval()
{
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {u"红枣"_s}, {}, u"digest"_s);
    RunLock lock;
    // Taken before the window opens, so the run is in progress from the first look.
    QVERIFY(lock.acquire(m_path, run));
    const auto window = open();
    QVERIFY(window);
    QCOMPARE(window->shownRun(), run);
    // Looked at only when asked to, and a growing run read again an hour after it was read.
    HistoryFollower *follower = window->follower();
    // Set after open(), which needs the short intervals to get going. From here on a look happens
    // through poll().
    follower->setIntervals(std::chrono::hours(1), std::chrono::hours(1));
    QSignalSpy listed(window.get(), &WorkbenchWindow::runsListed);
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    QVERIFY(writer.recordQuery(
        run, MinedQuery{u"红枣"_s, u"红枣"_s, 0, 0}, answerOf({u"新疆红枣:9"_s, u"灰枣:3"_s})));
    follower->poll();
    QVERIFY(listed.wait(5000));
    // The list has taken in the new answer, so the follower did see the growth; the keyword table
    // must still wait.
    QCOMPARE(window->runsPanel()->runs().first().answered, 1);
    // Leaves time for an unwanted reading to arrive, since an empty spy proves nothing right after
    // the poll.
    QTest::qWait(100);
    QVERIFY(shown.isEmpty());
    QCOMPARE(window->keywordTable()->model()->rowCount(), 0);
    // Ended: read again at once.
    QVERIFY(writer.endRun(run, RunStatus::Finished));
    // The hour has not passed, so it is the end of the run that lets the reading through.
    follower->poll();
    QVERIFY(shown.wait(5000));
    QCOMPARE(window->keywordTable()->model()->rowCount(), 2);
    QVERIFY(window->statusLabel()->text().contains(u"已完成"_s));
}

void TestWorkbenchFollow::firstRunOfAnEmptyHistory()
{
    // Replaces the path set by init(), whose history already holds a run.
    m_path = QDir(m_dir.path()).filePath(u"empty.sqlite3"_s);
    WorkbenchWindow window(m_path);
    window.follower()->setIntervals(20ms, 300ms);
    QSignalSpy listed(&window, &WorkbenchWindow::runsListed);
    window.showRun(0);
    window.show();
    QVERIFY(listed.wait(5000));
    QVERIFY(window.statusLabel()->text().contains(u"历史记录还是空的"_s));
    // 0 stands for no run shown.
    QCOMPARE(window.shownRun(), 0);
    // The first run shows once it is recorded.
    QSignalSpy shown(&window, &WorkbenchWindow::runShown);
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    QVERIFY(store);
    const qint64 run = test::recordRun(store->writer(), {u"红枣"_s},
        {{u"红枣"_s, {u"新疆红枣:9"_s}}}, QDateTime::currentDateTimeUtc(), RunStatus::Finished);
    QVERIFY(shown.wait(5000));
    QCOMPARE(window.shownRun(), run);
    QCOMPARE(window.runsPanel()->chosenRun().value_or(RunInfo()).id, run);
    QCOMPARE(window.keywordTable()->model()->rowCount(), 1);
}

void TestWorkbenchFollow::runOfAnotherProcess_data()
{
    // The column name has to match the variable in QFETCH.
    QTest::addColumn<bool>("killed");
    QTest::newRow("ends") << false;
    QTest::newRow("killed") << true;
}

void TestWorkbenchFollow::runOfAnotherProcess()
{
    QFETCH(bool, killed);
    const auto window = open();
    QVERIFY(window);
    RunsPanel *runs = window->runsPanel();
    // Set before the run exists: it hides 枸杞, so the row that appears later can be only the other
    // process's.
    runs->filterEdit()->setText(u"远方"_s);
    QCOMPARE(runs->table()->model()->rowCount(), 0);

    QProcess writer;
    // The third argument is the number of queries: 40 are soon done, while ten million leave the
    // process still writing when it is killed.
    writer.start(QStringLiteral(QUEYU_HISTORY_WRITER),
        {m_path, u"远方"_s, killed ? u"10000000"_s : u"40"_s, u"4"_s});
    QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
    // The filter stays, and lets the new run through.
    QTRY_COMPARE_WITH_TIMEOUT(runs->table()->model()->rowCount(), 1, 10'000);
    QCOMPARE(runs->filterEdit()->text(), u"远方"_s);
    // The id is given out in the other process, so it has to be read from the list.
    const qint64 run
        = runs->table()->model()->index(0, 0).data(RunListModel::RunIdRole).toLongLong();
    QVERIFY(run != m_first);
    QCOMPARE(window->shownRun(), m_first);
    if (killed) {
        QTRY_COMPARE(statusOf(runs, run), u"进行中"_s);
        writer.kill();
        QVERIFY(writer.waitForFinished(10'000));
        // Nothing written to say so: its lock is gone.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(runs, run), u"已中断"_s, 10'000);
    } else {
        // The process may have ended while the comparisons above ran the event loop, and
        // waitForFinished() returns false for one that is no longer running.
        QVERIFY(writer.state() == QProcess::NotRunning || writer.waitForFinished(10'000));
        QCOMPARE(writer.exitCode(), 0);
        QTRY_COMPARE(statusOf(runs, run), u"已完成"_s);
        QTRY_COMPARE(runs->runs().first().queries, 40);
        // The filter leaves a single row, so the whole column is one text.
        QCOMPARE(
            columnTexts(runs->table()->model(), RunListModel::QueriesColumn), QStringList{u"40"_s});
    }
}

QTEST_MAIN(TestWorkbenchFollow)
#include "TestWorkbenchFollow.moc"
