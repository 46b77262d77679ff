#include "ChartPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace queyu {

namespace {

// The value axis' ticks: grid lines across the plot and their labels beside it (left or right).
void paintValueTicks(QPainter &painter, const ChartScale &scale, const QRectF &plot, bool right,
    const QPalette &palette)
{
    const QFontMetricsF metrics(painter.font());
    for (double tick : scale.ticks) {
        const double y = plot.bottom() - scale.fraction(tick) * plot.height();
        // Only the left axis draws grid lines; the right axis' ticks may fall at other heights,
        // and a second grid would confuse the first.
        if (!right) {
            painter.setPen(palette.color(QPalette::Midlight));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        painter.setPen(palette.color(QPalette::Text));
        const double gap = metrics.height() / 2;
        // The box is far wider than a label needs, and the alignment holds the text against the
        // side facing the plot, half a line away from it.
        const QRectF box = right
            ? QRectF(plot.right() + gap, y - metrics.height() / 2, 1000, metrics.height())
            : QRectF(plot.left() - gap - 1000, y - metrics.height() / 2, 1000, metrics.height());
        painter.drawText(
            box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, scale.label(tick));
    }
}

// A value axis' title, turned to run up along the axis, at x.
void paintVerticalTitle(QPainter &painter, const QString &title, double x, const QRectF &plot)
{
    if (title.isEmpty())
        return;
    painter.save();
    // With the origin moved to the axis' middle and the painter turned, the text's width runs
    // along the plot's height, so the rectangle below is plot.height() wide.
    painter.translate(x, plot.center().y());
    painter.rotate(-90);
    const QFontMetricsF metrics(painter.font());
    painter.drawText(
        QRectF(-plot.height() / 2, -metrics.height() / 2, plot.height(), metrics.height()),
        Qt::AlignCenter, title);
    painter.restore();
}

void paintBars(
    QPainter &painter, const ChartData &data, const ChartLayout &layout, const QPalette &palette)
{
    const QRectF &plot = layout.plot;
    const QFontMetricsF metrics(painter.font());
    for (double tick : layout.value.ticks) {
        const double x = plot.left() + layout.value.fraction(tick) * plot.width();
        painter.setPen(palette.color(QPalette::Midlight));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(QRectF(x - 500, plot.bottom() + 2, 1000, metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, layout.value.label(tick));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(chartSeriesColor(0));
    for (const QRectF &bar : layout.bars)
        painter.drawRect(bar);
    painter.setPen(palette.color(QPalette::Text));
    // Every bar drawn has room for its label.
    for (qsizetype i = 0; i < layout.barLabels.size(); ++i) {
        const QRectF &box = layout.barLabels[i];
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
            metrics.elidedText(data.bars[i].label, Qt::ElideRight, box.width()));
    }
    if (!data.valueTitle.isEmpty()) {
        painter.drawText(QRectF(plot.left(), plot.bottom() + metrics.height() * 1.2, plot.width(),
                             metrics.height()),
            Qt::AlignCenter, data.valueTitle);
    }
}

void paintLines(
    QPainter &painter, const ChartData &data, const ChartLayout &layout, const QPalette &palette)
{
    const QRectF &plot = layout.plot;
    const QFontMetricsF metrics(painter.font());
    paintValueTicks(painter, layout.value, plot, false, palette);
    paintVerticalTitle(painter, data.valueTitle, layout.valueTitleX, plot);
    if (layout.hasSecond) {
        paintValueTicks(painter, layout.second, plot, true, palette);
        paintVerticalTitle(painter, data.secondValueTitle, layout.secondTitleX, plot);
    }
    for (qsizetype i : layout.shownXLabels) {
        const double x = layout.xs[i];
        // Uses the text colour that paintValueTicks or paintChart left as the pen.
        painter.drawText(
            QRectF(x - 500, plot.bottom() + metrics.height() / 2, 1000, metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, data.xLabels[i]);
    }
    if (!data.categoryTitle.isEmpty()) {
        // layOutLines keeps 2.6 lines plus half a line below the plot: the labels take 0.5 to 1.5
        // and this title 1.8 to 2.8.
        painter.drawText(QRectF(plot.left(), plot.bottom() + metrics.height() * 1.8, plot.width(),
                             metrics.height()),
            Qt::AlignCenter, data.categoryTitle);
    }
    // Turned on after the grid is drawn, and it lasts through the legend; the restore in
    // paintChart ends it before the frame.
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype s = 0; s < layout.points.size(); ++s) {
        const QColor color = chartSeriesColor(s);
        QPainterPath path;
        bool drawing = false;
        for (const QPointF &point : layout.points[s]) {
            // A gap ends the current stretch, and the next point starts a new one with moveTo. For
            // 3, NaN, 5, 6 the path joins only 5 and 6.
            if (std::isnan(point.x())) {
                drawing = false;
                continue;
            }
            drawing ? path.lineTo(point) : path.moveTo(point);
            drawing = true;
        }
        painter.setPen(QPen(color, 2));
        // A brush would fill the area enclosed by the path.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setBrush(color);
        // The dots also show a value with gaps on both sides, which has no line of its own.
        for (const QPointF &point : layout.points[s]) {
            if (!std::isnan(point.x()))
                painter.drawEllipse(point, 3, 3);
        }
    }
    // The legend's rectangle is empty when no series has a name.
    if (!layout.legend.isEmpty()) {
        double x = layout.legend.left();
        for (qsizetype s = 0; s < data.series.size(); ++s) {
            const double y = layout.legend.center().y();
            painter.setPen(QPen(chartSeriesColor(s), 2));
            painter.drawLine(QPointF(x, y), QPointF(x + metrics.height(), y));
            // With a text height of 20 the line sample is 20 long, the name starts at 26, and the
            // next entry begins 20 after the name's end.
            x += metrics.height() * 1.3;
            painter.setPen(palette.color(QPalette::Text));
            const QString &name = data.series[s].name;
            painter.drawText(QRectF(x, layout.legend.top(), metrics.horizontalAdvance(name) + 1,
                                 layout.legend.height()),
                Qt::AlignLeft | Qt::AlignVCenter, name);
            x += metrics.horizontalAdvance(name) + metrics.height();
        }
    }
}

} // namespace

QColor chartSeriesColor(qsizetype index)
{
    // The colours repeat after four, so index 4 looks like index 0. Lines and legend both pass the
    // series' index and therefore match. fromRgb ignores the alpha part, so these values without
    // one are opaque.
    static constexpr QRgb kColors[] = {0x3b7ddd, 0xe8823a, 0x4caf50, 0x9c5bb5};
    return QColor::fromRgb(kColors[index % std::size(kColors)]);
}

QFont chartTitleFont(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

void paintChart(
    QPainter &painter, const ChartData &data, const ChartLayout &layout, const QPalette &palette)
{
    painter.setPen(palette.color(QPalette::Text));
    if (!data.title.isEmpty()) {
        painter.save();
        painter.setFont(chartTitleFont(painter.font()));
        // Fewer bars than given: the title says how many are drawn.
        const bool cut
            = !data.bars.isEmpty() && layout.isDrawable() && layout.bars.size() < data.bars.size();
        painter.drawText(layout.title, kChartTitleFlags,
            cut ? QStringLiteral("%1（图中前 %2 个）").arg(data.title).arg(layout.bars.size())
                : data.title);
        painter.restore();
    }
    if (data.isEmpty() || !layout.isDrawable()) {
        painter.setPen(palette.color(QPalette::PlaceholderText));
        painter.drawText(layout.plot.isValid() ? layout.plot : painter.window(), Qt::AlignCenter,
            QStringLiteral("暂无数据"));
        return;
    }
    painter.save();
    if (!data.bars.isEmpty())
        paintBars(painter, data, layout, palette);
    else
        paintLines(painter, data, layout, palette);
    painter.restore();
    painter.setPen(palette.color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.plot);
}

} // namespace queyu
