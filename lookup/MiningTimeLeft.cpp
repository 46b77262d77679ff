#include "MiningTimeLeft.h"

#include <algorithm>

namespace queyu {

std::optional<std::chrono::seconds> miningTimeLeft(
    const MiningProgress &progress, std::chrono::milliseconds elapsed)
{
    if (progress.done <= 0)
        return std::nullopt;
    const qint64 left = std::max(0, progress.planned - progress.done);
    const qint64 ms = std::max<qint64>(0, elapsed.count());
    // At most a few thousand queries times hours of milliseconds: far from overflowing.
    const qint64 leftMs = (ms * left + progress.done - 1) / progress.done;
    return std::chrono::seconds((leftMs + 999) / 1000);
}

} // namespace queyu
