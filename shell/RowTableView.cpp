/*
 * Applies one fixed set of selection, editing and row settings to a table the caller owns.
 */
#include "RowTableView.h"

#include <QHeaderView>
#include <QTableView>

namespace queyu {

void setUpRowTable(QTableView *table, QAbstractItemView::SelectionMode mode)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(mode);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without wrapping a long text stays on one line, which the 18-pixel rows set below rely on.
    table->setWordWrap(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(18);
}

} // namespace queyu
