/*
 * Lists the runs in a table behind a name filter and turns a choice or a button press into a
 * signal for whoever owns the panel. Runs go from setRuns() into the list model and through the
 * filter proxy to the table; the chosen run is read back the other way, from the table's current
 * index through the proxy to the model's list. Choices made by setRuns() and selectRun() are
 * bracketed by m_selecting, which keeps them from being announced as the user's. The count and the
 * buttons are derived afresh from chosenRun() after a change of filter, selection or list.
 */
#include "RunsPanel.h"

#include "RowTableView.h"
#include "RunListModel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <algorithm>

namespace queyu {

RunsPanel::RunsPanel(QWidget *parent)
    : QWidget(parent)
    , m_model(new RunListModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSourceModel(m_model);
    // The filter reads the text of this one column, so a time or status typed there matches
    // nothing by itself.
    m_proxy->setFilterKeyColumn(RunListModel::NamesColumn);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("runFilterEdit"));
    m_filterEdit->setClearButtonEnabled(true);
    m_filterEdit->setPlaceholderText(QStringLiteral("按名称筛选"));
    m_filterEdit->setToolTip(QStringLiteral("只列出名称中含有这段文字的运行"));
    // Trimmed, so a box holding just spaces lists all runs; a fixed string, so a dot or star typed
    // stands for itself and not for a pattern.
    connect(m_filterEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_proxy->setFilterFixedString(text.trimmed());
        updateControls();
    });

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("runCountLabel"));

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("runTable"));
    m_table->setModel(m_proxy);
    setUpRowTable(m_table, QAbstractItemView::SingleSelection);
    // The names right after the time, and as wide as the room left by the other columns (at
    // least a few names wide): seen without scrolling in a narrow list.
    QHeaderView *header = m_table->horizontalHeader();
    // moveSection() takes visual positions, so the logical column is translated first. The logical
    // numbers stay as they were, and the rest of the class goes on addressing columns by
    // RunListModel's constants.
    header->moveSection(header->visualIndex(RunListModel::NamesColumn), 1);
    for (int column : {RunListModel::TimeColumn, RunListModel::KindColumn,
             RunListModel::QueriesColumn, RunListModel::KeywordsColumn, RunListModel::StatusColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // A stretched last section would claim the spare width that fitNamesColumn() gives to the
    // names.
    header->setStretchLastSection(false);
    // The viewport is watched and not the panel, as its width also changes when the vertical
    // scroll bar comes or goes.
    m_table->viewport()->installEventFilter(this);
    // The names column is left out because fitNamesColumn() resizes it, which emits this very
    // signal: answering it would start the fitting again from within itself.
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        if (column != RunListModel::NamesColumn)
            fitNamesColumn();
    });
    // Connected after setModel(), which gives the view the selection model used here. An invalid
    // current index (the list emptied or the choice cleared) updates the buttons but announces no
    // run.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            updateControls();
            if (!m_selecting && current.isValid())
                emit runChosen(current.data(RunListModel::RunIdRole).toLongLong());
        });
    // A click makes the row current before it selects it: the buttons follow both.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &RunsPanel::updateControls);

    m_deleteButton = new QPushButton(QStringLiteral("删除…"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setToolTip(
        QStringLiteral("从历史记录中删除选中的运行及其查询结果（无法撤销）"));
    // The run is looked up at the click, so the id sent is that of the run chosen now. The panel
    // removes nothing itself: the row goes when setRuns() brings a list without it.
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<RunInfo> run = chosenRun())
            emit deleteRequested(run->id);
    });

    m_resumeButton = new QPushButton(QStringLiteral("继续"), this);
    m_resumeButton->setObjectName(QStringLiteral("resumeButton"));
    m_resumeButton->setToolTip(
        QStringLiteral("继续这次没有结束的挖掘：已经回答的查询不再发送，结果记入同一次运行"));
    connect(m_resumeButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<RunInfo> run = chosenRun())
            emit resumeRequested(run->id);
    });

    auto *grid = new QGridLayout(this);
    // No margins, as the keyword table beside it has none: its filter box level with the
    // table's, and every pixel for the columns.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_filterEdit, 0, 0, 1, 3);
    grid->addWidget(m_table, 1, 0, 1, 3);
    grid->addWidget(m_countLabel, 2, 0);
    grid->addWidget(m_resumeButton, 2, 1);
    grid->addWidget(m_deleteButton, 2, 2);
    // The count label's column takes the spare width, which keeps both buttons at their own size
    // on the right.
    grid->setColumnStretch(0, 1);
    updateControls();
}

// Refits the names on a resize of the viewport and hands each event on, so the table still handles
// it.
bool RunsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitNamesColumn();
    return QWidget::eventFilter(watched, event);
}

// Walks logical columns, so the names column is skipped although it was moved to second place on
// screen.
int RunsPanel::otherColumnsWidth() const
{
    const QHeaderView *header = m_table->horizontalHeader();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != RunListModel::NamesColumn)
            others += header->sectionSize(column);
    }
    return others;
}

// Measured from a sample of three short names in the panel's font, so the minimum follows the font
// size.
int RunsPanel::leastNamesWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("枸杞，红枣，黑枸杞"));
}

// With a viewport of 600, other columns of 380 and a least width of 150, the names get 220. In a
// viewport of 450 just 70 would be left, so they keep 150 and the table scrolls sideways.
void RunsPanel::fitNamesColumn()
{
    m_table->horizontalHeader()->resizeSection(RunListModel::NamesColumn,
        std::max(leastNamesWidth(), m_table->viewport()->width() - otherColumnsWidth()));
}

QSize RunsPanel::sizeHint() const
{
    // The columns as their longest texts will make them, runs listed or not.
    const QFontMetrics metrics = m_table->fontMetrics();
    // One average character stands in for the space a cell leaves around its text.
    const int padding = metrics.averageCharWidth();
    int others = 0;
    for (const auto &[column, longest] : {std::pair{RunListModel::TimeColumn, "0000-00-00 00:00"},
             std::pair{RunListModel::KindColumn, "挖掘"},
             std::pair{RunListModel::QueriesColumn, "0000"},
             std::pair{RunListModel::KeywordsColumn, "000000"},
             std::pair{RunListModel::StatusColumn, "输出失败"}}) {
        // The wider of the heading and the sample text counts, as a short value may stand under a
        // long heading.
        others += std::max(m_table->horizontalHeader()->sectionSizeHint(column),
            metrics.horizontalAdvance(QString::fromUtf8(longest)) + padding);
    }
    const QMargins margins = layout()->contentsMargins();
    // The scroll bar's width is counted even while it is hidden, so its appearance does not take
    // room from the names.
    const int width = others + leastNamesWidth() + m_table->verticalScrollBar()->sizeHint().width()
        + 2 * m_table->frameWidth() + margins.left() + margins.right();
    return {std::max(width, minimumSizeHint().width()), QWidget::sizeHint().height()};
}

// Passes new runs to the model and keeps the choice by run id, not by row, as rows shift when runs
// are added or removed.
void RunsPanel::setRuns(const QList<RunInfo> &runs)
{
    // A copy taken before the model changes; afterwards the current index may point at another run
    // or at none.
    const std::optional<RunInfo> chosen = chosenRun();
    // The rows change in place where they can: the list keeps its place and the chosen run.
    m_selecting = true;
    m_model->setRuns(runs);
    m_selecting = false;
    const std::optional<RunInfo> still = chosenRun();
    // Reached when the update lost the choice or moved it to another run. selectRun() finds the
    // run by id, or clears the selection if it is no longer shown.
    if (chosen && (!still || still->id != chosen->id))
        selectRun(chosen->id);
    updateControls();
}

const QList<RunInfo> &RunsPanel::runs() const
{
    return m_model->runs();
}

bool RunsPanel::selectRun(qint64 runId)
{
    // A run the filter hides has no proxy row, so its index comes out invalid, and the run counts
    // as not shown.
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(m_model->rowOf(runId), 0));
    m_selecting = true;
    if (index.isValid()) {
        m_table->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_table->scrollTo(index);
    } else {
        // Clears the current index as well as the selection, so chosenRun() returns nothing
        // afterwards.
        m_table->selectionModel()->clear();
    }
    m_selecting = false;
    updateControls();
    return index.isValid();
}

// A run counts as chosen when its row is both current and selected, since a view can hold a
// current row that is not selected. The selection is asked with the proxy's row, the list of runs
// with the source row: the two differ as soon as the filter hides a run above.
std::optional<RunInfo> RunsPanel::chosenRun() const
{
    const QModelIndex current = m_proxy->mapToSource(m_table->selectionModel()->currentIndex());
    if (!current.isValid()
        || !m_table->selectionModel()->isRowSelected(
            m_table->selectionModel()->currentIndex().row(), {}))
        return std::nullopt;
    return m_model->runs().at(current.row());
}

void RunsPanel::updateControls()
{
    const int all = m_model->rowCount();
    const int shown = m_proxy->rowCount();
    // With 12 runs of which 3 match, the label reads 显示 3 / 12 次运行; when the filter hides none it
    // gives just the total.
    m_countLabel->setText(shown == all ? QStringLiteral("共 %1 次运行").arg(all)
                                       : QStringLiteral("显示 %1 / %2 次运行").arg(shown).arg(all));
    const std::optional<RunInfo> run = chosenRun();
    // A run still going on cannot be deleted, and with no run chosen both buttons are off.
    m_deleteButton->setEnabled(run && run->status != RunStatus::Running);
    // Both conditions must hold: an interrupted run of another kind cannot be continued.
    m_resumeButton->setEnabled(
        run && run->status == RunStatus::Interrupted && run->kind == RunKind::Mining);
}

} // namespace queyu
