#pragma once

#include "ChartScale.h"

#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>

namespace queyu {

// One bar: a category and its value. The tooltip is "label：value" when toolTip is empty.
struct ChartBar
{
    QString label;
    double value = 0;
    QString toolTip;
};

// One line: a value at each x position, from the first (NaN where it has none: the line breaks
// there). Drawn against the value axis on the left, or the second one on the right.
struct ChartSeries
{
    QString name;
    QList<double> values;
    bool secondAxis = false;
};

// What a chart shows: bars (drawn across, the first at the top) or lines, not both.
struct ChartData
{
    QString title;
    QString categoryTitle;    // under the x positions of lines; unused by bars
    QString valueTitle;       // the value axis: under the bars, left of lines
    QString secondValueTitle; // right of lines
    QList<ChartBar> bars;
    QStringList xLabels; // one per x position of lines
    QList<ChartSeries> series;
    bool valueReversed = false; // the lowest value at the top (first place on top)
    bool secondValueReversed = false;

    // The number of x positions of lines: the labels', or the longest series' when longer.
    qsizetype xCount() const;
    // No bars, and no value to draw a line through.
    bool isEmpty() const;
};

// Where each part of a chart goes in a rectangle, for painting and for finding what lies under
// the mouse. Every rectangle is inside the area given (or empty when the area is too small).
struct ChartLayout
{
    QRectF title;
    QRectF legend;     // lines with names only
    QRectF plot;       // the axes' box
    ChartScale value;  // bars: across; lines: left
    ChartScale second; // lines with a series on the right axis only
    bool hasSecond = false;
    double valueTitleX = 0;        // the centre of the value axis' title, turned along the axis
    double secondTitleX = 0;       // and the second's
    QList<QRectF> bars;            // one per bar drawn: the first ones, as many as can be
                                   // labelled (a line of text each), at least one
    QList<QRectF> barLabels;       // left of each bar drawn
    QList<double> xs;              // the x of each x position of lines
    QList<qsizetype> shownXLabels; // the x labels there is room for
    QList<QList<QPointF>> points;  // per series, per x position; NaN where there is no value

    // Whether the plot has room to draw in (a widget too small has none, and shows no data).
    bool isDrawable() const;
    // The bar at pos (its row, label included), or -1.
    qsizetype barAt(QPointF pos) const;
    // The series and x position of the point nearest pos within radius, or {-1, -1}.
    std::pair<qsizetype, qsizetype> pointAt(QPointF pos, double radius) const;
};

// How the title is drawn in its rectangle: centred, broken into lines where it is too long.
inline constexpr int kChartTitleFlags = Qt::AlignCenter | Qt::TextWordWrap;

// Lays data out in area for text of metrics; the title of titleMetrics (the painter draws it
// bold) gets the lines it needs at the area's width, up to half of the area.
ChartLayout layOutChart(const ChartData &data, const QRectF &area, const QFontMetricsF &metrics,
    const QFontMetricsF &titleMetrics);

} // namespace queyu
