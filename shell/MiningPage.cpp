#include "MiningPage.h"

#include "EditableWordList.h"
#include "ExpansionSet.h"
#include "FileToOpen.h"
#include "HistoryStore.h"
#include "KeywordTable.h"
#include "LineList.h"
#include "ListFileImport.h"
#include "MinedKeywordModel.h"
#include "MiningDigest.h"
#include "MiningPageSettings.h"
#include "MiningRun.h"
#include "QueryWarmUp.h"
#include "RunResumption.h"
#include "RunnerQuerySource.h"
#include "WindowHistory.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>

namespace queyu {

namespace {

// Suffixes typed into one box: separated by blanks or commas, full-width ones too.
QStringList typedSuffixes(const QString &text)
{
    // A run of separators counts as one: "a， b、c" gives a, b and c, with no empty suffix between
    // them.
    static const QRegularExpression separators(QStringLiteral("[\\s\\x{3000},，、]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// What the status line says when there are no names to mine.
const QString kNoNames = QStringLiteral("请先输入宝贝名称，每行一个");

// How long after a change of the names or options the page looks for a run to continue.
constexpr std::chrono::milliseconds kResumeCheckDelay{300};

} // namespace

MiningPage::MiningPage(QWidget *parent)
    : QWidget(parent)
{
    m_queryOptions.requireJsonResult = true;
    m_makeSource = [](const QueryOptions &options) -> std::unique_ptr<QuerySource> {
        return std::make_unique<RunnerQuerySource>(options);
    };
    // The controls, with the keyword table, wait until the page first shows: the window starts
    // without their cost.

    m_refresh.setInterval(kRefreshInterval);
    connect(&m_refresh, &QTimer::timeout, this, &MiningPage::refresh);
    m_resumeCheck.setInterval(kResumeCheckDelay);
    m_resumeCheck.setSingleShot(true);
    connect(&m_resumeCheck, &QTimer::timeout, this, &MiningPage::checkResumable);
    connect(&m_resumeCheck, &QTimer::timeout, this, &MiningPage::showPlan);
}

// A run cut short by the window closing goes with the page, and is kept in the history as
// interrupted, to be continued.
MiningPage::~MiningPage() = default;

MiningPageControls &MiningPage::controls()
{
    if (!m_built) {
        m_built = true;
        m_controls = makeMiningPageControls(this, kMaxDepth);
        m_status.emplace(m_controls.progressBar, m_controls.statusLabel);
        connectControls();
        showPoliteness();
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Under a style sheet Qt does not pass a parent's font on to styled children.
            child->setFont(font());
            for (QWidget *inner : child->findChildren<QWidget *>())
                inner->setFont(font());
            // Children made while the page is already visible show only when told to.
            if (isVisible() && child != m_controls.resumeButton)
                child->show();
        }
        loadSettings();
        updateControls();
        say(QString());
    }
    return m_controls;
}

void MiningPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built)
        placeKeywordTable(m_controls, size());
}

void MiningPage::showEvent(QShowEvent *event)
{
    controls();
    QWidget::showEvent(event);
    // A page can be shown many times, but the first history check and the warm-up are needed once.
    if (m_shown)
        return;
    m_shown = true;
    m_resumeCheck.start();
    // Loading libcurl and the libraries it pulls in takes a while; a run started from this page
    // would otherwise wait for it on the window's thread, with the window standing still.
    warmUpQueries();
}

void MiningPage::connectControls()
{
    const MiningPageControls &c = m_controls;
    connect(c.importButton, &QPushButton::clicked, this, &MiningPage::chooseNamesFile);
    connect(c.suffixButton, &QPushButton::clicked, this, &MiningPage::chooseSuffixFile);
    connect(c.startButton, &QPushButton::clicked, this, &MiningPage::start);
    connect(c.stopButton, &QPushButton::clicked, this, &MiningPage::stop);
    connect(c.resumeButton, &QPushButton::clicked, this, &MiningPage::resume);

    placeKeywordTable(c, size());
    c.keywordTable->setLinkOpener(m_openLink);
    m_model = c.keywordTable->model();
    connect(c.keywordTable, &KeywordTable::keywordChosen, this, &MiningPage::keywordChosen);
    connect(c.keywordTable, &KeywordTable::said, this, [this](const QString &text) { say(text); });

    // Ctrl+Enter in the names box starts mining.
    c.namesEdit->installEventFilter(this);
    for (QCheckBox *box : {c.lettersBox, c.digitsBox, c.modifiersBox, c.suffixBox})
        connect(box, &QCheckBox::toggled, this, &MiningPage::optionsChanged);
    connect(c.namesEdit, &QPlainTextEdit::textChanged, this, &MiningPage::optionsChanged);
    connect(c.suffixEdit, &QLineEdit::textChanged, this, &MiningPage::optionsChanged);
    connect(c.depthBox, &QSpinBox::valueChanged, this, &MiningPage::optionsChanged);
    connect(c.maxQueriesBox, &QSpinBox::valueChanged, this, [this](int limit) {
        m_maxQueries = limit;
        showPoliteness();
        optionsChanged();
    });
}

bool MiningPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_controls.namesEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            start();
            // Consumes the key press, so the names box does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MiningPage::setQueryOptions(const QueryOptions &options)
{
    m_queryOptions = options;
    // Forced on here as in the constructor, whatever the caller passed.
    m_queryOptions.requireJsonResult = true;
}

void MiningPage::setQuerySourceFactory(QuerySourceFactory factory)
{
    m_makeSource = std::move(factory);
}

void MiningPage::setPoliteness(int concurrency, std::chrono::milliseconds interval, int maxQueries,
    std::chrono::milliseconds maxInterval)
{
    // The controls first: the limit given goes over the one they bring from the settings.
    controls();
    m_concurrency = std::clamp(concurrency, 1, kMaxMiningConcurrency);
    m_interval = std::max(interval, std::chrono::milliseconds::zero());
    m_maxQueries = std::clamp(maxQueries, 1, kMaxQueriesOnPage);
    m_maxInterval = std::max(maxInterval, std::chrono::milliseconds::zero());
    m_controls.maxQueriesBox->setValue(m_maxQueries);
    showPoliteness();
}

void MiningPage::showPoliteness()
{
    controls().politenessLabel->setText(QStringLiteral("同时 %1 个 · 间隔 %2 毫秒 · 至多 %3 次查询")
                                            .arg(m_concurrency)
                                            .arg(m_interval.count())
                                            .arg(m_maxQueries));
}

MiningOptions MiningPage::miningOptions()
{
    MiningOptions options;
    options.names = readLineList(controls().namesEdit->toPlainText().toUtf8()).lines;
    if (controls().lettersBox->isChecked())
        options.suffixes += builtinExpansionSet(u"letters").value_or(QStringList());
    if (controls().digitsBox->isChecked())
        options.suffixes += builtinExpansionSet(u"digits").value_or(QStringList());
    if (controls().modifiersBox->isChecked())
        options.suffixes
            += editableWordList(ShippedWordList::Modifiers, QStringLiteral("common-modifiers.txt"))
                   .words.words();
    if (controls().suffixBox->isChecked())
        options.suffixes += m_suffixes;
    options.suffixes += typedSuffixes(controls().suffixEdit->text());
    options.depth = controls().depthBox->value();
    options.concurrency = m_concurrency;
    options.interval = m_interval;
    options.maxInterval = m_maxInterval;
    options.maxQueries = m_maxQueries;
    return options;
}

void MiningPage::setHistory(WindowHistory *history)
{
    // May be null: runs are then created without a store, and nothing can be resumed.
    m_history = history;
}

void MiningPage::setLinkOpener(LinkOpener opener)
{
    m_openLink = std::move(opener);
    if (m_built)
        m_controls.keywordTable->setLinkOpener(m_openLink);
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
        say(kNoNames);
        return;
    }
    startRun(options, std::nullopt);
}

void MiningPage::resume()
{
    if (m_running)
        return;
    const MiningOptions options = miningOptions();
    HistoryStore *store = m_history ? m_history->store() : nullptr;
    std::optional<RunResumption> resumption;
    // Looked up afresh instead of relying on m_resumable, which dates from the last check and may
    // not fit the options as they are now.
    if (store && !options.names.isEmpty())
        resumption = findRunToResume(store->reader(), miningDigest(options, m_queryOptions));
    if (!resumption) {
        say(QStringLiteral("没有这些名称和选项的未完成的挖掘"));
        checkResumable();
        return;
    }
    startRun(options, std::move(resumption));
}

void MiningPage::startRun(const MiningOptions &options, std::optional<RunResumption> resumption)
{
    auto run = std::make_unique<MiningRun>(
        options, m_makeSource(m_queryOptions), m_history ? m_history->store() : nullptr);
    QString error;
    if (!run->begin(m_queryOptions, std::move(resumption), &error)) {
        say(QStringLiteral("无法继续上次的挖掘：它还在另一个窗口或命令行里进行"), error);
        return;
    }
    saveSettings();
    m_run = std::move(run);
    m_controls.keywordTable->model()->clear();
    m_controls.keywordTable->setExportName(options.names.first());
    m_resumable = 0;
    m_resumeCheck.stop();
    connect(m_run.get(), &MiningRun::finished, this, &MiningPage::endRun);

    m_running = true;
    m_status->showRunStarted();
    emit runStarted();
    m_run->start();
    m_refresh.start();
    updateControls();
    showProgress();
}

bool MiningPage::canResume() const
{
    return m_resumable != 0;
}

void MiningPage::checkResumable()
{
    m_resumeCheck.stop();
    m_resumable = 0;
    std::optional<RunInfo> run;
    // While a run is going the store is left null, so the lookup is skipped and the button hidden.
    HistoryStore *store = m_history && !m_running ? m_history->store() : nullptr;
    const MiningOptions options = miningOptions();
    if (store && !options.names.isEmpty())
        run = store->reader().unfinishedRun(miningDigest(options, m_queryOptions));
    if (run) {
        m_resumable = run->id;
        controls().resumeButton->setToolTip(
            QStringLiteral("%1 开始的这次挖掘（同样的名称和选项）没有做完：已回答 %2 次查询。\n"
                           "继续时已回答的查询不再发送，表格和一口气挖完的一样")
                .arg(run->started.toLocalTime().toString(QStringLiteral("M月d日 HH:mm")))
                .arg(run->answered));
    }
    controls().resumeButton->setVisible(m_resumable != 0);
}

void MiningPage::optionsChanged()
{
    if (!m_built)
        return;
    if (m_status->said() == kNoNames && !controls().namesEdit->toPlainText().trimmed().isEmpty())
        say(QString());
    if (!m_running)
        m_resumeCheck.start();
}

void MiningPage::showPlan()
{
    if (!m_built || m_running)
        return;
    const MiningPlanText plan = MiningRun::planText(miningOptions());
    m_status->showPlan(plan.shortText, plan.text);
}

void MiningPage::stop()
{
    // m_stopping stays set until endRun(), so a second click does not stop the run twice.
    if (!m_running || m_stopping)
        return;
    // The queries in flight are cancelled; finished() follows from the event loop, after the
    // answers that only waited for an earlier query are reported.
    m_stopping = true;
    updateControls();
    m_run->stop();
}

void MiningPage::endRun()
{
    // Cleared first, because updateControls() and checkResumable() below read it.
    m_running = false;
    m_stopping = false;
    m_refresh.stop();
    // Fetches rows that came in after the last tick; without it the end of the table could be
    // missing.
    flushRows();
    updateControls();
    // Goes to m_status directly, since the page's own showProgress() returns once m_running is
    // false.
    m_status->showProgress(m_run->progress());
    QString text = m_run->endText(m_maxQueries);
    // A missing store does not keep a run from going ahead, so the end text tells the user that it
    // was not recorded, and why.
    if (m_history && !m_history->store() && !m_history->error().isEmpty())
        text += QStringLiteral("；历史未能记录：%1").arg(m_history->error());
    say(text, m_run->failureList());
    checkResumable();
    emit runEnded();
}

void MiningPage::refresh()
{
    flushRows();
    showProgress();
}

void MiningPage::flushRows()
{
    QList<bool> marks;
    const MinedKeywordList rows = m_run->takeRows(&marks);
    // One append a tick, however many rows waited, means one insertion for the view; a tick
    // without rows leaves the model alone.
    if (!rows.isEmpty())
        m_model->appendRows(rows, marks);
}

void MiningPage::showProgress()
{
    if (!m_running)
        return;
    m_status->showProgress(m_run->progress());
    say(m_run->progressText(), m_run->failureList());
}

void MiningPage::say(const QString &text, const QString &details)
{
    controls();
    m_status->say(text, details);
    emit said(text);
}

void MiningPage::updateControls()
{
    controls().startButton->setEnabled(!m_running);
    controls().stopButton->setEnabled(m_running && !m_stopping);
    controls().resumeButton->setEnabled(!m_running);
    for (QWidget *input : std::initializer_list<QWidget *>{controls().namesEdit,
             controls().importButton, controls().lettersBox, controls().digitsBox,
             controls().modifiersBox, controls().suffixEdit, controls().suffixButton,
             controls().depthBox, controls().maxQueriesBox})
        input->setEnabled(!m_running);
    controls().suffixBox->setEnabled(!m_running && !m_suffixes.isEmpty());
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
    const MiningPageSettings kept = MiningPageSettings::load();
    controls().namesEdit->setPlainText(kept.names);
    controls().lettersBox->setChecked(kept.letters);
    controls().digitsBox->setChecked(kept.digits);
    controls().modifiersBox->setChecked(kept.modifiers);
    controls().suffixEdit->setText(kept.typedSuffixes);
    m_suffixes = kept.suffixes;
    m_suffixFile = kept.suffixFile;
    controls().suffixBox->setChecked(!m_suffixes.isEmpty() && kept.useSuffixes);
    controls().depthBox->setValue(std::clamp(kept.depth, 0, kMaxDepth));
    if (kept.maxQueries > 0)
        controls().maxQueriesBox->setValue(std::clamp(kept.maxQueries, 1, kMaxQueriesOnPage));
    updateSuffixText();
}

void MiningPage::saveSettings()
{
    MiningPageSettings kept;
    kept.names = controls().namesEdit->toPlainText();
    kept.letters = controls().lettersBox->isChecked();
    kept.digits = controls().digitsBox->isChecked();
    kept.modifiers = controls().modifiersBox->isChecked();
    kept.typedSuffixes = controls().suffixEdit->text();
    kept.suffixes = m_suffixes;
    kept.suffixFile = m_suffixFile;
    kept.useSuffixes = controls().suffixBox->isChecked();
    kept.depth = controls().depthBox->value();
    kept.maxQueries = controls().maxQueriesBox->value();
    kept.save();
}

bool MiningPage::importNames(const QString &path)
{
    QString error;
    QString header;
    const std::optional<QStringList> names = readListFileToImport(path, &error, &header);
    if (!names) {
        say(error);
        return false;
    }
    const ImportedNames imported
        = addImportedNames(controls().namesEdit->toPlainText(), *names, header);
    controls().namesEdit->setPlainText(imported.text);
    say(imported.said);
    return true;
}

bool MiningPage::loadSuffixes(const QString &path)
{
    QString error;
    const std::optional<QStringList> suffixes = readListFileToImport(path, &error);
    if (!suffixes) {
        say(error);
        return false;
    }
    if (suffixes->isEmpty()) {
        say(QStringLiteral("%1 里没有后缀").arg(QFileInfo(path).fileName()));
        return false;
    }
    // Replaces the earlier list rather than adding to it; the failure returns above leave that
    // list and its box untouched.
    m_suffixes = *suffixes;
    m_suffixFile = QFileInfo(path).fileName();
    updateSuffixText();
    controls().suffixBox->setChecked(true);
    // Enables the suffix box, now that m_suffixes is no longer empty.
    updateControls();
    say(QStringLiteral("已载入 %1 个后缀").arg(m_suffixes.size()));
    return true;
}

void MiningPage::chooseNamesFile()
{
    chooseFileToOpen(this, QStringLiteral("导入宝贝名称"),
        QStringLiteral("名称列表 (*.txt *.csv *.xlsx);;文本文件 (*.txt);;CSV 文件 (*.csv);;"
                       "Excel 工作簿 (*.xlsx);;所有文件 (*)"),
        [this](const QString &path) { importNames(path); });
}

void MiningPage::chooseSuffixFile()
{
    chooseFileToOpen(this, QStringLiteral("载入后缀"),
        QStringLiteral("后缀列表 (*.txt *.csv *.xlsx);;所有文件 (*)"),
        [this](const QString &path) { loadSuffixes(path); });
}

} // namespace queyu
