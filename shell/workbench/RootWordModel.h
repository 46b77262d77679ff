#pragma once

#include "RootNumbers.h"
#include "RootWords.h"

#include <QAbstractTableModel>

namespace queyu {

// A run's root words as a table, hottest first: 词根, 关键词数, 热度, 次数合计, 违禁 (the banned
// word it holds), 类型 (its kinds, joined by commas), then, with the seller's numbers, a column
// each (搜索人气合计, 需求供给比..., empty where a root word has none). SortRole gives numbers as
// numbers.
class RootWordModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { WordColumn, KeywordsColumn, HeatColumn, CountColumn, BannedColumn, KindsColumn };
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // numbers, when given, are those of table's root words (rootNumbersOf()).
    void setTable(RootWordTable table, RootNumbers numbers = {});
    const RootWordTable &table() const { return m_table; }
    const RootNumbers &numbers() const { return m_numbers; }

private:
    RootWordTable m_table;
    RootNumbers m_numbers;
};

} // namespace queyu
