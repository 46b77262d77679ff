/*
 * Queues queries for a worker thread and brings their results back to the owner's thread as posted
 * events. A started job goes into a queue under the mutex; results return either in batches
 * through the outbox or, for large replies, one at a time from a reading thread. Both ways end at
 * the live set, which decides whether finished() is emitted. The hold count, raised before a large
 * reply is read and lowered by release(), keeps the worker from starting jobs meanwhile.
 */
#include "QueryRunner.h"

#include "QueryRefusal.h"
#include "QueryRunnerPrivate.h"
#include "RequestAddress.h"

#include <QMetaObject>
#include <algorithm>
#include <iterator>
#include <utility>

namespace queyu {

namespace runner {

QueryResult failedWith(const QString &message)
{
    QueryResult result;
    result.failure = QueryFailure::Other;
    result.message = message;
    return result;
}

QString multiFailure(const CurlLibrary *curl, const char *call, CURLMcode code)
{
    return Tr::tr("%1 failed (%2)")
        .arg(QLatin1String(call), QString::fromUtf8(curl->multi_strerror(code)));
}

} // namespace runner

using namespace runner;

// The worker starts last, as it uses the multi handle and the members set up before. An early
// return leaves unusable set and worker not joinable, which start(), cancel() and the destructor
// go by.
QueryRunner::Private::Private(
    QueryRunner *runner, const QueryOptions &queryOptions, const CurlLibrary *library)
    : q(runner)
    , options(queryOptions)
    , curl(library)
    , pool(queryOptions, library)
{
    if (!curl) {
        unusable = Tr::tr("libcurl could not be loaded");
        return;
    }
    multi = curl->multi_init();
    if (!multi) {
        unusable = Tr::tr("curl_multi_init failed");
        return;
    }
    CURLMcode code = curl->multi_setopt(multi, CURLMOPT_MAXCONNECTS, kPooledConnections);
    if (code == CURLM_OK)
        code = watchSockets();
    if (code != CURLM_OK) {
        unusable = multiFailure(curl, "curl_multi_setopt", code);
        return;
    }
    readers.setMaxThreadCount(kReadingThreads);
    worker = std::jthread([this](std::stop_token stop) { run(stop); });
}

// The order matters: the worker ends first, since it can still hand replies to the readers; then
// queued reads are dropped and running ones waited for, since they use this object; the multi
// handle goes last.
QueryRunner::Private::~Private()
{
    if (worker.joinable()) {
        worker.request_stop(); // also ends a wait on jobQueued
        // When the wake-up fails, the worker sees the stop within kLongestPoll.
        [[maybe_unused]] const CURLMcode woken = curl->multi_wakeup(multi);
        worker.join();
    }
    readers.clear();
    readers.waitForDone();
    // Every transfer was removed by the worker; a failure here leaves nothing to undo.
    if (multi) {
        [[maybe_unused]] const CURLMcode cleaned = curl->multi_cleanup(multi);
    }
}

void QueryRunner::Private::deliver(quint64 id, const QueryResult &result, bool releasing)
{
    // With q as the context, Qt drops the event once the runner is destroyed, so the captured this
    // is never used after its end.
    QMetaObject::invokeMethod(
        q,
        [this, id, result, releasing] {
            if (!live.remove(id)) { // cancelled meanwhile
                if (releasing)
                    release();
                return;
            }
            const QPointer<QueryRunner> alive(q);
            emit q->finished(id, result); // the runner may be deleted by a receiver
            if (releasing && alive)
                release();
        },
        Qt::QueuedConnection);
}

// The worker may be asleep on the condition or in libcurl's poll, so both are woken. With two
// holds, the first release leaves held at 1 and the jobs still wait.
void QueryRunner::Private::release()
{
    {
        std::lock_guard lock(mutex);
        --held;
    }
    jobQueued.notify_one();
    wakeWorker();
}

void QueryRunner::Private::deliverEnded(std::vector<Ended> ended)
{
    bool first = false;
    {
        std::lock_guard lock(outboxMutex);
        // An outbox that isn't empty means an event is already on its way: if 3 transfers end,
        // then 2 more before the owner runs, one event takes all 5.
        first = outbox.empty();
        if (first)
            outbox = std::move(ended);
        else
            std::move(ended.begin(), ended.end(), std::back_inserter(outbox));
    }
    if (!first)
        return; // the event posted for the first ones takes these too
    QMetaObject::invokeMethod(
        q,
        [this] {
            std::vector<Ended> taken;
            {
                std::lock_guard lock(outboxMutex);
                // Emptied under the lock but reported outside it, so receivers never hold up the
                // worker; a batch added from now on posts its own event.
                taken.swap(outbox);
            }
            const QPointer<QueryRunner> alive(q);
            for (Ended &entry : taken) {
                if (!alive)
                    return;
                handOver(entry, alive);
            }
        },
        Qt::QueuedConnection);
}

void QueryRunner::Private::handOver(Ended &entry, const QPointer<QueryRunner> &alive)
{
    if (live.remove(entry.id))
        emit q->finished(entry.id, entry.result); // the runner may be deleted by a receiver
    // Done for a cancelled query too, or its hold would keep the jobs back for good.
    if (entry.held && alive)
        release();
}

void QueryRunner::Private::readAside(quint64 id, QString itemName, ReceivedReply reply)
{
    {
        // Raised before the task is queued; raised inside it, a job could start before the reading
        // does.
        std::lock_guard lock(mutex);
        ++held;
    }
    readers.start([this, id, itemName = std::move(itemName), reply = std::move(reply)]() mutable {
        const QueryResult result = readReply(
            std::move(reply), itemName, replyForm(options), options.keepLargeRepliesPending);
        const bool refused = mayBeRefusal(result, options.host);
        // Ends the hold straight from the reading thread. Passing refused to deliver() leaves the
        // release to it in the other case, so each hold ends once.
        if (!refused)
            release();
        deliver(id, result, refused);
    });
}

void QueryRunner::Private::wakeWorker()
{
    // Queue the work before calling this: the worker may clear the flag and look at its queues at
    // once.
    if (wakeQueued.exchange(true))
        return;
    // When the wake-up fails, the worker looks at its queues within kLongestPoll.
    [[maybe_unused]] const CURLMcode woken = curl->multi_wakeup(multi);
}

QueryRunner::QueryRunner(const QueryOptions &options, QObject *parent)
    : QueryRunner(options, curlLibrary(), parent)
{ }

QueryRunner::QueryRunner(const QueryOptions &options, const CurlLibrary *curl, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, options, curl))
{ }

QueryRunner::~QueryRunner() = default;

const QueryOptions &QueryRunner::options() const
{
    return d->options;
}

quint64 QueryRunner::start(const QString &itemName)
{
    const quint64 id = ++d->lastId;
    d->live.insert(id);
    if (!d->unusable.isEmpty()) {
        d->deliver(id, failedWith(d->unusable));
        return id;
    }
    bool wake = false;
    {
        std::lock_guard lock(d->mutex);
        d->jobs.push_back(Job{id, itemName, buildRequestAddress(itemName, d->options.host)});
        // Read and cleared under the lock that guards the push, so no job slips past the worker's
        // last look. Of five quick starts, the first gets true and wakes it; the others get false
        // unless it has run out of jobs again.
        wake = std::exchange(d->wantsJobs, false); // else the worker comes to it by itself
    }
    if (wake) {
        d->jobQueued.notify_one();
        d->wakeWorker();
    }
    return id;
}

void QueryRunner::cancel(quint64 id)
{
    // Leaving the live set is enough to silence a result already posted; without a worker there is
    // nothing more to stop.
    if (!d->live.remove(id) || !d->unusable.isEmpty())
        return;
    {
        std::lock_guard lock(d->mutex);
        const auto job = std::find_if(
            d->jobs.begin(), d->jobs.end(), [id](const Job &item) { return item.id == id; });
        if (job != d->jobs.end()) {
            d->jobs.erase(job); // never sent
            return;
        }
        // No longer queued, so the transfer may be running, being read or already ended; the
        // worker is told in case it still runs.
        d->cancelled.push_back(id);
    }
    d->wakeWorker();
}

QList<quint64> QueryRunner::takeBackWaiting()
{
    QList<quint64> ids;
    // Held through the clear(), so the worker can't send a job whose id is being returned.
    std::lock_guard lock(d->mutex);
    for (const Job &job : d->jobs) {
        ids.append(job.id);
        d->live.remove(job.id);
    }
    d->jobs.clear();
    return ids;
}

void QueryRunner::setMaxRunning(int count)
{
    d->maxRunning = std::max(0, count);
    d->wakeWorker(); // a higher limit may start waiting queries
}

int QueryRunner::inFlight() const
{
    // Includes queries whose results are read or posted but not yet handed over.
    return int(d->live.size());
}

} // namespace queyu
