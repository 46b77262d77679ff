#include "MinedKeywordModel.h"

#include "KeywordTableExport.h"

#include <limits>

static_assert(queyu::MinedKeywordModel::NewColumn == queyu::kKeywordTableColumns);

namespace queyu {

int MinedKeywordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MinedKeywordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NewColumn + 1;
}

QVariant MinedKeywordModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MinedKeyword &row = m_rows[index.row()];
    if (index.column() == NewColumn) {
        const bool fresh = m_fresh[index.row()];
        if (role == Qt::DisplayRole)
            return fresh ? keywordTableNewMark() : QString();
        if (role == Qt::ToolTipRole)
            return fresh ? QStringLiteral("上次查询“%1”时没有这个关键词").arg(row.query)
                         : QVariant();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return role == SortRole ? QVariant(fresh) : QVariant();
    }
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
    if (orientation != Qt::Horizontal || section < 0 || section > NewColumn)
        return {};
    if (role == Qt::InitialSortOrderRole) {
        const bool largestFirst = section == int(KeywordTableColumn::Count) || section == NewColumn;
        return QVariant::fromValue(largestFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (role == Qt::ToolTipRole) {
        static const QStringList tips{QStringLiteral("服务推荐的搜索词"),
            QStringLiteral("服务随每个推荐词给出的数字，不是搜索量；点一下从大到小排"),
            QStringLiteral("0 是查询名称（和后缀）找到的，1 是再查询这些词找到的，依此类推"),
            QStringLiteral("找到这个关键词的那次查询"),
            QStringLiteral("上次查询同一个词时还没有的关键词")};
        return tips.at(section);
    }
    if (role != Qt::DisplayRole)
        return {};
    return section == NewColumn ? keywordTableNewMark() : keywordTableHeader().at(section);
}

void MinedKeywordModel::appendRows(const MinedKeywordList &rows, const QList<bool> &fresh)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows += rows;
    if (fresh.size() == rows.size())
        m_fresh += fresh;
    else
        m_fresh.resize(m_rows.size(), false);
    endInsertRows();
}

void MinedKeywordModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_fresh.clear();
    endResetModel();
}

} // namespace queyu
