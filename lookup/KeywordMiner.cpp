#include "KeywordMiner.h"

#include "QuerySource.h"

#include <algorithm>

namespace queyu {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

namespace {

// The first limit level-0 texts with their seeds, in plan order, each text once. Stops as soon
// as it has them, so a long list of names costs no more than the texts planned.
QList<std::pair<QString, QString>> firstLevelTexts(const MiningOptions &options, qsizetype limit)
{
    QList<std::pair<QString, QString>> texts;
    QSet<QString> seen;
    const auto add = [&](const QString &seed, const QString &text) {
        if (texts.size() < limit && !seen.contains(text)) {
            seen.insert(text);
            texts.append({seed, text});
        }
    };
    for (const QString &name : options.names) {
        if (texts.size() >= limit)
            break;
        add(name, name);
        for (const QString &suffix : options.suffixes) {
            if (texts.size() >= limit)
                break;
            add(name, name + options.separator + suffix);
        }
    }
    return texts;
}

// One text more than can be planned, to tell whether the limit cut the level-0 texts.
qsizetype firstLevelLimit(const MiningOptions &options)
{
    return qsizetype(std::max(0, options.maxQueries)) + 1;
}

// Transport failures and server errors may pass; anything else would only fail again.
bool isTransient(const QueryResult &result)
{
    switch (result.failure) {
    case QueryFailure::NameLookup:
    case QueryFailure::ConnectionRefused:
    case QueryFailure::ConnectionLost:
    case QueryFailure::Timeout:
    case QueryFailure::BadReply:
    case QueryFailure::Other:
        return true;
    case QueryFailure::HttpStatus:
        return result.httpStatus >= 500 && result.httpStatus <= 599;
    case QueryFailure::None:
    case QueryFailure::Redirect:
    case QueryFailure::UnexpectedReply:
    case QueryFailure::NameTooLong:
    case QueryFailure::ReplyTooLarge:
        break;
    }
    return false;
}

} // namespace

KeywordMiner::KeywordMiner(const MiningOptions &options, QuerySource *source, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_source(source)
{
    m_wakeTimer.setSingleShot(true);
    m_wakeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeTimer, &QTimer::timeout, this, &KeywordMiner::pump);
    connect(m_source, &QuerySource::finished, this, &KeywordMiner::onFinished);
}

KeywordMiner::~KeywordMiner()
{
    for (auto running = m_running.cbegin(); running != m_running.cend(); ++running)
        m_source->cancel(running.key());
}

QList<MinedQuery> KeywordMiner::planFirstLevel(const MiningOptions &options, bool *cut)
{
    QList<MinedQuery> queries;
    const auto texts = firstLevelTexts(options, firstLevelLimit(options));
    for (const auto &[seed, text] : texts) {
        if (queries.size() >= options.maxQueries)
            break;
        queries.append(MinedQuery{seed, text, 0, int(queries.size())});
    }
    if (cut)
        *cut = texts.size() > queries.size();
    return queries;
}

void KeywordMiner::start()
{
    if (m_started)
        return;
    m_started = true;
    m_clock.start();
    for (const auto &[seed, text] : firstLevelTexts(m_options, firstLevelLimit(m_options)))
        plan(seed, text, 0);
    // Nothing is started or reported from inside start().
    QMetaObject::invokeMethod(this, &KeywordMiner::pump, Qt::QueuedConnection);
}

void KeywordMiner::stop()
{
    if (!isRunning() || m_stopping)
        return;
    m_stopping = true;
    for (auto running = m_running.cbegin(); running != m_running.cend(); ++running)
        m_source->cancel(running.key());
    m_running.clear();
    m_retries.clear();
    m_wakeTimer.stop();
    // Reported from the event loop, also when stop() is called from a receiver of a signal.
    QMetaObject::invokeMethod(this, &KeywordMiner::finishStopped, Qt::QueuedConnection);
}

void KeywordMiner::finishStopped()
{
    // The queries that had ended report in plan order; the others are given up.
    while (!m_plan.empty()) {
        if (!m_plan.front().done) {
            m_plan.pop_front();
            ++m_nextToReport;
        }
        report();
    }
    m_finished = true;
    emit finished();
}

bool KeywordMiner::isRunning() const
{
    return m_started && !m_finished;
}

MiningProgress KeywordMiner::progress() const
{
    return m_progress;
}

void KeywordMiner::plan(const QString &seed, const QString &text, int level)
{
    // A deeper text is a keyword just found for the first time: it can match a level-0 text but
    // no other planned one, so only the level-0 texts need a set of their own, and only when
    // deeper levels follow (firstLevelTexts() has already left out repeated level-0 texts).
    if (m_firstLevelTexts.contains(text))
        return;
    if (level == 0 && m_options.depth > 0)
        m_firstLevelTexts.insert(text);
    if (m_progress.planned >= m_options.maxQueries) {
        ++m_progress.skipped;
        return;
    }
    PlannedQuery entry;
    entry.query = MinedQuery{seed, text, level, m_progress.planned};
    m_plan.push_back(std::move(entry));
    ++m_progress.planned;
}

void KeywordMiner::pump()
{
    if (m_pumping || m_stopping || m_finished || !m_started)
        return;
    m_pumping = true;
    const int concurrency = std::max(1, m_options.concurrency);
    const nanoseconds interval = m_options.interval;
    while (m_running.size() < concurrency) {
        const nanoseconds now{m_clock.nsecsElapsed()};
        // A retry that is due goes first: the queries after it wait for it to report.
        qsizetype retry = -1;
        for (qsizetype i = 0; i < m_retries.size(); ++i) {
            if (m_retries[i].due <= now
                && (retry < 0 || m_retries[i].index < m_retries[retry].index))
                retry = i;
        }
        if (retry < 0 && m_nextToStart >= m_progress.planned)
            break;
        if (interval > nanoseconds::zero() && m_lastStart && now - *m_lastStart < interval) {
            wakeAfter(*m_lastStart + interval - now);
            break;
        }
        const int index = retry >= 0 ? m_retries.takeAt(retry).index : m_nextToStart++;
        m_lastStart = now;
        startQuery(index);
    }
    if (m_running.size() < concurrency && !m_retries.isEmpty()) {
        const auto earliest = std::min_element(m_retries.cbegin(), m_retries.cend(),
            [](const Retry &a, const Retry &b) { return a.due < b.due; });
        wakeAfter(
            std::max(nanoseconds::zero(), earliest->due - nanoseconds{m_clock.nsecsElapsed()}));
    }
    m_pumping = false;

    if (m_plan.empty() && m_running.isEmpty() && m_retries.isEmpty()) {
        m_finished = true;
        m_wakeTimer.stop();
        emit finished();
    }
}

KeywordMiner::PlannedQuery &KeywordMiner::planned(int index)
{
    return m_plan[size_t(index - m_nextToReport)];
}

void KeywordMiner::startQuery(int index)
{
    PlannedQuery &entry = planned(index);
    ++entry.attempts;
    m_running.insert(m_source->start(entry.query.query), index);
}

void KeywordMiner::wakeAfter(nanoseconds delay)
{
    // Round up, so the timer never fires before the moment it waits for.
    const auto ms = std::chrono::ceil<milliseconds>(delay);
    if (m_wakeTimer.isActive() && m_wakeTimer.remainingTime() <= ms.count())
        return;
    m_wakeTimer.start(ms);
}

bool KeywordMiner::shouldRetry(const PlannedQuery &entry, const QueryResult &result) const
{
    return !result.ok() && entry.attempts <= m_options.retries && isTransient(result);
}

void KeywordMiner::onFinished(quint64 id, const QueryResult &result)
{
    const auto running = m_running.constFind(id);
    if (running == m_running.cend())
        return;
    const int index = running.value();
    m_running.erase(running);

    PlannedQuery &entry = planned(index);
    if (shouldRetry(entry, result)) {
        const nanoseconds delay = m_options.retryDelay * (1LL << std::min(entry.attempts - 1, 20));
        m_retries.append(Retry{nanoseconds{m_clock.nsecsElapsed()} + delay, index});
        ++m_progress.retried;
        emit queryRetrying(entry.query, result);
    } else {
        entry.done = true;
        entry.result = std::make_unique<QueryResult>(result);
        ++m_progress.done;
        ++(result.ok() ? m_progress.answered : m_progress.failed);
        report();
    }
    pump();
}

void KeywordMiner::report()
{
    while (!m_plan.empty() && m_plan.front().done) {
        // A reported query leaves the plan: nothing refers to it any more.
        const PlannedQuery entry = std::move(m_plan.front());
        m_plan.pop_front();
        ++m_nextToReport;
        const MinedQuery &query = entry.query;
        const QueryResult &result = *entry.result;
        if (!result.ok()) {
            emit queryFailed(query, result);
            continue;
        }
        MinedKeywordList found;
        for (qsizetype i = 0; i < result.suggestions.size(); ++i) {
            const Suggestion &suggestion = result.suggestions[i];
            const KeywordDigest digest = KeywordDigest::of(suggestion.keyword);
            if (m_foundKeywords.contains(digest))
                continue;
            m_foundKeywords.insert(digest);
            found.append(MinedKeyword{query.seed, query.query, query.level, int(i + 1),
                suggestion.keyword, suggestion.count});
            if (query.level < m_options.depth && !m_stopping
                && !suggestion.keyword.trimmed().isEmpty())
                plan(query.seed, suggestion.keyword, query.level + 1);
        }
        m_progress.keywords += int(found.size());
        if (!found.isEmpty())
            emit keywordsFound(found);
    }
}

} // namespace queyu
