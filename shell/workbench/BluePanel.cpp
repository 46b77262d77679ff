/*
 * Shows a table of figures under a summary line and lets the user sort it. The view reads
 * DataTableModel through a proxy that orders rows by SortRole, not by the text shown, and
 * BluePanel::setTable() replaces rows and summary together.
 */
#include "BluePanel.h"

#include "RowTableView.h"

#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

namespace queyu {

int DataTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a cell, as a valid parent, has no rows under it.
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int DataTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant DataTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Each row must hold a cell for every column, as at() does not accept an index past the end.
    const XlsxCell &cell = m_table.rows.at(index.row()).at(index.column());
    if (role == Qt::TextAlignmentRole && cell.number)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == SortRole) {
        if (cell.number)
            return *cell.number;
        // An empty cell becomes minus infinity, a number like its neighbours, so it sorts below
        // them instead of being compared as text.
        return cell.text.isEmpty() ? QVariant(-std::numeric_limits<double>::infinity())
                                   : QVariant(cell.text);
    }
    if (role == Qt::DisplayRole)
        return cell.number ? dataNumberText(*cell.number) : cell.text;
    return {};
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    // The first click on a header sorts the first column from its start and the others from the
    // largest value down.
    if (role == Qt::InitialSortOrderRole)
        return QVariant::fromValue(section == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    return role == Qt::DisplayRole ? QVariant(m_table.columns.at(section).title) : QVariant();
}

void DataTableModel::setTable(DataTable table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

BluePanel::BluePanel(QWidget *parent)
    : QWidget(parent)
    , m_model(new DataTableModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(DataTableModel::SortRole);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("blueSummary"));
    m_summary->setWordWrap(true);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("blueTable"));
    m_table->setModel(m_proxy);
    setUpRowTable(m_table, QAbstractItemView::ExtendedSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSortIndicatorClearable(true);
    // No section is set before sorting is enabled, because enabling sorts at once by the current
    // indicator. The rows thus start in the order given, and clearing the indicator returns to it.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    setTable(
        {}, QStringLiteral("在“词根”页选一份导入的数据，这里列出搜索人气多、在线商品少的蓝海词"));
}

void BluePanel::setTable(DataTable table, const QString &summary)
{
    m_model->setTable(std::move(table));
    m_summary->setText(summary);
}

} // namespace queyu
