#include "MiningPage.h"

#include "EditableWordList.h"
#include "ExpansionSet.h"
#include "FittedText.h"
#include "HistoryStore.h"
#include "KeywordTable.h"
#include "KeywordTableExport.h"
#include "LineList.h"
#include "MinedKeywordModel.h"
#include "MiningDigest.h"
#include "MiningRun.h"
#include "NameListFile.h"
#include "QueryWarmUp.h"
#include "RunResumption.h"
#include "RunnerQuerySource.h"
#include "WindowHistory.h"
#include "WindowSettings.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <algorithm>
#include <limits>

namespace queyu {

namespace {

// The names or suffixes of a file (readNameListFile()); nullopt with *error set, in Chinese, when
// it cannot be read.
std::optional<QStringList> readListFile(const QString &path, QString *error)
{
    const NameListReading reading = readNameListFile(path);
    const QString name = QFileInfo(path).fileName();
    switch (reading.problem) {
    case NameListProblem::None:
        return reading.names;
    case NameListProblem::Unreadable:
        *error = QStringLiteral("无法读取 %1：%2").arg(name, reading.detail);
        break;
    case NameListProblem::TooLarge:
        *error = QStringLiteral("%1 太大，不是名称列表").arg(name);
        break;
    case NameListProblem::NotText:
        *error
            = QStringLiteral("%1 不是 UTF-8 或 GBK 文本（第 %2 行）").arg(name).arg(reading.line);
        break;
    case NameListProblem::HoldsNul:
        *error = QStringLiteral("%1 不是文本文件").arg(name);
        break;
    case NameListProblem::NotWorkbook:
        *error = QStringLiteral("%1 不是能读取的 Excel 工作簿（%2）").arg(name, reading.detail);
        break;
    }
    return std::nullopt;
}

// Suffixes typed into one box: separated by blanks or commas, full-width ones too.
QStringList typedSuffixes(const QString &text)
{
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
}

// A run cut short by the window closing goes with the page, and is kept in the history as
// interrupted, to be continued.
MiningPage::~MiningPage() = default;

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
            if (self->isVisible() && child != m_controls.resumeButton)
                child->show();
        }
        self->loadSettings();
        self->updateControls();
        self->say(QString());
    }
    return m_controls;
}

const MinedKeywordModel *MiningPage::model() const
{
    controls();
    return m_model;
}

void MiningPage::placeTable()
{
    // The rest of the page, below the status line.
    m_controls.keywordTable->setGeometry(6, 146, width() - 12, std::max(height() - 150, 60));
}

void MiningPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built)
        placeTable();
}

void MiningPage::showEvent(QShowEvent *event)
{
    controls();
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_resumeCheck.start();
    // Loading libcurl and the libraries it pulls in takes a while; a run started from this page
    // would otherwise wait for it on the window's thread, with the window standing still.
    warmUpQueries();
}

void MiningPage::createControls(Controls &c)
{
    createInputs(c);
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
    };

    c.startButton = new QPushButton(QStringLiteral("开始"), this);
    named(c.startButton, "c.startButton");
    c.startButton->setGeometry(436, 6, 75, 25);
    connect(c.startButton, &QPushButton::clicked, this, &MiningPage::start);

    c.stopButton = new QPushButton(QStringLiteral("停止"), this);
    named(c.stopButton, "c.stopButton");
    c.stopButton->setGeometry(436, 36, 75, 25);
    connect(c.stopButton, &QPushButton::clicked, this, &MiningPage::stop);

    c.resumeButton = new QPushButton(QStringLiteral("继续上次的挖掘"), this);
    named(c.resumeButton, "c.resumeButton");
    c.resumeButton->setGeometry(300, 75, 132, 23);
    c.resumeButton->hide();
    connect(c.resumeButton, &QPushButton::clicked, this, &MiningPage::resume);

    c.progressBar = new QProgressBar(this);
    named(c.progressBar, "c.progressBar");
    c.progressBar->setGeometry(6, 119, 180, 18);
    c.progressBar->setRange(0, 1);
    c.progressBar->setValue(0);
    // Nothing until a run starts; then queries done of planned.
    c.progressBar->setFormat(QString());
    c.progressBar->setAlignment(Qt::AlignCenter);

    c.statusLabel = new QLabel(this);
    named(c.statusLabel, "c.statusLabel");
    c.statusLabel->setGeometry(196, 112, 315, 32);
    c.statusLabel->setTextFormat(Qt::PlainText);
    c.statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    c.keywordTable = new KeywordTable(this);
    named(c.keywordTable, "c.keywordTable");
    placeTable();
    c.keywordTable->setLinkOpener(m_openLink);
    m_model = c.keywordTable->model();
    connect(c.keywordTable, &KeywordTable::keywordChosen, this, &MiningPage::keywordChosen);
    connect(c.keywordTable, &KeywordTable::said, this, [this](const QString &text) { say(text); });

    setToolTips(c);
    // Ctrl+Enter in the names box starts mining.
    c.namesEdit->installEventFilter(this);
    for (QCheckBox *box : {c.lettersBox, c.digitsBox, c.modifiersBox, c.suffixBox})
        connect(box, &QCheckBox::toggled, this, &MiningPage::optionsChanged);
    connect(c.namesEdit, &QPlainTextEdit::textChanged, this, &MiningPage::optionsChanged);
    connect(c.suffixEdit, &QLineEdit::textChanged, this, &MiningPage::optionsChanged);
    connect(c.depthBox, &QSpinBox::valueChanged, this, &MiningPage::optionsChanged);
}

void MiningPage::createInputs(Controls &c)
{
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
    };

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

    c.modifiersBox = new QCheckBox(QStringLiteral("常用修饰词"), this);
    named(c.modifiersBox, "c.modifiersBox");
    c.modifiersBox->setGeometry(230, 29, 84, 18);

    c.suffixBox = new QCheckBox(this);
    named(c.suffixBox, "c.suffixBox");
    c.suffixBox->setGeometry(318, 29, 114, 18);

    c.suffixEdit = new QLineEdit(this);
    named(c.suffixEdit, "c.suffixEdit");
    c.suffixEdit->setGeometry(230, 51, 122, 21);
    c.suffixEdit->setPlaceholderText(QStringLiteral("自填后缀"));
    c.suffixEdit->setClearButtonEnabled(true);

    c.suffixButton = new QPushButton(QStringLiteral("后缀文件…"), this);
    named(c.suffixButton, "c.suffixButton");
    c.suffixButton->setGeometry(356, 50, 76, 23);
    connect(c.suffixButton, &QPushButton::clicked, this, &MiningPage::chooseSuffixFile);

    c.depthLabel = new QLabel(QStringLiteral("深度"), this);
    named(c.depthLabel, "c.depthLabel");
    c.depthLabel->setGeometry(196, 80, 30, 14);

    c.depthBox = new QSpinBox(this);
    named(c.depthBox, "c.depthBox");
    c.depthBox->setGeometry(230, 77, 44, 20);
    c.depthBox->setRange(0, kMaxDepth);

    c.politenessLabel = new QLabel(this);
    named(c.politenessLabel, "c.politenessLabel");
    c.politenessLabel->setGeometry(196, 98, 240, 14);
    setPoliteness(m_concurrency, m_interval, m_maxQueries);
}

void MiningPage::setToolTips(Controls &c)
{
    const auto tip
        = [](QWidget *widget, const char *text) { widget->setToolTip(QString::fromUtf8(text)); };
    tip(c.namesLabel, "要挖掘的宝贝名称，每行一个");
    tip(c.namesEdit, "要挖掘的宝贝名称，每行一个。按 Ctrl+Enter 开始挖掘");
    tip(c.importButton,
        "从文件添加名称：文本文件每行一个，CSV 或 Excel 工作簿（.xlsx）取第一列；\n"
        "已有的名称不会重复添加");
    tip(c.expandLabel, "除了名称本身，再查询名称后面加上这些后缀的词");
    tip(c.lettersBox, "再查询“名称+a”到“名称+z”，共 26 次");
    tip(c.digitsBox, "再查询“名称+0”到“名称+9”，共 10 次");
    tip(c.suffixEdit, "自己填的后缀，用空格或逗号隔开：每个名称后面各加一个再查询");
    tip(c.suffixButton, "从文本文件、CSV 或 Excel 工作簿载入后缀，每行一个");
    tip(c.depthLabel,
        "把找到的关键词再拿去查询几轮：0 只查名称（和后缀），1 再查一轮找到的词，最多 3 轮；\n"
        "每多一轮，查询次数会多很多");
    c.depthBox->setToolTip(c.depthLabel->toolTip());
    tip(c.politenessLabel,
        "为了不被服务限制，同时最多发出这么多个查询，两次查询之间至少隔这么久，一次挖掘最多查询这么"
        "多次；\n"
        "服务拒绝查询时会自动放慢，之后再慢慢恢复");
    tip(c.startButton, "开始挖掘（Ctrl+Enter）");
    tip(c.stopButton, "停止挖掘，已找到的关键词保留在表中；以后可以继续");
    tip(c.progressBar, "已完成的查询 / 计划的查询");
    c.modifiersBox->setToolTip(QStringLiteral(
        "再查询名称后面加上买家常用的修饰词：推荐、哪个好、怎么样、新款、正品、包邮……\n"
        "词表：%1\n一行一个词，可用记事本增删")
                                   .arg(editableWordList(ShippedWordList::Modifiers,
                                       QStringLiteral("common-modifiers.txt"))
                                            .path));
}

bool MiningPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_controls.namesEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            start();
            return true;
        }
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
    controls().progressBar->setFormat(QStringLiteral("%v/%m"));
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
    if (m_said == kNoNames && !controls().namesEdit->toPlainText().trimmed().isEmpty())
        say(QString());
    if (m_history && !m_running)
        m_resumeCheck.start();
}

void MiningPage::stop()
{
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
    m_running = false;
    m_stopping = false;
    m_refresh.stop();
    flushRows();
    updateControls();
    const MiningProgress p = m_run->progress();
    controls().progressBar->setRange(0, std::max(1, p.planned));
    controls().progressBar->setValue(p.done);
    QString text = m_run->endText(m_maxQueries);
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
    if (!rows.isEmpty())
        m_model->appendRows(rows, marks);
}

void MiningPage::showProgress()
{
    if (!m_running)
        return;
    const MiningProgress p = m_run->progress();
    controls().progressBar->setRange(0, std::max(1, p.planned));
    controls().progressBar->setValue(p.done);
    say(m_run->progressText(), m_run->failureList());
}

void MiningPage::say(const QString &text, const QString &details)
{
    m_said = text;
    QLabel *label = controls().statusLabel;
    // Two lines of the label at most; what does not fit is in the tooltip, which is always whole.
    label->setText(fittedText(text, label->font(), label->width(), 2));
    label->setToolTip(details.isEmpty() ? text : text + u'\n' + details);
}

void MiningPage::updateControls()
{
    controls().startButton->setEnabled(!m_running);
    controls().stopButton->setEnabled(m_running && !m_stopping);
    controls().resumeButton->setEnabled(!m_running);
    for (QWidget *input :
        std::initializer_list<QWidget *>{controls().namesEdit, controls().importButton,
            controls().lettersBox, controls().digitsBox, controls().modifiersBox,
            controls().suffixEdit, controls().suffixButton, controls().depthBox})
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
    const auto settings = openWindowSettings();
    settings->beginGroup(QStringLiteral("mining"));
    controls().namesEdit->setPlainText(settings->value(QStringLiteral("names")).toString());
    controls().lettersBox->setChecked(settings->value(QStringLiteral("letters"), false).toBool());
    controls().digitsBox->setChecked(settings->value(QStringLiteral("digits"), false).toBool());
    controls().modifiersBox->setChecked(
        settings->value(QStringLiteral("modifiers"), false).toBool());
    controls().suffixEdit->setText(settings->value(QStringLiteral("typedSuffixes")).toString());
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
    settings->setValue(QStringLiteral("modifiers"), controls().modifiersBox->isChecked());
    settings->setValue(QStringLiteral("typedSuffixes"), controls().suffixEdit->text());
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
    // Added to the names typed, each once.
    QStringList all = readLineList(controls().namesEdit->toPlainText().toUtf8()).lines;
    const QSet<QString> known(all.cbegin(), all.cend());
    qsizetype added = 0;
    for (const QString &name : *names) {
        if (!known.contains(name)) {
            all.append(name);
            ++added;
        }
    }
    controls().namesEdit->setPlainText(all.join(u'\n'));
    say(added == names->size() ? QStringLiteral("已导入 %1 个名称").arg(added)
                               : QStringLiteral("已导入 %1 个名称（%2 个已有，未重复添加）")
                                     .arg(added)
                                     .arg(names->size() - added));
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
    return controls().keywordTable->shownRows();
}

bool MiningPage::exportCsv(const QString &path)
{
    return controls().keywordTable->exportCsv(path);
}

bool MiningPage::exportXlsx(const QString &path)
{
    return controls().keywordTable->exportXlsx(path);
}

void MiningPage::copySelection()
{
    controls().keywordTable->copySelection();
}

QLabel *MiningPage::filterLabel() const
{
    return controls().keywordTable->filterLabel();
}

QLineEdit *MiningPage::filterEdit() const
{
    return controls().keywordTable->filterEdit();
}

QCheckBox *MiningPage::bannedBox() const
{
    return controls().keywordTable->bannedBox();
}

QLabel *MiningPage::shownLabel() const
{
    return controls().keywordTable->shownLabel();
}

QPushButton *MiningPage::copyButton() const
{
    return controls().keywordTable->copyButton();
}

QPushButton *MiningPage::csvButton() const
{
    return controls().keywordTable->csvButton();
}

QPushButton *MiningPage::xlsxButton() const
{
    return controls().keywordTable->xlsxButton();
}

QTableView *MiningPage::table() const
{
    return controls().keywordTable->table();
}

void MiningPage::chooseNamesFile()
{
    const QString path
        = QFileDialog::getOpenFileName(this, QStringLiteral("导入宝贝名称"), QString(),
            QStringLiteral("名称列表 (*.txt *.csv *.xlsx);;文本文件 (*.txt);;CSV 文件 (*.csv);;"
                           "Excel 工作簿 (*.xlsx);;所有文件 (*)"));
    if (!path.isEmpty())
        importNames(path);
}

void MiningPage::chooseSuffixFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("载入后缀"), QString(),
        QStringLiteral("后缀列表 (*.txt *.csv *.xlsx);;所有文件 (*)"));
    if (!path.isEmpty())
        loadSuffixes(path);
}

} // namespace queyu
