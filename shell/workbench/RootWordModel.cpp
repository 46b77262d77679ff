/*
 * Shows a run's root words as table rows, with the seller's numbers as further columns when there
 * are any. The columns up to KindsColumn come from m_table; those after it come from m_numbers and
 * are found by subtracting KindsColumn + 1 from the section. The two are matched by position
 * alone, so setTable() replaces both inside one reset. Views get formatted text, while a sorting
 * proxy reads plain numbers through SortRole.
 */
#include "RootWordModel.h"

#include "DataTable.h"
#include "RootWordWriter.h"

#include <limits>

namespace queyu {

int RootWordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.roots.size());
}

int RootWordModel::columnCount(const QModelIndex &parent) const
{
    // KindsColumn is 5, so there are six fixed columns; three number columns make nine.
    return parent.isValid() ? 0 : KindsColumn + 1 + int(m_numbers.columns.size());
}

QVariant RootWordModel::data(const QModelIndex &index, int role) const
{
    // Checks row and column against the current size as well, so the lookups below need no range
    // checks of their own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RootWord &root = m_table.roots[index.row()];
    if (role == Qt::TextAlignmentRole && index.column() != WordColumn
        && index.column() != BannedColumn && index.column() != KindsColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == WordColumn)
        return QStringLiteral("点一下，关键词表只显示含有“%1”的词").arg(root.word);
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    if (index.column() > KindsColumn) {
        // Missing numbers sort below every number.
        const std::optional<double> &value
            = m_numbers.values.at(index.row()).at(index.column() - KindsColumn - 1);
        if (role == SortRole)
            return value ? *value : -std::numeric_limits<double>::infinity();
        return value ? dataNumberText(*value) : QString();
    }
    switch (index.column()) {
    case WordColumn:
        return root.word;
    case KeywordsColumn:
        return root.keywords;
    case HeatColumn:
        return role == SortRole ? QVariant(root.heat) : QVariant(heatText(root.heat));
    case CountColumn:
        return root.count;
    case BannedColumn:
        return root.bannedWord;
    default:
        // RootsPanel's type filter matches whole entries between commas in this text, so the
        // separator has to stay the same in both places.
        return rootWordKindNames(root).join(u',');
    }
}

QVariant RootWordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (section > KindsColumn) {
        const RootNumberColumn &column = m_numbers.columns.at(section - KindsColumn - 1);
        // The first click on a number's header puts the largest values on top, as for the counts
        // and the heat below; the text columns start in ascending order.
        if (role == Qt::InitialSortOrderRole)
            return QVariant::fromValue(Qt::DescendingOrder);
        if (role == Qt::ToolTipRole)
            return column.kind == RootNumberColumn::Kind::Ratio
                ? QStringLiteral("Σ搜索人气 ÷ Σ在线商品数：越高，搜索的人越多、竞争的商品越少")
                : column.kind == RootNumberColumn::Kind::Mean
                ? QStringLiteral("按%1加权的均值").arg(m_numbers.weight)
                : QStringLiteral(
                    "含有这个词根的关键词之和（整词计算；数据分析的数字是指数，不是人数）");
        return role == Qt::DisplayRole ? QVariant(column.name) : QVariant();
    }
    if (role == Qt::InitialSortOrderRole)
        return QVariant::fromValue(
            section == WordColumn || section == BannedColumn || section == KindsColumn
                ? Qt::AscendingOrder
                : Qt::DescendingOrder);
    if (role == Qt::ToolTipRole && section == BannedColumn)
        return QStringLiteral("词根含有的广告法禁用词");
    if (role == Qt::ToolTipRole && section == KindsColumn)
        return QStringLiteral(
            "词的类型：品类、品牌、属性、修饰、营销、店铺（电商词库中的词），违禁，其他");
    if (role != Qt::DisplayRole)
        return {};
    // The titles must stay in the order of the Column enum, as they are looked up by section.
    // Sections past KindsColumn have already returned above, so the index stays within the six.
    static const QStringList titles{QStringLiteral("词根"), QStringLiteral("关键词数"),
        QStringLiteral("热度"), QStringLiteral("次数合计"), QStringLiteral("违禁"),
        QStringLiteral("类型")};
    return titles.at(section);
}

// When numbers has columns, its values need one entry per root, in the order of table.roots. Left
// out, it is empty and the columns of an earlier import disappear, which is one more reason for a
// full reset: the column count can change along with the rows.
void RootWordModel::setTable(RootWordTable table, RootNumbers numbers)
{
    beginResetModel();
    m_table = std::move(table);
    m_numbers = std::move(numbers);
    endResetModel();
}

} // namespace queyu
