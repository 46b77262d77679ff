#pragma once

#include "HistoryDiff.h"
#include "XlsxTable.h"

#include <QAbstractTableModel>

namespace queyu {

// What changed between two runs (HistoryDiff), one keyword change a row: by name (each keyword
// at its best place over the name's queries, the default) or query by query, in the order the
// comparison gives: 名称 or 查询, 关键词, 变化 (新, 掉出, 排名变化, 次数变化, or 排名变化、次数变化
// for a keyword that did both), 原排名, 现排名 (原最佳排名, 现最佳排名 by name), 原次数, 现次数,
// 次数变化 (percent). Only the rows of one kind when a kind is chosen. SortRole gives numbers
// as numbers: a place that does not apply sorts after every place, a count or percent that does
// not apply before every one.
class ChangeModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        GroupColumn,
        KeywordColumn,
        KindColumn,
        OldPositionColumn,
        NewPositionColumn,
        OldCountColumn,
        NewCountColumn,
        PercentColumn
    };
    enum class View { ByName, ByQuery };
    enum class Kind { Any, New, Dropped, Moved, Count };
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setDiff(const HistoryDiff &diff);
    const HistoryDiff &diff() const { return m_diff; }
    void setView(View view);
    View view() const { return m_view; }
    void setKind(Kind kind);
    Kind kind() const { return m_kind; }

    // The keyword of a row, and the name or query text it belongs to.
    QString keywordAt(int row) const;
    QString groupAt(int row) const;
    // The rows in this order (every row when empty) as a table for a workbook or CSV file: the
    // columns above, places, whole counts and percentages (次数变化（%）) as numbers.
    XlsxTable xlsxTable(const QList<int> &rows = {}) const;

private:
    struct Row
    {
        QString group;
        KeywordChange change;
    };
    void fill();

    HistoryDiff m_diff;
    View m_view = View::ByName;
    Kind m_kind = Kind::Any;
    QList<Row> m_rows;
};

// What kind of change it is, as the table says it: 新, 掉出, 排名变化, 次数变化, or both of the
// last two.
QString changeKindText(const KeywordChange &change);
// Whether change is of kind.
bool isChangeOfKind(const KeywordChange &change, ChangeModel::Kind kind);
// The percentage as the table shows it ("+22.4%"); empty when there is none or the count did
// not count as changed.
QString changePercentText(const KeywordChange &change);

} // namespace queyu
