#include "ChangesPanel.h"

#include "ChangeModel.h"
#include "ChartWidget.h"
#include "KeywordTableExport.h"
#include "RowTableView.h"
#include "RunListModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace queyu {

ChangesPanel::ChangesPanel(QWidget *parent)
    : QWidget(parent)
    , m_model(new ChangeModel(this))
{
    auto *olderLabel = new QLabel(QStringLiteral("与之比较"), this);
    m_olderBox = new QComboBox(this);
    m_olderBox->setObjectName(QStringLiteral("olderBox"));
    m_olderBox->setToolTip(QStringLiteral("同样名称的更早一次运行；默认是紧挨着的上一次"));
    // As wide as a run's whole date and a few of its names, however many names the runs have.
    m_olderBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const QFontMetrics metrics = m_olderBox->fontMetrics();
    m_olderBox->setMinimumContentsLength(int(
        std::ceil(double(metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00 · 枸杞枸杞")))
            / metrics.horizontalAdvance(u'x'))));
    connect(m_olderBox, &QComboBox::activated, this, &ChangesPanel::comparisonChanged);

    auto *minLabel = new QLabel(QStringLiteral("最小变化"), this);
    m_minChangeBox = new QSpinBox(this);
    m_minChangeBox->setObjectName(QStringLiteral("minChangeBox"));
    m_minChangeBox->setRange(0, 1000);
    m_minChangeBox->setSuffix(QStringLiteral(" %"));
    m_minChangeBox->setToolTip(
        QStringLiteral("次数变化小于这个百分比（增或减）的不列出；新出现、掉出和排名变化照常列出"));
    connect(m_minChangeBox, &QSpinBox::valueChanged, this, &ChangesPanel::comparisonChanged);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("changeSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    // On more lines rather than wider than the panel.
    m_summary->setWordWrap(true);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("changeTable"));
    m_table->setModel(m_model);
    setUpRowTable(m_table, QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->resizeSection(ChangeModel::KeywordColumn, 200);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setToolTip(QStringLiteral("点一个关键词，右边列出它在各次运行中的排名和次数"));
    connect(m_table, &QTableView::clicked, this,
        [this](const QModelIndex &index) { emit keywordChosen(m_model->keywordAt(index.row())); });

    m_chart = new ChartWidget(this);
    m_chart->setObjectName(QStringLiteral("keywordChart"));
    m_chart->setTitle(QStringLiteral("点一个关键词，查看它在各次运行中的排名和次数"));
    m_chart->setAxisTitles(QStringLiteral("运行"), QStringLiteral("排名"), QStringLiteral("次数"));
    m_chart->setValueAxisReversed(true);

    auto *left = new QWidget(this);
    auto *grid = new QGridLayout(left);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(olderLabel, 0, 0);
    grid->addWidget(m_olderBox, 0, 1);
    grid->addWidget(minLabel, 0, 2);
    grid->addWidget(m_minChangeBox, 0, 3);
    // The summary on a line of its own: as long as it likes, never widening the panel.
    grid->addWidget(m_summary, 1, 0, 1, 5);
    grid->addWidget(m_table, 2, 0, 1, 5);
    grid->setColumnStretch(4, 1);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("changesSplitter"));
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_chart);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_splitter);
}

void ChangesPanel::setEarlierRuns(const QList<RunInfo> &runs, qint64 chosen)
{
    m_olderBox->clear();
    for (const RunInfo &run : runs) {
        m_olderBox->addItem(runCaption(run), run.id);
        m_olderBox->setItemData(m_olderBox->count() - 1, run.names.join(u'\n'), Qt::ToolTipRole);
    }
    m_olderBox->setCurrentIndex(std::max(0, m_olderBox->findData(chosen)));
    m_olderBox->setEnabled(!runs.isEmpty());
    if (runs.isEmpty()) {
        m_model->setDiff({});
        setMessage(QStringLiteral("没有同样名称的更早的运行可以比较"));
    }
}

qint64 ChangesPanel::olderRun() const
{
    return m_olderBox->currentData().toLongLong();
}

int ChangesPanel::minChangePercent() const
{
    return m_minChangeBox->value();
}

void ChangesPanel::setDiff(const HistoryDiff &diff)
{
    m_model->setDiff(diff);
    int fresh = 0, dropped = 0, moved = 0, counted = 0;
    for (const QueryDiff &query : diff.queries) {
        for (const KeywordChange &change : query.changes) {
            fresh += change.isNew();
            dropped += change.isDropped();
            moved += change.isMoved();
            counted += change.countChanged && !change.isMoved();
        }
    }
    QString text = QStringLiteral("新 %1 · 掉出 %2 · 排名变化 %3 · 次数变化 %4")
                       .arg(fresh)
                       .arg(dropped)
                       .arg(moved)
                       .arg(counted);
    if (diff.notAnsweredInOld + diff.notAnsweredInNew > 0)
        text += QStringLiteral("（只有一次运行回答的查询 %1 个未比较）")
                    .arg(diff.notAnsweredInOld + diff.notAnsweredInNew);
    setMessage(text);
}

void ChangesPanel::setSightings(const QString &keyword, const QList<KeywordSighting> &sightings)
{
    QStringList runs;
    ChartSeries places{QStringLiteral("排名"), {}, false};
    ChartSeries counts{QStringLiteral("次数"), {}, true};
    for (const KeywordSighting &seen : sightings) {
        runs.append(seen.started.toLocalTime().toString(QStringLiteral("MM-dd HH:mm")));
        places.values.append(seen.position);
        const std::optional<qint64> count = keywordCountNumber(seen.count);
        counts.values.append(count ? double(*count) : std::numeric_limits<double>::quiet_NaN());
    }
    m_chart->setTitle(QStringLiteral("“%1”在各次运行中的排名和次数").arg(keyword));
    m_chart->setLines(runs, {places, counts});
}

void ChangesPanel::setMessage(const QString &text)
{
    m_summary->setText(text);
}

} // namespace queyu
