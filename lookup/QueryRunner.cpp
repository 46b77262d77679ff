#include "QueryRunner.h"

#include "HttpTransfer.h"
#include "RequestAddress.h"

#include <QMetaObject>
#include <QSet>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace queyu {

namespace {

using Clock = std::chrono::steady_clock;

// Longest sleep of the worker between looks at its transfers' stall deadlines.
constexpr std::chrono::milliseconds kLongestPoll{1000};
// Idle connections the shared pool keeps for reuse.
constexpr long kPooledConnections = 64;

struct Job
{
    quint64 id = 0;
    QString itemName;
    QByteArray address;
};

struct Running
{
    quint64 id = 0;
    QString itemName;
    std::unique_ptr<HttpTransfer> transfer;
};

QueryResult cannotStart(const CurlLibrary *curl)
{
    QueryResult result;
    result.failure = QueryFailure::Other;
    result.message = curl ? QStringLiteral("could not start the transfer")
                          : QStringLiteral("libcurl could not be loaded");
    return result;
}

} // namespace

// The owner's thread calls start() and receives results; the worker thread alone drives the
// multi handle and the transfers. They share only the job queue (under the mutex) and
// curl->multi_wakeup().
struct QueryRunner::Private
{
    QueryRunner *q = nullptr;
    QueryOptions options;
    quint64 lastId = 0;
    QSet<quint64> live; // started, neither delivered nor cancelled; owner's thread only

    const CurlLibrary *curl = nullptr; // null when libcurl could not be loaded
    CURLM *multi = nullptr;
    std::mutex mutex;
    std::deque<Job> jobs;
    std::vector<quint64> cancelled; // ids the worker is to drop, under the mutex
    // Started by the constructor once the multi handle exists, and joined by the destructor
    // before the handle is cleaned up.
    std::jthread worker;

    Private(QueryRunner *runner, const QueryOptions &queryOptions)
        : q(runner)
        , options(queryOptions)
    {
        curl = curlLibrary();
        if (curl)
            multi = curl->multi_init();
        if (multi) {
            curl->multi_setopt(multi, CURLMOPT_MAXCONNECTS, kPooledConnections);
            worker = std::jthread([this](std::stop_token stop) { run(stop); });
        }
    }

    ~Private()
    {
        if (worker.joinable()) {
            worker.request_stop();
            curl->multi_wakeup(multi);
            worker.join();
        }
        if (multi)
            curl->multi_cleanup(multi);
    }

    // Hands a result to the owner's thread; dropped there if the runner is gone by then.
    void deliver(quint64 id, const QueryResult &result)
    {
        QMetaObject::invokeMethod(
            q,
            [this, id, result] {
                if (!live.remove(id))
                    return;                   // cancelled meanwhile
                emit q->finished(id, result); // the runner may be deleted by a receiver
            },
            Qt::QueuedConnection);
    }

    void run(const std::stop_token &stop);
    void startQueued(std::map<CURL *, Running> &running);
    void dropCancelled(std::map<CURL *, Running> &running);
    void collectFinished(std::map<CURL *, Running> &running);
    Clock::time_point stopStalled(std::map<CURL *, Running> &running);
};

void QueryRunner::Private::run(const std::stop_token &stop)
{
    std::map<CURL *, Running> running;
    while (!stop.stop_requested()) {
        startQueued(running);
        dropCancelled(running);
        int active = 0;
        curl->multi_perform(multi, &active);
        collectFinished(running);
        const Clock::time_point nextDeadline = stopStalled(running);

        const auto wait
            = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(nextDeadline - Clock::now()),
                std::chrono::milliseconds(0), kLongestPoll);
        curl->multi_poll(multi, nullptr, 0, int(wait.count()), nullptr);
    }
    for (auto &[handle, entry] : running)
        curl->multi_remove_handle(multi, handle);
}

void QueryRunner::Private::startQueued(std::map<CURL *, Running> &running)
{
    std::deque<Job> queued;
    {
        std::lock_guard lock(mutex);
        queued.swap(jobs);
    }
    for (Job &job : queued) {
        auto transfer = std::make_unique<HttpTransfer>(job.address, options);
        CURL *handle = transfer->handle();
        if (!handle || curl->multi_add_handle(multi, handle) != CURLM_OK) {
            deliver(job.id, cannotStart(curl));
            continue;
        }
        running.emplace(handle, Running{job.id, std::move(job.itemName), std::move(transfer)});
    }
}

// Removes the transfers of cancelled queries, closing their connections. It runs right after
// startQueued(), before multi_perform(), so a query cancelled while still queued sends nothing.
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
        curl->multi_remove_handle(multi, entry->first);
        running.erase(entry);
    }
}

void QueryRunner::Private::collectFinished(std::map<CURL *, Running> &running)
{
    int left = 0;
    while (CURLMsg *message = curl->multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto entry = running.find(message->easy_handle);
        const CURLcode code = message->data.result; // the message dies with the removal below
        curl->multi_remove_handle(multi, message->easy_handle);
        if (entry == running.end())
            continue;
        deliver(entry->second.id, entry->second.transfer->finish(code, entry->second.itemName));
        running.erase(entry);
    }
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
        curl->multi_remove_handle(multi, entry->first);
        deliver(entry->second.id, entry->second.transfer->stalled());
        entry = running.erase(entry);
    }
    return nearest;
}

QueryRunner::QueryRunner(const QueryOptions &options, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, options))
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
    if (!d->multi) {
        d->deliver(id, cannotStart(d->curl));
        return id;
    }
    {
        std::lock_guard lock(d->mutex);
        d->jobs.push_back(Job{id, itemName, buildRequestAddress(itemName, d->options.host)});
    }
    d->curl->multi_wakeup(d->multi);
    return id;
}

void QueryRunner::cancel(quint64 id)
{
    if (!d->live.remove(id) || !d->multi)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->cancelled.push_back(id);
    }
    d->curl->multi_wakeup(d->multi);
}

int QueryRunner::inFlight() const
{
    return int(d->live.size());
}

} // namespace queyu
