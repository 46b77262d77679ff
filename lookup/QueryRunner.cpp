#include "QueryRunner.h"

#include "HttpTransfer.h"
#include "QueryRefusal.h"
#include "RequestAddress.h"
#include "TransferPool.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(QueryRunner)
};
} // namespace

namespace queyu {

namespace {

using Clock = std::chrono::steady_clock;

// Longest sleep of the worker between looks at its transfers' stall deadlines.
constexpr std::chrono::milliseconds kLongestPoll{1000};
// Idle connections the shared pool keeps for reuse.
constexpr long kPooledConnections = 64;
// Bodies from this size on are read on the reading threads; smaller ones, which take less time to
// read than to hand over, on the worker as their transfers end.
constexpr qsizetype kReadAside = 64 * 1024;
// Threads that read large replies at once; each is ended after a while without work.
constexpr int kReadingThreads = 2;

struct Job
{
    quint64 id = 0;
    QString itemName;
    QByteArray address;
};

// A transfer the worker saw end, with its reply read.
struct Ended
{
    quint64 id = 0;
    QueryResult result;
    bool held = false; // a refusal: no job starts until the owner has been handed it
};

struct Running
{
    quint64 id = 0;
    QString itemName;
    std::unique_ptr<HttpTransfer> transfer;
};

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

} // namespace

// The owner's thread calls start() and receives results; the worker thread alone drives the
// multi handle and the transfers. It reads the small replies as they end (a reply of a few
// hundred bytes takes less time to read than a thread's turn), so that it knows at once whether
// one is a refusal; large ones are read on the reading threads, so that reading one holds up no
// transfer. A job waits in the queue until the worker starts it; after a refusal, or while a
// large reply is read, the worker starts none (held) until the owner has been handed the result,
// so that the owner decides on a refusal before anything else is sent. The worker and the owner
// share only the job queue and the holds (under the mutex, with its condition), the running
// limit (an atomic) and curl->multi_wakeup().
struct QueryRunner::Private
{
    QueryRunner *q = nullptr;
    QueryOptions options;
    quint64 lastId = 0;
    QSet<quint64> live; // started, neither delivered nor cancelled; owner's thread only

    const CurlLibrary *curl = nullptr; // null when libcurl could not be loaded
    CURLM *multi = nullptr;
    TransferPool pool; // the worker's alone
    QString unusable;  // why no query can run (no libcurl, no multi handle); empty when they can
    std::mutex mutex;
    std::condition_variable_any jobQueued;
    std::deque<Job> jobs;           // started, not sent yet, in start order; under the mutex
    std::vector<quint64> cancelled; // ids the worker is to drop, under the mutex
    int held = 0;                   // ended transfers that hold the jobs back; under the mutex
    // Under the mutex: the worker, when it last looked before a wait, had no room under the
    // running limit. It looks at the jobs again when a transfer ends, which wakes it by itself,
    // so a job queued meanwhile needs no wake-up of its own.
    bool full = false;
    std::atomic<int> maxRunning = 0; // transfers at once; 0 for no limit (setMaxRunning())
    // Set by the owner when it wakes the worker, cleared by the worker before it takes the jobs
    // and cancellations: the owner starting many queries in one go wakes it once.
    std::atomic<bool> wakeQueued = false;
    // Started by the constructor once the multi handle exists, and joined by the destructor
    // before the handle is cleaned up.
    std::jthread worker;
    // Reads large replies; emptied and waited for before the runner goes, since its tasks post
    // their results to it.
    QThreadPool readers;

    Private(QueryRunner *runner, const QueryOptions &queryOptions, const CurlLibrary *library)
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
        const CURLMcode code = curl->multi_setopt(multi, CURLMOPT_MAXCONNECTS, kPooledConnections);
        if (code != CURLM_OK) {
            unusable = multiFailure(curl, "curl_multi_setopt", code);
            return;
        }
        readers.setMaxThreadCount(kReadingThreads);
        worker = std::jthread([this](std::stop_token stop) { run(stop); });
    }

    ~Private()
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

    // Hands a result to the owner's thread; dropped there if the runner is gone by then. With
    // releasing, the hold it stands for ends once the owner has been handed it.
    void deliver(quint64 id, const QueryResult &result, bool releasing = false)
    {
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

    // Ends one hold: the jobs may start again once no hold is left.
    void release()
    {
        {
            std::lock_guard lock(mutex);
            --held;
        }
        jobQueued.notify_one();
        wakeWorker();
    }

    // Hands the transfers that ended in one turn of the worker to the owner's thread in one go,
    // where each is passed on in turn (handOver()); the rest are dropped if a receiver deletes
    // the runner.
    void deliverEnded(std::vector<Ended> ended)
    {
        QMetaObject::invokeMethod(
            q,
            [this, ended = std::move(ended)]() mutable {
                const QPointer<QueryRunner> alive(q);
                for (Ended &entry : ended) {
                    if (!alive)
                        return;
                    handOver(entry, alive);
                }
            },
            Qt::QueuedConnection);
    }

    // On the owner's thread: reports an ended transfer, unless its query was cancelled
    // meanwhile. A hold ends once the result is handed over.
    void handOver(Ended &entry, const QPointer<QueryRunner> &alive)
    {
        if (live.remove(entry.id))
            emit q->finished(entry.id, entry.result); // the runner may be deleted by a receiver
        if (entry.held && alive)
            release();
    }

    // On the worker: has a large reply read on the readers, holding the jobs back until it is
    // known to be no refusal, or, when it is one, until the owner has been handed it.
    void readAside(quint64 id, QString itemName, ReceivedReply reply)
    {
        {
            std::lock_guard lock(mutex);
            ++held;
        }
        readers.start(
            [this, id, itemName = std::move(itemName), reply = std::move(reply)]() mutable {
                const QueryResult result
                    = readReceivedReply(std::move(reply), itemName, options.requireJsonResult);
                const bool refused = isRefusal(result, options.host);
                if (!refused)
                    release();
                deliver(id, result, refused);
            });
    }

    // Wakes the worker after a job or cancellation was queued, unless a wake-up it has not
    // taken yet is on the way.
    void wakeWorker()
    {
        if (wakeQueued.exchange(true))
            return;
        // When the wake-up fails, the worker looks at its queues within kLongestPoll.
        [[maybe_unused]] const CURLMcode woken = curl->multi_wakeup(multi);
    }

    void run(const std::stop_token &stop);
    void failAll(std::map<CURL *, Running> &running, const QString &message);
    void detach(CURL *handle);
    void startWaiting(std::map<CURL *, Running> &running);
    bool mayStart(const std::map<CURL *, Running> &running) const;
    bool hasStartable(const std::map<CURL *, Running> &running);
    void dropCancelled(std::map<CURL *, Running> &running);
    void collectFinished(std::map<CURL *, Running> &running);
    Clock::time_point stopStalled(std::map<CURL *, Running> &running);
};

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
        wake = !d->full; // a full worker starts it when a transfer ends
    }
    if (wake) {
        d->jobQueued.notify_one();
        d->wakeWorker();
    }
    return id;
}

void QueryRunner::cancel(quint64 id)
{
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
        d->cancelled.push_back(id);
    }
    d->wakeWorker();
}

QList<quint64> QueryRunner::takeBackWaiting()
{
    QList<quint64> ids;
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
    return int(d->live.size());
}

} // namespace queyu
