#include "ChangeModel.h"
#include "ChangesPanel.h"
#include "ChartWidget.h"
#include "HistoryStore.h"
#include "KeywordTable.h"
#include "LoopbackServer.h"
#include "MinedKeywordModel.h"
#include "MiningDigest.h"
#include "MiningPage.h"
#include "OffscreenScreen.h"
#include "PageControls.h"
#include "RecordedRuns.h"
#include "RootWordModel.h"
#include "RootsPanel.h"
#include "RunContinuation.h"
#include "RunListModel.h"
#include "RunLock.h"
#include "RunsPanel.h"
#include "ScratchSettings.h"
#include "TitleBuilderPanel.h"
#include "WindowHistory.h"
#include "WordListEditor.h"
#include "WorkbenchLauncher.h"
#include "WorkbenchWindow.h"
#include "XlsxCells.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

// Reads the display text in the model's present row order, so callers check sorting and filtering
// along with the content.
QStringList columnTexts(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// Empty when the file cannot be opened. Callers have to rule that out, since two failed reads
// would compare equal.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// The workbench over a small history: two runs of 枸杞 a day apart, one of 红枣 that was killed
// and one of 红枣 that another process still records.
class TestWorkbench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensOnRun();
    void listsRuns();
    void filtersRunsByName();
    void buttonsFollowMouseChoice();
    void rootClickFiltersKeywords();
    void titleIsTheRunsOwn();
    void showsChanges();
    void chartSaysWhatTheRowSays();
    void deleteAsksThenRemoves_data();
    void deleteAsksThenRemoves();
    void savedDictionaryRecountsRoots();
    void rootsOfOneNameAndKind();
    void browsingLeavesHistoryUntouched();
    void opensFromMiningPage();
    void opensAHistoryThatCannotBeWritten();
    void continuesInterruptedRun();

private:
    // Each answer pairs a query with its keywords written as "keyword:count", in listed order, so
    // a keyword's place is its index plus one. Without an end status the run stays open. Returns 0
    // when the history cannot be opened.
    qint64 addRun(const QStringList &names, const QList<std::pair<QString, QStringList>> &answers,
        int hoursAgo, std::optional<RunStatus> end);
    // A workbench on run (0: the newest) with everything read.
    std::unique_ptr<WorkbenchWindow> openOn(qint64 run);
    // Points the window's history at the test's file.
    void useHistoryFile();

    test::ScratchSettings m_settings;
    QTemporaryDir m_dir;
    QString m_path;
    qint64 m_older = 0, m_newer = 0, m_killed = 0, m_running = 0;
    // Held by the test itself from init() to cleanup(), which makes m_running look like a run
    // still being recorded elsewhere.
    RunLock m_runningLock;
};

void TestWorkbench::initTestCase()
{
    QVERIFY(m_settings.isValid());
}

qint64 TestWorkbench::addRun(const QStringList &names,
    const QList<std::pair<QString, QStringList>> &answers, int hoursAgo,
    std::optional<RunStatus> end)
{
    // The store lives only for this call, so the file is closed again before a window opens it or
    // a test hashes it.
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    return store ? test::recordRun(store->writer(), names, answers,
               QDateTime::currentDateTimeUtc().addSecs(-3600 * hoursAgo), end)
                 : 0;
}

void TestWorkbench::init()
{
    m_settings.reset();
    m_runningLock.release();
    // The name joins test function and data row, as in deleteAsksThenRemoves-cancelled.sqlite3, so
    // a run deleted in one row is still there in the next. Without a data row the part after the
    // dash is empty.
    m_path = QDir(m_dir.path())
                 .filePath(u"%1-%2.sqlite3"_s.arg(QString::fromLatin1(QTest::currentTestFunction()),
                     QString::fromLatin1(QTest::currentDataTag())));
    // The two 枸杞 runs are made to differ: 枸杞子 moves from place 2 to 1 and 宁夏枸杞 from 1 to 2, 黑枸杞
    // drops out and 枸杞茶 comes in. Only the newer run also asks for 枸杞子, so that answer has no
    // earlier one to be compared with.
    m_older
        = addRun({u"枸杞"_s}, {{u"枸杞"_s, {u"宁夏枸杞:100"_s, u"枸杞子:50"_s, u"黑枸杞:20"_s}}},
            48, RunStatus::Finished);
    m_newer = addRun({u"枸杞"_s},
        {{u"枸杞"_s, {u"枸杞子:80"_s, u"宁夏枸杞:100"_s, u"枸杞茶:5"_s}},
            {u"枸杞子"_s, {u"枸杞子:80"_s, u"宁夏枸杞子:7"_s}}},
        24, RunStatus::Finished);
    // Recorded without an end, just like m_running below. The lock taken on m_running is the only
    // thing that tells the killed run from the live one.
    m_killed = addRun({u"红枣"_s}, {{u"红枣"_s, {u"新疆红枣:9"_s}}}, 12, std::nullopt);
    m_running = addRun({u"红枣"_s}, {}, 1, std::nullopt);
    QVERIFY(m_running);
    // Taken last, because the lock is for a run's id, which exists only once the run is recorded.
    QVERIFY(m_runningLock.acquire(m_path, m_running));
}

void TestWorkbench::cleanup()
{
    m_runningLock.release();
}

std::unique_ptr<WorkbenchWindow> TestWorkbench::openOn(qint64 run)
{
    auto window = std::make_unique<WorkbenchWindow>(m_path);
    // All three spies are in place before showRun() starts the reading, so no signal can slip by.
    QSignalSpy listed(window.get(), &WorkbenchWindow::runsListed);
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    QSignalSpy compared(window.get(), &WorkbenchWindow::changesShown);
    window->showRun(run);
    window->show();
    // An empty spy after the wait means the list never came. The null result makes the caller's
    // QVERIFY(window) fail instead of letting it test a half-filled window.
    if (!listed.wait(10'000) && listed.isEmpty())
        return nullptr;
    // This signal and the next may already have come during the wait before, and waiting for
    // another would then run into the timeout. So the spy is looked at first.
    if (shown.isEmpty() && !shown.wait(10'000))
        return nullptr;
    // Needed for a run with nothing before it as well: openOn(m_older) counts on this signal even
    // though no earlier 枸杞 run exists.
    if (compared.isEmpty() && !compared.wait(10'000))
        return nullptr;
    return window;
}

void TestWorkbench::opensOnRun()
{
    const auto window = openOn(m_newer);
    QVERIFY(window);
    QCOMPARE(window->shownRun(), m_newer);
    QVERIFY(window->windowTitle().contains(u"枸杞"_s));
    KeywordTable *table = window->keywordTable();
    // Each keyword once, in the order first listed, with the query that listed it first.
    QCOMPARE(columnTexts(table->model(), 0),
        (QStringList{u"枸杞子"_s, u"宁夏枸杞"_s, u"枸杞茶"_s, u"宁夏枸杞子"_s}));
    QCOMPARE(table->model()->rows().at(3).query, u"枸杞子"_s);
    QCOMPARE(table->shownLabel()->text(), u"显示 4 / 4"_s);
    // The run's count of listings (its answers' 3 + 2, as the run list has it) beside the
    // distinct keywords its table holds.
    const QString status = window->findChild<QLabel *>(u"statusLabel"_s)->text();
    QVERIFY2(status.contains(u"列出 5 次，不同关键词 4 个"_s), qPrintable(status));
    // 枸杞子: listed 1st and 1st, heat 2; 新 only for what the earlier answer lacked.
    QCOMPARE(
        table->model()->index(0, MinedKeywordModel::HeatColumn).data().toString(), u"2.0000"_s);
    QCOMPARE(table->model()->index(0, MinedKeywordModel::AppearancesColumn).data().toInt(), 2);
    QCOMPARE(table->model()->index(1, MinedKeywordModel::BestPositionColumn).data().toInt(), 2);
    QCOMPARE(columnTexts(table->model(), MinedKeywordModel::NewColumn),
        (QStringList{QString(), QString(), u"新"_s, QString()}));

    // The columns in the order a seller reads them.
    QHeaderView *header = table->table()->horizontalHeader();
    QStringList titles;
    for (int visual = 0; visual < header->count(); ++visual)
        titles.append(
            table->model()->headerData(header->logicalIndex(visual), Qt::Horizontal).toString());
    QCOMPARE(titles,
        (QStringList{u"关键词"_s, u"分词"_s, u"次数"_s, u"热度"_s, u"出现"_s, u"最佳排名"_s,
            u"层级"_s, u"来源"_s, u"新"_s}));
    QVERIFY(window->rootsPanel()->table()->model()->rowCount() > 0);
    // The chart of the hottest roots, hottest first, and the title builder on the root words.
    const RootWordTable &roots = window->rootsPanel()->rootWords();
    const QList<ChartBar> bars = window->rootsPanel()->chart()->data().bars;
    QCOMPARE(bars.size(), std::min<qsizetype>(20, roots.roots.size()));
    QCOMPARE(bars.first().label, roots.roots.first().word);
    QCOMPARE(bars.first().value, roots.roots.first().heat);
    QVERIFY(window->rootsPanel()->titlePanel()->isVisibleTo(window.get()));
    // Asked for again (工作台 pressed again): read again, and said so.
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    window->showRun(m_newer);
    QVERIFY(shown.wait(5000));
    QVERIFY2(window->statusLabel()->text().contains(u"关键词 4 个"_s),
        qPrintable(window->statusLabel()->text()));
    // It fits a screen 1024 pixels wide.
    QVERIFY2(window->minimumSizeHint().width() <= 1000,
        qPrintable(QString::number(window->minimumSizeHint().width())));
}

void TestWorkbench::listsRuns()
{
    const auto window = openOn(0);
    QVERIFY(window);
    // The newest run is shown when none is asked for.
    QCOMPARE(window->shownRun(), m_running);
    const QAbstractItemModel *runs = window->runsPanel()->table()->model();
    QCOMPARE(
        columnTexts(runs, 5), (QStringList{u"进行中"_s, u"已中断"_s, u"已完成"_s, u"已完成"_s}));
    QCOMPARE(columnTexts(runs, 2), (QStringList{u"红枣"_s, u"红枣"_s, u"枸杞"_s, u"枸杞"_s}));
    // Keywords: what the answers listed, each answer's own (3 + 2), and so titled.
    QCOMPARE(runs->index(2, 4).data().toInt(), 5);
    QCOMPARE(runs->headerData(4, Qt::Horizontal).toString(), u"列出次数"_s);
    // Running: not to be deleted.
    QVERIFY(!window->runsPanel()->deleteButton()->isEnabled());
    window->runsPanel()->selectRun(m_killed);
    QVERIFY(window->runsPanel()->deleteButton()->isEnabled());
}

void TestWorkbench::filtersRunsByName()
{
    const auto window = openOn(m_newer);
    QVERIFY(window);
    RunsPanel *panel = window->runsPanel();
    panel->filterEdit()->setText(u"枸杞"_s);
    QCOMPARE(panel->table()->model()->rowCount(), 2);
    QCOMPARE(panel->countLabel()->text(), u"显示 2 / 4 次运行"_s);
    // The run shown stays chosen.
    QCOMPARE(panel->chosenRun().value_or(RunInfo()).id, m_newer);
    panel->filterEdit()->clear();
    QCOMPARE(panel->table()->model()->rowCount(), 4);
}

void TestWorkbench::buttonsFollowMouseChoice()
{
    const auto window = openOn(m_running);
    QVERIFY(window);
    RunsPanel *panel = window->runsPanel();
    QVERIFY(!panel->deleteButton()->isEnabled());
    QVERIFY(!panel->resumeButton()->isEnabled());
    QTableView *table = panel->table();
    const QModelIndex killed = table->model()->index(1, 0);
    QCOMPARE(killed.data(RunListModel::RunIdRole).toLongLong(), m_killed);
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(killed).center());
    QCOMPARE(panel->chosenRun().value_or(RunInfo()).id, m_killed);
    QVERIFY(panel->deleteButton()->isEnabled());
    QVERIFY(panel->resumeButton()->isEnabled());
    QVERIFY(shown.wait(5000));
    QCOMPARE(window->shownRun(), m_killed);
    // Back on the running run, with the mouse again: neither applies.
    const QModelIndex running = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(running).center());
    QVERIFY(!panel->deleteButton()->isEnabled());
    QVERIFY(!panel->resumeButton()->isEnabled());
}

void TestWorkbench::rootClickFiltersKeywords()
{
    const auto window = openOn(m_newer);
    QVERIFY(window);
    QTableView *roots = window->rootsPanel()->table();
    const QStringList words = columnTexts(roots->model(), 0);
    const int row = int(words.indexOf(u"宁夏"_s));
    QVERIFY2(row >= 0, qPrintable(words.join(u' ')));
    const QModelIndex index = roots->model()->index(row, 0);
    roots->scrollTo(index);
    QTest::mouseClick(roots->viewport(), Qt::LeftButton, {}, roots->visualRect(index).center());
    KeywordTable *table = window->keywordTable();
    QCOMPARE(table->filterEdit()->text(), u"宁夏"_s);
    QCOMPARE(table->shownLabel()->text(), u"显示 2 / 4"_s);
    // A click only filters; a double-click puts the root in the title, and a click on it then
    // filters again and leaves the title as it is.
    TitleBuilderPanel *title = window->rootsPanel()->titlePanel();
    QVERIFY(title->words(TitleBuilderPanel::Mark::Must).isEmpty());
    table->filterEdit()->clear();
    QTest::mouseDClick(roots->viewport(), Qt::LeftButton, {}, roots->visualRect(index).center());
    QCOMPARE(title->words(TitleBuilderPanel::Mark::Must), QStringList{u"宁夏"_s});
    QVERIFY(title->titleEdit()->toPlainText().contains(u"宁夏"_s));
    table->filterEdit()->clear();
    QTest::mouseClick(roots->viewport(), Qt::LeftButton, {}, roots->visualRect(index).center());
    QCOMPARE(table->filterEdit()->text(), u"宁夏"_s);
    QCOMPARE(title->words(TitleBuilderPanel::Mark::Must), QStringList{u"宁夏"_s});
    // Taking it out is an action of its own, in the table's context menu.
    QAction *add = window->rootsPanel()->addToTitleAction();
    QAction *remove = window->rootsPanel()->removeFromTitleAction();
    QVERIFY(roots->actions().contains(remove));
    QVERIFY(!add->isEnabled());
    QVERIFY(remove->isEnabled());
    remove->trigger();
    QVERIFY(title->words(TitleBuilderPanel::Mark::Must).isEmpty());
    QVERIFY(add->isEnabled());
    QVERIFY(!remove->isEnabled());
    add->trigger();
    QCOMPARE(title->words(TitleBuilderPanel::Mark::Must), QStringList{u"宁夏"_s});

    // The root words export as the keywords do, with Chinese titles.
    const QString csv = QDir(m_dir.path()).filePath(u"roots.csv"_s);
    QVERIFY(window->rootsPanel()->exportCsv(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readLine().startsWith("\xEF\xBB\xBF词根,关键词数,热度"));
}

void TestWorkbench::titleIsTheRunsOwn()
{
    const auto window = openOn(m_newer);
    QVERIFY(window);
    TitleBuilderPanel *title = window->rootsPanel()->titlePanel();
    title->addWord(u"宁夏"_s);
    title->autoCompose();
    QVERIFY(title->title().text.contains(u"宁夏"_s));
    const QString composed = title->title().text;
    const QStringList added = title->words(TitleBuilderPanel::Mark::Auto);
    QVERIFY(!added.isEmpty());
    const auto choose = [&](qint64 run) {
        QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
        QTableView *runs = window->runsPanel()->table();
        int row = 0;
        while (runs->model()->index(row, 0).data(RunListModel::RunIdRole).toLongLong() != run)
            ++row;
        const QRect rect = runs->visualRect(runs->model()->index(row, 0));
        QTest::mouseClick(runs->viewport(), Qt::LeftButton, {}, rect.center());
        return shown.wait(5000);
    };
    // Another run starts with a title of its own, which it keeps.
    QVERIFY(choose(m_older));
    QCOMPARE(window->shownRun(), m_older);
    QVERIFY(title->title().text.isEmpty());
    QVERIFY(title->wordList()->count() == 0);
    title->addWord(u"黑枸杞"_s);
    // Back on a run: its last title.
    QVERIFY(choose(m_newer));
    QCOMPARE(title->words(TitleBuilderPanel::Mark::Must), QStringList{u"宁夏"_s});
    QCOMPARE(title->words(TitleBuilderPanel::Mark::Auto), added);
    QCOMPARE(title->title().text, composed);
    QVERIFY(choose(m_older));
    QCOMPARE(title->words(TitleBuilderPanel::Mark::Must), QStringList{u"黑枸杞"_s});
}

namespace {

// The rows of the changes table as "keyword kind", in the table's order.
QStringList changeRows(const ChangesPanel *changes)
{
    const QAbstractItemModel *model = changes->table()->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append(model->index(row, ChangeModel::KeywordColumn).data().toString() + u' '
            + model->index(row, ChangeModel::KindColumn).data().toString());
    return rows;
}

} // namespace

void TestWorkbench::showsChanges()
{
    const auto window = openOn(m_newer);
    QVERIFY(window);
    ChangesPanel *changes = window->changesPanel();
    QCOMPARE(changes->olderRun(), m_older);
    // By name: 宁夏枸杞子, which only the newer run's query 枸杞子 lists, is new to the name; a
    // keyword that moved and changed its count is both, and counted as both.
    QCOMPARE(changeRows(changes),
        (QStringList{u"枸杞子 排名变化、次数变化"_s, u"宁夏枸杞 排名变化"_s, u"宁夏枸杞子 新"_s,
            u"枸杞茶 新"_s, u"黑枸杞 掉出"_s}));
    QCOMPARE(changes->summaryLabel()->text(), u"新 2 · 掉出 1 · 排名变化 2 · 次数变化 1"_s);
    QCOMPARE(changes->table()->model()->headerData(ChangeModel::NewPositionColumn, Qt::Horizontal),
        u"现最佳排名"_s);

    // By query: only the query both runs answered.
    changes->viewBox()->setCurrentIndex(1);
    QCOMPARE(changeRows(changes),
        (QStringList{u"枸杞子 排名变化、次数变化"_s, u"宁夏枸杞 排名变化"_s, u"枸杞茶 新"_s,
            u"黑枸杞 掉出"_s}));
    QCOMPARE(
        changes->summaryLabel()->text(), u"新 1 · 掉出 1 · 排名变化 2 · 次数变化 1，共 1 次查询"_s);

    // One kind at a time, and sorted by a column.
    changes->kindBox()->setCurrentIndex(changes->kindBox()->findText(u"次数变化"_s));
    QCOMPARE(changeRows(changes), QStringList{u"枸杞子 排名变化、次数变化"_s});
    changes->kindBox()->setCurrentIndex(0);
    changes->viewBox()->setCurrentIndex(0);
    changes->table()->sortByColumn(ChangeModel::OldPositionColumn, Qt::AscendingOrder);
    QCOMPARE(changeRows(changes),
        (QStringList{u"宁夏枸杞 排名变化"_s, u"枸杞子 排名变化、次数变化"_s, u"黑枸杞 掉出"_s,
            u"宁夏枸杞子 新"_s, u"枸杞茶 新"_s}));

    // A keyword's place across the runs.
    QSignalSpy seen(window.get(), &WorkbenchWindow::sightingsShown);
    const QModelIndex second = changes->table()->model()->index(1, ChangeModel::KeywordColumn);
    QTest::mouseClick(changes->table()->viewport(), Qt::LeftButton, {},
        changes->table()->visualRect(second).center());
    QVERIFY(seen.wait(5000));
    // Its place in each run that listed it (first place on top), and its count on the right.
    const ChartData &chart = changes->chart()->data();
    QCOMPARE(chart.xLabels.size(), 2);
    QCOMPARE(chart.series.size(), 2);
    QCOMPARE(chart.series.at(0).values, (QList<double>{2, 1}));
    QCOMPARE(chart.series.at(1).values, (QList<double>{50, 80}));
    QVERIFY(chart.series.at(1).secondAxis);
    QVERIFY(chart.valueReversed);
    QVERIFY(chart.title.contains(u"枸杞子"_s));

    // 最小变化 leaves out smaller count changes, as diff --min-change does.
    QSignalSpy compared(window.get(), &WorkbenchWindow::changesShown);
    changes->minChangeBox()->setValue(50);
    QVERIFY(compared.wait(5000));
    QCOMPARE(changes->olderRun(), m_older);
}

void TestWorkbench::chartSaysWhatTheRowSays()
{
    // 桂圆干 stands first in the answers to 桂圆干 in both runs, but moves from 2 to 3 in those
    // to 桂圆: by name it has not moved, by query 桂圆 it has.
    const qint64 older = addRun({u"桂圆"_s},
        {{u"桂圆"_s, {u"桂圆肉:5"_s, u"桂圆干:9"_s}},
            {u"桂圆干"_s, {u"桂圆干:9"_s, u"桂圆干货:3"_s}}},
        6, RunStatus::Finished);
    const qint64 newer = addRun({u"桂圆"_s},
        {{u"桂圆"_s, {u"桂圆肉:5"_s, u"桂圆茶:2"_s, u"桂圆干:9"_s}},
            {u"桂圆干"_s, {u"桂圆干:9"_s, u"桂圆干货:3"_s}}},
        5, RunStatus::Finished);
    QVERIFY(older && newer);
    const auto window = openOn(newer);
    QVERIFY(window);
    ChangesPanel *changes = window->changesPanel();
    QCOMPARE(changeRows(changes), QStringList{u"桂圆茶 新"_s});
    changes->viewBox()->setCurrentIndex(1);
    QCOMPARE(changeRows(changes), (QStringList{u"桂圆茶 新"_s, u"桂圆干 排名变化"_s}));

    QSignalSpy seen(window.get(), &WorkbenchWindow::sightingsShown);
    QTableView *table = changes->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(1, ChangeModel::KeywordColumn)).center());
    QVERIFY(seen.wait(5000));
    QCOMPARE(changes->chart()->data().series.at(0).values, (QList<double>{2, 3}));
    QVERIFY(changes->chart()->data().title.contains(u"查询“桂圆”"_s));

    // By name, the chart draws the best place over the name's queries, as the row counts it.
    changes->viewBox()->setCurrentIndex(0);
    seen.clear();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(0, ChangeModel::KeywordColumn)).center());
    QVERIFY(seen.wait(5000));
    QCOMPARE(changes->chart()->data().series.at(0).values, (QList<double>{2}));
    QCOMPARE(changes->chart()->data().series.at(0).name, u"最佳排名"_s);

    // Exported as shown: by query, in the table's order, places and counts as numbers.
    changes->viewBox()->setCurrentIndex(1);
    table->sortByColumn(ChangeModel::KeywordColumn, Qt::DescendingOrder);
    const QString csv = QDir(m_dir.path()).filePath(u"changes.csv"_s);
    QVERIFY(changes->exportCsv(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
        QByteArray("\xEF\xBB\xBF")
            + u"查询,关键词,变化,原排名,现排名,原次数,现次数,次数变化（%）\r\n"
              u"桂圆,桂圆茶,新,,2,,2,\r\n"
              u"桂圆,桂圆干,排名变化,2,3,9,9,\r\n"_s.toUtf8());
    const QString xlsx = QDir(m_dir.path()).filePath(u"changes.xlsx"_s);
    QVERIFY(changes->exportXlsx(xlsx));
    const QList<QStringList> cells = test::xlsxCells(xlsx);
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells[2],
        (QStringList{u"桂圆"_s, u"桂圆干"_s, u"排名变化"_s, u"2"_s, u"3"_s, u"9"_s, u"9"_s}));
}

void TestWorkbench::deleteAsksThenRemoves_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("deleted") << true;
    QTest::newRow("cancelled") << false;
}

void TestWorkbench::deleteAsksThenRemoves()
{
    QFETCH(bool, confirm);
    const auto window = openOn(m_older);
    QVERIFY(window);
    // Created after openOn(), so it sees only the listing that follows the deletion, not the first
    // one.
    QSignalSpy listed(window.get(), &WorkbenchWindow::runsListed);
    // The question must not block: if click() ran a loop of its own until it was answered, the
    // lines that look up the box and answer it would never be reached.
    window->runsPanel()->deleteButton()->click();
    // The box and its confirm button are found by object name, so the names here have to match
    // those the window gives them.
    auto *box = window->findChild<QMessageBox *>(u"deleteQuestion"_s);
    QVERIFY(box);
    QVERIFY(box->text().contains(u"无法撤销"_s));
    if (confirm) {
        box->findChild<QPushButton *>(u"confirmDelete"_s)->click();
        QVERIFY(listed.wait(5000));
    } else {
        box->reject();
        // Cancelling sends no signal to wait for, so a short pause gives a deletion started by
        // mistake time to show in the list.
        QTest::qWait(50);
    }
    QList<qint64> ids;
    for (const RunInfo &run : window->runsPanel()->runs())
        ids.append(run.id);
    QCOMPARE(ids.contains(m_older), !confirm);
    QCOMPARE(ids.size(), confirm ? 3 : 4);

    // A running run is refused.
    QVERIFY(!window->deleteRun(m_running));
    QVERIFY(window->statusLabel()->text().contains(u"还在进行"_s));
}

void TestWorkbench::savedDictionaryRecountsRoots()
{
    const auto window = openOn(m_newer);
    QVERIFY(window);
    QVERIFY(!columnTexts(window->rootsPanel()->table()->model(), 0).contains(u"宁夏枸杞"_s));
    QSignalSpy recounted(window.get(), &WorkbenchWindow::rootsRecounted);
    window->rootsPanel()->dictionaryAction()->trigger();
    auto *editor = window->findChild<WordListEditor *>();
    QVERIFY(editor);
    editor->edit()->appendPlainText(u"宁夏枸杞"_s);
    QVERIFY(editor->save());
    editor->accept();
    QVERIFY(recounted.wait(5000));
    QVERIFY(columnTexts(window->rootsPanel()->table()->model(), 0).contains(u"宁夏枸杞"_s));
}

void TestWorkbench::rootsOfOneNameAndKind()
{
    const qint64 two = addRun({u"连衣裙"_s, u"猫粮"_s},
        {{u"连衣裙"_s, {u"连衣裙 女:9"_s, u"连衣裙 雪纺:8"_s}}, {u"猫粮"_s, {u"猫粮 成猫:7"_s}}}, 2,
        RunStatus::Finished);
    const auto window = openOn(two);
    QVERIFY(window);
    RootsPanel *panel = window->rootsPanel();
    QTableView *roots = panel->table();
    // One product at a time: the first name's roots.
    QVERIFY(panel->nameChoice()->isVisibleTo(window.get()));
    QCOMPARE(columnTexts(roots->model(), 0), (QStringList{u"连衣裙"_s, u"女"_s, u"雪纺"_s}));
    QCOMPARE(columnTexts(roots->model(), RootWordModel::KindsColumn),
        (QStringList{u"品类"_s, u"属性"_s, u"属性"_s}));
    // The whole run is one choice away.
    QSignalSpy recounted(window.get(), &WorkbenchWindow::rootsRecounted);
    const int whole = panel->nameChoice()->findData(QString());
    QVERIFY(whole >= 0);
    panel->nameChoice()->setCurrentIndex(whole);
    emit panel->nameChoice()->activated(whole);
    QVERIFY(recounted.wait(5000));
    QVERIFY(columnTexts(roots->model(), 0).contains(u"猫粮"_s));
    // The kinds filter the table.
    panel->kindChoice()->setCurrentIndex(panel->kindChoice()->findData(u"品类"_s));
    QCOMPARE(columnTexts(roots->model(), 0), (QStringList{u"连衣裙"_s, u"猫粮"_s}));
    panel->kindChoice()->setCurrentIndex(0);
    QCOMPARE(roots->model()->rowCount(), 5);
    // A run of one name has no choice to make.
    const auto single = openOn(m_newer);
    QVERIFY(single);
    QVERIFY(!single->rootsPanel()->nameChoice()->isVisibleTo(single.get()));
}

void TestWorkbench::browsingLeavesHistoryUntouched()
{
    const QByteArray before = fileHash(m_path);
    // Without this, a file that could not be read would have an empty hash both times and the test
    // would pass.
    QVERIFY(!before.isEmpty());
    {
        const auto window = openOn(m_newer);
        QVERIFY(window);
        QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
        // Chosen in the list and also asked for directly, so both ways of showing a run are
        // covered by the hash.
        window->runsPanel()->selectRun(m_killed);
        window->showRun(m_killed);
        QVERIFY(shown.wait(5000));
        window->close();
    }
    // Compared after the block has ended: the window is destroyed by then, and a write made while
    // closing would be seen.
    QCOMPARE(fileHash(m_path), before);
}

void TestWorkbench::useHistoryFile()
{
    // QSettings writes its values out at the latest when this local is destroyed. Both tests call
    // this before they create their WindowHistory.
    QSettings settings(
        QSettings::IniFormat, QSettings::UserScope, u"queyuxingpan"_s, u"queyuxingpan"_s);
    settings.setValue(u"history/record"_s, true);
    settings.setValue(u"history/database"_s, m_path);
}

void TestWorkbench::opensFromMiningPage()
{
    useHistoryFile();
    WindowHistory history;
    MiningPage page;
    page.setHistory(&history);
    auto *launcher = new WorkbenchLauncher(&page, &history);
    test::control<QPlainTextEdit>(&page, "c.namesEdit")->setPlainText(u"枸杞"_s);
    page.show();
    QTRY_VERIFY(launcher->button()->isEnabled());
    QVERIFY(!launcher->window());
    launcher->button()->click();
    WorkbenchWindow *window = launcher->window();
    QVERIFY(window);
    QVERIFY(window->isWindow());
    QSignalSpy shown(window, &WorkbenchWindow::runShown);
    QVERIFY(shown.wait(5000));
    // The page's last run: the newest of its names.
    QCOMPARE(window->shownRun(), m_newer);
    // One at a time.
    launcher->button()->click();
    QCOMPARE(launcher->window(), window);

    // Size and dividers come back with the next workbench.
    window->resize(1000, 640);
    window->splitter()->setSizes({260, 740});
    const QList<int> sizes = window->splitter()->sizes();
    window->close();
    QTRY_VERIFY(!launcher->window());
    launcher->open();
    QVERIFY(launcher->window());
    QCOMPARE(launcher->window()->size(), QSize(1000, 640));
    QTRY_COMPARE(launcher->window()->splitter()->sizes(), sizes);
    launcher->window()->close();
}

// The window cannot record into the file, and the workbench, which only reads, shows it.
void TestWorkbench::opensAHistoryThatCannotBeWritten()
{
#ifndef Q_OS_UNIX
    QSKIP("write-protected folders and symbolic links are a POSIX case");
#else
    // A copy in a write-protected folder of its own; for root, whom permissions do not hold back,
    // its log cannot be made either: its place is under a folder that does not exist.
    const QString folder = QDir(m_dir.path()).filePath(u"protected"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + u"/history.sqlite3"_s;
    QVERIFY(QFile::copy(m_path, copy));
    QVERIFY(QFile::link(folder + u"/missing/log"_s, copy + u"-wal"_s));
    QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    m_path = copy;
    useHistoryFile();
    {
        WindowHistory history;
        MiningPage page;
        page.setHistory(&history);
        auto *launcher = new WorkbenchLauncher(&page, &history);
        test::control<QPlainTextEdit>(&page, "c.namesEdit")->setPlainText(u"枸杞"_s);
        page.show();
        QTRY_VERIFY(launcher->button()->isEnabled());
        QVERIFY(!history.store());
        launcher->button()->click();
        WorkbenchWindow *window = launcher->window();
        QVERIFY(window);
        QSignalSpy shown(window, &WorkbenchWindow::runShown);
        QVERIFY(shown.wait(5000));
        QCOMPARE(window->shownRun(), m_newer);
        QCOMPARE(window->keywordTable()->model()->rowCount(), 4);
        window->close();
    }
    QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
}

void TestWorkbench::continuesInterruptedRun()
{
    // Answers each request with the same two keywords, so the number of rows does not depend on
    // what is asked. Declared first, it outlives the page and window that use it.
    test::LoopbackServer server([](const test::ReceivedRequest &) {
        return test::ScriptedReply::suggestions({{u"枸杞茶"_s, u"3"_s}, {u"枸杞酒"_s, u"2"_s}});
    });
    MiningOptions mining;
    mining.names = {u"枸杞"_s};
    mining.depth = 0;
    mining.interval = std::chrono::milliseconds(0);
    QueryOptions query;
    query.host = server.host();
    query.requireJsonResult = true;
    // Set inside the block, where the store is opened and closed again, so the run is left open on
    // disk with nothing holding it.
    qint64 run = 0;
    {
        // Killed before its first answer: left running, its lock gone.
        const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
        QVERIFY(store);
        // These stored options are the only place where the test passes on server.host(), so the
        // continued run has to take its host from them. The options and the digest are made from
        // the same pair and must stay so.
        run = store->writer().beginRun(RunKind::Mining, mining.names,
            miningOptionsJson(mining, query), miningDigest(mining, query));
        QVERIFY(run);
    }
    useHistoryFile();
    WindowHistory history;
    MiningPage page;
    page.setHistory(&history);
    auto *launcher = new WorkbenchLauncher(&page, &history);
    page.show();
    QTRY_VERIFY(launcher->button()->isEnabled());
    launcher->open();
    WorkbenchWindow *window = launcher->window();
    QVERIFY(window);
    QSignalSpy shown(window, &WorkbenchWindow::runShown);
    QVERIFY(shown.wait(5000));
    // The page has no names here, so the newest run is opened, and that is the one just begun,
    // ahead of the four from init().
    QCOMPARE(window->shownRun(), run);
    RunsPanel *runs = window->runsPanel();
    QVERIFY(runs->resumeButton()->isEnabled());
    runs->resumeButton()->click();
    // The continuation exists as soon as the click returns, and the spy is attached while it is
    // still running, so its end is not missed.
    QVERIFY(launcher->continuation());
    QVERIFY(launcher->continuation()->isRunning());
    QSignalSpy finished(launcher->continuation(), &RunContinuation::finished);
    QVERIFY(finished.wait(10'000));
    // The window reads the history again after the run has finished, so the rows may follow the
    // signal a little later.
    QTRY_COMPARE(window->keywordTable()->model()->rowCount(), 2);
    QCOMPARE(window->shownRun(), run);
    // Recorded into the same run, now finished.
    QTRY_COMPARE(runs->chosenRun().value_or(RunInfo()).status, RunStatus::Finished);
    // A finished run has nothing left to continue, so the button goes off as the status changes.
    QVERIFY(!runs->resumeButton()->isEnabled());
    window->close();
}

// A screen larger than the workbench's saved sizes.
QUEYU_TEST_MAIN_ON_SCREEN(TestWorkbench, 1280, 1024)
#include "TestWorkbench.moc"
