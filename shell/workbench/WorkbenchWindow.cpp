/*
 * Ties the panels of the workbench together: runs are read from the history on a worker thread,
 * and the results reach the panels on the window's thread. loadRun() asks for a run;
 * showContents() fills the panels with it, then has its words counted and starts the comparison
 * with an earlier run. m_runId is the run asked for and m_run the one on display, so they differ
 * while a load is under way. Tasks work from copies and the history's path, and answers to loads
 * and comparisons that a later request overtook are dropped by their number.
 */
#include "WorkbenchWindow.h"

#include "AlertsPanel.h"
#include "BluePanel.h"
#include "ChangeModel.h"
#include "ChangesPanel.h"
#include "DataChooser.h"
#include "HistoryFollower.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "KeywordTable.h"
#include "MinedKeywordModel.h"
#include "NewWordsPanel.h"
#include "RadarPanel.h"
#include "RootsByData.h"
#include "RootsPanel.h"
#include "RunListModel.h"
#include "RunLock.h"
#include "RunSelector.h"
#include "RunsPanel.h"
#include "TablePlace.h"
#include "TitleBuilderPanel.h"
#include "WatchesPanel.h"
#include "WindowFit.h"
#include "WindowSettings.h"
#include "WordListEditor.h"
#include "WorkbenchTasks.h"
#include "WorkbenchWords.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace queyu {

namespace {

const QString kSettingsGroup = QStringLiteral("workbench");

// error can come with runs or without: a history that opened but failed while being read still
// hands over what the reader returned.
struct RunListing
{
    QList<RunInfo> runs;
    QString error;
};

// Having no earlier run is not an error: older is 0, diff unset and error empty. When a diff
// fails, older keeps the run and error says why.
struct Comparison
{
    QList<RunInfo> earlier; // newest first
    qint64 older = 0;
    std::optional<HistoryDiff> diff;
    QString error;
};

// Opens the history to read, or says why not in *error.
std::unique_ptr<HistoryReader> openReader(const QString &path, QString *error)
{
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
    if (!reader)
        *error = refusal.noHistory ? QStringLiteral("历史记录还是空的：开始一次挖掘后再来")
                                   : QStringLiteral("无法读取历史记录：%1").arg(refusal.message);
    return reader;
}

// The runs of run's names and kind that started before it and answered a query of them, with
// the one the history's rule compares it with, unless chosen (one of them) is given.
Comparison compareRuns(const QString &path, const RunInfo &run, qint64 chosen, int minChange)
{
    Comparison result;
    const std::unique_ptr<HistoryReader> reader = openReader(path, &result.error);
    if (!reader)
        return result;
    RunFilter filter;
    filter.seeds = run.names;
    filter.kind = run.kind;
    filter.answeredSeeds = true;
    filter.startedBeforeRun = run.id;
    result.earlier = reader->runs(filter);
    // With earlier runs 12, 9 and 7 and nothing chosen, the history's rule may name 9, and 9 is
    // compared. A chosen 5 that is not in the list gives way to 12, the newest. An empty list
    // gives 0 and no diff.
    if (chosen == 0) {
        const RunPair pair = RunSelector(*reader).pairOf(run.names, run.started, run.kind);
        chosen = pair.older ? pair.older->id : 0;
    }
    const bool listed = std::any_of(result.earlier.cbegin(), result.earlier.cend(),
        [chosen](const RunInfo &each) { return each.id == chosen; });
    // Covers a rule that named no run as well as a chosen run that was deleted or does not pass
    // the filter, so that older is either 0 or one of the runs in earlier.
    if (!listed)
        chosen = result.earlier.isEmpty() ? 0 : result.earlier.first().id;
    result.older = chosen;
    if (chosen != 0) {
        result.diff
            = reader->diff(chosen, run.id, run.names, HistoryDiffOptions{double(minChange)});
        if (!result.diff)
            result.error = QStringLiteral("无法比较：%1").arg(reader->lastError());
    }
    return result;
}

} // namespace

WorkbenchWindow::WorkbenchWindow(const QString &historyPath, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_historyPath(historyPath)
    , m_tasks(std::make_unique<WorkbenchTasks>())
{
    setWindowTitle(QStringLiteral("工作台 - 雀羽星盘"));
    // m_tasks has to exist by now, as the word counter and the follower made in here are handed a
    // pointer to it.
    createControls();
    restoreLayout();
}

// The thread goes first: no answer of it may reach a control being destroyed.
WorkbenchWindow::~WorkbenchWindow()
{
    // This waits for the task under way, so destroying the window can take as long as that task
    // still needs.
    m_tasks.reset();
}

void WorkbenchWindow::createControls()
{
    m_runs = new RunsPanel(this);
    m_keywords = new KeywordTable(this);
    m_keywords->setObjectName(QStringLiteral("keywordTable"));
    m_keywords->showAnalysisColumns();
    m_roots = new RootsPanel(this);
    m_changes = new ChangesPanel(this);
    m_blue = new BluePanel(this);
    m_radar = new RadarPanel(m_historyPath, this);
    m_newWords = new NewWordsPanel(this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(m_roots, QStringLiteral("词根"));
    m_tabs->addTab(m_newWords, QStringLiteral("发现的新词"));
    m_tabs->addTab(m_changes, QStringLiteral("变化"));
    m_tabs->addTab(m_blue, QStringLiteral("蓝海词"));
    m_tabs->addTab(m_radar, QStringLiteral("雷达"));
    m_watches = new WatchesPanel(m_historyPath, this);
    m_tabs->addTab(m_watches, QStringLiteral("监控"));
    m_alerts = new AlertsPanel(m_historyPath, this);
    m_tabs->addTab(m_alerts, QStringLiteral("提醒"));
    // The tab says how many alerts wait to be seen.
    connect(m_alerts, &AlertsPanel::unseenChanged, this, [this](int unseen) {
        m_tabs->setTabText(m_tabs->indexOf(m_alerts),
            unseen > 0 ? QStringLiteral("提醒 (%1)").arg(unseen) : QStringLiteral("提醒"));
    });
    connect(m_watches, &WatchesPanel::watchRan, m_alerts, &AlertsPanel::refresh);

    // The keywords above the root words and changes, so that a click on a root shows its
    // keywords at once.
    auto *right = new QSplitter(Qt::Vertical, this);
    right->setObjectName(QStringLiteral("rightSplitter"));
    right->addWidget(m_keywords);
    right->addWidget(m_tabs);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    m_splitter->addWidget(m_runs);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 3);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    // Plain text, so that a name with angle brackets shows as it was typed.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long summary (many names) takes a second line rather than widening the window.
    m_status->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_status);

    connect(m_runs, &RunsPanel::runChosen, this, [this](qint64 runId) {
        // Set before the run is read, so that a listing that arrives meanwhile selects this run
        // and not the previous one.
        m_runId = runId;
        loadRun(runId);
    });
    connect(m_runs, &RunsPanel::deleteRequested, this, &WorkbenchWindow::askToDelete);
    connect(m_runs, &RunsPanel::resumeRequested, this, &WorkbenchWindow::continueRequested);
    connect(m_keywords, &KeywordTable::said, this, &WorkbenchWindow::say);
    connect(m_keywords, &KeywordTable::keywordChosen, this, [this](const QString &keyword) {
        m_tabs->setCurrentWidget(m_changes);
        showSightings(keyword, {});
    });
    connect(m_roots, &RootsPanel::said, this, &WorkbenchWindow::say);
    connect(m_roots, &RootsPanel::rootChosen, this,
        [this](const QString &word) { m_keywords->filterEdit()->setText(word); });
    connect(m_roots, &RootsPanel::editDictionary, this, [this] { editWordList(true); });
    connect(m_roots, &RootsPanel::editStopWords, this, [this] { editWordList(false); });
    m_roots->dataChooser()->setHistoryPath(m_historyPath);
    // An importId of 0 means that no import is chosen, and the roots go by heat alone.
    connect(m_roots->dataChooser(), &DataChooser::chosen, this, [this](qint64 importId) {
        countRootsAgain(importId ? QStringLiteral("词根已加上导入 %1 的数据").arg(importId)
                                 : QStringLiteral("词根已按热度重新计算"));
    });
    connect(m_roots, &RootsPanel::nameChosen, this, [this](const QString &name) {
        countRootsAgain(name.isEmpty() ? QStringLiteral("词根：整次运行的关键词")
                                       : QStringLiteral("词根：名称 %1 的关键词").arg(name));
    });
    // The earlier run is passed on, so that changing only the threshold does not fall back to the
    // one the rule would pick.
    connect(m_changes, &ChangesPanel::comparisonChanged, this,
        [this] { compare(m_changes->olderRun()); });
    connect(m_changes, &ChangesPanel::keywordChosen, this, &WorkbenchWindow::showSightings);
    connect(m_changes, &ChangesPanel::said, this, &WorkbenchWindow::say);
    connect(m_radar, &RadarPanel::keywordChosen, this,
        [this](const QString &keyword, const SightingScope &scope) {
            m_tabs->setCurrentWidget(m_changes);
            showSightings(keyword, scope);
        });
    connect(m_radar, &RadarPanel::rootChosen, this,
        [this](const QString &word) { m_keywords->filterEdit()->setText(word); });
    m_words = new WorkbenchWords(m_tasks.get(), m_keywords, m_newWords, this);
    connect(m_words, &WorkbenchWords::said, this, &WorkbenchWindow::say);
    connect(m_words, &WorkbenchWords::counted, this, &WorkbenchWindow::wordsCounted);
    connect(m_words, &WorkbenchWords::dictionaryChanged, this, &WorkbenchWindow::recount);

    m_follower = new HistoryFollower(m_historyPath, m_tasks.get(), this);
    connect(m_follower, &HistoryFollower::runsChanged, this, &WorkbenchWindow::followRuns);
    connect(m_follower, &HistoryFollower::shownRunChanged, this, [this](qint64 runId) {
        // The seller may have asked for another run since; reading this one would take the window
        // back to it.
        if (runId == m_runId)
            loadRun(runId, true);
    });
}

void WorkbenchWindow::restoreLayout()
{
    const auto settings = openWindowSettings();
    settings->beginGroup(kSettingsGroup);
    // restoreGeometry() refuses an empty value, as on the first start, and the default size
    // applies.
    if (!restoreGeometry(settings->value(QStringLiteral("geometry")).toByteArray()))
        resize(1100, 720);
    // The saved place may be on a screen that is now smaller or gone.
    fitWindowToScreen(this);
}

void WorkbenchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_follower->start();
    // Following starts at every show, as hideEvent() stops it; what comes below is done only the
    // first time.
    if (m_shown)
        return;
    m_shown = true;
    // Again with the frame as the window system drew it.
    fitWindowToScreen(this);
    // The due watches run in the background while the workbench is open.
    m_watches->startChecks();
    // The dividers once the window has its size: restored before, they would move as it grows.
    layout()->activate();
    const auto settings = openWindowSettings();
    settings->beginGroup(kSettingsGroup);
    // The key is the objectName, and splitters inside the panels are found too, so two with the
    // same name would share one setting.
    for (QSplitter *splitter : findChildren<QSplitter *>()) {
        const bool restored
            = splitter->restoreState(settings->value(splitter->objectName()).toByteArray());
        // The first time, the runs get room for all their columns, as far as the rest allows
        // (at least two fifths of the window, if they need it).
        if (!restored && splitter == m_splitter) {
            // At a width of 1100, with a handle of 5 and 500 needed on the right, room is 595 and
            // a list that wants 520 gets it. With 800 needed, room is 295, but two fifths of the
            // width is 440, so the list gets 440.
            const int room = m_splitter->width() - m_splitter->handleWidth()
                - m_splitter->widget(1)->minimumSizeHint().width();
            const int runs
                = std::min(m_runs->sizeHint().width(), std::max(room, m_splitter->width() * 2 / 5));
            m_splitter->setSizes({runs, m_splitter->width() - runs});
        }
    }
}

void WorkbenchWindow::hideEvent(QHideEvent *event)
{
    m_follower->stop();
    QWidget::hideEvent(event);
}

void WorkbenchWindow::saveLayout() const
{
    const auto settings = openWindowSettings();
    settings->beginGroup(kSettingsGroup);
    settings->setValue(QStringLiteral("geometry"), saveGeometry());
    for (const QSplitter *splitter : findChildren<QSplitter *>())
        settings->setValue(splitter->objectName(), splitter->saveState());
}

void WorkbenchWindow::closeEvent(QCloseEvent *event)
{
    saveLayout();
    QWidget::closeEvent(event);
    // Comes last, with the layout saved. A receiver must not delete the window directly from this
    // signal, as the close event is still being handled.
    emit closed();
}

// The list is asked for before the run, and tasks run in order, so the list is in place when the
// contents arrive. With 0 nothing is loaded here: listRuns() picks the first run once its answer
// is back.
void WorkbenchWindow::showRun(qint64 runId)
{
    m_runId = runId;
    listRuns();
    if (runId != 0)
        loadRun(runId);
}

void WorkbenchWindow::listRuns()
{
    m_tasks->post(
        this,
        [path = m_historyPath] {
            RunListing listing;
            if (const std::unique_ptr<HistoryReader> reader = openReader(path, &listing.error)) {
                listing.runs = reader->runs(RunFilter{});
                if (!reader->lastError().isEmpty())
                    listing.error = QStringLiteral("无法读取历史记录：%1").arg(reader->lastError());
            }
            return listing;
        },
        [this](RunListing listing) {
            m_runs->setRuns(listing.runs);
            m_follower->setRuns(listing.runs);
            if (!listing.error.isEmpty())
                say(listing.error);
            // m_runId is looked at when the answer arrives, not when the list was asked for, so a
            // run chosen meanwhile is kept.
            if (m_runId == 0 && !listing.runs.isEmpty()) {
                m_runId = listing.runs.first().id;
                loadRun(m_runId);
            }
            m_runs->selectRun(m_runId);
            emit runsListed();
        });
}

void WorkbenchWindow::followRuns(const QList<RunInfo> &runs)
{
    m_runs->setRuns(runs);
    // The history had no run when the window opened.
    if (m_runId == 0 && !runs.isEmpty()) {
        m_runId = runs.first().id;
        loadRun(m_runId);
        m_runs->selectRun(m_runId);
    }
    emit runsListed();
}

void WorkbenchWindow::loadRun(qint64 runId, bool again)
{
    // Runs 5 and 8 clicked in quick succession are loads 1 and 2. When the contents of 5 arrive,
    // m_loads is already 2, so they are dropped and only 8 is shown.
    const quint64 load = ++m_loads;
    if (!again) {
        // Kept in m_summary as well, so that showContents() can tell whether something else was
        // said since.
        m_summary = QStringLiteral("正在读取第 %1 次运行……").arg(runId);
        say(m_summary);
    }
    // The title is read with the lists the roots are counted with.
    AnalysisWordLists lists = readAnalysisWordLists();
    // Has to come before the lists are moved into the task below.
    m_roots->titlePanel()->setWordLists(lists);
    m_tasks->post(
        this,
        [path = m_historyPath, runId, lists = std::move(lists)] {
            return loadRunContents(path, runId, lists);
        },
        [this, load](RunContents contents) {
            if (load == m_loads)
                showContents(std::move(contents));
        });
}

void WorkbenchWindow::showContents(RunContents contents)
{
    if (!contents.error.isEmpty()) {
        m_follower->setShownRun({});
        m_keywords->model()->clear();
        m_roots->setRun(0, {});
        m_words->clear();
        say(contents.error);
        return;
    }
    m_follower->setShownRun(contents.run);
    // The same run read again: the seller stays where they were, the earlier run they chose to
    // compare with too; the status line is left alone when it says something else by now.
    const bool again = contents.run.id == m_run.id;
    const bool sayIt = !again || m_status->text() == m_summary;
    // Both places are taken while the tables still hold the old rows, and put back further down
    // once the new rows are in.
    const TablePlace keywordPlace = TablePlace::of(m_keywords->table(), {0});
    const TablePlace rootPlace = TablePlace::of(m_roots->table(), {0});
    m_run = contents.run;
    m_heat = contents.heat;
    m_nameHeat = contents.nameHeat;
    QStringList names;
    for (const auto &[each, heat] : std::as_const(m_nameHeat))
        names.append(each);
    m_roots->setNames(names);
    const QString name = m_run.names.value(0);
    setWindowTitle(
        QStringLiteral("工作台 - %1 - 雀羽星盘").arg(m_run.names.join(QStringLiteral("，"))));
    m_keywords->setExportName(name);
    m_roots->setExportName(name);
    m_changes->setExportName(name);
    m_keywords->model()->setRows(contents.rows, contents.marks, contents.heat);
    m_roots->setRun(m_run.id, std::move(contents.roots));
    m_words->count(m_heat);
    if (again) {
        keywordPlace.restoreIn(m_keywords->table());
        rootPlace.restoreIn(m_roots->table());
    }
    // The number of roots is asked of the panel, as contents.roots was moved into it above.
    m_summary
        = QStringLiteral("%1（%2，%3）：%4，词根 %5 个")
              .arg(runCaption(m_run), runKindChinese(m_run.kind), runStatusChinese(m_run.status),
                  runKeywordsText(m_run.keywords, contents.rows.size()))
              .arg(m_roots->rootWords().roots.size());
    if (sayIt)
        say(m_summary);
    // With data chosen, the roots gain its numbers, and the 蓝海词 are those of this run.
    if (const qint64 importId = m_roots->dataChooser()->chosenImport())
        countRootsAgain(
            sayIt ? QStringLiteral("词根已加上导入 %1 的数据").arg(importId) : QString());
    // For a run newly shown, 0 leaves the choice of the earlier run to the history's rule.
    compare(again ? m_changes->olderRun() : 0);
    m_radar->setNames(m_run.names);
    emit runShown(m_run.id);
}

void WorkbenchWindow::compare(qint64 chosen)
{
    if (m_run.id == 0)
        return;
    // Numbered as the loads are: when the threshold changes twice in quick succession, only the
    // second result is shown.
    const quint64 comparison = ++m_comparisons;
    m_tasks->post(
        this,
        [path = m_historyPath, run = m_run, chosen, minChange = m_changes->minChangePercent()] {
            return compareRuns(path, run, chosen, minChange);
        },
        [this, comparison](Comparison result) {
            if (comparison != m_comparisons)
                return;
            const TablePlace place = TablePlace::of(
                m_changes->table(), {ChangeModel::GroupColumn, ChangeModel::KeywordColumn});
            // Read before setEarlierRuns() can change it. The place is put back only when the
            // earlier run is the same, as a comparison with another run has other rows.
            const qint64 before = m_changes->olderRun();
            m_changes->setEarlierRuns(result.earlier, result.older);
            // With no earlier run there is neither a diff nor an error, and the panel only gets
            // its empty list.
            if (result.diff)
                m_changes->setDiff(*result.diff);
            else if (!result.error.isEmpty())
                m_changes->setMessage(result.error);
            if (result.older == before)
                place.restoreIn(m_changes->table());
            emit changesShown();
        });
}

void WorkbenchWindow::showSightings(const QString &keyword, const SightingScope &scope)
{
    if (keyword.isEmpty())
        return;
    // No number is needed here: one thread runs the tasks in order, so the keyword asked for last
    // is also shown last. A history that cannot be opened gives an empty list.
    m_tasks->post(
        this,
        [path = m_historyPath, keyword, scope] {
            QString error;
            const std::unique_ptr<HistoryReader> reader = openReader(path, &error);
            return reader ? reader->keywordSightings(keyword, scope) : QList<KeywordSighting>();
        },
        [this, keyword, scope](const QList<KeywordSighting> &sightings) {
            m_changes->setSightings(keyword, scope, sightings);
            emit sightingsShown(keyword);
        });
}

void WorkbenchWindow::askToDelete(qint64 runId)
{
    // The row is -1 when the run is not in the list, and then nothing is asked.
    const int row = [&] {
        for (int i = 0; i < m_runs->runs().size(); ++i) {
            if (m_runs->runs().at(i).id == runId)
                return i;
        }
        return -1;
    }();
    if (row < 0)
        return;
    const RunInfo run = m_runs->runs().at(row);
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("删除运行"),
        QStringLiteral(
            "删除这次运行吗？\n\n%1（%2，列出关键词 %3 次）\n\n它的查询和结果将从历史记录中删除，"
            "无法撤销。")
            .arg(runCaption(run), runKindChinese(run.kind))
            .arg(run.keywords),
        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("deleteQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *remove = box->addButton(QStringLiteral("删除"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    QPushButton *cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Cancel is the default, so that pressing Enter alone deletes nothing.
    box->setDefaultButton(cancel);
    connect(box, &QMessageBox::buttonClicked, this, [this, remove, runId](QAbstractButton *button) {
        if (button == remove)
            deleteRun(runId);
    });
    // open() returns at once; the answer comes through buttonClicked, and the box deletes itself
    // when it closes.
    box->open();
}

bool WorkbenchWindow::deleteRun(qint64 runId)
{
    // Checked before the history is opened to write, so that a run still under way keeps the
    // record it is writing to.
    if (RunLock::isTaken(m_historyPath, runId)) {
        say(QStringLiteral("第 %1 次运行还在进行，不能删除").arg(runId));
        return false;
    }
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(m_historyPath, &refusal);
    if (!writer || !writer->deleteRun(runId)) {
        say(QStringLiteral("无法删除第 %1 次运行：%2")
                .arg(runId)
                .arg(writer ? writer->lastError() : refusal.message));
        return false;
    }
    say(QStringLiteral("已删除第 %1 次运行").arg(runId));
    if (runId == m_runId) {
        // With 0 here, listRuns() below goes on to the first run left. The panels are emptied now,
        // so that nothing of the deleted run shows until that one is read, or at all when no run
        // is left.
        m_runId = 0;
        m_run = RunInfo();
        m_heat.clear();
        m_nameHeat.clear();
        m_roots->setNames({});
        m_keywords->model()->clear();
        m_roots->setRun(0, {});
        m_words->clear();
        m_changes->setEarlierRuns({}, 0);
    }
    m_roots->titlePanel()->forgetRun(runId);
    listRuns();
    return true;
}

// True edits the dictionary, false the stop words. Roots and words depend on these lists, so a
// save counts them again; closing without saving changes nothing.
void WorkbenchWindow::editWordList(bool dictionary)
{
    auto *editor
        = new WordListEditor(dictionary ? QStringLiteral("我的词典") : QStringLiteral("停用词"),
            dictionary ? userDictionaryPath() : stopWordsPath(), this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::accepted, this,
        [this] { recount(QStringLiteral("词表已保存，词根已重新计算")); });
    editor->open();
}

// Two separate counts: the roots can be narrowed to one name, while the words are taken from the
// whole run.
void WorkbenchWindow::recount(const QString &said)
{
    countRootsAgain(said);
    m_words->count(m_heat);
}

// A change to the dictionary comes back as dictionaryChanged, which createControls() connects to
// recount().
void WorkbenchWindow::mendCut(const QString &keyword)
{
    m_words->mendCut(keyword);
}

bool WorkbenchWindow::addToDictionary(const QStringList &words)
{
    return m_words->addToDictionary(words);
}

// done is what the status line says on success; when it is empty the roots are counted without a
// word. An error is said either way.
void WorkbenchWindow::countRootsAgain(const QString &done)
{
    // The keywords of the name chosen in the roots panel (the whole run's when none is).
    QList<KeywordHeat> heat = m_heat;
    // heat starts as the whole run's keywords and is replaced only by a name that matches, so a
    // name this run does not have counts the whole run.
    const QString name = m_roots->chosenName();
    for (const auto &[each, keywords] : std::as_const(m_nameHeat)) {
        if (each == name)
            heat = keywords;
    }
    // Read again for each count, so that a list saved a moment ago is used.
    AnalysisWordLists lists = readAnalysisWordLists();
    m_roots->titlePanel()->setWordLists(lists);
    m_tasks->post(
        this,
        [heat = std::move(heat), lists = std::move(lists), path = m_historyPath,
            importId = m_roots->dataChooser()->chosenImport()] {
            return analyseRootsWithData(heat, lists, path, importId);
        },
        [this, done](RootsWithNumbers counted) {
            m_roots->setTable(std::move(counted.roots), std::move(counted.numbers));
            m_blue->setTable(std::move(counted.blue), counted.blueSummary);
            if (!counted.error.isEmpty())
                say(counted.error);
            else if (!done.isEmpty())
                say(done);
            emit rootsRecounted();
        });
}

// Text said here also keeps a second reading of the same run from putting its summary over it, as
// showContents() compares the line with m_summary.
void WorkbenchWindow::say(const QString &text)
{
    m_status->setText(text);
}

} // namespace queyu
