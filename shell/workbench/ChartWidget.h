#pragma once

#include "ChartLayout.h"

#include <QWidget>

class QAction;

namespace queyu {

// A small chart painted by itself: bars across (a category and its value each, the first at the
// top), or one or two lines over labelled x positions, against a value axis on the left and, for
// a series that asks for it, a second one on the right; either value axis may be reversed (first
// place on top). Axes have ticks at round numbers; the chart scales with the widget. With no data
// it says 暂无数据. Hovering a bar or a point shows its value; the context menu copies the chart
// as an image. Data in, nothing read: its owner sets what it shows.
class ChartWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChartWidget(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // The axes' titles: under the x positions of lines; the value axis (under bars, left of
    // lines); the second value axis (right of lines).
    void setAxisTitles(
        const QString &category, const QString &value, const QString &secondValue = QString());
    // Shows bars in place of what the chart showed.
    void setBars(const QList<ChartBar> &bars);
    // Shows lines in place of what the chart showed: a value of each series per x label.
    void setLines(const QStringList &xLabels, const QList<ChartSeries> &series);
    // Puts the lowest value of the value axis (or the second one) at the top.
    void setValueAxisReversed(bool reversed, bool secondReversed = false);
    // Shows nothing (暂无数据).
    void clear();

    const ChartData &data() const { return m_data; }
    bool isEmpty() const { return m_data.isEmpty(); }
    // Where everything goes at the widget's present size.
    ChartLayout layout() const;
    // The text of the tooltip at pos: of the bar or point there; empty when none.
    QString toolTipAt(QPointF pos) const;
    // 复制为图片, in the context menu.
    QAction *copyImageAction() const { return m_copyImageAction; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Copies the chart, as drawn, to the clipboard as an image.
    void copyAsImage();

signals:
    // A bar was clicked.
    void barClicked(qsizetype index);
    // A bar was double-clicked (after its click).
    void barDoubleClicked(qsizetype index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    ChartData m_data;
    QAction *m_copyImageAction;
};

} // namespace queyu
