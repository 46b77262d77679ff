#pragma once

#include <QStyledItemDelegate>

namespace queyu {

// Draws a cell's trail as a small line: the values of a role (a QList<double>, NaN for a gap),
// oldest on the left, scaled to the cell; with the inverted role true, smaller values stand
// higher (a first place on top). A single value is a dot; the last value is marked.
class SparklineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    SparklineDelegate(int trailRole, int invertedRole, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where each value stands in rect (y of NaN values is NaN), for drawing and for tests.
    static QList<QPointF> points(const QList<double> &values, const QRectF &rect, bool inverted);

private:
    int m_trailRole;
    int m_invertedRole;
};

} // namespace queyu
