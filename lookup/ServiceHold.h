#pragma once

#include <chrono>
#include <optional>

namespace queyu {

// A wait the service asked a run for in Retry-After, while it lasts.
struct ServiceWait
{
    std::chrono::milliseconds asked; // as the reply asked for it
    std::chrono::milliseconds left;  // until the wait is over, above 0
};

// The waits a mining run's service asks for in the Retry-After of 429 and 503 replies: every
// start is held until a wait has passed, but at most maxHold; the query that was asked to wait
// is not asked again before its whole wait has passed. Pure arithmetic on the times it is given.
class ServiceHold
{
public:
    explicit ServiceHold(std::chrono::milliseconds maxHold);

    // A reply that came at now asked to wait asked (below 0 counts as 0); queryWaits tells
    // whether its query waits that long to be asked again (otherwise it has failed, and only the
    // hold of every start tells of the wait).
    void onWaitAsked(
        std::chrono::nanoseconds now, std::chrono::milliseconds asked, bool queryWaits);

    // The end of the hold on every start, when it is after now; empty otherwise.
    std::optional<std::chrono::nanoseconds> heldUntil(std::chrono::nanoseconds now) const;
    // The wait that ends last, while it lasts at now: the hold, or a query waiting to be asked.
    std::optional<ServiceWait> wait(std::chrono::nanoseconds now) const;

private:
    std::chrono::milliseconds m_maxHold;
    std::optional<std::chrono::nanoseconds> m_heldUntil;
    std::optional<std::chrono::milliseconds> m_asked; // of the wait that ends last
    std::chrono::nanoseconds m_waitEnd{};
};

} // namespace queyu
