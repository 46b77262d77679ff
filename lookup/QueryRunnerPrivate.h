#pragma once

// The insides of QueryRunner, shared by its two sides: QueryRunner.cpp (the owner's thread, and
// the reading threads) and QueryRunnerWorker.cpp (the worker thread's loop). Nothing else includes
// it.

#include "HttpTransfer.h"
#include "QueryRunner.h"
#include "TransferPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace queyu {

namespace runner {

// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(QueryRunner)
};

using Clock = std::chrono::steady_clock;

// Longest sleep of the worker between looks at its transfers' stall deadlines.
inline constexpr std::chrono::milliseconds kLongestPoll{1000};
// Idle connections the shared pool keeps for reuse.
inline constexpr long kPooledConnections = 64;
// Bodies from this size on are read on the reading threads; smaller ones, which take less time to
// read than to hand over, on the worker as their transfers end.
inline constexpr qsizetype kReadAside = 64 * 1024;
// Threads that read large replies at once; each is ended after a while without work.
inline constexpr int kReadingThreads = 2;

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

// The form a reply must have under these options to give keywords.
inline ReplyForm replyForm(const QueryOptions &options)
{
    return options.requireJsonResult ? ReplyForm::ResultArray : ReplyForm::ObjectOrFlattened;
}

// A failure of kind Other with message.
QueryResult failedWith(const QString &message);

// "call failed (libcurl's words for code)", for a libcurl multi call that failed.
QString multiFailure(const CurlLibrary *curl, const char *call, CURLMcode code);

} // namespace runner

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
    std::deque<runner::Job> jobs;   // started, not sent yet, in start order; under the mutex
    std::vector<quint64> cancelled; // ids the worker is to drop, under the mutex
    int held = 0;                   // ended transfers that hold the jobs back; under the mutex
    // Under the mutex: the worker, when it last looked at the jobs, found none to start while it
    // had room under the running limit, and nothing held them back; a job queued now needs a
    // wake-up. Otherwise it looks at the jobs again by itself: it is between two looks, or a
    // transfer's end wakes it (no room), or the end of the hold does (held).
    bool wantsJobs = true;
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
    // The sockets libcurl has the worker watch, with what it waits for on each (its socket
    // callback), and when it wants its timeouts run (its timer callback). The worker's alone,
    // and the destructor's once the worker has ended.
    std::vector<curl_waitfd> watched;
    std::optional<runner::Clock::time_point> curlDue;
    // Ended transfers handed to the owner's thread and not taken yet (deliverEnded()).
    std::mutex outboxMutex;
    std::vector<runner::Ended> outbox;

    // The owner's side and the reading threads' (QueryRunner.cpp).
    Private(QueryRunner *runner, const QueryOptions &queryOptions, const CurlLibrary *library);
    ~Private();
    // Hands a result to the owner's thread; dropped there if the runner is gone by then. With
    // releasing, the hold it stands for ends once the owner has been handed it.
    void deliver(quint64 id, const QueryResult &result, bool releasing = false);
    // Ends one hold: the jobs may start again once no hold is left.
    void release();
    // Hands the transfers that ended in one turn of the worker to the owner's thread, where each
    // is passed on in turn (handOver()); the rest are dropped if a receiver deletes the runner.
    // They wait in the outbox with those of later turns until the owner takes them all: one
    // event, and one wake-up of the owner's thread, for as many as came meanwhile.
    void deliverEnded(std::vector<runner::Ended> ended);
    // On the owner's thread: reports an ended transfer, unless its query was cancelled
    // meanwhile. A hold ends once the result is handed over.
    void handOver(runner::Ended &entry, const QPointer<QueryRunner> &alive);
    // On the worker: has a large reply read on the readers, holding the jobs back until it is
    // known to be no refusal, or, when it is one, until the owner has been handed it.
    void readAside(quint64 id, QString itemName, ReceivedReply reply);
    // Wakes the worker after a job or cancellation was queued, unless a wake-up it has not
    // taken yet is on the way.
    void wakeWorker();

    // The worker's side (QueryRunnerWorker.cpp).
    // Has libcurl say which sockets to watch and when its timeouts come, so that the worker
    // tells it which socket is ready, rather than have it look at every transfer each turn.
    CURLMcode watchSockets();
    void run(const std::stop_token &stop);
    // Tells libcurl what the last wait found on the sockets in ready, then runs its timeouts
    // if they are due.
    CURLMcode act(std::vector<curl_waitfd> &ready);
    // Waits up to deadline for a watched socket, a wake-up or libcurl's timeout; ready gets
    // the sockets found ready.
    CURLMcode wait(runner::Clock::time_point deadline, std::vector<curl_waitfd> &ready);
    void failAll(std::map<CURL *, runner::Running> &running, const QString &message);
    void detach(CURL *handle);
    void startWaiting(std::map<CURL *, runner::Running> &running);
    bool mayStart(const std::map<CURL *, runner::Running> &running) const;
    bool hasStartable(const std::map<CURL *, runner::Running> &running);
    void dropCancelled(std::map<CURL *, runner::Running> &running);
    void collectFinished(std::map<CURL *, runner::Running> &running);
    runner::Clock::time_point stopStalled(std::map<CURL *, runner::Running> &running);
};

} // namespace queyu
