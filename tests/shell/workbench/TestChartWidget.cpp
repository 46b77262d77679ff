/*
 * Checks how the chart widget scales, lays out and paints bars and lines, and how it answers the
 * mouse. Tests set the data, take a copy of the geometry from layout(), and use its rectangles and
 * points both for comparisons and as places to click or hover. After new data or a resize the
 * layout has to be read again, as the copy does not follow. niceScale() is tested directly, and
 * painting is judged by counting the colours of a grabbed image.
 */
#include "ChartPainter.h"
#include "ChartWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace queyu;
using namespace Qt::StringLiterals;

using Values = QList<double>;

// QTest runs init() and cleanup() around each test function, and around each row of those with a
// _data function, so no chart, size or title carries over.
class TestChartWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scale_data();
    void scale();
    void barsPainted();
    void barsScaleWithTheWidget();
    void everyBarDrawnIsLabelled();
    void barClicked();
    void toolTips_data();
    void toolTips();
    void reversedAxis_data();
    void reversedAxis();
    void secondAxis();
    void awkwardData_data();
    void awkwardData();
    void emptyState();
    void longTitleIsWhole();
    void copyAsImage();

private:
    std::unique_ptr<ChartWidget> m_chart;
};

namespace {

// Values fall by 1.5 down to 1.5, so the first bar is the longest: 20 bars run 30, 28.5, ... 1.5.
QList<ChartBar> hottestRoots(int count)
{
    QList<ChartBar> bars;
    for (int i = 0; i < count; ++i)
        bars.append({u"词根%1"_s.arg(i + 1), double(count - i) * 1.5, QString()});
    return bars;
}

// How many pixels of the image have colour.
qsizetype pixelsOf(const QImage &image, const QColor &color)
{
    // RGB32 has no transparency, so pixels compare with an opaque colour exactly. Blended pixels
    // at smoothed edges do not count.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x)
            count += QColor(rgb.pixel(x, y)) == color;
    }
    return count;
}

// The number of distinct colours in the image: a painted chart has several, a blank one one.
qsizetype colours(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> seen;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x)
            seen.insert(rgb.pixel(x, y));
    }
    return seen.size();
}

} // namespace

void TestChartWidget::init()
{
    m_chart = std::make_unique<ChartWidget>();
    m_chart->resize(600, 400);
    m_chart->show();
    // Mouse and tooltip events need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_chart.get()));
}

void TestChartWidget::cleanup()
{
    m_chart.reset();
}

void TestChartWidget::scale_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("fromZero");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("step");
    QTest::newRow("heat from zero") << Values{0.25, 3.7, 1.5} << true << 0.0 << 4.0 << 1.0;
    // The top is the first multiple of the step that covers the data: 0.33 with step 0.05 gives
    // 0.35.
    QTest::newRow("small heat") << Values{0.05, 0.33} << true << 0.0 << 0.35 << 0.05;
    // Both ends move outwards to multiples of the step, so 3 to 17 becomes 2 to 18.
    QTest::newRow("positions") << Values{3, 17, 8} << false << 2.0 << 18.0 << 2.0;
    // Zero is the low end even without fromZero, as it is the multiple of 10000 below 1200.
    QTest::newRow("counts") << Values{1200, 56789} << false << 0.0 << 60000.0 << 10000.0;
    QTest::newRow("whole numbers close together step 1")
        << Values{1, 2} << false << 1.0 << 2.0 << 1.0;
    // A single value has no span of its own, so the scale is widened by the same amount on both
    // sides: 1 each way here, 4 each way for the 7s below.
    QTest::newRow("one position") << Values{1} << false << 0.0 << 2.0 << 1.0;
    QTest::newRow("all equal") << Values{7, 7, 7} << true << 0.0 << 7.0 << 1.0;
    QTest::newRow("all equal, not from zero") << Values{7, 7} << false << 3.0 << 11.0 << 1.0;
    // Data that gives no span falls back to 0 to 1, as do an empty list and values that are not
    // finite; low and high must never coincide.
    QTest::newRow("zeros") << Values{0, 0} << true << 0.0 << 1.0 << 1.0;
    QTest::newRow("none") << Values{} << false << 0.0 << 1.0 << 1.0;
    QTest::newRow("not numbers") << Values{qQNaN(), qInf()} << true << 0.0 << 1.0 << 1.0;
    // fromZero does not cut off negative values: zero lies inside the scale, and -3 and 5 widen to
    // -4 and 6.
    QTest::newRow("negative") << Values{-3, 5} << true << -4.0 << 6.0 << 2.0;
}

void TestChartWidget::scale()
{
    QFETCH(Values, values);
    QFETCH(bool, fromZero);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, step);
    const ChartScale scale = niceScale(values, fromZero, 5);
    QCOMPARE(scale.low, low);
    QCOMPARE(scale.high, high);
    QCOMPARE(scale.step, step);
    QCOMPARE(scale.ticks.front(), low);
    // The last tick may miss high by a thousandth of a step, since steps such as 0.05 have no
    // exact binary form.
    QVERIFY(qAbs(scale.ticks.back() - high) < step / 1000);
    // NaN and infinity have no place on the scale and are left out of this check.
    for (double value : values) {
        if (std::isfinite(value))
            QVERIFY(scale.fraction(value) >= 0 && scale.fraction(value) <= 1);
    }
}

void TestChartWidget::barsPainted()
{
    m_chart->setTitle(u"最热的 20 个词根"_s);
    m_chart->setAxisTitles(QString(), u"热度"_s);
    m_chart->setBars(hottestRoots(20));
    const ChartLayout layout = m_chart->layout();
    QCOMPARE(layout.bars.size(), 20);
    // The first bar is the longest and at the top; each is inside the plot.
    QVERIFY(layout.bars[0].width() > layout.bars[19].width());
    QVERIFY(layout.bars[0].top() < layout.bars[1].top());
    // One pixel of tolerance on each side for rounding at the plot's edge.
    for (const QRectF &bar : layout.bars)
        QVERIFY(layout.plot.adjusted(-1, -1, 1, 1).contains(bar));
    const QImage image = m_chart->grab().toImage();
    // Ten pixels for each of the 20 bars on average, a low bar that holds for any sensible bar
    // height.
    QVERIFY(pixelsOf(image, chartSeriesColor(0)) > 20 * 10);
}

void TestChartWidget::barsScaleWithTheWidget()
{
    m_chart->setBars(hottestRoots(5));
    const double narrow = m_chart->layout().bars[0].width();
    m_chart->resize(1000, 700);
    const ChartLayout wide = m_chart->layout();
    // The widget grows by 1000/600, about 1.67. If the labels keep their width, the plot grows by
    // at least as much, so 1.5 leaves some slack.
    QVERIFY(wide.bars[0].width() > narrow * 1.5);
    QVERIFY(wide.bars[0].height() > 0);
}

void TestChartWidget::everyBarDrawnIsLabelled()
{
    m_chart->setBars(hottestRoots(20));
    QCOMPARE(m_chart->layout().bars.size(), 20);
    // Too short for 20 labels: the first bars, each with room for its label.
    m_chart->resize(300, 160);
    const ChartLayout layout = m_chart->layout();
    const double line = m_chart->fontMetrics().height();
    // Bars are dropped from the end rather than squeezed: some remain, but fewer than the 20 set.
    QVERIFY(layout.bars.size() >= 3);
    QVERIFY(layout.bars.size() < 20);
    QCOMPARE(layout.barLabels.size(), layout.bars.size());
    // A label needs a full line of text, less half a pixel for rounding.
    for (const QRectF &label : layout.barLabels)
        QVERIFY(label.height() >= line - 0.5);
    // The last bar that is drawn still answers the mouse.
    QCOMPARE(m_chart->toolTipAt(layout.bars.last().center()).isEmpty(), false);
    QVERIFY(layout.plot.bottom() >= layout.bars.last().bottom());
    // The scale is that of the bars drawn: the first fills the plot's width but a tick's.
    QVERIFY(layout.bars.first().width() > layout.plot.width() * 0.6);
}

void TestChartWidget::barClicked()
{
    m_chart->setBars(hottestRoots(20));
    QSignalSpy clicked(m_chart.get(), &ChartWidget::barClicked);
    const ChartLayout layout = m_chart->layout();
    // The bar itself, its label, and (no bar) the axis below the bars.
    QTest::mouseClick(m_chart.get(), Qt::LeftButton, {}, layout.bars[3].center().toPoint());
    QTest::mouseClick(m_chart.get(), Qt::LeftButton, {}, layout.barLabels[7].center().toPoint());
    QTest::mouseClick(m_chart.get(), Qt::LeftButton, {},
        QPoint(int(layout.plot.center().x()), int(layout.plot.bottom()) + 5));
    // Three clicks but two signals: the one five pixels below the plot hits neither a bar nor a
    // label.
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked[0].first().value<qsizetype>(), 3);
    QCOMPARE(clicked[1].first().value<qsizetype>(), 7);
    // A double-click says so, after its click.
    QSignalSpy doubled(m_chart.get(), &ChartWidget::barDoubleClicked);
    // mouseDClick() also sends the ordinary press and release before the double-click, so the
    // count of clicked is checked before this.
    QTest::mouseDClick(m_chart.get(), Qt::LeftButton, {}, layout.bars[5].center().toPoint());
    QCOMPARE(doubled.size(), 1);
    QCOMPARE(doubled[0].first().value<qsizetype>(), 5);
}

void TestChartWidget::toolTips_data()
{
    QTest::addColumn<bool>("bars");
    QTest::addColumn<QString>("text");
    // The second of 20 bars: (20 - 1) * 1.5 = 28.5.
    QTest::newRow("bar") << true << u"词根2：28.5"_s;
    QTest::newRow("point") << false << u"12-02\n排名：1"_s;
}

void TestChartWidget::toolTips()
{
    QFETCH(bool, bars);
    QFETCH(QString, text);
    QPointF at;
    if (bars) {
        m_chart->setBars(hottestRoots(20));
        at = m_chart->layout().bars[1].center();
    } else {
        m_chart->setLines({u"12-01"_s, u"12-02"_s, u"12-03"_s},
            {{u"排名"_s, {4, 1, 2}, false}, {u"次数"_s, {300, 500, 200}, true}});
        // The first series at its second label, which is 12-02 with the value 1.
        at = m_chart->layout().points[0][1];
    }
    QCOMPARE(m_chart->toolTipAt(at), text);
    // The event is sent directly, with the same place in widget and global coordinates, so the
    // test need not wait for the hover delay.
    QHelpEvent help(QEvent::ToolTip, at.toPoint(), m_chart->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(m_chart.get(), &help);
    QTRY_COMPARE(QToolTip::text(), text);
    // Nothing under the mouse in a corner: no tooltip.
    QCOMPARE(m_chart->toolTipAt(QPointF(1, 1)), QString());
    // The tooltip belongs to the whole application, so it is hidden before the next row looks at
    // it.
    QToolTip::hideText();
}

void TestChartWidget::reversedAxis_data()
{
    QTest::addColumn<bool>("reversed");
    QTest::newRow("first place on top") << true;
    QTest::newRow("highest value on top") << false;
}

void TestChartWidget::reversedAxis()
{
    QFETCH(bool, reversed);
    m_chart->setLines({u"a"_s, u"b"_s, u"c"_s}, {{u"排名"_s, {5, 1, 3}, false}});
    m_chart->setValueAxisReversed(reversed);
    const QList<QPointF> points = m_chart->layout().points[0];
    // y grows downwards on screen, so the topmost point has the smallest y. Of 5, 1 and 3 that is
    // the 1 at index 1 when reversed, otherwise the 5 at index 0.
    const auto top = std::min_element(points.begin(), points.end(),
        [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    QCOMPARE(top - points.begin(), reversed ? 1 : 0);
    // Reversing the value axis leaves the order from left to right alone.
    QVERIFY(points[0].x() < points[1].x() && points[1].x() < points[2].x());
}

void TestChartWidget::secondAxis()
{
    m_chart->setAxisTitles(u"运行"_s, u"排名"_s, u"次数"_s);
    m_chart->setLines(
        {u"a"_s, u"b"_s}, {{u"排名"_s, {2, 1}, false}, {u"次数"_s, {100000, 200}, true}});
    const ChartLayout layout = m_chart->layout();
    QVERIFY(layout.hasSecond);
    QCOMPARE(layout.second.high, 100000.0);
    // Each series spans its own axis: the counts are not squashed against the positions' scale.
    for (const auto &series : layout.points) {
        for (const QPointF &point : series)
            QVERIFY(layout.plot.adjusted(-1, -1, 1, 1).contains(point));
    }
    // 100000 and 200 lie more than half the plot apart, with the larger one higher up, so the
    // counts use the height of their own axis.
    QVERIFY(layout.points[1][0].y() < layout.points[1][1].y() - layout.plot.height() / 2);
    QVERIFY(colours(m_chart->grab().toImage()) > 3);
}

void TestChartWidget::awkwardData_data()
{
    QTest::addColumn<bool>("bars");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QSize>("size");
    QTest::newRow("bars all equal") << true << Values{3, 3, 3} << QSize(600, 400);
    QTest::newRow("bars all zero") << true << Values{0, 0} << QSize(600, 400);
    QTest::newRow("one bar") << true << Values{0.5} << QSize(600, 400);
    QTest::newRow("negative bar") << true << Values{-2, 4} << QSize(600, 400);
    QTest::newRow("bar not a number") << true << Values{qQNaN(), 1} << QSize(600, 400);
    QTest::newRow("bars in a tiny widget") << true << Values{1, 2} << QSize(8, 8);
    QTest::newRow("one point") << false << Values{1} << QSize(600, 400);
    QTest::newRow("points all equal") << false << Values{2, 2, 2} << QSize(600, 400);
    QTest::newRow("points with a gap") << false << Values{1, qQNaN(), 3} << QSize(600, 400);
    // The span of 2e300 is still within a double's range, so the scale has to stay finite.
    QTest::newRow("huge values") << false << Values{1e300, -1e300} << QSize(600, 400);
    QTest::newRow("points in a tiny widget") << false << Values{1, 2} << QSize(3, 3);
}

void TestChartWidget::awkwardData()
{
    QFETCH(bool, bars);
    QFETCH(Values, values);
    QFETCH(QSize, size);
    m_chart->resize(size);
    if (bars) {
        QList<ChartBar> list;
        for (double value : values)
            list.append({u"词"_s, value, QString()});
        m_chart->setBars(list);
    } else {
        // No labels at all, although there are values: the chart has to accept that as well.
        m_chart->setLines({}, {{u"排名"_s, values, false}});
    }
    const ChartLayout layout = m_chart->layout();
    // A scale without a span would leave fraction() nothing to divide by.
    QVERIFY(layout.value.high > layout.value.low);
    QVERIFY(std::isfinite(layout.value.high - layout.value.low));
    for (const QRectF &bar : layout.bars)
        QVERIFY(std::isfinite(bar.width()) && std::isfinite(bar.height()));
    QVERIFY(!m_chart->grab().toImage().isNull());
    // Hovering anywhere is safe.
    for (int y = 0; y < size.height(); y += 7) {
        for (int x = 0; x < size.width(); x += 7)
            m_chart->toolTipAt(QPointF(x, y));
    }
}

void TestChartWidget::emptyState()
{
    m_chart->setBars(hottestRoots(3));
    m_chart->clear();
    QVERIFY(m_chart->isEmpty());
    QVERIFY(m_chart->layout().bars.isEmpty());
    QCOMPARE(m_chart->toolTipAt(QPointF(300, 200)), QString());
    // The series colour is gone from the picture too, not just from the layout.
    QCOMPARE(pixelsOf(m_chart->grab().toImage(), chartSeriesColor(0)), 0);
    // Runs without a value of the keyword in any of them: nothing to draw either.
    m_chart->setLines({u"a"_s, u"b"_s}, {{u"排名"_s, {qQNaN(), qQNaN()}, false}});
    // Emptiness goes by the values: a series and two labels are set, but neither value can be
    // drawn.
    QVERIFY(m_chart->isEmpty());
    QVERIFY(m_chart->layout().points.isEmpty());
}

// A title longer than the chart is wide takes more lines, none of it cut off.
void TestChartWidget::longTitleIsWhole()
{
    const QString title = u"“保温杯 316 不锈钢 大容量”在“保温杯”的各个查询中的最佳排名和次数"_s;
    m_chart->setTitle(title);
    m_chart->setLines({u"a"_s, u"b"_s}, {{u"排名"_s, {2, 1}, false}});
    for (const int width : {600, 300, 180}) {
        m_chart->resize(width, 300);
        const ChartLayout layout = m_chart->layout();
        const QFontMetricsF bold(chartTitleFont(m_chart->font()));
        // Measured with the chart's own title font and flags. boundingRect() returns what the text
        // really takes up, which is larger than the given rectangle when the text does not fit.
        const QRectF drawn = bold.boundingRect(layout.title, kChartTitleFlags, title);
        QVERIFY2(layout.title.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn),
            qPrintable(u"%1: title %2 high, text %3 × %4"_s.arg(width)
                           .arg(layout.title.height())
                           .arg(drawn.width())
                           .arg(drawn.height())));
        QVERIFY(drawn.left() >= 0 && drawn.right() <= width);
        // The plot begins below the title, so the extra lines of a narrow chart push it down, and
        // at a width of 180 there must still be room to draw.
        QVERIFY(layout.plot.top() > layout.title.bottom());
        QVERIFY(layout.isDrawable());
    }
}

void TestChartWidget::copyAsImage()
{
    m_chart->setBars(hottestRoots(4));
    // Cleared first, so that an image left on the clipboard cannot pass for the copied one.
    QApplication::clipboard()->clear();
    QAction *action = m_chart->copyImageAction();
    QCOMPARE(action->text(), u"复制为图片"_s);
    // With ActionsContextMenu Qt builds the context menu from the widget's actions(), so the
    // action has to be in that list to appear there.
    QVERIFY(m_chart->actions().contains(action));
    QCOMPARE(m_chart->contextMenuPolicy(), Qt::ActionsContextMenu);
    action->trigger();
    const QImage image = QApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    // The image is in device pixels: at a ratio of 2, a 600 × 400 chart gives 1200 × 800.
    QCOMPARE(image.size(), m_chart->size() * m_chart->devicePixelRatio());
    QVERIFY(pixelsOf(image, chartSeriesColor(0)) > 0);
}

QTEST_MAIN(TestChartWidget)
#include "TestChartWidget.moc"
