/*
 * Carries a table's selection, current cell and scroll position across a replacement of its rows.
 * of() must run before the rows change and restoreIn() after, because row numbers and model
 * indexes mean nothing between the two: rows are recognised by the texts of their key columns.
 * Scroll bar values are kept beside the keys for when the top row cannot be found.
 */
#include "TablePlace.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace queyu {

namespace {

// Made of display texts, so two rows showing the same texts in these columns have the same key.
QStringList keyOf(const QAbstractItemModel *model, int row, const QList<int> &columns)
{
    QStringList key;
    key.reserve(columns.size());
    for (int column : columns)
        key.append(model->index(row, column).data().toString());
    return key;
}

} // namespace

TablePlace TablePlace::of(const QTableView *table, const QList<int> &keyColumns)
{
    TablePlace place;
    place.m_columns = keyColumns;
    const QAbstractItemModel *model = table->model();
    // With no model the place holds no keys, and its scroll positions stay 0.
    if (!model)
        return place;
    if (const QItemSelectionModel *selection = table->selectionModel()) {
        for (const QModelIndex &row : selection->selectedRows())
            place.m_selected.append(keyOf(model, row.row(), keyColumns));
        const QModelIndex current = selection->currentIndex();
        if (current.isValid()) {
            place.m_current = keyOf(model, current.row(), keyColumns);
            place.m_currentColumn = current.column();
        }
    }
    // The row under the viewport's upper left corner; in an empty table there is none and m_top
    // stays empty.
    const QModelIndex top = table->indexAt(QPoint(0, 0));
    if (top.isValid())
        place.m_top = keyOf(model, top.row(), keyColumns);
    place.m_vertical = table->verticalScrollBar()->value();
    place.m_horizontal = table->horizontalScrollBar()->value();
    return place;
}

void TablePlace::restoreIn(QTableView *table) const
{
    QAbstractItemModel *model = table->model();
    QItemSelectionModel *selection = table->selectionModel();
    if (!model || !selection)
        return;
    // The rows of the keys looked for, read until all are found (a large table is read whole
    // only when one of them is gone or near its end).
    QHash<QStringList, int> rows;
    // -1 stands for not found yet. A row that is selected, current and on top at once makes one
    // entry, so the count of missing keys is one of distinct keys.
    for (const QStringList &key : m_selected)
        rows.insert(key, -1);
    for (const QStringList *key : {&m_current, &m_top}) {
        if (!key->isEmpty())
            rows.insert(*key, -1);
    }
    qsizetype missing = rows.size();
    for (int row = 0; missing > 0 && row < model->rowCount(); ++row) {
        const auto found = rows.find(keyOf(model, row, m_columns));
        // The first row with a key wins. Without the test for a negative value a second row with
        // the same texts would lower the count again and end the search before the other keys are
        // found.
        if (found != rows.end() && *found < 0) {
            *found = row;
            --missing;
        }
    }
    // Whole rows are selected, from column 0 to this one.
    const int lastColumn = model->columnCount() - 1;
    QItemSelection selected;
    for (const QStringList &key : m_selected) {
        const int row = rows.value(key, -1);
        if (row >= 0)
            selected.select(model->index(row, 0), model->index(row, lastColumn));
    }
    const int current = m_current.isEmpty() ? -1 : rows.value(m_current, -1);
    // NoUpdate moves the current cell without touching the selection, which the next step sets as
    // a whole. The column is held to the last one in case the table now has fewer.
    if (current >= 0)
        selection->setCurrentIndex(model->index(current, std::min(m_currentColumn, lastColumn)),
            QItemSelectionModel::NoUpdate);
    // Replaces whatever was selected; if none of the kept rows is left, the table ends with no
    // selection.
    selection->select(selected, QItemSelectionModel::ClearAndSelect);
    // The scroll bars' ranges as the new rows make them, before they are set.
    table->doItemsLayout();
    const int top = m_top.isEmpty() ? -1 : rows.value(m_top, -1);
    if (top >= 0)
        table->scrollTo(model->index(top, 0), QAbstractItemView::PositionAtTop);
    else
        table->verticalScrollBar()->setValue(m_vertical);
    // Set last, since scrollTo() may also have moved the table sideways to reach column 0.
    table->horizontalScrollBar()->setValue(m_horizontal);
}

} // namespace queyu
