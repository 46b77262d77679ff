#pragma once

#include <QList>
#include <QString>

namespace queyu {

// A value axis of a chart: the range it shows and its ticks at round numbers (1, 2 or 5 times a
// power of ten apart).
struct ChartScale
{
    double low = 0;
    double high = 1; // always above low
    double step = 1; // always above 0
    QList<double> ticks;
    bool reversed = false; // the highest value at the bottom (or left) end, not the top

    // Where value lies along the axis, from 0 (the low end of the drawing: bottom or left) to 1;
    // values outside the range lie outside 0..1.
    double fraction(double value) const;
    // A tick's label: a whole number with the locale's grouping, or as many decimals as the
    // step has (an exponent beyond 10^15).
    QString label(double value) const;
};

// The scale for values: round ends that hold all of them, about targetTicks ticks. From 0 when
// fromZero (bars); a whole number step when every value is one (positions, counts). Safe for
// any input: no values, one value, all equal, zeros, negative, infinite or NaN ones (left out).
ChartScale niceScale(const QList<double> &values, bool fromZero, int targetTicks = 5);

} // namespace queyu
