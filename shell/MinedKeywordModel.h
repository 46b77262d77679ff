#pragma once

#include "KeywordHeat.h"
#include "MinedKeyword.h"

#include <QAbstractTableModel>

namespace queyu {

// The keywords of a mining run as a table with the columns 关键词, 次数, 层级, 来源 (those of the
// exported table) and 新 (marked for a keyword the previous answer to its query did not list), in
// the order they were added. SortRole gives each cell's value to sort by: the count and the level
// as numbers (a count that is no whole number sorts below every number), the mark as true or
// false, the texts as they are. A first click on 次数 or 新 sorts the largest or the new first
// (Qt::InitialSortOrderRole), on the others from the smallest.
//
// With the analysis columns on, each row also has its heat (KeywordHeat): 热度, 出现 and 最佳排名
// follow 新 (a view puts them where it wants them); the largest heat and appearances, the best
// place sort first. Then 分词: the words the keyword is cut into, joined by " | ", once given
// (setCuts()).
class MinedKeywordModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole;
    // The 新 column, after the exported ones.
    static constexpr int NewColumn = 4;
    // The analysis columns, when on.
    static constexpr int HeatColumn = 5;
    static constexpr int AppearancesColumn = 6;
    static constexpr int BestPositionColumn = 7;
    static constexpr int WordsColumn = 8;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Adds rows at the end, in one insertion however many they are; fresh, when not empty, marks
    // which of them are new (one flag a row).
    void appendRows(const MinedKeywordList &rows, const QList<bool> &fresh = {});
    // Removes every row.
    void clear();

    // Turns the analysis columns on or off; off by default.
    void setAnalysisColumns(bool on);
    // Replaces every row: fresh as appendRows() takes it, heat one a row (or empty: no heat).
    void setRows(
        const MinedKeywordList &rows, const QList<bool> &fresh, const QList<KeywordHeat> &heat);

    // Sets the words of each row's keyword (one list a row; others leave 分词 empty), keeping
    // the rows, their order and the selection.
    void setCuts(const QList<QStringList> &cuts);
    // The words of the row's keyword; empty when none were given.
    QStringList cut(int row) const { return m_cuts.value(row); }

    const MinedKeywordList &rows() const { return m_rows; }
    // The 新 marks, one a row.
    const QList<bool> &marks() const { return m_fresh; }
    // The row's keyword in normal form when its heat was given (KeywordHeat::normal), which
    // filtering then need not work out again; null otherwise.
    QString normalKeyword(int row) const
    {
        return row < m_heat.size() ? m_heat[row].normal : QString();
    }

private:
    MinedKeywordList m_rows;
    QList<bool> m_fresh;       // one a row
    QList<KeywordHeat> m_heat; // one a row, or none
    QList<QStringList> m_cuts; // one a row, or none
    bool m_analysis = false;

    QVariant analysisData(int row, int column, int role) const;
};

} // namespace queyu
