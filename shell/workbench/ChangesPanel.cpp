#include "ChangesPanel.h"

#include "ChangeModel.h"
#include "ChartWidget.h"
#include "ExportDialog.h"
#include "KeywordTableExport.h"
#include "RowTableView.h"
#include "RunListModel.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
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
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(ChangeModel::SortRole);

    auto *olderLabel = new QLabel(QStringLiteral("与之比较"), this);
    m_olderBox = new QComboBox(this);
    m_olderBox->setObjectName(QStringLiteral("olderBox"));
    m_olderBox->setToolTip(QStringLiteral("同样名称的更早一次运行；默认是紧挨着的上一次"));
    // As wide as a run's whole date and the start of its names, however many names the runs have.
    m_olderBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const QFontMetrics metrics = m_olderBox->fontMetrics();
    m_olderBox->setMinimumContentsLength(
        int(std::ceil(double(metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00 · 枸杞")))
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

    m_viewBox = new QComboBox(this);
    m_viewBox->setObjectName(QStringLiteral("changeViewBox"));
    m_viewBox->addItem(QStringLiteral("按名称"), int(ChangeModel::View::ByName));
    m_viewBox->addItem(QStringLiteral("按查询"), int(ChangeModel::View::ByQuery));
    m_viewBox->setToolTip(QStringLiteral(
        "按名称：每个关键词在这个名称的全部查询中排得最靠前的名次，前后两次运行相比；\n"
        "按查询：两次运行都得到回复的每个查询，各自比较"));
    connect(m_viewBox, &QComboBox::currentIndexChanged, this, [this] {
        m_model->setView(ChangeModel::View(m_viewBox->currentData().toInt()));
        showSummary();
    });

    m_kindBox = new QComboBox(this);
    m_kindBox->setObjectName(QStringLiteral("changeKindBox"));
    m_kindBox->addItem(QStringLiteral("全部变化"), int(ChangeModel::Kind::Any));
    m_kindBox->addItem(QStringLiteral("新"), int(ChangeModel::Kind::New));
    m_kindBox->addItem(QStringLiteral("掉出"), int(ChangeModel::Kind::Dropped));
    m_kindBox->addItem(QStringLiteral("排名变化"), int(ChangeModel::Kind::Moved));
    m_kindBox->addItem(QStringLiteral("次数变化"), int(ChangeModel::Kind::Count));
    m_kindBox->setToolTip(QStringLiteral("只列出这一类变化"));
    connect(m_kindBox, &QComboBox::currentIndexChanged, this,
        [this] { m_model->setKind(ChangeModel::Kind(m_kindBox->currentData().toInt())); });

    // The exports behind one button: the rows of controls fit a small screen.
    m_csvAction = new QAction(QStringLiteral("导出 CSV"), this);
    m_csvAction->setObjectName(QStringLiteral("changesCsvAction"));
    m_csvAction->setToolTip(
        QStringLiteral("把列出的变化按表中的顺序存为 CSV 文件，Excel 和 WPS 打开时中文不乱码"));
    m_xlsxAction = new QAction(QStringLiteral("导出 Excel"), this);
    m_xlsxAction->setObjectName(QStringLiteral("changesXlsxAction"));
    m_xlsxAction->setToolTip(QStringLiteral("把列出的变化按表中的顺序存为 Excel 工作簿（.xlsx）"));
    for (QAction *each : {m_csvAction, m_xlsxAction}) {
        const bool xlsx = each == m_xlsxAction;
        connect(each, &QAction::triggered, this, [this, xlsx] {
            chooseExport(
                this, QStringLiteral("导出变化"), m_exportName + QStringLiteral("-变化"), xlsx,
                [this, xlsx](const QString &path) { return exportTo(path, xlsx); }, m_openLink,
                [this](const QString &text) { emit said(text); });
        });
    }
    auto *exports = new QMenu(this);
    exports->setToolTipsVisible(true);
    exports->addAction(m_csvAction);
    exports->addAction(m_xlsxAction);
    m_exportButton = new QPushButton(this);
    m_exportButton->setObjectName(QStringLiteral("changesExportButton"));
    m_exportButton->setText(QStringLiteral("导出"));
    m_exportButton->setToolTip(QStringLiteral("把列出的变化存为 CSV 文件或 Excel 工作簿"));
    m_exportButton->setMenu(exports);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("changeSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setToolTip(QStringLiteral("排名和次数都变了的关键词，排名变化和次数变化各算一次"));

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("changeTable"));
    m_table->setModel(m_proxy);
    setUpRowTable(m_table, QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->resizeSection(ChangeModel::KeywordColumn, 200);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSortIndicatorClearable(true);
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setToolTip(QStringLiteral("点一个关键词，右边画出它在各次运行中的排名和次数"));
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        const int row = m_proxy->mapToSource(index).row();
        const QString keyword = m_model->keywordAt(row);
        if (keyword.isNull())
            return;
        SightingScope scope;
        if (m_model->view() == ChangeModel::View::ByName)
            scope.seed = m_model->groupAt(row);
        else
            scope.query = m_model->groupAt(row);
        emit keywordChosen(keyword, scope);
    });

    m_chart = new ChartWidget(this);
    m_chart->setObjectName(QStringLiteral("keywordChart"));
    m_chart->setTitle(QStringLiteral("点一个关键词，查看它在各次运行中的排名和次数"));
    m_chart->setAxisTitles(QStringLiteral("运行"), QStringLiteral("排名"), QStringLiteral("次数"));
    m_chart->setValueAxisReversed(true);

    auto *left = new QWidget(this);
    auto *grid = new QGridLayout(left);
    grid->setContentsMargins(0, 0, 0, 0);
    // The run to compare with on a row of its own, as wide as the panel: the rows stay narrow
    // enough for a small screen whatever the font.
    grid->addWidget(olderLabel, 0, 0);
    grid->addWidget(m_olderBox, 0, 1, 1, 2);
    grid->addWidget(minLabel, 1, 0);
    auto *choices = new QHBoxLayout;
    choices->addWidget(m_minChangeBox);
    choices->addWidget(m_viewBox);
    choices->addWidget(m_kindBox);
    choices->addStretch(1);
    grid->addLayout(choices, 1, 1, 1, 2);
    // The exports beside the summary of what they write.
    grid->addWidget(m_summary, 2, 0, 1, 2);
    grid->addWidget(m_exportButton, 2, 2, Qt::AlignTop);
    grid->addWidget(m_table, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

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
    // With nothing chosen the data is an invalid QVariant, which converts to 0.
    return m_olderBox->currentData().toLongLong();
}

int ChangesPanel::minChangePercent() const
{
    return m_minChangeBox->value();
}

void ChangesPanel::setDiff(const HistoryDiff &diff)
{
    m_model->setDiff(diff);
    m_message.clear();
    showSummary();
}

void ChangesPanel::showSummary()
{
    if (!m_message.isEmpty()) {
        m_summary->setText(m_message);
        return;
    }
    const HistoryDiff &diff = m_model->diff();
    const bool byName = m_model->view() == ChangeModel::View::ByName;
    const ChangeTotals totals = byName ? totalChanges(diff.names) : totalChanges(diff.queries);
    QString text = QStringLiteral("新 %1 · 掉出 %2 · 排名变化 %3 · 次数变化 %4")
                       .arg(totals.added)
                       .arg(totals.dropped)
                       .arg(totals.moved)
                       .arg(totals.counts);
    if (!byName)
        text += QStringLiteral("，共 %1 次查询").arg(diff.queries.size());
    QStringList unanswered;
    for (const auto &[run, queries] : {std::pair(diff.newRun, diff.notAnsweredInNew),
             std::pair(diff.oldRun, diff.notAnsweredInOld)}) {
        if (queries > 0)
            unanswered.append(
                QStringLiteral("第 %1 次运行有 %2 次查询没有得到回复").arg(run).arg(queries));
    }
    if (!unanswered.isEmpty())
        text += QStringLiteral("（%1，未比较）").arg(unanswered.join(QStringLiteral("，")));
    m_summary->setText(text);
}

void ChangesPanel::setSightings(
    const QString &keyword, const SightingScope &scope, const QList<KeywordSighting> &sightings)
{
    QStringList runs;
    const bool best = scope.query.isNull();
    ChartSeries places{best ? QStringLiteral("最佳排名") : QStringLiteral("排名"), {}, false};
    ChartSeries counts{QStringLiteral("次数"), {}, true};
    for (const KeywordSighting &seen : sightings) {
        runs.append(seen.started.toLocalTime().toString(QStringLiteral("MM-dd HH:mm")));
        places.values.append(seen.position);
        const std::optional<qint64> count = keywordCountNumber(seen.count);
        counts.values.append(count ? double(*count) : std::numeric_limits<double>::quiet_NaN());
    }
    if (!scope.query.isNull())
        m_chart->setTitle(
            QStringLiteral("“%1”在查询“%2”的回复中的排名和次数").arg(keyword, scope.query));
    else if (!scope.seed.isNull())
        m_chart->setTitle(
            QStringLiteral("“%1”在“%2”的各个查询中的最佳排名和次数").arg(keyword, scope.seed));
    else
        m_chart->setTitle(QStringLiteral("“%1”在各次运行中的最佳排名和次数").arg(keyword));
    m_chart->setAxisTitles(QStringLiteral("运行"), places.name, QStringLiteral("次数"));
    m_chart->setLines(runs, {places, counts});
}

void ChangesPanel::setMessage(const QString &text)
{
    m_message = text;
    m_summary->setText(text);
}

bool ChangesPanel::exportCsv(const QString &path)
{
    return !exportTo(path, false).isEmpty();
}

bool ChangesPanel::exportXlsx(const QString &path)
{
    return !exportTo(path, true).isEmpty();
}

QString ChangesPanel::exportTo(const QString &path, bool xlsx)
{
    QList<int> rows;
    rows.reserve(m_proxy->rowCount());
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        rows.append(m_proxy->mapToSource(m_proxy->index(row, 0)).row());
    const XlsxTable sheet = m_model->xlsxTable(rows);
    QString error;
    if (xlsx)
        writeXlsxFile(path, sheet, &error);
    else
        error = writeWholeFile(path, spreadsheetCsv(sheet));
    if (!error.isEmpty()) {
        emit said(QStringLiteral("导出失败：%1").arg(error));
        return {};
    }
    const QString done = QStringLiteral("已导出 %1 个变化").arg(rows.size());
    emit said(QStringLiteral("%1到 %2").arg(done, QFileInfo(path).fileName()));
    return done;
}

} // namespace queyu
