#include "MinedKeywordModel.h"

#include "KeywordTableExport.h"
#include "RootWordWriter.h"

#include <limits>

// data() casts column numbers below NewColumn straight to KeywordTableColumn, and headerData()
// looks them up in keywordTableHeader(). A column added to the export must therefore move
// NewColumn, or the build stops here.
static_assert(queyu::MinedKeywordModel::NewColumn == queyu::kKeywordTableColumns);

namespace queyu {

int MinedKeywordModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MinedKeywordModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_analysis ? WordsColumn + 1 : NewColumn + 1;
}

QVariant MinedKeywordModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MinedKeyword &row = m_rows[index.row()];
    if (index.column() > NewColumn)
        return analysisData(index.row(), index.column(), role);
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

QVariant MinedKeywordModel::analysisData(int row, int column, int role) const
{
    if (column == WordsColumn) {
        if (role == Qt::ToolTipRole && row < m_cuts.size())
            return QStringLiteral("%1\n切错了？双击这里，或右键选“加入我的词典…”")
                .arg(m_cuts[row].join(QStringLiteral(" | ")));
        if (role != Qt::DisplayRole && role != SortRole)
            return {};
        return m_cuts.value(row).join(QStringLiteral(" | "));
    }
    if (row >= m_heat.size())
        return {};
    const KeywordHeat &heat = m_heat[row];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    switch (column) {
    case HeatColumn:
        return role == SortRole ? QVariant(heat.heat) : QVariant(heatText(heat.heat));
    case AppearancesColumn:
        return heat.appearances;
    default:
        return heat.bestPosition;
    }
}

QVariant MinedKeywordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::InitialSortOrderRole) {
        const bool largestFirst = section == int(KeywordTableColumn::Count) || section == NewColumn
            || section == HeatColumn || section == AppearancesColumn;
        return QVariant::fromValue(largestFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (role == Qt::ToolTipRole) {
        static const QStringList tips{QStringLiteral("服务推荐的搜索词"),
            QStringLiteral("服务随每个推荐词给出的数字，不是搜索量；点一下从大到小排"),
            QStringLiteral("0 是查询名称（和后缀）找到的，1 是再查询这些词找到的，依此类推"),
            QStringLiteral("找到这个关键词的那次查询"),
            QStringLiteral("上次查询同一个词时还没有的关键词"),
            QStringLiteral("这个词在各次查询结果中排名的倒数之和（第 1 名算 1，第 2 名算 0.5……），"
                           "越大越常被推荐"),
            QStringLiteral("有多少次查询的结果列出了这个词"),
            QStringLiteral("这个词在查询结果中最靠前的位置"),
            QStringLiteral(
                "关键词切成的词，词根和标题都用它们；切错了就双击它，或右键“加入我的词典…”")};
        return tips.at(section);
    }
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList analysis{QStringLiteral("热度"), QStringLiteral("出现"),
        QStringLiteral("最佳排名"), QStringLiteral("分词")};
    if (section > NewColumn)
        return analysis.at(section - HeatColumn);
    return section == NewColumn ? keywordTableNewMark() : keywordTableHeader().at(section);
}

void MinedKeywordModel::appendRows(const MinedKeywordList &rows, const QList<bool> &fresh)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Qt wants the last row inclusive: 3 rows added to 10 are announced as 10 to 12. An empty
    // batch would put the last row before the first, hence the early return.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows += rows;
    // A flag list of another length, the default empty one included, is dropped and the added rows
    // count as not new, which keeps one flag a row.
    if (fresh.size() == rows.size())
        m_fresh += fresh;
    else
        m_fresh.resize(m_rows.size(), false);
    endInsertRows();
}

void MinedKeywordModel::clear()
{
    setRows({}, {}, {});
}

void MinedKeywordModel::setAnalysisColumns(bool on)
{
    if (on == m_analysis)
        return;
    beginResetModel();
    m_analysis = on;
    endResetModel();
}

void MinedKeywordModel::setRows(
    const MinedKeywordList &rows, const QList<bool> &fresh, const QList<KeywordHeat> &heat)
{
    beginResetModel();
    m_rows = rows;
    m_fresh = fresh;
    m_fresh.resize(m_rows.size(), false);
    m_heat = heat.size() == rows.size() ? heat : QList<KeywordHeat>();
    m_cuts.clear();
    endResetModel();
}

void MinedKeywordModel::setCuts(const QList<QStringList> &cuts)
{
    m_cuts = cuts.size() == m_rows.size() ? cuts : QList<QStringList>();
    if (m_analysis && !m_rows.isEmpty())
        emit dataChanged(index(0, WordsColumn), index(int(m_rows.size()) - 1, WordsColumn));
}

} // namespace queyu
