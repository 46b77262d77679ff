/*
 * Puts a button on the mining page and opens the workbench window from it. The page's show event
 * makes the button and, through a zero timer, runs checkHistory(), which enables it when a run can
 * be read. open() then makes or reuses one window and points it at the page's last run. A request
 * to continue a run comes back from that window as a signal and goes to a RunContinuation, which
 * stays when the window closes.
 */
#include "WorkbenchLauncher.h"

#include "HistoryStore.h"
#include "MiningPage.h"
#include "RunContinuation.h"
#include "RunSelector.h"
#include "RunnerQuerySource.h"
#include "WindowHistory.h"
#include "WorkbenchWindow.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace queyu {

WorkbenchLauncher::WorkbenchLauncher(MiningPage *page, WindowHistory *history)
    : QObject(page)
    , m_page(page)
    , m_history(history)
    , m_makeSource([](const QueryOptions &options) -> std::unique_ptr<QuerySource> {
        return std::make_unique<RunnerQuerySource>(options);
    })
{
    connect(page, &MiningPage::runEnded, this, [this] {
        checkHistory();
        // A run that ended is worth a look.
        QFont font = button()->font();
        font.setBold(true);
        m_button->setFont(font);
        m_button->setToolTip(QStringLiteral("在工作台中查看刚结束的这次挖掘"));
    });
    page->installEventFilter(this);
}

QPushButton *WorkbenchLauncher::button()
{
    if (m_button)
        return m_button;
    m_button = new QPushButton(QStringLiteral("工作台"), m_page);
    m_button->setObjectName(QStringLiteral("workbenchButton"));
    // Under 停止, right of the options.
    m_button->setGeometry(436, 66, 75, 25);
    m_button->setEnabled(false);
    m_button->setToolTip(QStringLiteral("在大窗口中查看历史中的各次运行：关键词、词根、变化"));
    connect(m_button, &QPushButton::clicked, this, &WorkbenchLauncher::open);
    // A child added to a parent already on screen stays hidden until it is shown; before that, it
    // appears together with the page.
    if (m_page->isVisible())
        m_button->show();
    return m_button;
}

// The workbench goes with the page (and the main window).
WorkbenchLauncher::~WorkbenchLauncher() = default;

bool WorkbenchLauncher::eventFilter(QObject *watched, QEvent *event)
{
    // Looked up once the page is on screen, where the page looks the history up too.
    if (watched == m_page && event->type() == QEvent::Show) {
        button();
        // The workbench closes with the main window, which ends the program.
        m_page->window()->installEventFilter(this);
        // The filter sees the event before the page does; the zero timer lets the page handle it
        // first.
        QTimer::singleShot(0, this, &WorkbenchLauncher::checkHistory);
    }
    if (watched == m_page->window() && event->type() == QEvent::Close && m_window)
        m_window->close();
    return QObject::eventFilter(watched, event);
}

QString WorkbenchLauncher::historyPath() const
{
    HistoryStore *store = m_history ? m_history->store() : nullptr;
    return store ? store->path() : m_history ? m_history->path() : QString();
}

// The window's store, or where it cannot record (a write-protected file) a reader of its own:
// the workbench only reads.
HistoryReader *WorkbenchLauncher::historyReader(std::unique_ptr<HistoryReader> *own) const
{
    // The caller must keep own alive for as long as it uses the result. It stays empty when the
    // store's reader is lent, and holds the reader otherwise. The result is null when there is no
    // history or it cannot be opened.
    if (HistoryStore *store = m_history ? m_history->store() : nullptr)
        return &store->reader();
    if (historyPath().isEmpty())
        return nullptr;
    HistoryFileRefusal refusal;
    *own = HistoryReader::open(historyPath(), &refusal);
    return own->get();
}

void WorkbenchLauncher::checkHistory()
{
    HistoryStore *store = m_history ? m_history->store() : nullptr;
    std::unique_ptr<HistoryReader> own;
    HistoryReader *reader = historyReader(&own);
    RunFilter any;
    // One run is enough to know that the history is not empty.
    any.limit = 1;
    const bool hasRun = reader && !reader->runs(any).isEmpty();
    button()->setEnabled(hasRun);
    // With a store open, an empty history only disables the button; the reason is given when there
    // is neither a store to record into nor a run to read.
    if (!store && !hasRun)
        m_button->setToolTip(QStringLiteral("没有历史记录可看：%1")
                                 .arg(m_history && !m_history->error().isEmpty()
                                         ? m_history->error()
                                         : QStringLiteral("设置中关闭了历史记录")));
}

qint64 WorkbenchLauncher::lastRunOfPage() const
{
    std::unique_ptr<HistoryReader> own;
    HistoryReader *reader = historyReader(&own);
    if (!reader)
        return 0;
    const QStringList names = m_page->miningOptions().names;
    if (!names.isEmpty()) {
        if (const std::optional<RunInfo> run
            = RunSelector(*reader).latestOf(names, RunKind::Mining))
            return run->id;
    }
    return 0; // the workbench shows the newest run
}

void WorkbenchLauncher::open()
{
    const QString path = historyPath();
    if (path.isEmpty())
        return;
    QFont font = button()->font();
    font.setBold(false);
    m_button->setFont(font);
    if (!m_window) {
        m_window = std::make_unique<WorkbenchWindow>(path);
        connect(m_window.get(), &WorkbenchWindow::continueRequested, this,
            &WorkbenchLauncher::continueRun);
        connect(m_window.get(), &WorkbenchWindow::closed, this, [this] {
            // Not while its close event is under way, nor once it was opened again.
            QTimer::singleShot(0, this, [this, closing = m_window.get()] {
                // closing is compared before it is used. After two closes in a row the first timer
                // frees the window; the second finds m_window null and stops there, without
                // touching the freed pointer.
                if (m_window.get() == closing && !closing->isVisible())
                    m_window.reset();
            });
        });
    }
    m_window->showRun(lastRunOfPage());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Read when continueRun() first makes the continuation, so it has to be set before then.
void WorkbenchLauncher::setQuerySourceFactory(MiningPage::QuerySourceFactory factory)
{
    m_makeSource = std::move(factory);
}

void WorkbenchLauncher::continueRun(qint64 runId)
{
    // The continued run needs the store to record into, so a history that can only be read is not
    // continued.
    HistoryStore *store = m_history ? m_history->store() : nullptr;
    if (!m_window || !store)
        return;
    // Two miners at once would ask the service twice as fast.
    if (m_page->isRunning()) {
        m_window->say(QStringLiteral("长尾挖掘页正在挖掘，请等它结束后再继续"));
        return;
    }
    if (!m_continuation) {
        // Made once and kept as a child of the launcher. Closing the workbench does not stop it,
        // so its handlers look at m_window each time they are called.
        m_continuation = new RunContinuation(store, m_makeSource, this);
        connect(m_continuation, &RunContinuation::progressed, this, [this](const QString &text) {
            if (m_window)
                m_window->say(text);
        });
        connect(m_continuation, &RunContinuation::finished, this,
            [this](qint64 continued, const QString &text) {
                if (!m_window)
                    return;
                m_window->showRun(continued);
                m_window->say(QStringLiteral("第 %1 次运行：%2").arg(continued).arg(text));
            });
    }
    QString error;
    if (m_continuation->start(runId, &error))
        m_window->say(QStringLiteral("正在继续第 %1 次运行……").arg(runId));
    else
        m_window->say(error);
}

} // namespace queyu
