#include "MiningBackOff.h"

#include <algorithm>
#include <cmath>

namespace queyu {

using std::chrono::nanoseconds;

bool isTransientFailure(const QueryResult &result)
{
    switch (result.failure) {
    case QueryFailure::NameLookup:
    case QueryFailure::ConnectionRefused:
    case QueryFailure::ConnectionLost:
    case QueryFailure::Timeout:
    case QueryFailure::BadReply:
    case QueryFailure::UnexpectedReply:
    case QueryFailure::Other:
        return true;
    case QueryFailure::HttpStatus:
        return result.httpStatus >= 500 && result.httpStatus <= 599;
    case QueryFailure::None:
    case QueryFailure::Redirect:
    case QueryFailure::NameTooLong:
    case QueryFailure::ReplyTooLarge:
        break;
    }
    return false;
}

nanoseconds backOffWait(const MiningOptions &options, int failures, double draw)
{
    const nanoseconds cap = options.maxRetryDelay;
    const nanoseconds base = std::min<nanoseconds>(options.retryDelay, cap);
    nanoseconds ceiling = base;
    for (int doubling = 1; doubling < failures && ceiling < cap; ++doubling)
        ceiling = std::min<nanoseconds>(ceiling * 2, cap);
    draw = std::clamp(draw, 0.0, 1.0);
    return std::max(nanoseconds::zero(),
        std::min(ceiling, nanoseconds{std::llround(draw * double(ceiling.count()))}));
}

} // namespace queyu
