/*
 * Loads libcurl ahead of time on a pool thread; the atomic flag lets one caller through, even when
 * calls race.
 */
#include "QueryWarmUp.h"

#include "CurlLibrary.h"

#include <QThreadPool>
#include <atomic>

namespace queyu {

void warmUpQueries()
{
    static std::atomic_flag started = ATOMIC_FLAG_INIT;
    if (started.test_and_set())
        return;
    QThreadPool::globalInstance()->start([] { curlLibrary(); });
}

} // namespace queyu
