#pragma once

#include "KeywordDigest.h"
#include "MinedKeyword.h"
#include "MiningOptions.h"
#include "QueryResult.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <deque>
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
    int retried = 0;  // attempts repeated after a failure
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
// than interval. A query that fails with a transport failure or a 5xx status is tried again after
// a back-off, up to retries times; a query that still fails is reported and yields no keywords.
class KeywordMiner : public QObject
{
    Q_OBJECT
public:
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
    MiningProgress progress() const;

signals:
    // The keywords that one query found first, in its reply's order. Queries report in plan
    // order, so the rows of all emissions together are ordered by level, query index, position.
    void keywordsFound(const queyu::MinedKeywordList &keywords);
    // A query failed for good, after its retries; reported in plan order like keywordsFound.
    void queryFailed(const queyu::MinedQuery &query, const queyu::QueryResult &result);
    // A failed attempt that will be tried again.
    void queryRetrying(const queyu::MinedQuery &query, const queyu::QueryResult &result);
    // Emitted once, after every planned query has reported, or after stop().
    void finished();

private:
    struct PlannedQuery
    {
        MinedQuery query;
        int attempts = 0;
        bool done = false;
        // Kept from arrival until the query reports; a pointer, so that the many entries
        // already reported cost only its size.
        std::unique_ptr<QueryResult> result;
    };

    void plan(const QString &seed, const QString &text, int level);
    PlannedQuery &planned(int index); // a query not reported yet, by plan index
    void pump();
    void startQuery(int index);
    void onFinished(quint64 id, const QueryResult &result);
    void report();
    void finishStopped();
    void wakeAfter(std::chrono::nanoseconds delay);
    bool shouldRetry(const PlannedQuery &entry, const QueryResult &result) const;

    MiningOptions m_options;
    QuerySource *m_source;
    // The planned queries not reported yet, from index m_nextToReport on. A deque: it grows at
    // the back and shrinks at the front without copying what it holds.
    std::deque<PlannedQuery> m_plan;
    // The level-0 texts, also those left out because of maxQueries. Deeper texts are keywords
    // found for the first time, so m_foundKeywords already tells them apart from each other.
    QSet<QString> m_firstLevelTexts;
    QSet<KeywordDigest> m_foundKeywords;
    QHash<quint64, int> m_running; // query id -> plan index
    struct Retry
    {
        std::chrono::nanoseconds due; // on m_clock
        int index;
    };
    QList<Retry> m_retries;
    int m_nextToStart = 0;
    int m_nextToReport = 0;
    bool m_started = false;
    bool m_stopping = false;
    bool m_finished = false;
    bool m_pumping = false;
    QElapsedTimer m_clock;
    std::optional<std::chrono::nanoseconds> m_lastStart; // on m_clock
    QTimer m_wakeTimer;
    MiningProgress m_progress;
};

} // namespace queyu
