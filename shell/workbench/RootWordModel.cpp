#include "RootWordModel.h"

#include "RootWordWriter.h"

namespace queyu {

int RootWordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.roots.size());
}

int RootWordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : KindsColumn + 1;
}

QVariant RootWordModel::data(const QModelIndex &index, int role) const
{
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
        return rootWordKindNames(root).join(u',');
    }
}

QVariant RootWordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > KindsColumn)
        return {};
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
    static const QStringList titles{QStringLiteral("词根"), QStringLiteral("关键词数"),
        QStringLiteral("热度"), QStringLiteral("次数合计"), QStringLiteral("违禁"),
        QStringLiteral("类型")};
    return titles.at(section);
}

void RootWordModel::setTable(RootWordTable table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

} // namespace queyu
