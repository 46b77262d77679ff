/*
 * Turns a computed radar into table cells for views, filters and the trail's delegate. setRadar()
 * takes the radar over and rebuilds m_rows, whose entries point into m_radar, so both are replaced
 * together inside one model reset. data() answers from those rows: display text, raw values for
 * sorting, the class name for filtering and the run by run trail for drawing. A row stands for
 * either a keyword or a root word, and the cells that differ branch on whether row.keyword is set.
 * word(), name() and isKeyword() take this model's own rows, so a caller behind a sorting proxy
 * has to map its index first.
 */
#include "RadarModel.h"

#include <QColor>
#include <cmath>
#include <limits>

namespace queyu {

namespace {

// A place of 0 or less means not listed: 3 gives 第 3 名, 0 gives a dash.
QString placeText(int place)
{
    return place > 0 ? QStringLiteral("第 %1 名").arg(place) : QStringLiteral("—");
}

QString heatText(double heat)
{
    return QString::number(heat, 'f', 2);
}

} // namespace

int RadarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RadarModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TrailColumn + 1;
}

QVariant RadarModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ClassColumn:
        return QStringLiteral("类别");
    case WordColumn:
        return QStringLiteral("关键词或词根");
    case NameColumn:
        return QStringLiteral("名称");
    case BeforeColumn:
        return QStringLiteral("之前");
    case RecentColumn:
        return QStringLiteral("最近");
    case ChangeColumn:
        return QStringLiteral("变化");
    case TrailColumn:
        return QStringLiteral("走势");
    }
    return {};
}

QVariant RadarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RadarRow &row = m_rows[index.row()];
    // Relies on radarRows() setting root in each row that has no keyword.
    const std::optional<double> change
        = row.keyword ? row.keyword->changePercent : row.root->changePercent;
    if (role == ClassRole)
        return radarRowKind(row);
    if (role == TrailRole) {
        QList<double> trail;
        if (row.keyword) {
            // NaN stands in for a run without a place, so the trail keeps one entry per run:
            // places 5, 0, 2 become 5, NaN, 2.
            for (int place : row.keyword->places)
                trail.append(place > 0 ? double(place) : std::numeric_limits<double>::quiet_NaN());
        } else {
            trail = row.root->heat;
        }
        return QVariant::fromValue(trail);
    }
    if (role == TrailInvertedRole)
        return row.keyword != nullptr;
    if (role == Qt::ForegroundRole && index.column() == ClassColumn) {
        const QString kind = radarRowKind(row);
        if (kind == u"new" || kind == u"rising" || kind == u"hotter_root")
            return QColor(0xC6, 0x28, 0x28); // up in red, as Chinese charts show a rise
        return QColor(0x2E, 0x7D, 0x32);
    }
    if (role == Qt::TextAlignmentRole && index.column() >= BeforeColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == TrailColumn)
        return QStringLiteral("各次运行（从早到晚）：%1")
            .arg(row.keyword ? QStringLiteral("名次") : QStringLiteral("热度"));
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    const bool sort = role == SortRole;
    switch (index.column()) {
    case ClassColumn:
        // Keywords sort by the value of their kind, hotter roots as 4 and cooler ones as 5; the
        // roots come after the keywords as long as the kinds stay below 4.
        return sort ? QVariant(int(row.keyword ? int(row.keyword->kind)
                       : row.hotter            ? 4
                                               : 5))
                    : QVariant(radarRowTitle(row));
    case WordColumn:
        return row.keyword ? row.keyword->keyword : row.root->word;
    case NameColumn:
        return row.name->name;
    case BeforeColumn:
        if (row.keyword)
            return sort ? QVariant(row.keyword->placeBefore)
                        : QVariant(placeText(row.keyword->placeBefore));
        return sort ? QVariant(row.root->heatBefore) : QVariant(heatText(row.root->heatBefore));
    case RecentColumn:
        if (row.keyword)
            return sort ? QVariant(row.keyword->placeRecent)
                        : QVariant(placeText(row.keyword->placeRecent));
        return sort ? QVariant(row.root->heatRecent) : QVariant(heatText(row.root->heatRecent));
    case ChangeColumn:
        // Without a percentage the cell is blank, and infinity sorts it after every finite change
        // in ascending order.
        if (!change)
            return sort ? QVariant(std::numeric_limits<double>::infinity()) : QVariant();
        return sort ? QVariant(*change) : QVariant(radarPercentText(*change) + u'%');
    case TrailColumn:
        return sort ? QVariant() : QVariant(QString());
    }
    return {};
}

void RadarModel::setRadar(Radar radar)
{
    beginResetModel();
    m_radar = std::move(radar);
    // Built from the member after the move, not from the parameter: the rows point into m_radar
    // and would dangle if they were made from anything shorter-lived.
    m_rows = radarRows(m_radar);
    endResetModel();
}

QString RadarModel::word(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].keyword ? m_rows[row].keyword->keyword : m_rows[row].root->word;
}

QString RadarModel::name(int row) const
{
    return row < 0 || row >= m_rows.size() ? QString() : m_rows[row].name->name;
}

bool RadarModel::isKeyword(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows[row].keyword;
}

} // namespace queyu
