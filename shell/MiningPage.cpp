#include "MiningPage.h"

#include "ExpansionSet.h"
#include "HistoryStore.h"
#include "KeywordTableExport.h"
#include "KeywordTableXlsx.h"
#include "LineList.h"
#include "MinedKeywordModel.h"
#include "MinedKeywordWriter.h"
#include "MiningTimeLeft.h"
#include "QueryFailureReason.h"
#include "QueryWarmUp.h"
#include "RunRecorder.h"
#include "RunnerQuerySource.h"
#include "WindowHistory.h"
#include "WindowSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <algorithm>
#include <limits>

namespace queyu {

namespace {

// A text file of names or suffixes larger than this is no list typed by a person.
constexpr qint64 kMaxListFileBytes = 16 * 1024 * 1024;
// Failed queries listed by name in the status tooltip; the rest are counted.
constexpr int kListedFailures = 20;

QString durationText(std::chrono::seconds duration)
{
    const qint64 s = duration.count();
    if (s < 60)
        return QStringLiteral("%1 秒").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 分 %2 秒").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 小时 %2 分").arg(s / 3600).arg(s % 3600 / 60);
}

// "已放慢至 每 2 秒 1 次（服务限速）" while the service makes the run slow down; empty at the pace
// asked for.
QString paceText(const MiningPace &pace)
{
    const QString words = pace.describe(
        QStringLiteral("每 %1 秒 1 次"), QStringLiteral("同时 %1 个"), QStringLiteral("，"));
    return words.isEmpty() ? QString() : QStringLiteral("已放慢至 %1（服务限速）").arg(words);
}

// The lines of a text file of names or suffixes; nullopt with *error set when it cannot be read.
std::optional<QStringList> readListFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error
            = QStringLiteral("无法读取 %1：%2").arg(QFileInfo(path).fileName(), file.errorString());
        return std::nullopt;
    }
    if (file.size() > kMaxListFileBytes) {
        *error = QStringLiteral("%1 太大，不是名称列表").arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
    const LineList list = readLineListUtf8OrGbk(file.readAll());
    switch (list.problem) {
    case LineListProblem::None:
        return list.lines;
    case LineListProblem::NotUtf8:
        *error = QStringLiteral("%1 不是 UTF-8 或 GBK 文本").arg(QFileInfo(path).fileName());
        break;
    case LineListProblem::Nul:
        *error = QStringLiteral("%1 不是文本文件").arg(QFileInfo(path).fileName());
        break;
    }
    return std::nullopt;
}

} // namespace

MiningPage::MiningPage(QWidget *parent)
    : QWidget(parent)
{
    m_queryOptions.requireJsonResult = true;
    m_makeSource = [](const QueryOptions &options) -> std::unique_ptr<QuerySource> {
        return std::make_unique<RunnerQuerySource>(options);
    };
    m_model = new MinedKeywordModel(this);
    // The controls, and the sorted and filtered view of the rows that their table shows, wait
    // until the page first shows: the window starts without their cost.

    m_refresh.setInterval(kRefreshInterval);
    connect(&m_refresh, &QTimer::timeout, this, &MiningPage::refresh);
}

MiningPage::~MiningPage()
{
    // The miner goes before the source it asks.
    m_miner.reset();
    m_source.reset();
}

const MiningPage::Controls &MiningPage::controls() const
{
    if (!m_built) {
        m_built = true;
        auto *self = const_cast<MiningPage *>(this);
        self->createControls(m_controls);
        for (QWidget *child : self->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Under a style sheet Qt does not pass a parent's font on to styled children.
            child->setFont(font());
            for (QWidget *inner : child->findChildren<QWidget *>())
                inner->setFont(font());
            // Children made while the page is already visible show only when told to.
            if (self->isVisible())
                child->show();
        }
        self->loadSettings();
        self->updateControls();
        self->say(QString());
    }
    return m_controls;
}

void MiningPage::showEvent(QShowEvent *event)
{
    controls();
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Loading libcurl and the libraries it pulls in takes a while; a run started from this page
    // would otherwise wait for it on the window's thread, with the window standing still.
    warmUpQueries();
}

void MiningPage::createControls(Controls &c)
{
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
    };

    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(MinedKeywordModel::SortRole);
    m_proxy->setSortLocaleAware(true);
    m_proxy->setFilterKeyColumn(int(KeywordTableColumn::Keyword));
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    c.namesLabel = new QLabel(QStringLiteral("宝贝名称（每行一个）"), this);
    named(c.namesLabel, "c.namesLabel");
    c.namesLabel->setGeometry(6, 4, 180, 14);

    c.namesEdit = new QPlainTextEdit(this);
    named(c.namesEdit, "c.namesEdit");
    c.namesEdit->setGeometry(6, 20, 180, 64);
    c.namesEdit->setTabChangesFocus(true);
    c.namesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    c.namesEdit->setPlaceholderText(QStringLiteral("枸杞子\n红枣"));

    c.importButton = new QPushButton(QStringLiteral("从文件导入…"), this);
    named(c.importButton, "c.importButton");
    c.importButton->setGeometry(6, 88, 90, 23);
    connect(c.importButton, &QPushButton::clicked, this, &MiningPage::chooseNamesFile);

    c.expandLabel = new QLabel(QStringLiteral("扩展"), this);
    named(c.expandLabel, "c.expandLabel");
    c.expandLabel->setGeometry(196, 8, 30, 14);

    c.lettersBox = new QCheckBox(QStringLiteral("字母 a-z"), this);
    named(c.lettersBox, "c.lettersBox");
    c.lettersBox->setGeometry(230, 6, 75, 18);

    c.digitsBox = new QCheckBox(QStringLiteral("数字 0-9"), this);
    named(c.digitsBox, "c.digitsBox");
    c.digitsBox->setGeometry(310, 6, 75, 18);

    c.suffixBox = new QCheckBox(this);
    named(c.suffixBox, "c.suffixBox");
    c.suffixBox->setGeometry(230, 31, 122, 18);

    c.suffixButton = new QPushButton(QStringLiteral("后缀文件…"), this);
    named(c.suffixButton, "c.suffixButton");
    c.suffixButton->setGeometry(356, 29, 76, 23);
    connect(c.suffixButton, &QPushButton::clicked, this, &MiningPage::chooseSuffixFile);

    c.depthLabel = new QLabel(QStringLiteral("深度"), this);
    named(c.depthLabel, "c.depthLabel");
    c.depthLabel->setGeometry(196, 61, 30, 14);

    c.depthBox = new QSpinBox(this);
    named(c.depthBox, "c.depthBox");
    c.depthBox->setGeometry(230, 58, 44, 20);
    c.depthBox->setRange(0, kMaxDepth);
    c.depthBox->setToolTip(QStringLiteral("再查询找到的关键词几层"));

    c.politenessLabel = new QLabel(this);
    named(c.politenessLabel, "c.politenessLabel");
    c.politenessLabel->setGeometry(196, 92, 240, 14);
    setPoliteness(m_concurrency, m_interval, m_maxQueries);

    c.startButton = new QPushButton(QStringLiteral("开始"), this);
    named(c.startButton, "c.startButton");
    c.startButton->setGeometry(436, 6, 75, 25);
    connect(c.startButton, &QPushButton::clicked, this, &MiningPage::start);

    c.stopButton = new QPushButton(QStringLiteral("停止"), this);
    named(c.stopButton, "c.stopButton");
    c.stopButton->setGeometry(436, 36, 75, 25);
    connect(c.stopButton, &QPushButton::clicked, this, &MiningPage::stop);

    c.progressBar = new QProgressBar(this);
    named(c.progressBar, "c.progressBar");
    c.progressBar->setGeometry(6, 117, 180, 18);
    c.progressBar->setRange(0, 1);
    c.progressBar->setValue(0);
    c.progressBar->setFormat(QStringLiteral("%v/%m"));
    c.progressBar->setAlignment(Qt::AlignCenter);

    c.statusLabel = new QLabel(this);
    named(c.statusLabel, "c.statusLabel");
    c.statusLabel->setGeometry(196, 117, 315, 18);
    c.statusLabel->setTextFormat(Qt::PlainText);

    c.filterLabel = new QLabel(QStringLiteral("筛选"), this);
    named(c.filterLabel, "c.filterLabel");
    c.filterLabel->setGeometry(6, 145, 30, 14);

    c.filterEdit = new QLineEdit(this);
    named(c.filterEdit, "c.filterEdit");
    c.filterEdit->setGeometry(40, 141, 146, 21);
    c.filterEdit->setClearButtonEnabled(true);
    c.filterEdit->setPlaceholderText(QStringLiteral("关键词含…"));

    c.copyButton = new QPushButton(QStringLiteral("复制"), this);
    named(c.copyButton, "c.copyButton");
    c.copyButton->setGeometry(296, 140, 55, 23);
    connect(c.copyButton, &QPushButton::clicked, this, &MiningPage::copySelection);

    c.csvButton = new QPushButton(QStringLiteral("导出 CSV"), this);
    named(c.csvButton, "c.csvButton");
    c.csvButton->setGeometry(356, 140, 75, 23);
    connect(c.csvButton, &QPushButton::clicked, this, [this] { chooseExport(false); });

    c.xlsxButton = new QPushButton(QStringLiteral("导出 Excel"), this);
    named(c.xlsxButton, "c.xlsxButton");
    c.xlsxButton->setGeometry(436, 140, 75, 23);
    connect(c.xlsxButton, &QPushButton::clicked, this, [this] { chooseExport(true); });

    connect(c.filterEdit, &QLineEdit::textChanged, m_proxy,
        &QSortFilterProxyModel::setFilterFixedString);

    c.table = new QTableView(this);
    named(c.table, "c.table");
    c.table->setGeometry(6, 167, 505, 151);
    c.table->setModel(m_proxy);
    c.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    c.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.table->setWordWrap(false);
    c.table->setAlternatingRowColors(true);
    c.table->verticalHeader()->hide();
    // Every row as high as a line of text, so the view need not measure each one.
    c.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    c.table->verticalHeader()->setDefaultSectionSize(18);
    QHeaderView *header = c.table->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(int(KeywordTableColumn::Keyword), 230);
    header->resizeSection(int(KeywordTableColumn::Count), 70);
    header->resizeSection(int(KeywordTableColumn::Level), 40);
    header->resizeSection(MinedKeywordModel::NewColumn, 30);
    header->setStretchLastSection(true);
    // The miner's order until a column is chosen; a third click on a column goes back to it.
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    c.table->setSortingEnabled(true);
    connect(c.table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const QModelIndex source = m_proxy->mapToSource(index);
        if (source.isValid())
            emit keywordChosen(m_model->rows().at(source.row()).keyword);
    });
    // Ctrl+C copies the selected rows, not only the current cell as the view would.
    c.table->installEventFilter(this);

    connect(m_model, &QAbstractItemModel::rowsInserted, this, &MiningPage::updateControls);
    connect(m_model, &QAbstractItemModel::modelReset, this, &MiningPage::updateControls);
}

bool MiningPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_controls.table
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::KeyPress)
            copySelection();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MiningPage::setQueryOptions(const QueryOptions &options)
{
    m_queryOptions = options;
    m_queryOptions.requireJsonResult = true;
}

void MiningPage::setQuerySourceFactory(QuerySourceFactory factory)
{
    m_makeSource = std::move(factory);
}

void MiningPage::setPoliteness(int concurrency, std::chrono::milliseconds interval, int maxQueries,
    std::chrono::milliseconds maxInterval)
{
    m_concurrency = std::clamp(concurrency, 1, kMaxMiningConcurrency);
    m_interval = std::max(interval, std::chrono::milliseconds::zero());
    m_maxQueries = std::max(1, maxQueries);
    m_maxInterval = std::max(maxInterval, std::chrono::milliseconds::zero());
    controls().politenessLabel->setText(QStringLiteral("同时 %1 个 · 间隔 %2 毫秒 · 至多 %3 次查询")
                                            .arg(m_concurrency)
                                            .arg(m_interval.count())
                                            .arg(m_maxQueries));
}

MiningOptions MiningPage::miningOptions() const
{
    MiningOptions options;
    options.names = readLineList(controls().namesEdit->toPlainText().toUtf8()).lines;
    if (controls().lettersBox->isChecked())
        options.suffixes += builtinExpansionSet(u"letters").value_or(QStringList());
    if (controls().digitsBox->isChecked())
        options.suffixes += builtinExpansionSet(u"digits").value_or(QStringList());
    if (controls().suffixBox->isChecked())
        options.suffixes += m_suffixes;
    options.depth = controls().depthBox->value();
    options.concurrency = m_concurrency;
    options.interval = m_interval;
    options.maxInterval = m_maxInterval;
    options.maxQueries = m_maxQueries;
    return options;
}

void MiningPage::setHistory(WindowHistory *history)
{
    m_history = history;
}

bool MiningPage::isRunning() const
{
    return m_running;
}

void MiningPage::start()
{
    if (m_running)
        return;
    const MiningOptions options = miningOptions();
    if (options.names.isEmpty()) {
        say(QStringLiteral("请先输入宝贝名称，每行一个"));
        return;
    }
    saveSettings();

    m_miner.reset();
    m_source.reset();
    m_model->clear();
    m_pending.clear();
    m_failures.clear();
    m_lastProgress = {};

    m_source = m_makeSource(m_queryOptions);
    m_miner = std::make_unique<KeywordMiner>(options, m_source.get());
    m_recorder.reset();
    m_previousKeywords.clear();
    if (HistoryStore *store = m_history ? m_history->store() : nullptr) {
        auto recorder = std::make_unique<RunRecorder>(store->path());
        if (recorder->begin(options, m_queryOptions)) {
            recorder->attach(m_miner.get());
            m_recorder = std::move(recorder);
        }
    }
    connect(m_miner.get(), &KeywordMiner::keywordsFound, this,
        [this](const MinedKeywordList &rows) { m_pending += rows; });
    connect(m_miner.get(), &KeywordMiner::queryFailed, this,
        [this](const MinedQuery &query, const QueryResult &result) {
            m_failures.append(Failure{query.query, queryFailureReason(result)});
        });
    connect(m_miner.get(), &KeywordMiner::finished, this, &MiningPage::onFinished);

    m_running = true;
    m_elapsed.start();
    m_miner->start();
    m_refresh.start();
    updateControls();
    showProgress();
}

void MiningPage::stop()
{
    if (!m_running || m_stopping)
        return;
    // The queries in flight are cancelled; finished() follows from the event loop, after the
    // answers that only waited for an earlier query are reported.
    m_stopping = true;
    updateControls();
    m_miner->stop();
}

void MiningPage::onFinished()
{
    // Called from inside the miner: it stays until the next run.
    m_lastProgress = m_miner->progress();
    endRun(m_stopping);
}

void MiningPage::endRun(bool stopped)
{
    m_running = false;
    m_stopping = false;
    m_refresh.stop();
    flushRows();
    updateControls();
    QString historyProblem;
    if (m_recorder) {
        const RunStatus status = m_miner && m_miner->isBlocked() ? RunStatus::Refused
            : stopped                                            ? RunStatus::Interrupted
                                                                 : RunStatus::Finished;
        if (!m_recorder->end(status))
            historyProblem = m_recorder->error();
    } else if (m_history && !m_history->store()) {
        historyProblem = m_history->error();
    }

    const MiningProgress &p = m_lastProgress;
    controls().progressBar->setRange(0, std::max(1, p.planned));
    controls().progressBar->setValue(p.done);
    const QString took = durationText(std::chrono::seconds((m_elapsed.elapsed() + 500) / 1000));
    QString text;
    if (m_miner && m_miner->isBlocked()) {
        text = QStringLiteral("服务拒绝了查询，已停止：查询 %1 次，关键词 %2 个；请稍后再试")
                   .arg(p.done)
                   .arg(p.keywords);
    } else if (stopped) {
        text = QStringLiteral("已停止：查询 %1 次，关键词 %2 个").arg(p.done).arg(p.keywords);
    } else if (p.failed > 0 && p.answered == 0) {
        QString why = m_failures.isEmpty() ? QString() : m_failures.first().reason;
        const QString prefix = QStringLiteral("查询失败：");
        if (why.startsWith(prefix))
            why.remove(0, prefix.size());
        text = QStringLiteral("全部 %1 次查询都失败了（%2）").arg(p.failed).arg(why);
    } else {
        text = QStringLiteral("完成：关键词 %1 个，用时 %2").arg(p.keywords).arg(took);
        if (p.failed > 0)
            text += QStringLiteral("，失败 %1 次").arg(p.failed);
    }
    if (!stopped && p.skipped > 0)
        text += QStringLiteral("；已达 %1 次上限，其余未查询").arg(m_maxQueries);
    if (!historyProblem.isEmpty())
        text += QStringLiteral("；历史未能记录：%1").arg(historyProblem);
    say(text, failureList());
    emit runEnded();
}

void MiningPage::refresh()
{
    flushRows();
    showProgress();
}

void MiningPage::flushRows()
{
    if (m_pending.isEmpty())
        return;
    MinedKeywordList batch;
    batch.swap(m_pending);
    m_model->appendRows(batch, newMarks(batch));
}

QList<bool> MiningPage::newMarks(const MinedKeywordList &rows)
{
    HistoryStore *store = m_history ? m_history->store() : nullptr;
    if (!store)
        return {};
    // Runs begun after this one are not "previous"; without a run of its own every run is.
    const qint64 before = m_recorder ? m_recorder->runId() : std::numeric_limits<qint64>::max();
    QList<bool> marks;
    marks.reserve(rows.size());
    for (const MinedKeyword &row : rows) {
        auto known = m_previousKeywords.find(row.query);
        if (known == m_previousKeywords.end()) {
            PreviousKeywords previous = store->reader().previousKeywords(row.query, before);
            known = m_previousKeywords.insert(row.query,
                previous.asked ? std::optional(std::move(previous.keywords)) : std::nullopt);
        }
        // The history keeps a lone surrogate as U+FFFD, as the exports write it.
        marks.append(known->has_value() && !(*known)->contains(wellFormedText(row.keyword)));
    }
    return marks;
}

void MiningPage::showProgress()
{
    if (!m_running || !m_miner)
        return;
    const MiningProgress p = m_miner->progress();
    controls().progressBar->setRange(0, std::max(1, p.planned));
    controls().progressBar->setValue(p.done);
    QString text = QStringLiteral("关键词 %1 · 失败 %2").arg(p.keywords).arg(p.failed);
    if (const QString pace = paceText(m_miner->pace()); !pace.isEmpty())
        text += QStringLiteral(" · ") + pace;
    if (const auto left = miningTimeLeft(p, std::chrono::milliseconds(m_elapsed.elapsed())))
        text += QStringLiteral(" · 剩余约 %1").arg(durationText(*left));
    say(text, failureList());
}

QString MiningPage::failureList() const
{
    if (m_failures.isEmpty())
        return {};
    QStringList lines{QStringLiteral("失败的查询：")};
    for (qsizetype i = 0; i < std::min<qsizetype>(m_failures.size(), kListedFailures); ++i)
        lines << QStringLiteral("“%1” %2").arg(m_failures[i].query, m_failures[i].reason);
    if (m_failures.size() > kListedFailures)
        lines << QStringLiteral("……另有 %1 个").arg(m_failures.size() - kListedFailures);
    return lines.join(u'\n');
}

void MiningPage::say(const QString &text, const QString &details)
{
    controls().statusLabel->setText(text);
    controls().statusLabel->setToolTip(details.isEmpty() ? text : text + u'\n' + details);
}

void MiningPage::updateControls()
{
    controls().startButton->setEnabled(!m_running);
    controls().stopButton->setEnabled(m_running && !m_stopping);
    for (QWidget *input : std::initializer_list<QWidget *>{controls().namesEdit,
             controls().importButton, controls().lettersBox, controls().digitsBox,
             controls().suffixButton, controls().depthBox})
        input->setEnabled(!m_running);
    controls().suffixBox->setEnabled(!m_running && !m_suffixes.isEmpty());
    const bool rows = m_model->rowCount() > 0;
    controls().copyButton->setEnabled(rows);
    controls().csvButton->setEnabled(rows);
    controls().xlsxButton->setEnabled(rows);
}

void MiningPage::updateSuffixText()
{
    controls().suffixBox->setText(m_suffixes.isEmpty()
            ? QStringLiteral("后缀（未载入）")
            : QStringLiteral("后缀 %1 个").arg(m_suffixes.size()));
    controls().suffixBox->setToolTip(m_suffixFile);
}

void MiningPage::loadSettings()
{
    const auto settings = openWindowSettings();
    settings->beginGroup(QStringLiteral("mining"));
    controls().namesEdit->setPlainText(settings->value(QStringLiteral("names")).toString());
    controls().lettersBox->setChecked(settings->value(QStringLiteral("letters"), false).toBool());
    controls().digitsBox->setChecked(settings->value(QStringLiteral("digits"), false).toBool());
    m_suffixes = settings->value(QStringLiteral("suffixes")).toStringList();
    m_suffixFile = settings->value(QStringLiteral("suffixFile")).toString();
    controls().suffixBox->setChecked(
        !m_suffixes.isEmpty() && settings->value(QStringLiteral("useSuffixes"), false).toBool());
    controls().depthBox->setValue(
        std::clamp(settings->value(QStringLiteral("depth"), 0).toInt(), 0, kMaxDepth));
    settings->endGroup();
    updateSuffixText();
}

void MiningPage::saveSettings() const
{
    const auto settings = openWindowSettings();
    settings->beginGroup(QStringLiteral("mining"));
    settings->setValue(QStringLiteral("names"), controls().namesEdit->toPlainText());
    settings->setValue(QStringLiteral("letters"), controls().lettersBox->isChecked());
    settings->setValue(QStringLiteral("digits"), controls().digitsBox->isChecked());
    settings->setValue(QStringLiteral("suffixes"), m_suffixes);
    settings->setValue(QStringLiteral("suffixFile"), m_suffixFile);
    settings->setValue(QStringLiteral("useSuffixes"), controls().suffixBox->isChecked());
    settings->setValue(QStringLiteral("depth"), controls().depthBox->value());
    settings->endGroup();
}

bool MiningPage::importNames(const QString &path)
{
    QString error;
    const std::optional<QStringList> names = readListFile(path, &error);
    if (!names) {
        say(error);
        return false;
    }
    controls().namesEdit->setPlainText(names->join(u'\n'));
    say(QStringLiteral("已导入 %1 个名称").arg(names->size()));
    return true;
}

bool MiningPage::loadSuffixes(const QString &path)
{
    QString error;
    const std::optional<QStringList> suffixes = readListFile(path, &error);
    if (!suffixes) {
        say(error);
        return false;
    }
    if (suffixes->isEmpty()) {
        say(QStringLiteral("%1 里没有后缀").arg(QFileInfo(path).fileName()));
        return false;
    }
    m_suffixes = *suffixes;
    m_suffixFile = QFileInfo(path).fileName();
    updateSuffixText();
    controls().suffixBox->setChecked(true);
    updateControls();
    say(QStringLiteral("已载入 %1 个后缀").arg(m_suffixes.size()));
    return true;
}

MinedKeywordList MiningPage::shownRows() const
{
    // The rows as the table shows them, which takes its view of them.
    controls();
    MinedKeywordList rows;
    rows.reserve(m_proxy->rowCount());
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        rows.append(m_model->rows().at(m_proxy->mapToSource(m_proxy->index(r, 0)).row()));
    return rows;
}

bool MiningPage::exportCsv(const QString &path)
{
    const MinedKeywordList rows = shownRows();
    const QByteArray bytes = keywordTableCsv(rows);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        say(QStringLiteral("导出失败：%1").arg(file.errorString()));
        return false;
    }
    say(QStringLiteral("已导出 %1 行到 %2").arg(rows.size()).arg(QFileInfo(path).fileName()));
    return true;
}

bool MiningPage::exportXlsx(const QString &path)
{
    const MinedKeywordList rows = shownRows();
    QString error;
    if (!writeKeywordTableXlsx(path, rows, &error)) {
        say(QStringLiteral("导出失败：%1").arg(error));
        return false;
    }
    say(QStringLiteral("已导出 %1 行到 %2").arg(rows.size()).arg(QFileInfo(path).fileName()));
    return true;
}

void MiningPage::copySelection()
{
    QModelIndexList selected = controls().table->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
        [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    MinedKeywordList rows;
    for (const QModelIndex &index : selected)
        rows.append(m_model->rows().at(m_proxy->mapToSource(index).row()));
    if (rows.isEmpty())
        return;
    QApplication::clipboard()->setText(keywordTableTsv(rows));
    say(QStringLiteral("已复制 %1 行").arg(rows.size()));
}

void MiningPage::chooseNamesFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("导入宝贝名称"),
        QString(), QStringLiteral("文本文件 (*.txt *.csv);;所有文件 (*)"));
    if (!path.isEmpty())
        importNames(path);
}

void MiningPage::chooseSuffixFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("载入后缀"), QString(),
        QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    if (!path.isEmpty())
        loadSuffixes(path);
}

void MiningPage::chooseExport(bool xlsx)
{
    QString suggested = readLineList(controls().namesEdit->toPlainText().toUtf8())
                            .lines.value(0, QStringLiteral("关键词"));
    // A name as a file name: no folder separators or characters Windows forbids.
    for (QChar &c : suggested) {
        if (QStringView(u"/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出关键词"),
        suggested + (xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv")),
        xlsx ? QStringLiteral("Excel 工作簿 (*.xlsx)") : QStringLiteral("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    if (xlsx)
        exportXlsx(path);
    else
        exportCsv(path);
}

} // namespace queyu
