#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTableView;

namespace queyu {

// Where a seller is in a table: the rows selected, the current row and the row at the top of
// the view, each known by its key (the texts of the key columns), so that they are found again
// once the table's rows were replaced (the run shown grew). Rows no longer there are let go;
// when the top row is gone the view keeps its scroll position.
class TablePlace
{
public:
    // The place in table, rows known by the texts of keyColumns (of the table's own model).
    static TablePlace of(const QTableView *table, const QList<int> &keyColumns);
    // Selects, makes current and scrolls to the rows of the place in table, as far as they are
    // still there.
    void restoreIn(QTableView *table) const;

private:
    QList<int> m_columns;
    QList<QStringList> m_selected;
    QStringList m_current;
    QStringList m_top;
    int m_currentColumn = 0;
    int m_vertical = 0;
    int m_horizontal = 0;
};

} // namespace queyu
