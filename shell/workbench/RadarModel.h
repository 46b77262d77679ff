#pragma once

#include "KeywordRadar.h"
#include "RadarWriter.h"

#include <QAbstractTableModel>

namespace queyu {

// The radar's lists as one table, by name and class as RadarWriter orders them: 类别, 关键词或
// 词根, 名称, 之前, 最近, 变化, 走势 (the place or heat run by run, which SparklineDelegate draws
// from TrailRole). SortRole gives numbers as numbers; ClassRole the row's class name
// (radarRowKind()).
class RadarModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ClassColumn,
        WordColumn,
        NameColumn,
        BeforeColumn,
        RecentColumn,
        ChangeColumn,
        TrailColumn
    };
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int ClassRole = Qt::UserRole + 1;
    // The trail: a QList<double> run by run, oldest first, NaN where a keyword was not listed;
    // and whether smaller is better (places: the line goes up as the keyword rises).
    static constexpr int TrailRole = Qt::UserRole + 2;
    static constexpr int TrailInvertedRole = Qt::UserRole + 3;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRadar(Radar radar);
    const Radar &radar() const { return m_radar; }
    // The row's keyword or root word and name; whether it is a keyword.
    QString word(int row) const;
    QString name(int row) const;
    bool isKeyword(int row) const;

private:
    Radar m_radar;
    QList<RadarRow> m_rows; // into m_radar
};

} // namespace queyu
