#pragma once

#include "HistoryDiff.h"

#include <QAbstractTableModel>

namespace queyu {

// What changed between two runs (HistoryDiff), one keyword change a row, query by query in the
// new run's plan order: 查询, 关键词, 变化 (新, 掉出, 排名变化, 次数变化), 原排名, 现排名, 原次数,
// 现次数, 次数变化 (percent).
class ChangeModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        QueryColumn,
        KeywordColumn,
        KindColumn,
        OldPositionColumn,
        NewPositionColumn,
        OldCountColumn,
        NewCountColumn,
        PercentColumn
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setDiff(const HistoryDiff &diff);
    // The keyword of a row.
    QString keywordAt(int row) const;

private:
    struct Row
    {
        QString query;
        KeywordChange change;
    };
    QList<Row> m_rows;
};

// What kind of change it is, as the table says it: 新, 掉出, 排名变化 or 次数变化.
QString changeKindText(const KeywordChange &change);

} // namespace queyu
