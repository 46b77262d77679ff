/*
 * Keeps one ChartData, changed through the setters, each of which asks for a repaint. Nothing laid
 * out is stored: painting, tooltips and clicks all call layout(), which works from the present
 * data, size and font, so a hit test matches what a repaint would draw. Non-empty bars decide the
 * kind of chart: tooltips then look for a bar, otherwise for a point of a line, and clicks are
 * reported for bars alone.
 */
#include "ChartWidget.h"

#include "ChartPainter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace queyu {

namespace {

// How far from a point the mouse may be for the point to count as under it, in font heights.
constexpr double kPointReach = 0.6;

// Text of a value for a tooltip, in the locale's format: 28.5 is first written 28.50 and trimmed
// to 28.5, 0.333 becomes 0.33, and 11.999 rounds to 12 and takes the whole number branch.
QString valueText(double value)
{
    // Infinite and NaN values must leave here, since converting them to qint64 below would be
    // undefined.
    if (!std::isfinite(value))
        return QStringLiteral("无");
    const QLocale locale;
    // Keeps the conversion to qint64 below well within its range.
    if (std::abs(value) >= 1e15)
        return locale.toString(value, 'g', 3);
    // Two decimals at most, and none that are 0: 28.5, 0.33, 12.
    const double rounded = std::round(value * 100) / 100;
    if (rounded == std::floor(rounded))
        return locale.toString(qint64(rounded));
    // A whole number has already returned, so one of the two decimals is not 0 and the loop stops
    // before it reaches the decimal separator.
    QString text = locale.toString(rounded, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

} // namespace

ChartWidget::ChartWidget(QWidget *parent)
    : QWidget(parent)
    , m_copyImageAction(new QAction(QStringLiteral("复制为图片"), this))
{
    // Qt no longer clears the background before a paint, so paintEvent() has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // With this policy Qt builds the context menu from the widget's own actions, which is why the
    // action is added below.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_copyImageAction->setToolTip(QStringLiteral("把图表复制到剪贴板，可粘贴到文档或聊天中"));
    addAction(m_copyImageAction);
    connect(m_copyImageAction, &QAction::triggered, this, &ChartWidget::copyAsImage);
}

void ChartWidget::setTitle(const QString &title)
{
    m_data.title = title;
    update();
}

void ChartWidget::setAxisTitles(
    const QString &category, const QString &value, const QString &secondValue)
{
    m_data.categoryTitle = category;
    m_data.valueTitle = value;
    m_data.secondValueTitle = secondValue;
    update();
}

void ChartWidget::setBars(const QList<ChartBar> &bars)
{
    m_data.bars = bars;
    m_data.xLabels.clear();
    m_data.series.clear();
    update();
}

void ChartWidget::setLines(const QStringList &xLabels, const QList<ChartSeries> &series)
{
    m_data.bars.clear();
    m_data.xLabels = xLabels;
    m_data.series = series;
    update();
}

void ChartWidget::setValueAxisReversed(bool reversed, bool secondReversed)
{
    m_data.valueReversed = reversed;
    m_data.secondValueReversed = secondReversed;
    update();
}

// Setting empty lines empties the bars too; the titles and the reversed axes stay as they were.
void ChartWidget::clear()
{
    setLines({}, {});
}

ChartLayout ChartWidget::layout() const
{
    return layOutChart(
        m_data, QRectF(rect()), QFontMetricsF(font()), QFontMetricsF(chartTitleFont(font())));
}

QString ChartWidget::toolTipAt(QPointF pos) const
{
    const ChartLayout laidOut = layout();
    if (!m_data.bars.isEmpty()) {
        const qsizetype index = laidOut.barAt(pos);
        if (index < 0)
            return QString();
        const ChartBar &bar = m_data.bars[index];
        return bar.toolTip.isEmpty() ? bar.label + u'：' + valueText(bar.value) : bar.toolTip;
    }
    // The reach grows with the font: at a font height of 20 a point counts up to 12 pixels away.
    const auto [series, index] = laidOut.pointAt(pos, QFontMetricsF(font()).height() * kPointReach);
    if (series < 0)
        return QString();
    const ChartSeries &one = m_data.series[series];
    // value() gives an empty string where a position has no label, and the text then starts with
    // the series' name or with the bare value.
    QString text = m_data.xLabels.value(index);
    if (!one.name.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + one.name + u'：';
    else if (!text.isEmpty())
        text += u'：';
    return text + valueText(one.values[index]);
}

QSize ChartWidget::sizeHint() const
{
    // The size follows the font: a line height of 16 asks for 480 by 320, and for at least 192 by
    // 128.
    const int line = fontMetrics().height();
    return QSize(line * 30, line * 20);
}

QSize ChartWidget::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return QSize(line * 12, line * 8);
}

void ChartWidget::copyAsImage()
{
    QGuiApplication::clipboard()->setImage(grab().toImage());
}

bool ChartWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            // Takes away the text of a bar or point the mouse has just left.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void ChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    paintChart(painter, m_data, layout(), palette());
}

void ChartWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The bar is looked up where the button is released; the place of the press plays no part.
    if (event->button() == Qt::LeftButton && !m_data.bars.isEmpty()) {
        const qsizetype index = layout().barAt(event->position());
        if (index >= 0)
            emit barClicked(index);
    }
    QWidget::mouseReleaseEvent(event);
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_data.bars.isEmpty()) {
        const qsizetype index = layout().barAt(event->position());
        if (index >= 0)
            emit barDoubleClicked(index);
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace queyu
