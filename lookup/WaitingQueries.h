#pragma once

#include <QList>
#include <chrono>
#include <optional>

namespace queyu {

// The queries of a mining run that wait to be started again, by plan index. A query due at a
// moment (a retry after its back-off, a refused query, one taken back from the source) goes
// first in line once that moment has come, the lowest plan index first. A query set aside (one
// the service keeps refusing) goes to the back of the line: it starts only when no other query
// waits to start, in the order they were set aside.
class WaitingQueries
{
public:
    void addDue(int index, std::chrono::nanoseconds due);
    void setAside(int index);

    // Whether a query is due at now.
    bool hasDue(std::chrono::nanoseconds now) const;
    // Takes the due query of the lowest plan index out of the line. Requires hasDue(now).
    int takeDue(std::chrono::nanoseconds now);
    bool hasSetAside() const { return !m_setAside.isEmpty(); }
    // Takes the query set aside first out of the line. Requires hasSetAside().
    int takeSetAside() { return m_setAside.takeFirst(); }

    // The earliest moment after now at which a query comes due; empty when none does.
    std::optional<std::chrono::nanoseconds> nextDue(std::chrono::nanoseconds now) const;

    bool isEmpty() const { return m_due.isEmpty() && m_setAside.isEmpty(); }
    void clear();

private:
    struct Due
    {
        std::chrono::nanoseconds due;
        int index;
    };
    QList<Due> m_due;
    QList<int> m_setAside;
};

} // namespace queyu
