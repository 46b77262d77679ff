#include "ChangesPanel.h"
#include "ChartWidget.h"
#include "HistoryStore.h"
#include "KeywordTable.h"
#include "LoopbackServer.h"
#include "MinedKeywordModel.h"
#include "MiningDigest.h"
#include "MiningPage.h"
#include "RecordedRuns.h"
#include "RootWordModel.h"
#include "RootsPanel.h"
#include "RunContinuation.h"
#include "RunLock.h"
#include "RunsPanel.h"
#include "ScratchSettings.h"
#include "TitleBuilderPanel.h"
#include "WindowHistory.h"
#include "WordListEditor.h"
#include "WorkbenchLauncher.h"
#include "WorkbenchWindow.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

QStringList columnTexts(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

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
    void rootClickFiltersKeywords();
    void showsChanges();
    void deleteAsksThenRemoves_data();
    void deleteAsksThenRemoves();
    void savedDictionaryRecountsRoots();
    void rootsOfOneNameAndKind();
    void browsingLeavesHistoryUntouched();
    void opensFromMiningPage();
    void continuesInterruptedRun();

private:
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
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
    return store ? test::recordRun(store->writer(), names, answers,
               QDateTime::currentDateTimeUtc().addSecs(-3600 * hoursAgo), end)
                 : 0;
}

void TestWorkbench::init()
{
    m_settings.reset();
    m_runningLock.release();
    m_path = QDir(m_dir.path())
                 .filePath(u"%1-%2.sqlite3"_s.arg(QString::fromLatin1(QTest::currentTestFunction()),
                     QString::fromLatin1(QTest::currentDataTag())));
    m_older
        = addRun({u"枸杞"_s}, {{u"枸杞"_s, {u"宁夏枸杞:100"_s, u"枸杞子:50"_s, u"黑枸杞:20"_s}}},
            48, RunStatus::Finished);
    m_newer = addRun({u"枸杞"_s},
        {{u"枸杞"_s, {u"枸杞子:80"_s, u"宁夏枸杞:100"_s, u"枸杞茶:5"_s}},
            {u"枸杞子"_s, {u"枸杞子:80"_s, u"宁夏枸杞子:7"_s}}},
        24, RunStatus::Finished);
    m_killed = addRun({u"红枣"_s}, {{u"红枣"_s, {u"新疆红枣:9"_s}}}, 12, std::nullopt);
    m_running = addRun({u"红枣"_s}, {}, 1, std::nullopt);
    QVERIFY(m_running);
    QVERIFY(m_runningLock.acquire(m_path, m_running));
}

void TestWorkbench::cleanup()
{
    m_runningLock.release();
}

std::unique_ptr<WorkbenchWindow> TestWorkbench::openOn(qint64 run)
{
    auto window = std::make_unique<WorkbenchWindow>(m_path);
    QSignalSpy listed(window.get(), &WorkbenchWindow::runsListed);
    QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
    QSignalSpy compared(window.get(), &WorkbenchWindow::changesShown);
    window->showRun(run);
    window->show();
    if (!listed.wait(10'000) && listed.isEmpty())
        return nullptr;
    if (shown.isEmpty() && !shown.wait(10'000))
        return nullptr;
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
    // Keywords: what the answers listed, each answer's own (3 + 2).
    QCOMPARE(runs->index(2, 4).data().toInt(), 5);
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
    // The click put the root in the title too; another takes it out.
    TitleBuilderPanel *title = window->rootsPanel()->titlePanel();
    QCOMPARE(title->words(TitleBuilderPanel::Mark::Must), QStringList{u"宁夏"_s});
    QVERIFY(title->titleEdit()->text().contains(u"宁夏"_s));
    QTest::mouseClick(roots->viewport(), Qt::LeftButton, {}, roots->visualRect(index).center());
    QVERIFY(title->words(TitleBuilderPanel::Mark::Must).isEmpty());

    // The root words export as the keywords do, with Chinese titles.
    const QString csv = QDir(m_dir.path()).filePath(u"roots.csv"_s);
    QVERIFY(window->rootsPanel()->exportCsv(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readLine().startsWith("\xEF\xBB\xBF词根,关键词数,热度"));
}

void TestWorkbench::showsChanges()
{
    const auto window = openOn(m_newer);
    QVERIFY(window);
    ChangesPanel *changes = window->changesPanel();
    QCOMPARE(changes->olderRun(), m_older);
    const QAbstractItemModel *model = changes->table()->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append(
            model->index(row, 1).data().toString() + u' ' + model->index(row, 2).data().toString());
    QCOMPARE(rows,
        (QStringList{
            u"枸杞子 排名变化"_s, u"宁夏枸杞 排名变化"_s, u"枸杞茶 新"_s, u"黑枸杞 掉出"_s}));

    // A keyword's place across the runs.
    QSignalSpy seen(window.get(), &WorkbenchWindow::sightingsShown);
    const QModelIndex first = model->index(0, 1);
    QTest::mouseClick(changes->table()->viewport(), Qt::LeftButton, {},
        changes->table()->visualRect(first).center());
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
    QSignalSpy listed(window.get(), &WorkbenchWindow::runsListed);
    window->runsPanel()->deleteButton()->click();
    auto *box = window->findChild<QMessageBox *>(u"deleteQuestion"_s);
    QVERIFY(box);
    QVERIFY(box->text().contains(u"无法撤销"_s));
    if (confirm) {
        box->findChild<QPushButton *>(u"confirmDelete"_s)->click();
        QVERIFY(listed.wait(5000));
    } else {
        box->reject();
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
    window->rootsPanel()->dictionaryButton()->click();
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
    QVERIFY(!before.isEmpty());
    {
        const auto window = openOn(m_newer);
        QVERIFY(window);
        QSignalSpy shown(window.get(), &WorkbenchWindow::runShown);
        window->runsPanel()->selectRun(m_killed);
        window->showRun(m_killed);
        QVERIFY(shown.wait(5000));
        window->close();
    }
    QCOMPARE(fileHash(m_path), before);
}

void TestWorkbench::useHistoryFile()
{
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
    page.namesEdit()->setPlainText(u"枸杞"_s);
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

void TestWorkbench::continuesInterruptedRun()
{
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
    qint64 run = 0;
    {
        // Killed before its first answer: left running, its lock gone.
        const std::unique_ptr<HistoryStore> store = HistoryStore::open(m_path);
        QVERIFY(store);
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
    QCOMPARE(window->shownRun(), run);
    RunsPanel *runs = window->runsPanel();
    QVERIFY(runs->resumeButton()->isEnabled());
    runs->resumeButton()->click();
    QVERIFY(launcher->continuation());
    QVERIFY(launcher->continuation()->isRunning());
    QSignalSpy finished(launcher->continuation(), &RunContinuation::finished);
    QVERIFY(finished.wait(10'000));
    QTRY_COMPARE(window->keywordTable()->model()->rowCount(), 2);
    QCOMPARE(window->shownRun(), run);
    // Recorded into the same run, now finished.
    QTRY_COMPARE(runs->chosenRun().value_or(RunInfo()).status, RunStatus::Finished);
    QVERIFY(!runs->resumeButton()->isEnabled());
    window->close();
}

QTEST_MAIN(TestWorkbench)
#include "TestWorkbench.moc"
