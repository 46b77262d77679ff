#pragma once

#include "KeywordDigest.h"
#include "MinedKeyword.h"
#include "MiningClock.h"
#include "MiningOptions.h"
#include "MiningPace.h"
#include "QueryResult.h"
#include "ReorderBuffer.h"
#include "ServiceHold.h"
#include "UnexpectedReplyWatch.h"
#include "WaitingQueries.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace queyu {

class QuerySource;

// How far a mining run has come.
struct MiningProgress
{
    int planned = 0;  // queries in the plan (never more than maxQueries)
    int done = 0;     // queries that ended, answered or failed
    int answered = 0; // queries that got a reply
    int failed = 0;   // queries that failed, after their retries
    int retried = 0;  // attempts repeated after a failure that is no refusal
    int refused = 0;  // requests the service refused; each query went back in line
    // Queries left out of the plan because of maxQueries: every deeper one, and of the level-0
    // texts only the first beyond the limit (the rest are never made). Above 0 when cut.
    int skipped = 0;
    int keywords = 0; // keywords found (each counted once)
};

// Mines the long tail of keywords: queries each name and each name followed by each suffix
// (level 0), then, depth levels deep, each keyword found that was not queried yet. A keyword
// already found is neither reported nor queried again.
//
// The outcome does not depend on the order in which replies arrive: queries are planned,
// started and reported in one order (by level, then by the order in which their parents
// reported), and a keyword is credited to the first query in that order that listed it. Queries
// of several levels may be in flight together; at most concurrency at once, no two starts closer
// than interval. With no interval, and a source that holds itself to a number of queries running
// at once (QuerySource::setRunningLimit()), the miner hands it as many queries again ahead of
// time, which it starts as others end without waiting for the miner's thread. Those handed ahead
// count as in flight: a retry that comes due starts after them, and a refusal's start time (for
// the pace) is when the query was handed over. The source sends none of them after a refusal
// before the miner has read it; the miner then takes back those not sent, which go back in line,
// first, and start again at the pace and after the pause the refusal brings.
//
// Politeness: the run keeps the pace of a MiningPace, which begins at the configured interval and
// concurrency, slows down when the service refuses queries and speeds up again while it answers.
// A refused query (a 429, a 503 with Retry-After, a redirect to another host, or a reply that is
// not a suggestion list while most queries get one, see UnexpectedReplyWatch) uses up no
// retries: it goes back in line, first, the first time; a query refused again is set aside, to
// the back of the line, and asked again when no other query waits to start, so that one name the
// service keeps refusing holds up no other. A 429 or 503 reply with Retry-After holds every
// later start until that wait has passed, at most maxRetryDelay; a query asked to wait longer is
// asked again once its whole wait has passed, the others going on meanwhile, and one asked to
// wait longer than kLongestServiceWait fails. serviceWait() tells of the wait while it lasts. A
// query that fails with a transport failure, another 5xx status or a reply that is not a
// suggestion list is tried again, up to retries times, after the back-off of MiningOptions (or
// the wait its reply asked for in Retry-After); a query that still fails is reported and yields
// no keywords. When the service keeps refusing at the slowest pace (blockSignalsToStop refusals
// in a row there), the run stops itself as stop() does, the refused query and those waiting to
// be asked again reported as failed, and isBlocked() tells so.
class KeywordMiner : public QObject
{
    Q_OBJECT
public:
    // A refused query asked to wait longer than this fails: the run would wait for it longer
    // than a person waits for a run.
    static constexpr std::chrono::milliseconds kLongestServiceWait{3'600'000};
    // A query refused this many times goes to the back of the line.
    static constexpr int kRefusalsToSetAside = 2;

    // The source must outlive the miner. The options are taken as they are; front ends check
    // their ranges (concurrency at least 1, maxQueries at least 0).
    KeywordMiner(const MiningOptions &options, QuerySource *source, QObject *parent = nullptr);
    ~KeywordMiner() override;

    // The level-0 queries for options, in the order they are planned and run: each distinct name,
    // then that name + separator + each suffix, leaving out texts planned already, and nothing
    // beyond options.maxQueries; cut, when given, tells whether more were left out. Takes time
    // and memory for the queries it returns, however many names and suffixes there are. Cannot
    // fail.
    static QList<MinedQuery> planFirstLevel(const MiningOptions &options, bool *cut = nullptr);

    // Takes the time and the alarm from clock instead of a SteadyMiningClock of the miner's own;
    // for tests that step time. Call before start(); the clock must outlive the miner.
    void setClock(MiningClock *clock);

    // Takes the draws for the back-off's jitter from uniform, which returns numbers from 0 up to
    // but not including 1, instead of QRandomGenerator. Call before start().
    void setRandom(std::function<double()> uniform);

    // Answers received by an earlier run of the same options that did not end, by query text,
    // so that this run continues it. A planned query whose text has a successful answer here is
    // completed from it when it is planned: it is not sent, takes no place among the queries in
    // flight and does not count for the interval, but it counts as a query answered for the
    // plan, progress and maxQueries, and reports in plan order like any other, so that the
    // keywords found are exactly those of a run that was never interrupted. queryArrived() is
    // not emitted for it (its answer is kept already). Failed results are ignored: those queries
    // are asked again. Does not touch the count of refusals in a row. Call before start().
    void setPriorAnswers(QHash<QString, QueryResult> answers);

    // Starts the run; signals follow from the event loop. Calling it again does nothing.
    void start();

    // Ends a run early: the queries in flight are cancelled and nothing more is started. Queries
    // already answered that were waiting for an earlier one to report are still reported, in
    // plan order (no deeper queries are planned from them); then finished() follows once, from
    // the event loop. What was reported stays reported. Does nothing when no run is going on
    // (not started, finished, or stopping already). Destroying a running miner cancels its
    // queries too, but reports nothing.
    void stop();

    bool isRunning() const;
    // Whether the run stopped itself because the service kept refusing its queries.
    bool isBlocked() const;
    MiningProgress progress() const;
    // The pace the run keeps now; the configured one before start().
    const MiningPace &pace() const { return m_pace; }
    // The wait a 429 or 503 reply asked for in Retry-After, the one that ends last, while it
    // lasts and the run is going on: every start is held for it (up to maxRetryDelay), and its
    // query is not asked again before it has passed. Empty otherwise.
    std::optional<ServiceWait> serviceWait() const;

signals:
    // A query the service answered, with its whole reply (every suggestion, also those found
    // earlier), as soon as it arrives, before the queries planned ahead of it have reported: in
    // the order answers arrive, once per query, not for the queries completed from prior answers.
    // An answer whose suggestions came pending (QueryResult::pending) comes as it is; its rows
    // are made one at a time as they are reported. For keeping answers safe early (a process
    // killed while answers wait for a slow earlier query to report loses none that this signal
    // delivered).
    void queryArrived(const queyu::MinedQuery &query, const queyu::QueryResult &result);
    // The keywords that one query found first, in its reply's order; a reply of more than 1 024
    // new keywords comes in several emissions, one after the other. Queries report in plan
    // order, so the rows of all emissions together are ordered by level, query index, position.
    void keywordsFound(const queyu::MinedKeywordList &keywords);
    // A query failed for good, after its retries; reported in plan order like keywordsFound.
    void queryFailed(const queyu::MinedQuery &query, const queyu::QueryResult &result);
    // A failed attempt that will be tried again.
    void queryRetrying(const queyu::MinedQuery &query, const queyu::QueryResult &result);
    // The service refused a query; it went back in line. Emitted when the refusal comes, also
    // for the one that stops the run (whose queryFailed() follows in plan order).
    void queryRefused(const queyu::MinedQuery &query, const queyu::QueryResult &result);
    // Emitted once, after every planned query has reported, or after stop().
    void finished();

private:
    struct PlannedQuery
    {
        MinedQuery query;
        int failures = 0;                  // failures that are no refusals, so far
        int refusals = 0;                  // refusals so far
        std::chrono::nanoseconds sentAt{}; // the start of the latest attempt, on m_clock
        bool prior = false;                // completed from a prior answer, never sent
    };

    void plan(const QString &seed, const QString &text, int level);
    void pump();
    int handOverLimit();
    void takeBackWaiting(std::chrono::nanoseconds now);
    void startQuery(int index, std::chrono::nanoseconds now);
    void onFinished(quint64 id, const QueryResult &result);
    void complete(int index, const QueryResult &result);
    void report();
    void reportOne(const PlannedQuery &entry, const QueryResult &result);
    void skipPriorAnswers();
    void finishStopped();
    void finish();
    void wakeAt(std::chrono::nanoseconds moment);
    void onAlarm();
    bool shouldRetry(const PlannedQuery &entry, const QueryResult &result) const;
    std::chrono::nanoseconds retryWait(const PlannedQuery &entry, const QueryResult &result);
    bool isRefusal(const QueryResult &result) const;

    MiningOptions m_options;
    QuerySource *m_source;
    // The planned queries not reported yet, numbered by plan index; they report in that order.
    ReorderBuffer<PlannedQuery, QueryResult> m_plan;
    // The level-0 texts, also those left out because of maxQueries. Deeper texts are keywords
    // found for the first time, so m_foundKeywords already tells them apart from each other.
    QSet<QString> m_firstLevelTexts;
    QSet<KeywordDigest> m_foundKeywords;
    KeywordDigester m_digester;
    QHash<quint64, int> m_running;              // query id -> plan index
    QHash<QString, QueryResult> m_priorAnswers; // by query text; successful ones only
    WaitingQueries m_waiting;                   // retries, refused and taken-back queries
    // Plan index -> the latest refusal, of the refused queries waiting to be asked again.
    QHash<int, QueryResult> m_refusedWaiting;
    UnexpectedReplyWatch m_unexpectedReplies;
    int m_nextToStart = 0;
    bool m_started = false;
    bool m_stopping = false;
    bool m_finished = false;
    bool m_pumping = false;
    bool m_blocked = false;
    MiningPace m_pace;
    ServiceHold m_hold;         // the waits asked for in Retry-After; on m_clock
    int m_sourceLimit = 0;      // the running limit last given to the source
    bool m_sourceWaits = false; // whether the source holds to it (queries may be handed ahead)
    std::function<double()> m_random;
    std::unique_ptr<SteadyMiningClock> m_ownClock; // unless setClock() gave another
    MiningClock *m_clock = nullptr;
    std::optional<std::chrono::nanoseconds> m_alarm;     // the moment m_clock's alarm is set for
    std::optional<std::chrono::nanoseconds> m_lastStart; // on m_clock
    MiningProgress m_progress;
};

} // namespace queyu
