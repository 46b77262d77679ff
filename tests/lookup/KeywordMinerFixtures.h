#pragma once

// What the keyword miner's tests share: runs of a miner to their end over the fake source, a
// recorder of what it reports, and a small suggestion graph.
#include "FakeQuerySource.h"
#include "KeywordMiner.h"
#include "ManualMiningClock.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <optional>

namespace queyu::test {

using Answers = QHash<QString, QueryResult>;

struct Run
{
    MinedKeywordList rows;
    QStringList failed;
    QStringList events; // "rows <query>" and "failed <query>", in the order they were reported
    MiningProgress progress;
    bool blocked = false;
};

// Runs a miner over the source to its end, answering in the given order. When checkBusy is set,
// checks before each answer that the miner keeps concurrency queries in flight while queries
// planned are waiting to start.
inline Run mine(const MiningOptions &options, FakeQuerySource &source,
    FakeQuerySource::Order order = FakeQuerySource::Order::Fifo, quint32 seed = 1,
    bool checkBusy = false, const Answers &prior = {})
{
    Run run;
    KeywordMiner miner(options, &source);
    miner.setPriorAnswers(prior);
    bool finished = false;
    QObject::connect(&miner, &KeywordMiner::keywordsFound, [&](const MinedKeywordList &rows) {
        run.rows += rows;
        run.events.append(QStringLiteral("rows ") + rows.constFirst().query);
    });
    QObject::connect(
        &miner, &KeywordMiner::queryFailed, [&](const MinedQuery &query, const QueryResult &) {
            run.failed.append(query.query);
            run.events.append(QStringLiteral("failed ") + query.query);
        });
    QObject::connect(&miner, &KeywordMiner::finished, [&] { finished = true; });
    QRandomGenerator random(seed);
    miner.start();
    for (int guard = 0; !finished && guard < 100'000; ++guard) {
        QCoreApplication::processEvents();
        if (checkBusy && source.inFlight() > 0
            && miner.progress().planned - miner.progress().done > source.inFlight()) {
            // Only queries waiting for a retry may keep a slot empty.
            // A source that holds to the running limit is handed as many queries again ahead.
            const int handed = options.concurrency * (source.waits ? 2 : 1);
            if (miner.progress().retried == 0 && source.inFlight() != handed) {
                qWarning("only %d of %d queries in flight", source.inFlight(), handed);
                return {};
            }
        }
        source.answerOne(order, random);
    }
    run.progress = miner.progress();
    run.blocked = miner.isBlocked();
    return run;
}

// Records what a miner reports, as mine() does, for tests that drive the miner step by step.
struct Recorder
{
    QStringList events; // "rows <query>", "failed <query>", "finished"
    MinedKeywordList rows;
    int finished = 0;

    explicit Recorder(KeywordMiner &miner)
    {
        QObject::connect(&miner, &KeywordMiner::keywordsFound, [this](const MinedKeywordList &r) {
            rows += r;
            events.append(QStringLiteral("rows ") + r.constFirst().query);
        });
        QObject::connect(&miner, &KeywordMiner::queryFailed,
            [this](const MinedQuery &query, const QueryResult &) {
                events.append(QStringLiteral("failed ") + query.query);
            });
        QObject::connect(&miner, &KeywordMiner::finished, [this] {
            ++finished;
            events.append(QStringLiteral("finished"));
        });
    }
};

// Runs a miner to its end on a clock that the run steps: each query is answered replyTime after
// it started, and time jumps to the next answer or alarm whenever nothing is left to do at once.
// Returns the schedule of starts, "<ms> <text>" each; blocked, when given, tells whether the run
// stopped itself because the service kept refusing.
inline QStringList mineOnClock(const MiningOptions &options, FakeQuerySource &source,
    std::chrono::milliseconds replyTime, double jitter = 0.5, const Answers &prior = {},
    bool *blocked = nullptr)
{
    ManualMiningClock clock;
    source.clock = &clock;
    KeywordMiner miner(options, &source);
    miner.setPriorAnswers(prior);
    miner.setClock(&clock);
    miner.setRandom([jitter] { return jitter; });
    bool finished = false;
    QObject::connect(&miner, &KeywordMiner::finished, [&] { finished = true; });
    miner.start();
    for (int guard = 0; !finished && guard < 10'000; ++guard) {
        QCoreApplication::processEvents();
        if (const quint64 id = source.startedBy(clock.now() - replyTime)) {
            source.answerId(id);
            continue;
        }
        std::optional<std::chrono::nanoseconds> next = clock.alarmTime();
        if (const auto started = source.earliestStart())
            next = std::min(next.value_or(*started + replyTime), *started + replyTime);
        if (!next) {
            QCoreApplication::processEvents();
            continue;
        }
        clock.advance(*next - clock.now());
    }
    source.clock = nullptr;
    if (blocked)
        *blocked = miner.isBlocked();
    // The miner wakes for a reason: a start, a retry or an answer due then, never to spin.
    if (clock.rings() > source.started.size() + 2)
        return {QStringLiteral("the alarm rang %1 times").arg(clock.rings())};
    return finished ? source.schedule : QStringList{QStringLiteral("did not finish")};
}

inline QueryResult failure(QueryFailure kind, int status = 0,
    std::optional<std::chrono::milliseconds> retryAfter = {}, const QString &location = {})
{
    QueryResult result;
    result.failure = kind;
    result.httpStatus = status;
    result.message = QStringLiteral("failed");
    result.retryAfter = retryAfter;
    result.redirectLocation = location;
    return result;
}

inline SuggestionList terms(const QStringList &keywords)
{
    SuggestionList list;
    for (const QString &keyword : keywords)
        list.append(Suggestion{keyword, QString::number(keyword.size())});
    return list;
}

inline MiningOptions quickOptions()
{
    MiningOptions options;
    options.interval = std::chrono::milliseconds(0);
    options.retryDelay = std::chrono::milliseconds(0);
    return options;
}

// A small suggestion graph with duplicates within and across levels:
//   a -> ab, ac, a          ab -> abc, ac, abd       ac -> acd, ab
//   b -> ba, ab             ba -> bab, a             abc -> abcd      others -> nothing
inline QHash<QString, SuggestionList> graph()
{
    return {
        {QStringLiteral("a"), terms({"ab", "ac", "a"})},
        {QStringLiteral("b"), terms({"ba", "ab"})},
        {QStringLiteral("ab"), terms({"abc", "ac", "abd"})},
        {QStringLiteral("ac"), terms({"acd", "ab"})},
        {QStringLiteral("ba"), terms({"bab", "a"})},
        {QStringLiteral("abc"), terms({"abcd"})},
    };
}

inline QString describe(const MinedKeywordList &rows)
{
    QStringList lines;
    for (const MinedKeyword &row : rows)
        lines.append(QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(row.seed, row.query)
                         .arg(row.level)
                         .arg(row.position)
                         .arg(row.keyword));
    return lines.join(u' ');
}

} // namespace queyu::test
