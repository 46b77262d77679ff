// The worker thread's side of QueryRunner: the loop that drives the multi handle, starts the
// queued jobs as the running limit and the holds allow, and collects the ended transfers.

#include "QueryRunnerPrivate.h"

#include "QueryRefusal.h"

#include <algorithm>
#include <variant>

namespace queyu {

using namespace runner;

namespace {

// libcurl's socket callback: what to watch on socket from now on.
int onSocket(CURL *, curl_socket_t socket, int what, void *data, void *)
{
    std::vector<curl_waitfd> &watched = *static_cast<std::vector<curl_waitfd> *>(data);
    const auto found = std::find_if(watched.begin(), watched.end(),
        [socket](const curl_waitfd &entry) { return entry.fd == socket; });
    if (what == CURL_POLL_REMOVE) {
        if (found != watched.end()) {
            *found = watched.back();
            watched.pop_back();
        }
        return 0;
    }
    const auto events = static_cast<short>(((what & CURL_POLL_IN) ? CURL_WAIT_POLLIN : 0)
        | ((what & CURL_POLL_OUT) ? CURL_WAIT_POLLOUT : 0));
    if (found == watched.end())
        watched.push_back(curl_waitfd{socket, events, 0});
    else
        found->events = events;
    return 0;
}

// libcurl's timer callback: its timeouts are to run in timeout ms, or never (-1).
int onTimer(CURLM *, long timeout, void *data)
{
    auto &due = *static_cast<std::optional<Clock::time_point> *>(data);
    if (timeout < 0)
        due.reset();
    else
        due = Clock::now() + std::chrono::milliseconds(timeout);
    return 0;
}

// What a socket's events say to libcurl; for one that woke the wait with nothing libcurl names
// (an error or a hang-up), what it waits for, so that it finds out.
int actionOf(const curl_waitfd &socket)
{
    const short found = socket.revents ? socket.revents : socket.events;
    return ((found & (CURL_WAIT_POLLIN | CURL_WAIT_POLLPRI)) ? CURL_CSELECT_IN : 0)
        | ((found & CURL_WAIT_POLLOUT) ? CURL_CSELECT_OUT : 0);
}

} // namespace

CURLMcode QueryRunner::Private::watchSockets()
{
    CURLMcode code = curl->multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &onSocket);
    if (code == CURLM_OK)
        code = curl->multi_setopt(multi, CURLMOPT_SOCKETDATA, &watched);
    if (code == CURLM_OK)
        code = curl->multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &onTimer);
    if (code == CURLM_OK)
        code = curl->multi_setopt(multi, CURLMOPT_TIMERDATA, &curlDue);
    return code;
}

void QueryRunner::Private::run(const std::stop_token &stop)
{
    std::map<CURL *, Running> running;
    std::vector<curl_waitfd> ready; // found by the last wait, for libcurl to act on
    while (!stop.stop_requested()) {
        wakeQueued = false; // before the queues are read: a later job wakes the worker again
        dropCancelled(running);
        startWaiting(running);
        CURLMcode code = act(ready);
        const char *call = "curl_multi_socket_action";
        if (code == CURLM_OK) {
            collectFinished(running);
            const Clock::time_point nextDeadline = stopStalled(running);
            // A job waiting for a transfer to end starts at once, without a turn of the owner's.
            if (hasStartable(running))
                continue;
            code = wait(curlDue ? std::min(nextDeadline, *curlDue) : nextDeadline, ready);
            call = "curl_multi_poll";
        }
        if (code == CURLM_OK)
            continue;
        // libcurl cannot move these transfers on: they fail rather than keep the loop spinning.
        // New queries still get their try, but the worker sleeps until one comes.
        ready.clear();
        failAll(running, multiFailure(curl, call, code));
        if (hasStartable(running))
            continue; // each job waiting gets its try, and at worst its failure
        std::unique_lock lock(mutex);
        jobQueued.wait_for(lock, stop, kLongestPoll, [this] { return !jobs.empty() && held == 0; });
    }
    for (auto &[handle, entry] : running)
        detach(handle);
}

CURLMcode QueryRunner::Private::act(std::vector<curl_waitfd> &ready)
{
    int active = 0;
    CURLMcode code = CURLM_OK;
    for (const curl_waitfd &socket : ready) {
        code = curl->multi_socket_action(multi, socket.fd, actionOf(socket), &active);
        if (code != CURLM_OK)
            break;
    }
    ready.clear();
    if (code == CURLM_OK && curlDue && *curlDue <= Clock::now()) {
        curlDue.reset(); // the call sets the next one
        code = curl->multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &active);
    }
    return code;
}

CURLMcode QueryRunner::Private::wait(Clock::time_point deadline, std::vector<curl_waitfd> &ready)
{
    const auto timeout
        = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()),
            std::chrono::milliseconds(0), kLongestPoll);
    for (curl_waitfd &socket : watched)
        socket.revents = 0;
    int found = 0;
    const CURLMcode code = curl->multi_poll(
        multi, watched.data(), unsigned(watched.size()), int(timeout.count()), &found);
    if (code != CURLM_OK)
        return code;
    for (const curl_waitfd &socket : watched) {
        if (socket.revents)
            ready.push_back(socket);
    }
    // Something woke the wait that libcurl's events do not name: every socket is looked at.
    if (ready.empty() && found > 0)
        ready = watched;
    return CURLM_OK;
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
    const bool room = mayStart(running) && held == 0;
    wantsJobs = room && jobs.empty();
    return room && !jobs.empty();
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
            result = readReply(std::move(*reply), itemName, replyForm(options));
        } else {
            result = std::get<QueryResult>(std::move(outcome));
        }
        const bool refused = mayBeRefusal(result, options.host);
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
