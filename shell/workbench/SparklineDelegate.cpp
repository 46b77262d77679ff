/*
 * Draws a list of numbers held by a model index as a line over the cell's ordinary painting.
 * paint() fetches the values and the direction by role, points() turns them into positions inside
 * the cell, and a NaN height carries each gap from there to the drawing, where the line is broken.
 * sizeHint() asks for width in proportion to the number of values.
 */
#include "SparklineDelegate.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace queyu {

namespace {

constexpr int kWidthPerValue = 12; // of the size hint
constexpr qreal kMargin = 3;

} // namespace

SparklineDelegate::SparklineDelegate(int trailRole, int invertedRole, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_trailRole(trailRole)
    , m_invertedRole(invertedRole)
{ }

QList<QPointF> SparklineDelegate::points(
    const QList<double> &values, const QRectF &rect, bool inverted)
{
    // Starting from the opposite infinities lets the first finite value set both ends. With no
    // finite value they are not used, as each point is then a gap.
    double low = INFINITY;
    double high = -INFINITY;
    for (double value : values) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    QList<QPointF> points;
    const qsizetype count = values.size();
    for (qsizetype i = 0; i < count; ++i) {
        // A single value goes to the centre, where the division by count - 1 would be one by zero.
        // Four values across a width of 90 stand at 0, 30, 60 and 90 from the left.
        const qreal x = count == 1 ? rect.center().x()
                                   : rect.left() + rect.width() * qreal(i) / qreal(count - 1);
        const double value = values[i];
        // A gap keeps its place in the list and along the width, so the values after it do not
        // move left.
        if (!std::isfinite(value)) {
            points.append(QPointF(x, qQNaN()));
            continue;
        }
        // 0 at the bottom, 1 at the top; all alike: the middle.
        qreal share = high > low ? qreal((value - low) / (high - low)) : 0.5;
        // Values 1, 3 and 5 have shares 0, 0.5 and 1; inverted they become 1, 0.5 and 0, which
        // puts 1 on top.
        if (inverted)
            share = 1 - share;
        points.append(QPointF(x, rect.bottom() - share * rect.height()));
    }
    return points;
}

void SparklineDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class paints first, so its background and selection lie beneath the line.
    QStyledItemDelegate::paint(painter, option, index);
    const QList<double> values = index.data(m_trailRole).value<QList<double>>();
    if (values.isEmpty())
        return;
    const QRectF area = QRectF(option.rect).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const QList<QPointF> spots = points(values, area, index.data(m_invertedRole).toBool());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // On a selected row the link colour could vanish into the highlight, so the line takes the
    // colour of selected text.
    const QColor ink = option.state & QStyle::State_Selected
        ? option.palette.color(QPalette::HighlightedText)
        : option.palette.color(QPalette::Link);
    painter->setPen(QPen(ink, 1.5));
    QPainterPath path;
    bool drawing = false;
    for (const QPointF &spot : spots) {
        if (std::isnan(spot.y())) {
            drawing = false; // a gap where the keyword was not listed
            continue;
        }
        if (drawing)
            path.lineTo(spot);
        else
            path.moveTo(spot);
        drawing = true;
    }
    painter->drawPath(path);
    // Set after the path is drawn: drawPath() fills with the current brush, which is meant for the
    // dots alone.
    painter->setBrush(ink);
    for (qsizetype i = 0; i < spots.size(); ++i) {
        // A value with a gap or an end on both sides has no line segment and would be invisible
        // without a dot. In 5, NaN, 3, 4 the 5 is dotted as lone and the 4 as the last; the 3 is
        // where the line starts.
        const bool lone = (i == 0 || std::isnan(spots[i - 1].y()))
            && (i + 1 == spots.size() || std::isnan(spots[i + 1].y()));
        if (!std::isnan(spots[i].y()) && (lone || i + 1 == spots.size()))
            painter->drawEllipse(spots[i], 2, 2);
    }
    painter->restore();
}

QSize SparklineDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    const qsizetype values = index.data(m_trailRole).value<QList<double>>().size();
    // For 30 values this asks for at least 30 * 12 + 2 * 3 = 366 pixels; the height stays the base
    // class's.
    return QSize(
        qMax(size.width(), int(values) * kWidthPerValue + 2 * int(kMargin)), size.height());
}

} // namespace queyu
