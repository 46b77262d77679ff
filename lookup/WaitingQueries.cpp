/*
 * Keeps timed queries in an unsorted list that is scanned on each call, and set-aside ones in
 * arrival order.
 */
#include "WaitingQueries.h"

#include <algorithm>

namespace queyu {

using std::chrono::nanoseconds;

void WaitingQueries::addDue(int index, nanoseconds due)
{
    m_due.append(Due{due, index});
}

void WaitingQueries::setAside(int index)
{
    m_setAside.append(index);
}

bool WaitingQueries::hasDue(nanoseconds now) const
{
    return std::any_of(
        m_due.cbegin(), m_due.cend(), [now](const Due &entry) { return entry.due <= now; });
}

// Due times only decide which entries qualify: at 10, index 7 due at 3 loses to index 2 due at 9.
// With nothing due, first stays -1, which takeAt() does not accept.
int WaitingQueries::takeDue(nanoseconds now)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < m_due.size(); ++i) {
        if (m_due[i].due <= now && (first < 0 || m_due[i].index < m_due[first].index))
            first = i;
    }
    return m_due.takeAt(first).index;
}

// Entries already due are skipped, so an empty result does not mean that nothing waits; hasDue()
// covers those.
std::optional<nanoseconds> WaitingQueries::nextDue(nanoseconds now) const
{
    std::optional<nanoseconds> next;
    for (const Due &entry : m_due) {
        if (entry.due > now)
            next = std::min(next.value_or(entry.due), entry.due);
    }
    return next;
}

void WaitingQueries::clear()
{
    m_due.clear();
    m_setAside.clear();
}

} // namespace queyu
