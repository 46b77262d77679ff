/*
 * Tracks two ends separately: the capped hold on every start, and the wait to report, which may
 * outlast the cap.
 */
#include "ServiceHold.h"

#include <algorithm>

namespace queyu {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

ServiceHold::ServiceHold(milliseconds maxHold)
    : m_maxHold(std::max(maxHold, milliseconds::zero()))
{ }

void ServiceHold::onWaitAsked(nanoseconds now, milliseconds asked, bool queryWaits)
{
    asked = std::max(asked, milliseconds::zero());
    const nanoseconds until = now + std::min(asked, m_maxHold);
    // A later but shorter wait must not cut short a hold already set.
    m_heldUntil = std::max(m_heldUntil.value_or(until), until);
    // With a maxHold of 60 s and 90 s asked at time 0, starts are held until 60 s; the reported
    // wait ends at 90 s if the query waits, otherwise at 60 s.
    const nanoseconds end = queryWaits ? now + nanoseconds(asked) : until;
    if (!m_asked || end >= m_waitEnd) {
        m_asked = asked;
        m_waitEnd = end;
    }
}

std::optional<nanoseconds> ServiceHold::heldUntil(nanoseconds now) const
{
    if (m_heldUntil && now < *m_heldUntil)
        return m_heldUntil;
    return std::nullopt;
}

std::optional<ServiceWait> ServiceHold::wait(nanoseconds now) const
{
    if (!m_asked || now >= m_waitEnd)
        return std::nullopt;
    // Rounding up keeps left above 0: 0.2 ms remaining gives 1 ms.
    return ServiceWait{*m_asked, std::chrono::ceil<milliseconds>(m_waitEnd - now)};
}

} // namespace queyu
