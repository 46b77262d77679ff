#include "ChartLayout.h"

#include <algorithm>
#include <cmath>

namespace queyu {

namespace {

// How many ticks fit along length, one every spacing at least.
int ticksFor(double length, double spacing)
{
    // Never fewer than 2 nor more than 10: a length of 300 with a spacing of 45 gives 6, a length
    // of 40 still gives 2. A negative length, left when the area is too small, also gives 2.
    return std::clamp(int(length / std::max(spacing, 1.0)), 2, 10);
}

double widestLabel(const ChartScale &scale, const QFontMetricsF &metrics)
{
    double widest = 0;
    for (double tick : scale.ticks)
        widest = std::max(widest, metrics.horizontalAdvance(scale.label(tick)));
    return widest;
}

QList<double> valuesOf(const QList<ChartSeries> &series, bool second)
{
    QList<double> values;
    for (const ChartSeries &one : series) {
        if (one.secondAxis == second)
            values += one.values;
    }
    return values;
}

// Where value lies along scale, kept near the plot for values beyond its range.
double fractionOf(const ChartScale &scale, double value)
{
    return std::clamp(scale.fraction(value), -1.0, 2.0);
}

void layOutBars(const ChartData &data, const QFontMetricsF &metrics, ChartLayout &layout)
{
    const double margin = metrics.height() / 2;
    double labelWidth = 0;
    for (const ChartBar &bar : data.bars)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(bar.label));
    QRectF plot = layout.plot;
    labelWidth = std::min(labelWidth, plot.width() * 0.3);
    plot.setLeft(plot.left() + labelWidth + margin);
    plot.setBottom(plot.bottom() - metrics.height() * (data.valueTitle.isEmpty() ? 1.2 : 2.4));
    // As many bars as there is room to label, a line of text each: the first ones.
    const qsizetype shown = std::clamp<qsizetype>(
        qsizetype(std::floor(plot.height() / metrics.height())), 1, data.bars.size());
    QList<double> values;
    for (qsizetype i = 0; i < shown; ++i)
        values.append(data.bars[i].value);
    const double tickSpacing = metrics.horizontalAdvance(QStringLiteral("000000"));
    // The last tick's label is centred on the plot's right edge: room for its half.
    plot.setRight(plot.right() - tickSpacing / 2);
    layout.value = niceScale(values, true, ticksFor(plot.width(), tickSpacing * 1.5));
    layout.plot = plot;

    const double row = plot.height() / double(shown);
    const auto xOf = [&](double value) {
        return plot.left()
            + fractionOf(layout.value, std::isfinite(value) ? value : 0) * plot.width();
    };
    for (qsizetype i = 0; i < shown; ++i) {
        const double top = plot.top() + i * row;
        const double x0 = xOf(0);
        const double x1 = xOf(data.bars[i].value);
        layout.bars.append(QRectF(QPointF(std::min(x0, x1), top + row * 0.15),
            QPointF(std::max(x0, x1), top + row * 0.85)));
        layout.barLabels.append(QRectF(plot.left() - margin - labelWidth, top, labelWidth, row));
    }
}

void layOutLines(const ChartData &data, const QFontMetricsF &metrics, ChartLayout &layout)
{
    const double margin = metrics.height() / 2;
    QRectF plot = layout.plot;
    if (std::any_of(data.series.begin(), data.series.end(),
            [](const ChartSeries &one) { return !one.name.isEmpty(); })) {
        layout.legend = QRectF(plot.left(), plot.top(), plot.width(), metrics.height() * 1.3);
        plot.setTop(layout.legend.bottom() + margin);
    }
    layout.hasSecond = std::any_of(data.series.begin(), data.series.end(),
        [](const ChartSeries &one) { return one.secondAxis; });
    plot.setBottom(plot.bottom() - metrics.height() * (data.categoryTitle.isEmpty() ? 1.3 : 2.6));
    // Room above the top tick and below the bottom one for their labels' halves.
    plot.adjust(0, metrics.height() / 2, 0, -metrics.height() / 2);
    // The height has to be final here: it decides the ticks, the ticks decide the labels, and the
    // widest label decides how far the plot's left edge moves.
    const int ticks = ticksFor(plot.height(), metrics.height() * 2.5);
    layout.value = niceScale(valuesOf(data.series, false), false, ticks);
    layout.value.reversed = data.valueReversed;
    const double titleRoom = metrics.height() * 1.3;
    // Taken from the outer edge, before the plot's left moves in to make room for labels and
    // title.
    layout.valueTitleX = plot.left() + titleRoom / 2;
    plot.setLeft(plot.left() + widestLabel(layout.value, metrics) + margin
        + (data.valueTitle.isEmpty() ? 0 : titleRoom));
    if (layout.hasSecond) {
        layout.second = niceScale(valuesOf(data.series, true), false, ticks);
        layout.second.reversed = data.secondValueReversed;
        // Likewise measured before the right edge moves in.
        layout.secondTitleX = plot.right() - titleRoom / 2;
        plot.setRight(plot.right() - widestLabel(layout.second, metrics) - margin
            - (data.secondValueTitle.isEmpty() ? 0 : titleRoom));
    }
    layout.plot = plot;

    const qsizetype count = data.xCount();
    const double slot = plot.width() / std::max<qsizetype>(count, 1);
    double labelWidth = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // Each position sits in the middle of its slot: three positions over a width of 300 lie at
        // 50, 150 and 250 from the left.
        layout.xs.append(plot.left() + (i + 0.5) * slot);
        // value(i) gives an empty string where a series is longer than the labels.
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(data.xLabels.value(i)));
    }
    // Every label, or every second..., so that none overlaps the next; the first only when there
    // is no room at all.
    const double fit = slot > 0 ? std::ceil((labelWidth + margin) / slot) : double(count);
    // With slots of 30, labels up to 70 wide and a margin of 8, 78 / 30 rounds up to 3, so labels
    // 0, 3, 6 and so on are shown. Taking the minimum with count before the conversion keeps a
    // huge quotient from overflowing the integer.
    const qsizetype every = std::clamp<qsizetype>(
        qsizetype(std::min(fit, double(count))), 1, std::max<qsizetype>(count, 1));
    for (qsizetype i = 0; i < data.xLabels.size() && i < count; i += every)
        layout.shownXLabels.append(i);

    for (const ChartSeries &one : data.series) {
        const ChartScale &scale = one.secondAxis ? layout.second : layout.value;
        QList<QPointF> points;
        for (qsizetype i = 0; i < one.values.size(); ++i) {
            const double value = one.values[i];
            // xs has an entry for every i, because xCount() is at least the longest series'
            // length. A missing value still adds a point, with NaN coordinates, so the index in
            // the list remains the x position.
            points.append(std::isfinite(value) ? QPointF(layout.xs[i],
                              plot.bottom() - fractionOf(scale, value) * plot.height())
                                               : QPointF(qQNaN(), qQNaN()));
        }
        layout.points.append(points);
    }
}

} // namespace

qsizetype ChartData::xCount() const
{
    qsizetype count = xLabels.size();
    for (const ChartSeries &one : series)
        count = std::max(count, one.values.size());
    return count;
}

bool ChartLayout::isDrawable() const
{
    // Taking off labels and titles can leave a negative width or height, which fails here too.
    return plot.width() >= 1 && plot.height() >= 1;
}

bool ChartData::isEmpty() const
{
    // Infinite values count as missing, like NaN, so series holding nothing else make the chart
    // empty.
    return bars.isEmpty() && std::none_of(series.begin(), series.end(), [](const ChartSeries &one) {
        return std::any_of(one.values.begin(), one.values.end(),
            [](double value) { return std::isfinite(value); });
    });
}

qsizetype ChartLayout::barAt(QPointF pos) const
{
    if (!isDrawable())
        return -1;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        // The row runs from the label's left edge to the plot's right edge at full height, so even
        // a bar of no width can be hit.
        const QRectF row(barLabels[i].left(), barLabels[i].top(),
            plot.right() - barLabels[i].left(), barLabels[i].height());
        if (row.contains(pos))
            return i;
    }
    return -1;
}

std::pair<qsizetype, qsizetype> ChartLayout::pointAt(QPointF pos, double radius) const
{
    std::pair<qsizetype, qsizetype> nearest{-1, -1};
    if (!isDrawable())
        return nearest;
    // Compares squares, which saves the root: with radius 5 an offset of (3, 4) gives 25 and still
    // counts. At equal distance the later point wins, the one painted on top.
    double best = radius * radius;
    for (qsizetype s = 0; s < points.size(); ++s) {
        for (qsizetype i = 0; i < points[s].size(); ++i) {
            const QPointF d = points[s][i] - pos;
            const double distance = d.x() * d.x() + d.y() * d.y();
            if (distance <= best) { // false for NaN
                best = distance;
                nearest = {s, i};
            }
        }
    }
    return nearest;
}

ChartLayout layOutChart(const ChartData &data, const QRectF &area, const QFontMetricsF &metrics,
    const QFontMetricsF &titleMetrics)
{
    ChartLayout layout;
    const double margin = metrics.height() / 2;
    QRectF room = area.adjusted(margin, margin, -margin, -margin);
    if (!data.title.isEmpty()) {
        // As many lines as the title takes at this width, up to half the room.
        const QRectF needed = titleMetrics.boundingRect(
            QRectF(room.left(), room.top(), std::max(0.0, room.width()), 1e6), kChartTitleFlags,
            data.title);
        const double height = std::min(needed.height() + titleMetrics.height() * 0.4,
            std::max(titleMetrics.height() * 1.4, room.height() / 2));
        layout.title = QRectF(room.left(), room.top(), room.width(), height);
        room.setTop(layout.title.bottom() + margin / 2);
    }
    layout.plot = room;
    if (!data.bars.isEmpty())
        layOutBars(data, metrics, layout);
    else if (!data.isEmpty())
        layOutLines(data, metrics, layout);
    return layout;
}

} // namespace queyu
