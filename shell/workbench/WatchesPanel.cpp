/*
 * Shows the stored watches in a table and lets the user add, edit, pause, delete and run them. An
 * edit goes to the store, and refresh() then rebuilds the table from what the store holds. The
 * stores and the run queue are made together in openStores(), when a refresh finds a usable
 * history or a watch is added. The queue's signals and a timer call refresh() too, so background
 * runs show without a click.
 */
#include "WatchesPanel.h"

#include "HistoryStore.h"
#include "RunnerQuerySource.h"
#include "WatchAlertSettings.h"
#include "WatchDialog.h"
#include "WatchRunQueue.h"
#include "WatchStore.h"
#include "WatchTexts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

namespace queyu {

namespace {

// The queue tells only of its own runs; a change from elsewhere, such as a scheduled run, shows at
// the next tick.
constexpr std::chrono::seconds kRefreshInterval{30};

// The order is that of the header labels in the constructor and of the cells in refresh().
// ColumnCount must stay last, as it sizes both the table and the array of cells.
enum Column { Name, Schedule, Next, Last, Outcome, ColumnCount };

std::unique_ptr<QuerySource> httpSource(const QueryOptions &options)
{
    return std::make_unique<RunnerQuerySource>(options);
}

} // namespace

WatchesPanel::WatchesPanel(const QString &historyPath, QWidget *parent)
    : QWidget(parent)
    , m_historyPath(historyPath)
    , m_makeSource(&httpSource)
{
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("watchTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("计划"),
        QStringLiteral("下次运行"), QStringLiteral("上次运行"), QStringLiteral("结果")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_add = new QPushButton(QStringLiteral("添加"), this);
    m_edit = new QPushButton(QStringLiteral("编辑"), this);
    m_pause = new QPushButton(QStringLiteral("暂停"), this);
    m_remove = new QPushButton(QStringLiteral("删除"), this);
    m_run = new QPushButton(QStringLiteral("立即运行"), this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("watchStatus"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_add, m_edit, m_pause, m_remove, m_run})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    connect(m_add, &QPushButton::clicked, this, &WatchesPanel::addWatch);
    connect(m_edit, &QPushButton::clicked, this, &WatchesPanel::editWatch);
    connect(m_pause, &QPushButton::clicked, this, &WatchesPanel::togglePause);
    connect(m_remove, &QPushButton::clicked, this, &WatchesPanel::removeWatch);
    connect(m_run, &QPushButton::clicked, this, &WatchesPanel::runWatch);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &WatchesPanel::updateButtons);
    m_refresh = new QTimer(this);
    m_refresh->setInterval(kRefreshInterval);
    connect(m_refresh, &QTimer::timeout, this, &WatchesPanel::refresh);
    m_refresh->start();
    refresh();
}

// m_store stays null until both stores are open, and m_history and m_queue follow it at once, so
// the other methods take a non-null m_store to mean that all three are there. A failed try leaves
// the members as they were, and the next refresh tries again.
bool WatchesPanel::openStores(bool create)
{
    if (m_store)
        return true;
    // Nothing is made of a history that is not there yet, until a watch is added.
    const QFileInfo file(m_historyPath);
    if (!create && (!file.exists() || file.size() == 0)) {
        m_status->setText(QStringLiteral("还没有监控"));
        return false;
    }
    QString error;
    std::unique_ptr<WatchStore> store = WatchStore::open(m_historyPath, &error);
    std::unique_ptr<HistoryStore> history
        = store ? HistoryStore::open(m_historyPath, &error) : nullptr;
    if (!store || !history) {
        m_status->setText(QStringLiteral("监控无法使用：%1").arg(error));
        return false;
    }
    m_status->clear();
    m_store = std::move(store);
    m_history = std::move(history);
    makeQueue();
    // startChecks() may have been called before there was a history. Starting comes last because
    // the first check can emit started() at once, and its handler calls refresh(), which comes
    // back in here; m_store is set by then, so the inner call returns early.
    if (m_checks)
        m_queue->start();
    return true;
}

// Both stores must be open, as the queue only borrows them. The assignment destroys a queue
// already there, which ends its run as interrupted and drops its connections.
void WatchesPanel::makeQueue()
{
    m_queue = std::make_unique<WatchRunQueue>(m_store.get(), m_history.get(), m_makeSource);
    connect(m_queue.get(), &WatchRunQueue::started, this, [this](const QString &name) {
        m_status->setText(QStringLiteral("监控“%1”正在后台运行……").arg(name));
        refresh();
    });
    // Emitted once the outcome is recorded and running() is empty, so refresh() shows the outcome
    // rather than 正在运行.
    connect(m_queue.get(), &WatchRunQueue::finished, this,
        [this](const QString &name, WatchOutcome outcome) {
            m_status->setText(
                QStringLiteral("监控“%1”运行结束：%2").arg(name, watchOutcomeText(outcome)));
            refresh();
            emit watchRan(name);
        });
}

// A run cut short by closing stays in the history as interrupted.
WatchesPanel::~WatchesPanel()
{
    // Must go before the stores, as the queue's destructor still writes the interrupted outcome to
    // them.
    m_queue.reset();
}

// The constructor may already have made a queue with the default source. A queue has no way to
// change its source, so a new one is made.
void WatchesPanel::setQuerySourceFactory(MiningPage::QuerySourceFactory factory)
{
    m_makeSource = std::move(factory);
    if (m_store)
        makeQueue();
}

void WatchesPanel::startChecks()
{
    m_checks = true;
    if (m_queue)
        m_queue->start();
}

void WatchesPanel::refresh()
{
    // A history made meanwhile (by the first mining run) is opened now.
    if (!openStores(false)) {
        updateButtons();
        return;
    }
    // Taken before the cells are replaced. The selection is put back by name, as a watch may stand
    // in another row after this reading.
    const QString selected = selectedName();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QList<Watch> watches = m_store->list();
    m_table->setRowCount(int(watches.size()));
    for (int row = 0; row < watches.size(); ++row) {
        const Watch &watch = watches[row];
        const bool running = m_queue && m_queue->running() == watch.name;
        const QString cells[ColumnCount] = {watch.name, watchScheduleText(watch.schedule),
            watch.paused ? QStringLiteral("已暂停") : watchTimeText(watch.nextRun(zone)),
            watchTimeText(watch.lastStarted),
            running ? QStringLiteral("正在运行")
                    : (watch.lastOutcome ? watchOutcomeText(*watch.lastOutcome) : QString())};
        for (int column = 0; column < ColumnCount; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
        // Only after the row's cells are set: selecting can call updateButtons() through
        // itemSelectionChanged, and that reads the name from this row.
        if (watch.name == selected)
            m_table->selectRow(row);
    }
    if (!m_store->lastError().isEmpty())
        m_status->setText(m_store->lastError());
    updateButtons();
}

QString WatchesPanel::selectedName() const
{
    const QList<QTableWidgetItem *> items = m_table->selectedItems();
    return items.isEmpty() ? QString() : m_table->item(items.first()->row(), Name)->text();
}

void WatchesPanel::updateButtons()
{
    if (!m_store) {
        for (QPushButton *button : {m_edit, m_pause, m_remove, m_run})
            button->setEnabled(false);
        return;
    }
    const QString name = selectedName();
    const std::optional<Watch> watch = name.isEmpty() ? std::nullopt : m_store->find(name);
    for (QPushButton *button : {m_edit, m_pause, m_remove, m_run})
        button->setEnabled(bool(watch));
    m_pause->setText(watch && watch->paused ? QStringLiteral("恢复") : QStringLiteral("暂停"));
}

void WatchesPanel::addWatch()
{
    if (!openStores(true))
        return;
    Watch watch;
    watch.schedule = WatchSchedule::daily({QTime(9, 0)});
    WatchDialog dialog(watch, {}, this);
    // When the store refuses the watch, the same dialog runs again with the reason shown in it;
    // cancelling ends the loop with nothing added.
    while (dialog.exec() == QDialog::Accepted) {
        watch = dialog.watch();
        if (m_store->add(watch)) {
            keepAlertRules(watch.id, dialog.alertRules());
            break;
        }
        dialog.problemLabel()->setText(m_store->lastError());
    }
    refresh();
}

void WatchesPanel::editWatch()
{
    const std::optional<Watch> watch = m_store->find(selectedName());
    if (!watch)
        return;
    const std::unique_ptr<WatchAlertSettingsStore> alerts
        = WatchAlertSettingsStore::open(m_historyPath);
    const std::optional<WatchAlertSettings> settings
        = alerts ? alerts->read(watch->id) : std::nullopt;
    WatchDialog dialog(*watch, settings ? settings->rules : AlertRules(), this);
    while (dialog.exec() == QDialog::Accepted) {
        if (m_store->update(dialog.watch())) {
            keepAlertRules(watch->id, dialog.alertRules());
            break;
        }
        dialog.problemLabel()->setText(m_store->lastError());
    }
    refresh();
}

void WatchesPanel::keepAlertRules(qint64 watchId, const AlertRules &rules)
{
    // The robot a watch's alerts go to stays as the command line set it.
    QString error;
    const std::unique_ptr<WatchAlertSettingsStore> alerts
        = WatchAlertSettingsStore::open(m_historyPath, &error);
    // Reading first keeps the other settings, as only rules is replaced before the whole is
    // written back. Without settings to read nothing is written and the reason goes to the status
    // line; the watch itself is already stored by then.
    std::optional<WatchAlertSettings> settings = alerts ? alerts->read(watchId) : std::nullopt;
    if (settings) {
        settings->rules = rules;
        if (alerts->write(watchId, *settings))
            return;
    }
    m_status->setText(alerts ? alerts->lastError() : error);
}

void WatchesPanel::togglePause()
{
    std::optional<Watch> watch = m_store->find(selectedName());
    if (!watch)
        return;
    watch->paused = !watch->paused;
    if (!m_store->update(*watch))
        m_status->setText(m_store->lastError());
    refresh();
}

void WatchesPanel::removeWatch()
{
    // Held from before the question, as the question box runs an event loop in which the timer can
    // refresh the table.
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (QMessageBox::question(this, QStringLiteral("删除监控"),
            QStringLiteral("删除监控“%1”？它运行过的记录留在历史中。").arg(name))
        != QMessageBox::Yes)
        return;
    if (!m_store->remove(name))
        m_status->setText(m_store->lastError());
    refresh();
}

// The button is off while there is no store, and with a store there is a queue. On success the
// handler of started() has already set the status; on failure the error replaces what finished()
// wrote for a watch that could not start.
void WatchesPanel::runWatch()
{
    QString error;
    if (!m_queue->runNow(selectedName(), &error))
        m_status->setText(error);
    refresh();
}

} // namespace queyu
