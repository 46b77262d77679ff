/*
 * Compares the last runs of the chosen names and shows the result as a filterable table with a
 * summary above it. A change of names or settings marks the panel stale; refresh() then posts
 * readRadar() to the panel's task thread, at once when the panel is visible and otherwise from
 * showEvent(). The answer comes back to showReading(), which fills the model and the summary,
 * unless a newer read has been asked for meanwhile. The class choice works on the loaded rows
 * through a proxy and needs no new read. Clicks are mapped back through that proxy before the
 * model is asked what was clicked.
 */
#include "RadarPanel.h"

#include "RadarModel.h"
#include "RadarRuns.h"
#include "SparklineDelegate.h"
#include "WordDictionary.h"
#include "WorkbenchTasks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace queyu {

namespace {

// The classes the table can be narrowed to, as RadarModel::ClassRole names them.
const QList<std::pair<QString, QString>> kClasses{{QStringLiteral("全部"), QString()},
    {QStringLiteral("新词"), QStringLiteral("new")},
    {QStringLiteral("上升"), QStringLiteral("rising")},
    {QStringLiteral("下降"), QStringLiteral("falling")},
    {QStringLiteral("消失"), QStringLiteral("vanished")},
    {QStringLiteral("升温词根"), QStringLiteral("hotter_root")},
    {QStringLiteral("降温词根"), QStringLiteral("cooler_root")}};

QString runCaption(qint64 id, const QDateTime &started)
{
    return QStringLiteral("第 %1 次（%2）")
        .arg(id)
        .arg(started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// Needs at least one entry in radar.runs and radar.started, because first() and last() are taken
// of both. showReading() keeps to this by calling it only for a reading without a message.
QString summaryOf(const Radar &radar)
{
    qsizetype keywords = 0;
    qsizetype roots = 0;
    for (const RadarName &name : radar.names) {
        keywords += name.keywords.size();
        roots += name.hotter.size() + name.cooler.size();
    }
    QString text = QStringLiteral("比较了 %1 次运行：%2 … %3，每次都有回复的查询 %4 个；"
                                  "关键词 %5 个，词根 %6 个")
                       .arg(radar.runs.size())
                       .arg(runCaption(radar.runs.first(), radar.started.first()),
                           runCaption(radar.runs.last(), radar.started.last()))
                       .arg(radar.comparedQueries)
                       .arg(keywords)
                       .arg(roots);
    if (radar.leftOutQueries > 0)
        text += QStringLiteral("；只在部分运行中有回复的查询 %1 个，未比较")
                    .arg(radar.leftOutQueries);
    if (radar.otherOptionRuns > 0)
        text += QStringLiteral("；用其他选项做的运行 %1 次，未计入").arg(radar.otherOptionRuns);
    return text;
}

// Lets through the rows of one class, or all.
class ClassFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // An empty kind lets every row through. The rows have to be filtered again by hand, since the
    // source model has not changed and gives no signal of its own.
    void setClass(const QString &kind)
    {
        m_class = kind;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // Column 0 serves for any row, because the model answers ClassRole the same for all
        // columns.
        return m_class.isEmpty()
            || sourceModel()->index(row, 0, parent).data(RadarModel::ClassRole).toString()
            == m_class;
    }

private:
    QString m_class;
};

} // namespace

// Works in stages: open the history, choose the runs, read their contents, then compute. Each
// stage that cannot go on fills message and returns with the default radar, so a caller can tell
// the outcome by whether message is empty. It touches no widget, which lets refresh() run it on
// another thread.
RadarReading readRadar(const QString &historyPath, const QStringList &names, int runs,
    double minChangePercent, const AnalysisWordLists &lists)
{
    RadarReading reading;
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(historyPath, &refusal);
    if (!reader) {
        reading.message = refusal.noHistory
            ? QStringLiteral("历史记录还是空的：开始一次挖掘后再来")
            : QStringLiteral("无法读取历史记录：%1").arg(refusal.message);
        return reading;
    }
    const std::optional<RadarRunChoice> choice = chooseRadarRuns(*reader, names, runs);
    // Holds the reader's error for a failed choice; readRadarRunsAtOnce() is given the same string
    // for its own.
    QString error = reader->lastError();
    std::optional<QList<RadarRun>> read;
    // The contents are read only when there are two runs to compare, which spares the work when
    // the answer will be a message anyway.
    if (choice && choice->runs.size() >= 2)
        read = readRadarRunsAtOnce(historyPath, choice->runs, names, &error);
    // A missing read counts as a failure only if it was tried. With one chosen run, read is empty
    // too, but the second half is false and the code goes on to the message about a single run.
    if (!choice || (choice->runs.size() >= 2 && !read)) {
        reading.message = QStringLiteral("无法读取历史记录：%1").arg(error);
        return reading;
    }
    if (choice->runs.isEmpty()) {
        reading.message = QStringLiteral("这些名称还没有得到回复的运行");
        return reading;
    }
    if (choice->runs.size() < 2) {
        reading.message
            = QStringLiteral("这些名称用同样的选项只运行过一次（%1）：至少要两次才能比较")
                  .arg(runCaption(choice->runs.first().id, choice->runs.first().started));
        return reading;
    }
    // The user's own words join the shop lexicon on top of the built-in dictionary, so that root
    // words are cut with all three.
    const WordCutter cutter(WordDictionary::builtIn(),
        shippedWordList(ShippedWordList::ShopLexicon).united(lists.userWords));
    RadarOptions options;
    options.minChangePercent = minChangePercent;
    reading.radar = computeRadar(*read, names, {cutter, lists.stopWords, lists.banned}, options);
    // Filled in here because computeRadar() is given only the chosen runs, while the count of runs
    // made with other options comes from the choice.
    reading.radar.otherOptionRuns = choice->otherOptions;
    return reading;
}

RadarPanel::RadarPanel(const QString &historyPath, QWidget *parent)
    : QWidget(parent)
    , m_historyPath(historyPath)
    , m_tasks(std::make_unique<WorkbenchTasks>())
    , m_model(new RadarModel(this))
{
    setObjectName(QStringLiteral("radarPanel"));
    auto *runsLabel = new QLabel(QStringLiteral("比较次数"), this);
    m_runsBox = new QSpinBox(this);
    m_runsBox->setObjectName(QStringLiteral("radarRunsBox"));
    // Two is the lowest value because readRadar() refuses to compare fewer runs.
    m_runsBox->setRange(2, 60);
    // Set before valueChanged is connected below, so the starting value does not mark the panel
    // stale.
    m_runsBox->setValue(kRadarRuns);
    m_runsBox->setToolTip(QStringLiteral("比较这些名称最近几次用同样选项做的运行"));
    runsLabel->setBuddy(m_runsBox);
    auto *minLabel = new QLabel(QStringLiteral("最小变化"), this);
    m_minChangeBox = new QSpinBox(this);
    m_minChangeBox->setObjectName(QStringLiteral("radarMinChangeBox"));
    m_minChangeBox->setRange(0, 1000);
    m_minChangeBox->setSuffix(QStringLiteral(" %"));
    m_minChangeBox->setToolTip(
        QStringLiteral("名次、查询数或词根热度变化小于这个百分比的不列出；新词和消失的照常列出"));
    minLabel->setBuddy(m_minChangeBox);
    m_classBox = new QComboBox(this);
    m_classBox->setObjectName(QStringLiteral("radarClassBox"));
    for (const auto &[title, kind] : kClasses)
        m_classBox->addItem(title, kind);

    auto *controls = new QHBoxLayout;
    controls->addWidget(runsLabel);
    controls->addWidget(m_runsBox);
    controls->addWidget(minLabel);
    controls->addWidget(m_minChangeBox);
    controls->addWidget(m_classBox);
    controls->addStretch(1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("radarSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);

    auto *filter = new ClassFilter(this);
    m_proxy = filter;
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(RadarModel::SortRole);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("radarTable"));
    m_table->setModel(m_proxy);
    // Enabling sorting sorts at once by the header's current section, so the reset to column -1
    // has to come after it.
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(-1, Qt::AscendingOrder); // as the radar orders them until a click
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setItemDelegateForColumn(RadarModel::TrailColumn,
        new SparklineDelegate(RadarModel::TrailRole, RadarModel::TrailInvertedRole, this));
    m_table->setColumnWidth(RadarModel::WordColumn, 220);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);

    // While the panel is hidden, several changes only set the flag and cost a single read when it
    // is next shown.
    const auto settingsChanged = [this] {
        m_stale = true;
        if (isVisible())
            refresh();
    };
    connect(m_runsBox, &QSpinBox::valueChanged, this, settingsChanged);
    connect(m_minChangeBox, &QSpinBox::valueChanged, this, settingsChanged);
    // Captures filter rather than m_proxy, whose declared type has no setClass().
    connect(m_classBox, &QComboBox::currentIndexChanged, this,
        [this, filter] { filter->setClass(m_classBox->currentData().toString()); });
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The clicked index belongs to the proxy. After sorting or filtering its row differs from
        // the model's, and using it directly would open the wrong word.
        const int row = m_proxy->mapToSource(index).row();
        if (m_model->isKeyword(row))
            emit keywordChosen(m_model->word(row), SightingScope{m_model->name(row), {}});
        else
            emit rootChosen(m_model->word(row));
    });
}

// The thread goes first: no answer of it may reach a control being destroyed.
RadarPanel::~RadarPanel()
{
    m_tasks.reset();
}

void RadarPanel::setNames(const QStringList &names)
{
    m_names = names; // read again even when they are the same: the runs may have changed
    m_stale = true;
    if (isVisible())
        refresh();
}

void RadarPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_stale starts out false, so showing the panel before any names or settings were given reads
    // nothing.
    if (m_stale)
        refresh();
}

// Does not look at visibility itself; setNames() and the settings handler check it before calling.
void RadarPanel::refresh()
{
    m_stale = false;
    // Numbers the read so that late answers can be told apart. If read 3 is still running when a
    // setting changes, read 4 is posted; when 3 answers, m_reads is 4 and its result is dropped.
    // The number goes up before the check for empty names, so an older answer cannot replace that
    // message either.
    const quint64 read = ++m_reads;
    if (m_names.isEmpty()) {
        showReading(
            RadarReading{Radar(), QStringLiteral("选一次运行，看它的名称最近几次运行的变化")});
        return;
    }
    m_summary->setText(QStringLiteral("正在比较……"));
    // The box values, names and word lists are captured here, before the work is posted, so the
    // first lambda uses its own copies and reads no widget.
    m_tasks->post(
        this,
        [path = m_historyPath, names = m_names, runs = m_runsBox->value(),
            minChange = m_minChangeBox->value(), lists = readAnalysisWordLists()] {
            return readRadar(path, names, runs, minChange, lists);
        },
        [this, read](RadarReading reading) {
            if (read == m_reads)
                showReading(std::move(reading));
        });
}

void RadarPanel::showReading(RadarReading reading)
{
    // The summary is made before the radar is moved into the model, since summaryOf() still needs
    // it. With a message the radar is the default one, so the table is emptied as well.
    const QString summary = reading.message.isEmpty() ? summaryOf(reading.radar) : reading.message;
    m_model->setRadar(std::move(reading.radar));
    m_summary->setText(summary);
    emit radarShown();
}

} // namespace queyu
