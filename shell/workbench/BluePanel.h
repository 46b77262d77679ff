#pragma once

#include "DataTable.h"

#include <QAbstractTableModel>
#include <QWidget>

class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace queyu {

// A table of the seller's numbers (DataTable) for a view: numbers right-aligned, SortRole gives
// them as numbers (a missing one below every number).
class DataTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setTable(DataTable table);
    const DataTable &table() const { return m_table; }

private:
    DataTable m_table;
};

// 蓝海词: the keywords of the run shown with the data chosen, many searchers and few competing
// listings first (blueKeywordsOf()), sortable by any column; a line above says what it holds.
class BluePanel : public QWidget
{
    Q_OBJECT
public:
    explicit BluePanel(QWidget *parent = nullptr);

    // An empty table with summary (why there is none) when no data is chosen.
    void setTable(DataTable table, const QString &summary);

    QTableView *table() const { return m_table; }
    QLabel *summaryLabel() const { return m_summary; }
    const DataTableModel *model() const { return m_model; }

private:
    DataTableModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTableView *m_table = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace queyu
