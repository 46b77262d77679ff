#pragma once

#include "ChartLayout.h"

#include <QColor>
#include <QFont>

class QPainter;
class QPalette;

namespace queyu {

// The colour of series number index (bars take the first).
QColor chartSeriesColor(qsizetype index);

// The font of a chart's title, made from the chart's font.
QFont chartTitleFont(const QFont &font);

// Paints data, laid out as layout says, with the painter's font and the palette's colours; with
// no data, or no room for it, the title and 暂无数据.
void paintChart(
    QPainter &painter, const ChartData &data, const ChartLayout &layout, const QPalette &palette);

} // namespace queyu
