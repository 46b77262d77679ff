/*
 * Flattens a diff, nested as queries with their changes, into one list of rows that carry their
 * own query text, and answers a table view's questions from it. setDiff replaces the rows as a
 * whole; data, headerData and keywordAt only read them, so the cells are formatted when asked for
 * and not stored.
 */
#include "ChangeModel.h"

namespace queyu {

QString changeKindText(const KeywordChange &change)
{
    // The first test that holds names the change: a keyword for which isMoved() holds reads 排名变化
    // even when its count changed too.
    if (change.isNew())
        return QStringLiteral("新");
    if (change.isDropped())
        return QStringLiteral("掉出");
    if (change.isMoved())
        return QStringLiteral("排名变化");
    return QStringLiteral("次数变化");
}

int ChangeModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ChangeModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PercentColumn + 1;
}

QVariant ChangeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    const KeywordChange &change = row.change;
    // Relies on the enum's order: the text columns come before OldPositionColumn, the numbers from
    // there on.
    if (role == Qt::TextAlignmentRole && index.column() >= OldPositionColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Place 0 means the run did not list the keyword, so the cell stays blank.
    const auto position = [](int place) { return place == 0 ? QVariant() : QVariant(place); };
    switch (index.column()) {
    case QueryColumn:
        return row.query;
    case KeywordColumn:
        return change.keyword;
    case KindColumn:
        return changeKindText(change);
    case OldPositionColumn:
        return position(change.oldPosition);
    case NewPositionColumn:
        return position(change.newPosition);
    case OldCountColumn:
        return change.oldCount;
    case NewCountColumn:
        return change.newCount;
    default:
        // Blank without a percentage or when the count did not change. Otherwise 12.34 reads
        // "+12.3%" and -5 reads "-5.0%": only the plus has to be added, the minus comes with the
        // number.
        if (!change.changePercent || !change.countChanged)
            return {};
        return QStringLiteral("%1%2%")
            .arg(*change.changePercent > 0 ? QStringLiteral("+") : QString())
            .arg(*change.changePercent, 0, 'f', 1);
    }
}

QVariant ChangeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section > PercentColumn)
        return {};
    // In the order of Column; the check above keeps section within the list.
    static const QStringList titles{QStringLiteral("查询"), QStringLiteral("关键词"),
        QStringLiteral("变化"), QStringLiteral("原排名"), QStringLiteral("现排名"),
        QStringLiteral("原次数"), QStringLiteral("现次数"), QStringLiteral("次数变化")};
    return titles.at(section);
}

void ChangeModel::setDiff(const HistoryDiff &diff)
{
    // The reset makes attached views drop their indexes into the old rows, which may no longer
    // exist.
    beginResetModel();
    m_rows.clear();
    for (const QueryDiff &query : diff.queries) {
        for (const KeywordChange &change : query.changes)
            m_rows.append(Row{query.query, change});
    }
    endResetModel();
}

QString ChangeModel::keywordAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].change.keyword : QString();
}

} // namespace queyu
