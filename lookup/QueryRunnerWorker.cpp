// The worker thread's side of QueryRunner: the loop that drives the multi handle, starts the
// queued jobs as the running limit and the holds allow, and collects the ended transfers.

#include "QueryRunnerPrivate.h"

#include "QueryRefusal.h"

#include <algorithm>
#include <variant>

namespace queyu {

using namespace runner;

void QueryRunner::Private::run(const std::stop_token &stop)
{
    std::map<CURL *, Running> running;
    while (!stop.stop_requested()) {
        wakeQueued = false; // before the queues are read: a later job wakes the worker again
        dropCancelled(running);
        startWaiting(running);
        int active = 0;
        CURLMcode code = curl->multi_perform(multi, &active);
        const char *call = "curl_multi_perform";
        if (code == CURLM_OK) {
            collectFinished(running);
            const Clock::time_point nextDeadline = stopStalled(running);
            // A job waiting for a transfer to end starts at once, without a turn of the owner's.
            if (hasStartable(running))
                continue;
            const auto wait = std::clamp(
                std::chrono::ceil<std::chrono::milliseconds>(nextDeadline - Clock::now()),
                std::chrono::milliseconds(0), kLongestPoll);
            code = curl->multi_poll(multi, nullptr, 0, int(wait.count()), nullptr);
            call = "curl_multi_poll";
        }
        if (code == CURLM_OK)
            continue;
        // libcurl cannot move these transfers on: they fail rather than keep the loop spinning.
        // New queries still get their try, but the worker sleeps until one comes.
        failAll(running, multiFailure(curl, call, code));
        if (hasStartable(running))
            continue; // each job waiting gets its try, and at worst its failure
        std::unique_lock lock(mutex);
        jobQueued.wait_for(lock, stop, kLongestPoll, [this] { return !jobs.empty() && held == 0; });
    }
    for (auto &[handle, entry] : running)
        detach(handle);
}

void QueryRunner::Private::failAll(std::map<CURL *, Running> &running, const QString &message)
{
    for (auto &[handle, entry] : running) {
        detach(handle);
        pool.giveBack(std::move(entry.transfer));
        deliver(entry.id, failedWith(message));
    }
    running.clear();
}

void QueryRunner::Private::detach(CURL *handle)
{
    // Removal fails only for a handle the multi handle does not hold, or a call from inside a
    // libcurl callback; the transfer's own cleanup detaches it in any case.
    [[maybe_unused]] const CURLMcode code = curl->multi_remove_handle(multi, handle);
}

bool QueryRunner::Private::mayStart(const std::map<CURL *, Running> &running) const
{
    const int limit = maxRunning.load(std::memory_order_relaxed);
    return limit <= 0 || running.size() < std::size_t(limit);
}

// Whether a job may start now: one is queued, nothing holds the jobs back, and the running
// limit leaves room.
bool QueryRunner::Private::hasStartable(const std::map<CURL *, Running> &running)
{
    std::lock_guard lock(mutex);
    full = !mayStart(running);
    return !jobs.empty() && held == 0 && !full;
}

void QueryRunner::Private::startWaiting(std::map<CURL *, Running> &running)
{
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mutex);
            if (jobs.empty() || held > 0 || !mayStart(running))
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        auto taken = pool.take(job.address, job.itemName);
        if (auto *failure = std::get_if<QueryResult>(&taken)) {
            deliver(job.id, *failure);
            continue;
        }
        auto transfer = std::get<std::unique_ptr<HttpTransfer>>(std::move(taken));
        CURL *handle = transfer->handle();
        const CURLMcode code = curl->multi_add_handle(multi, handle);
        if (code != CURLM_OK) {
            pool.giveBack(std::move(transfer));
            deliver(job.id, failedWith(multiFailure(curl, "curl_multi_add_handle", code)));
            continue;
        }
        running.emplace(handle, Running{job.id, std::move(job.itemName), std::move(transfer)});
    }
}

// Removes the transfers of cancelled queries, closing their connections. (A query cancelled
// while its job is still queued is taken out of the queue by cancel() and sends nothing.)
void QueryRunner::Private::dropCancelled(std::map<CURL *, Running> &running)
{
    std::vector<quint64> ids;
    {
        std::lock_guard lock(mutex);
        ids.swap(cancelled);
    }
    for (const quint64 id : ids) {
        const auto entry = std::find_if(running.begin(), running.end(),
            [id](const auto &item) { return item.second.id == id; });
        if (entry == running.end())
            continue; // it ended before; its result is dropped on delivery
        detach(entry->first);
        pool.giveBack(std::move(entry->second.transfer));
        running.erase(entry);
    }
}

void QueryRunner::Private::collectFinished(std::map<CURL *, Running> &running)
{
    std::vector<Ended> ended;
    int left = 0;
    while (CURLMsg *message = curl->multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto entry = running.find(message->easy_handle);
        const CURLcode code = message->data.result; // the message dies with the removal below
        detach(message->easy_handle);
        if (entry == running.end())
            continue;
        const quint64 id = entry->second.id;
        QString itemName = std::move(entry->second.itemName);
        auto outcome = entry->second.transfer->finish(code);
        pool.giveBack(std::move(entry->second.transfer));
        running.erase(entry);
        // A small reply is read here, so that a refusal is known before the next job starts.
        QueryResult result;
        if (auto *reply = std::get_if<ReceivedReply>(&outcome)) {
            if (reply->body.size() >= kReadAside) {
                readAside(id, std::move(itemName), std::move(*reply));
                continue;
            }
            result = readReceivedReply(std::move(*reply), itemName, options.requireJsonResult);
        } else {
            result = std::get<QueryResult>(std::move(outcome));
        }
        const bool refused = isRefusal(result, options.host);
        if (refused) {
            std::lock_guard lock(mutex);
            ++held;
        }
        ended.push_back(Ended{id, std::move(result), refused});
    }
    if (!ended.empty())
        deliverEnded(std::move(ended));
}

// Stops the transfers that passed their stall deadline; returns the nearest deadline left.
Clock::time_point QueryRunner::Private::stopStalled(std::map<CURL *, Running> &running)
{
    const Clock::time_point now = Clock::now();
    Clock::time_point nearest = now + kLongestPoll;
    for (auto entry = running.begin(); entry != running.end();) {
        const Clock::time_point deadline = entry->second.transfer->stallDeadline();
        if (deadline > now) {
            nearest = std::min(nearest, deadline);
            ++entry;
            continue;
        }
        detach(entry->first);
        deliver(entry->second.id, entry->second.transfer->stalled());
        pool.giveBack(std::move(entry->second.transfer));
        entry = running.erase(entry);
    }
    return nearest;
}

} // namespace queyu
