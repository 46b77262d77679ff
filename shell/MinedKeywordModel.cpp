#include "MinedKeywordModel.h"

#include "KeywordTableExport.h"

#include <limits>

namespace queyu {

int MinedKeywordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MinedKeywordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kKeywordTableColumns;
}

QVariant MinedKeywordModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MinedKeyword &row = m_rows[index.row()];
    const auto column = KeywordTableColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return keywordTableText(row, column);
    case Qt::TextAlignmentRole:
        if (column == KeywordTableColumn::Count || column == KeywordTableColumn::Level)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case SortRole:
        if (column == KeywordTableColumn::Count)
            return keywordCountNumber(row.count).value_or(std::numeric_limits<qint64>::min());
        if (column == KeywordTableColumn::Level)
            return row.level;
        return keywordTableText(row, column);
    default:
        return {};
    }
}

QVariant MinedKeywordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= kKeywordTableColumns)
        return {};
    return keywordTableHeader().at(section);
}

void MinedKeywordModel::appendRows(const MinedKeywordList &rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows += rows;
    endInsertRows();
}

void MinedKeywordModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

} // namespace queyu
