#pragma once

#include <QAbstractItemView>

class QTableView;

namespace queyu {

// Sets table up as the window's lists of rows look and behave: whole rows are selected (in
// mode), nothing is edited in place, rows alternate in colour, have no numbers and are all one
// line high, so that the view need not measure each row of a long list.
void setUpRowTable(QTableView *table, QAbstractItemView::SelectionMode mode);

} // namespace queyu
