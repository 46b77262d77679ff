#include "KeywordMiner.h"

#include "MiningBackOff.h"
#include "QueryRefusal.h"
#include "QuerySource.h"

#include <QRandomGenerator>
#include <algorithm>

namespace queyu {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

namespace {

// Rows reported in one keywordsFound() at most: a reply of 50 000 terms goes out in slices, so
// that neither the rows nor what a receiver makes of them (the written lines) are held whole.
constexpr qsizetype kReportSlice = 1024;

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

// A reply that asks the client to slow down, where a Retry-After applies to every request.
bool isThrottled(const QueryResult &result)
{
    return result.failure == QueryFailure::HttpStatus
        && (result.httpStatus == 429 || result.httpStatus == 503);
}

} // namespace

KeywordMiner::KeywordMiner(const MiningOptions &options, QuerySource *source, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_source(source)
    , m_pace(options)
    , m_hold(options.maxRetryDelay)
    , m_random([] { return QRandomGenerator::global()->generateDouble(); })
    , m_ownClock(std::make_unique<SteadyMiningClock>())
{
    connect(m_source, &QuerySource::finished, this, &KeywordMiner::onFinished);
    setClock(m_ownClock.get());
}

KeywordMiner::~KeywordMiner()
{
    for (auto running = m_running.cbegin(); running != m_running.cend(); ++running)
        m_source->cancel(running.key());
    m_clock->clearAlarm();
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

void KeywordMiner::setClock(MiningClock *clock)
{
    if (m_started || clock == m_clock)
        return;
    if (m_clock)
        disconnect(m_clock, nullptr, this, nullptr);
    m_clock = clock;
    connect(m_clock, &MiningClock::alarm, this, &KeywordMiner::onAlarm);
}

void KeywordMiner::setRandom(std::function<double()> uniform)
{
    if (!m_started && uniform)
        m_random = std::move(uniform);
}

void KeywordMiner::setPriorAnswers(QHash<QString, QueryResult> answers)
{
    if (m_started)
        return;
    for (auto answer = answers.begin(); answer != answers.end();) {
        if (answer->ok())
            ++answer;
        else
            answer = answers.erase(answer);
    }
    m_priorAnswers = std::move(answers);
}

void KeywordMiner::start()
{
    if (m_started)
        return;
    m_started = true;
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
    m_waiting.clear();
    m_refusedWaiting.clear();
    m_clock->clearAlarm();
    m_alarm.reset();
    // Reported from the event loop, also when stop() is called from a receiver of a signal.
    QMetaObject::invokeMethod(this, &KeywordMiner::finishStopped, Qt::QueuedConnection);
}

bool KeywordMiner::isRunning() const
{
    return m_started && !m_finished;
}

bool KeywordMiner::isBlocked() const
{
    return m_blocked;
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
    const int index = m_plan.add(PlannedQuery{MinedQuery{seed, text, level, m_progress.planned}});
    ++m_progress.planned;
    const auto prior = m_priorAnswers.constFind(text);
    if (prior != m_priorAnswers.cend()) {
        // Reported by report() once the queries before it have; pump() steps over it.
        m_plan.item(index).prior = true;
        m_plan.put(index, *prior);
        ++m_progress.done;
        ++m_progress.answered;
    }
}

void KeywordMiner::skipPriorAnswers()
{
    // A query no longer held was reported without being started: only prior answers are.
    while (m_nextToStart < m_progress.planned
        && (!m_plan.holds(m_nextToStart) || m_plan.item(m_nextToStart).prior))
        ++m_nextToStart;
}

void KeywordMiner::pump()
{
    if (m_pumping || m_stopping || m_finished || !m_started)
        return;
    m_pumping = true;
    // Prior answers planned at start() or by the last report wait for nothing.
    report();
    // The pace may change while this runs (an answer that arrives from inside a start): it is
    // read anew at each step.
    while (m_running.size() < handOverLimit() && !m_stopping) {
        const nanoseconds interval = m_pace.interval();
        skipPriorAnswers();
        const nanoseconds now = m_clock->now();
        // A query due again goes first: the queries after it wait for it to report. One set
        // aside waits for every other.
        const bool due = m_waiting.hasDue(now);
        const bool fresh = m_nextToStart < m_progress.planned;
        if (!due && !fresh && !m_waiting.hasSetAside())
            break;
        if (const auto held = m_hold.heldUntil(now)) {
            wakeAt(*held);
            break;
        }
        if (interval > nanoseconds::zero() && m_lastStart && now - *m_lastStart < interval) {
            wakeAt(*m_lastStart + interval);
            break;
        }
        const int index = due ? m_waiting.takeDue(now)
            : fresh           ? m_nextToStart++
                              : m_waiting.takeSetAside();
        m_refusedWaiting.remove(index);
        m_lastStart = now;
        startQuery(index, now);
    }
    // A query not due yet wakes the miner when it is. One that is due and still waits is held by
    // the interval or a pause, whose end the loop has already set the alarm for; waking for it
    // before then would only spin.
    if (m_running.size() < handOverLimit() && !m_stopping) {
        if (const auto nextDue = m_waiting.nextDue(m_clock->now()))
            wakeAt(*nextDue);
    }
    m_pumping = false;

    if (!m_stopping && m_plan.isEmpty() && m_running.isEmpty() && m_waiting.isEmpty())
        finish();
}

int KeywordMiner::handOverLimit()
{
    const int concurrency = m_pace.concurrency();
    if (concurrency != m_sourceLimit) {
        m_sourceLimit = concurrency;
        m_sourceWaits = m_source->setRunningLimit(concurrency);
    }
    // Queries handed ahead keep the source busy while this thread waits for its turn on a busy
    // machine; with an interval, the start times are the miner's to keep.
    const bool ahead = m_sourceWaits && m_pace.interval() == milliseconds::zero();
    return ahead ? 2 * concurrency : concurrency;
}

void KeywordMiner::takeBackWaiting(nanoseconds now)
{
    if (!m_sourceWaits)
        return;
    const QList<quint64> ids = m_source->takeBackWaiting();
    for (const quint64 id : ids) {
        const auto running = m_running.constFind(id);
        if (running == m_running.cend())
            continue;
        // Due at once, like the refused query: pump() starts them, lowest plan index first, when
        // the pace and the pause allow.
        m_waiting.addDue(running.value(), now);
        m_running.erase(running);
    }
}

void KeywordMiner::startQuery(int index, nanoseconds now)
{
    PlannedQuery &entry = m_plan.item(index);
    entry.sentAt = now;
    m_running.insert(m_source->start(entry.query.query), index);
}

void KeywordMiner::wakeAt(nanoseconds moment)
{
    if (m_alarm && *m_alarm <= moment)
        return;
    m_alarm = moment;
    m_clock->setAlarm(moment);
}

void KeywordMiner::onAlarm()
{
    m_alarm.reset();
    pump();
}

bool KeywordMiner::shouldRetry(const PlannedQuery &entry, const QueryResult &result) const
{
    // A wait longer than the miner accepts is not cut short: the query fails instead.
    return !result.ok() && entry.failures <= m_options.retries && isTransientFailure(result)
        && (!result.retryAfter || *result.retryAfter <= m_options.maxRetryDelay);
}

nanoseconds KeywordMiner::retryWait(const PlannedQuery &entry, const QueryResult &result)
{
    if (result.retryAfter)
        return std::max(*result.retryAfter, milliseconds::zero());
    return backOffWait(m_options, entry.failures, m_random());
}

bool KeywordMiner::isRefusal(const QueryResult &result) const
{
    // A page instead of suggestions is one query's failure, unless most queries get one.
    return queyu::isRefusal(result, m_source->serviceHost())
        || (result.failure == QueryFailure::UnexpectedReply && m_unexpectedReplies.isMost());
}

std::optional<ServiceWait> KeywordMiner::serviceWait() const
{
    if (!isRunning() || m_stopping)
        return std::nullopt;
    return m_hold.wait(m_clock->now());
}

void KeywordMiner::onFinished(quint64 id, const QueryResult &result)
{
    const auto running = m_running.constFind(id);
    if (running == m_running.cend())
        return;
    const int index = running.value();
    m_running.erase(running);

    const nanoseconds now = m_clock->now();
    PlannedQuery &entry = m_plan.item(index);
    m_unexpectedReplies.note(index, result);
    const bool throttled = isThrottled(result) && result.retryAfter;
    const bool waitAccepted = !result.retryAfter || *result.retryAfter <= kLongestServiceWait;
    if (throttled)
        m_hold.onWaitAsked(now, *result.retryAfter, waitAccepted);
    const bool refused = isRefusal(result);
    // Nothing handed ahead has been sent since the refusal came; none is, at the pace before it.
    if (refused)
        takeBackWaiting(now);
    bool paceChanged = false;
    if (result.ok()) {
        paceChanged = m_pace.onAnswer();
    } else if (refused) {
        ++m_progress.refused;
        ++entry.refusals;
        paceChanged = m_pace.onRefusal(now, entry.sentAt);
    } else {
        ++entry.failures;
    }
    if (paceChanged && !m_pumping) {
        // The alarm may be set for a start at the pace before; pump() sets the one due now.
        m_clock->clearAlarm();
        m_alarm.reset();
    }

    const bool blocked = refused && m_options.blockSignalsToStop > 0
        && m_pace.refusalsAtSlowest() >= m_options.blockSignalsToStop;
    if (!blocked && refused && waitAccepted) {
        if (throttled && *result.retryAfter > m_options.maxRetryDelay) {
            // Asked again once the whole wait has passed; the others go on after the pause.
            m_waiting.addDue(index, now + *result.retryAfter);
        } else if (entry.refusals >= kRefusalsToSetAside) {
            m_waiting.setAside(index);
        } else {
            // First in line: a due query starts before any new one. The pause its Retry-After
            // set holds it with the others.
            m_waiting.addDue(index, now);
        }
        m_refusedWaiting.insert(index, result);
        emit queryRefused(entry.query, result);
    } else if (!blocked && !refused && shouldRetry(entry, result)) {
        m_waiting.addDue(index, now + retryWait(entry, result));
        ++m_progress.retried;
        emit queryRetrying(entry.query, result);
    } else {
        if (refused)
            emit queryRefused(entry.query, result);
        if (waitAccepted) {
            complete(index, result);
        } else {
            QueryResult failed = result;
            const QString asked = QString::number((failed.retryAfter->count() + 999) / 1000);
            failed.message = failed.message.isEmpty()
                ? tr("the service asked to wait %1 s").arg(asked)
                : tr("%1; the service asked to wait %2 s").arg(failed.message, asked);
            complete(index, failed);
        }
        if (blocked) {
            // The queries the service refused fail with it, in plan order; those answered so
            // far still report, from stop().
            QList<int> waiting = m_refusedWaiting.keys();
            std::sort(waiting.begin(), waiting.end());
            for (const int other : std::as_const(waiting))
                complete(other, m_refusedWaiting.value(other));
            m_blocked = true;
            stop();
            return;
        }
        report();
    }
    pump();
}

void KeywordMiner::complete(int index, const QueryResult &result)
{
    m_plan.put(index, result);
    ++m_progress.done;
    ++(result.ok() ? m_progress.answered : m_progress.failed);
    if (result.ok()) {
        const MinedQuery query = m_plan.item(index).query; // a receiver may change the plan
        emit queryArrived(query, result);
    }
}

void KeywordMiner::report()
{
    // A reported query leaves the plan: nothing refers to it any more.
    while (m_plan.isNextReady()) {
        const auto [entry, result] = m_plan.takeNext();
        reportOne(entry, result);
    }
}

void KeywordMiner::reportOne(const PlannedQuery &entry, const QueryResult &result)
{
    const MinedQuery &query = entry.query;
    if (!result.ok()) {
        emit queryFailed(query, result);
        return;
    }
    const SuggestionList &suggestions = result.suggestions;
    const PendingSuggestions *const pending = result.pending.get();
    const qsizetype total = pending ? pending->size() : suggestions.size();
    MinedKeywordList found;
    found.reserve(std::min(total, kReportSlice));
    const auto emitFound = [&] {
        m_progress.keywords += int(found.size());
        emit keywordsFound(found);
        found.clear(); // keeps its capacity: the receivers hold their own copies
    };
    Suggestion made; // a pending suggestion, made when its turn comes
    for (qsizetype i = 0; i < total; ++i) {
        const Suggestion &suggestion = pending ? (made = pending->at(i)) : suggestions[i];
        const qsizetype known = m_foundKeywords.size();
        m_foundKeywords.insert(m_digester(suggestion.keyword));
        if (m_foundKeywords.size() == known)
            continue;
        found.append(MinedKeyword{query.seed, query.query, query.level, int(i + 1),
            suggestion.keyword, suggestion.count});
        if (query.level < m_options.depth && !m_stopping && !suggestion.keyword.trimmed().isEmpty())
            plan(query.seed, suggestion.keyword, query.level + 1);
        if (found.size() == kReportSlice)
            emitFound();
    }
    if (!found.isEmpty())
        emitFound();
}

void KeywordMiner::finishStopped()
{
    // The queries that had ended report in plan order; the others are given up.
    while (!m_plan.isEmpty()) {
        if (!m_plan.isNextReady())
            m_plan.dropNext();
        report();
    }
    finish();
}

void KeywordMiner::finish()
{
    m_finished = true;
    m_clock->clearAlarm();
    m_alarm.reset();
    emit finished();
}

} // namespace queyu
