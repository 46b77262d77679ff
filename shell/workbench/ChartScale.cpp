/*
 * Turns a list of values into an axis with round ends and evenly spaced ticks, then places and
 * labels values on it. niceScale() finds the range, picks a step and builds the ticks; fraction()
 * and label() work from the low, high and step it stores.
 */
#include "ChartScale.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace queyu {

namespace {

// The round number (1, 2 or 5 times a power of ten) nearest rough.
double roundStep(double rough)
{
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double scaled = rough / power;
    // A rough step of 9.4 has power 1 and becomes 10; 0.4 has power 0.1, so scaled is 4 and the
    // step 0.5.
    const double round = scaled < 1.5 ? 1 : scaled < 3 ? 2 : scaled < 7 ? 5 : 10;
    return round * power;
}

} // namespace

double ChartScale::fraction(double value) const
{
    const double f = (value - low) / (high - low);
    return reversed ? 1 - f : f;
}

QString ChartScale::label(double value) const
{
    const QLocale locale;
    // Tested first, so that a value reaching the conversion to qint64 below fits in it.
    if (std::abs(value) >= 1e15)
        return locale.toString(value, 'g', 3);
    if (step >= 1)
        return locale.toString(qint64(std::llround(value)));
    // A step of 0.5 gives 1 decimal, a step of 0.02 gives 2.
    const int decimals = std::clamp(int(std::ceil(-std::log10(step))), 0, 6);
    return locale.toString(value, 'f', decimals);
}

ChartScale niceScale(const QList<double> &values, bool fromZero, int targetTicks)
{
    double low = fromZero ? 0 : qInf();
    double high = fromZero ? 0 : -qInf();
    bool whole = true;
    for (double value : values) {
        if (!std::isfinite(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
        whole = whole && value == std::floor(value);
    }
    if (!std::isfinite(low) || !std::isfinite(high)) { // no finite value
        low = 0;
        high = 1;
    }
    if (high - low <= 0) { // one value: a range around it
        // A lone 8 gets margin 4 and the range 4 to 12; with fromZero only zeros come here, and
        // the range is 0 to 1.
        const double margin = low == 0 ? 1 : std::abs(low) / 2;
        if (fromZero && low >= 0) {
            high = low + margin;
        } else {
            low -= margin;
            high += margin;
        }
    }
    // Values far beyond double's range of ticks: a plain scale over them.
    const double span = high - low;
    ChartScale scale;
    if (!std::isfinite(span) || span <= 0) {
        scale.ticks = {0, 1};
        return scale;
    }
    double step = roundStep(span / std::max(1, targetTicks));
    if (whole)
        step = std::max(step, 1.0);
    scale.step = step;
    scale.low = std::floor(low / step) * step;
    scale.high = std::ceil(high / step) * step;
    if (scale.high <= scale.low)
        scale.high = scale.low + step;
    for (int i = 0;; ++i) {
        // Multiplying, not adding up steps, keeps rounding errors from growing; the half step of
        // slack below still admits a last tick that lands just above high.
        const double tick = scale.low + i * step;
        if (tick > scale.high + step / 2 || i > 1000)
            break;
        scale.ticks.append(tick);
    }
    return scale;
}

} // namespace queyu
