/*
 * Flattens the comparison of two runs into rows and serves them for display, sorting and export.
 * setDiff(), setView() and setKind() store their value and call fill(), which walks either the
 * names or the queries and keeps the changes isChangeOfKind() accepts. The other methods index
 * that row list, so a row number holds only until the next fill() and counts in the model's order,
 * not that of a proxy sorting it.
 */
#include "ChangeModel.h"

#include "KeywordTableExport.h"

#include <cmath>
#include <limits>

namespace queyu {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A place for sorting: one that does not apply comes after every place.
double placeKey(int position)
{
    // Place 3 gives 3.0; 0, which stands for no place, gives infinity and so comes last in
    // ascending order.
    return position > 0 ? double(position) : kInfinity;
}

// A count for sorting: a whole number as itself, any other text before every number.
double countKey(const QString &count)
{
    const std::optional<qint64> number = keywordCountNumber(count);
    return number ? double(*number) : -kInfinity;
}

} // namespace

QString changeKindText(const KeywordChange &change)
{
    // The order of the tests matters: new and dropped win over the rest, and the double change
    // must be asked for before the plain move. Whatever is left reads as a count change.
    if (change.isNew())
        return QStringLiteral("新");
    if (change.isDropped())
        return QStringLiteral("掉出");
    if (change.isMoved() && change.countChanged)
        return QStringLiteral("排名变化、次数变化");
    if (change.isMoved())
        return QStringLiteral("排名变化");
    return QStringLiteral("次数变化");
}

bool isChangeOfKind(const KeywordChange &change, ChangeModel::Kind kind)
{
    switch (kind) {
    case ChangeModel::Kind::Any:
        return true;
    case ChangeModel::Kind::New:
        return change.isNew();
    case ChangeModel::Kind::Dropped:
        return change.isDropped();
    case ChangeModel::Kind::Moved:
        // Kinds can overlap: a keyword that moved and whose count changed is listed under Moved
        // and under Count.
        return change.isMoved();
    case ChangeModel::Kind::Count:
        return change.countChanged;
    }
    return false;
}

QString changePercentText(const KeywordChange &change)
{
    if (!change.changePercent || !change.countChanged)
        return {};
    // 22.44 becomes "+22.4%" and -5 becomes "-5.0%"; a negative number brings its own sign, and
    // zero gets none.
    return QStringLiteral("%1%2%")
        .arg(*change.changePercent > 0 ? QStringLiteral("+") : QString())
        .arg(*change.changePercent, 0, 'f', 1);
}

int ChangeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ChangeModel::columnCount(const QModelIndex &parent) const
{
    // Taken from the last enumerator, so PercentColumn must stay last, and the titles in
    // headerData() and the widths in xlsxTable() need one entry per column.
    return parent.isValid() ? 0 : PercentColumn + 1;
}

QVariant ChangeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    const KeywordChange &change = row.change;
    // Rests on the order of Column: everything from OldPositionColumn on holds figures.
    if (role == Qt::TextAlignmentRole && index.column() >= OldPositionColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == SortRole) {
        switch (index.column()) {
        case OldPositionColumn:
            return placeKey(change.oldPosition);
        case NewPositionColumn:
            return placeKey(change.newPosition);
        case OldCountColumn:
            return countKey(change.oldCount);
        case NewCountColumn:
            return countKey(change.newCount);
        case PercentColumn:
            // A text that is not empty proves that changePercent has a value, which makes reading
            // it here valid.
            return changePercentText(change).isEmpty() ? -kInfinity : *change.changePercent;
        default:
            // Leaves only the inner switch; the three text columns go on to the display switch
            // below and sort by what they show.
            break; // the text, as shown
        }
    } else if (role != Qt::DisplayRole) {
        return {};
    }
    // Place 0 shows as an empty cell, not as a 0.
    const auto position = [](int place) { return place == 0 ? QVariant() : QVariant(place); };
    switch (index.column()) {
    case GroupColumn:
        return row.group;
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
        return changePercentText(change);
    }
}

QVariant ChangeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > PercentColumn)
        return {};
    const bool byName = m_view == View::ByName;
    if (role == Qt::ToolTipRole && (section == OldPositionColumn || section == NewPositionColumn))
        return byName ? QStringLiteral("这个名称的各个查询中，关键词排得最靠前的名次")
                      : QStringLiteral("关键词在这个查询的回复中的名次");
    if (role != Qt::DisplayRole)
        return {};
    const QStringList titles{byName ? QStringLiteral("名称") : QStringLiteral("查询"),
        QStringLiteral("关键词"), QStringLiteral("变化"),
        byName ? QStringLiteral("原最佳排名") : QStringLiteral("原排名"),
        byName ? QStringLiteral("现最佳排名") : QStringLiteral("现排名"), QStringLiteral("原次数"),
        QStringLiteral("现次数"), QStringLiteral("次数变化")};
    return titles.at(section);
}

void ChangeModel::setDiff(const HistoryDiff &diff)
{
    // Keeps the whole comparison, so a later change of view or kind only filters it again.
    m_diff = diff;
    fill();
}

void ChangeModel::setView(View view)
{
    // Choosing the same view again would otherwise reset the model and lose the selection in
    // attached views.
    if (view == m_view)
        return;
    m_view = view;
    fill();
    // Three titles and the place tooltips depend on the view, so the headers are announced as
    // changed along with the rows.
    emit headerDataChanged(Qt::Horizontal, 0, PercentColumn);
}

void ChangeModel::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    fill();
}

void ChangeModel::fill()
{
    // The rows may change only between the begin and end calls, which tell attached views and
    // proxies to drop their indexes.
    beginResetModel();
    m_rows.clear();
    const auto add = [this](const QString &group, const QList<KeywordChange> &changes) {
        for (const KeywordChange &change : changes) {
            if (isChangeOfKind(change, m_kind))
                m_rows.append(Row{group, change});
        }
    };
    if (m_view == View::ByName) {
        // as_const keeps the loop from detaching, and so copying, a shared list.
        for (const NameDiff &name : std::as_const(m_diff.names))
            add(name.name, name.changes);
    } else {
        for (const QueryDiff &query : std::as_const(m_diff.queries))
            add(query.query, query.changes);
    }
    endResetModel();
}

QString ChangeModel::keywordAt(int row) const
{
    // A row out of range, such as -1 for no current row, gives an empty string.
    return row >= 0 && row < m_rows.size() ? m_rows[row].change.keyword : QString();
}

QString ChangeModel::groupAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].group : QString();
}

XlsxTable ChangeModel::xlsxTable(const QList<int> &rows) const
{
    XlsxTable table;
    table.sheetName = QStringLiteral("变化");
    const double widths[] = {24, 30, 18, 12, 12, 12, 12, 10};
    for (int column = 0; column <= PercentColumn; ++column)
        table.columns.append(
            {column == PercentColumn ? QStringLiteral("次数变化（%）")
                                     : headerData(column, Qt::Horizontal).toString(),
                widths[column]});
    // rows are model rows in the order wanted: {4, 0} writes row 4 first, then row 0. An empty
    // list means every row, not none.
    const QList<int> order = [&] {
        if (!rows.isEmpty())
            return rows;
        QList<int> all(m_rows.size());
        for (int row = 0; row < all.size(); ++row)
            all[row] = row;
        return all;
    }();
    table.rowCount = order.size();
    // The function reads m_rows when it is called, so the table must be written out before the
    // model is filled again or destroyed. order is a local and is therefore captured by copy.
    table.cell = [this, order](qsizetype at, int column) -> XlsxCell {
        const Row &row = m_rows.at(order.at(at));
        const KeywordChange &change = row.change;
        const auto place = [](int position) {
            return position > 0 ? XlsxCell{QString::number(position), double(position)}
                                : XlsxCell{};
        };
        const auto count = [](const QString &text) {
            const std::optional<qint64> number = keywordCountNumber(text);
            // A count that is not a whole number stays in the file as text alone.
            return number ? XlsxCell{text, double(*number)} : XlsxCell{text, std::nullopt};
        };
        switch (column) {
        case GroupColumn:
            return {row.group, std::nullopt};
        case KeywordColumn:
            return {change.keyword, std::nullopt};
        case KindColumn:
            return {changeKindText(change), std::nullopt};
        case OldPositionColumn:
            return place(change.oldPosition);
        case NewPositionColumn:
            return place(change.newPosition);
        case OldCountColumn:
            return count(change.oldCount);
        case NewCountColumn:
            return count(change.newCount);
        default: {
            const QString percent = changePercentText(change);
            if (percent.isEmpty())
                return {};
            // In percent, as the column's title says, to the table's one decimal.
            return {percent, std::round(*change.changePercent * 10) / 10};
        }
        }
    };
    return table;
}

} // namespace queyu
