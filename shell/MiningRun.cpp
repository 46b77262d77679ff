/*
 * Carries one mining run: joins a KeywordMiner to its query source, gathers what the miner reports
 * and words it for display. begin() comes before start(), since it hands over earlier answers and
 * attaches the recorder. The miner's signals then fill m_pending, which takeRows() empties, and
 * m_failures, which stays for the texts shown at the end. History is optional: without a store
 * nothing is recorded and no row is marked.
 */
#include "MiningRun.h"

#include "HistoryStore.h"
#include "QueryFailureReason.h"
#include "QuerySource.h"
#include "RunRecorder.h"
#include "RunResumption.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace queyu {

namespace {

// Failed queries listed by name in the status tooltip; the rest are counted.
constexpr int kListedFailures = 20;

// How far the plan is counted ahead at most, whatever the limit.
constexpr int kPlanCountedAhead = 100'000;

// Drops the seconds from an hour up: 95 s gives 1 分 35 秒, 3725 s gives 1 小时 2 分, as 3725 % 3600 =
// 125 and 125 / 60 = 2.
QString durationText(std::chrono::seconds duration)
{
    const qint64 s = duration.count();
    if (s < 60)
        return QStringLiteral("%1 秒").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 分 %2 秒").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 小时 %2 分").arg(s / 3600).arg(s % 3600 / 60);
}

// "已放慢至 每 2 秒 1 次（服务限速）" while the service makes the run slow down; empty at the pace
// asked for.
QString paceText(const MiningPace &pace)
{
    const QString words = pace.describe(
        QStringLiteral("每 %1 秒 1 次"), QStringLiteral("同时 %1 个"), QStringLiteral("，"));
    return words.isEmpty() ? QString() : QStringLiteral("已放慢至 %1（服务限速）").arg(words);
}

// "服务要求等待 60 秒，还剩 45 秒" while a Retry-After holds the run.
QString waitText(const ServiceWait &wait)
{
    const auto seconds = [](std::chrono::milliseconds duration) {
        // Rounded up, so 44,200 ms left reads 45 and the last fraction of a second reads 1, not 0.
        return std::chrono::ceil<std::chrono::seconds>(duration).count();
    };
    return QStringLiteral("服务要求等待 %1 秒，还剩 %2 秒")
        .arg(seconds(wait.asked))
        .arg(seconds(wait.left));
}

} // namespace

// The miner is given a raw pointer to the source, so m_source has to be initialised before m_miner
// and outlive it.
MiningRun::MiningRun(const MiningOptions &options, std::unique_ptr<QuerySource> source,
    HistoryStore *store, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_source(std::move(source))
    , m_miner(std::make_unique<KeywordMiner>(m_options, m_source.get()))
    , m_store(store)
{
    connect(m_miner.get(), &KeywordMiner::keywordsFound, this,
        [this](const MinedKeywordList &rows) { m_pending += rows; });
    connect(m_miner.get(), &KeywordMiner::queryFailed, this,
        [this](const MinedQuery &query, const QueryResult &result) {
            m_failures.append(Failure{query.query, queryFailureReason(result)});
        });
    connect(m_miner.get(), &KeywordMiner::finished, this, &MiningRun::onFinished);
}

MiningRun::~MiningRun()
{
    // The miner goes first, so no signal of it can reach the recorder while the run is closed.
    // m_ended keeps a run that finished from being closed again as interrupted.
    m_miner.reset();
    if (!m_ended && m_recorder)
        m_recorder->end(RunStatus::Interrupted);
}

// A new run that cannot be recorded goes on without history and returns true; only a resumed one
// fails, with the reason in error. m_recorder is set after success alone, so the other methods can
// take a non-null one to mean a recorded run.
bool MiningRun::begin(
    const QueryOptions &query, std::optional<RunResumption> resumption, QString *error)
{
    if (!m_store)
        return true;
    auto recorder = std::make_unique<RunRecorder>(m_store->path());
    if (!recorder->begin(m_options, query, resumption ? resumption->run.id : 0)) {
        if (resumption) {
            *error = recorder->error();
            return false;
        }
        return true;
    }
    if (resumption)
        m_miner->setPriorAnswers(std::move(resumption->priorAnswers));
    m_recorder = std::move(recorder);
    m_recorder->attach(m_miner.get());
    return true;
}

qint64 MiningRun::runId() const
{
    return m_recorder ? m_recorder->runId() : 0;
}

void MiningRun::start()
{
    m_elapsed.start();
    m_miner->start();
}

void MiningRun::stop()
{
    // Set before the miner is told, so onFinished() finds it even if the miner were to finish
    // within the call.
    m_stopped = true;
    m_miner->stop();
}

// A refusal by the service outranks a stop, so a run both refused and stopped is recorded as
// Refused. finished() is emitted last: by then the record is closed and endText() can tell of a
// history problem.
void MiningRun::onFinished()
{
    m_ended = true;
    if (m_recorder) {
        const RunStatus status = m_miner->isBlocked() ? RunStatus::Refused
            : m_stopped                               ? RunStatus::Interrupted
                                                      : RunStatus::Finished;
        if (!m_recorder->end(status))
            m_historyProblem = m_recorder->error();
    }
    emit finished();
}

// Hands over the rows gathered since the last call, leaving none behind. marks gets one entry for
// each row in the same order, but stays empty without a store, so its size has to be checked
// before indexing.
MinedKeywordList MiningRun::takeRows(QList<bool> *marks)
{
    MinedKeywordList rows;
    rows.swap(m_pending);
    marks->clear();
    if (!m_store)
        return rows;
    // Runs begun after this one are not "previous"; without a run of its own every run is.
    const qint64 before = m_recorder ? m_recorder->runId() : std::numeric_limits<qint64>::max();
    if (!m_newMarks || m_newMarks->beforeRunId() != before)
        m_newMarks.emplace(m_store->reader(), before);
    marks->reserve(rows.size());
    for (const MinedKeyword &row : rows)
        marks->append(m_newMarks->isNew(row.query, row.keyword));
    return rows;
}

QString MiningRun::progressText()
{
    const MiningProgress p = m_miner->progress();
    QString text = QStringLiteral("关键词 %1 · 失败 %2").arg(p.keywords).arg(p.failed);
    if (p.skipped > 0)
        text += QStringLiteral(" · 计划超出上限 %1 次，其余不查询").arg(m_options.maxQueries);
    // A wait asked for by the service hides the slower pace; only one of the two is shown.
    if (const auto wait = m_miner->serviceWait())
        text += QStringLiteral(" · ") + waitText(*wait);
    else if (const QString pace = paceText(m_miner->pace()); !pace.isEmpty())
        text += QStringLiteral(" · ") + pace;
    if (const auto left
        = m_timeLeft.update(p, std::chrono::milliseconds(m_elapsed.elapsed()), m_miner->pace()))
        text += QStringLiteral(" · 剩余约 %1").arg(durationText(*left));
    return text;
}

// Counts past the user's limit so the text can say by how much the plan exceeds it: with a limit
// of 500 and 1200 first-level queries it says 1200 against 500. An empty plan gives empty texts.
MiningPlanText MiningRun::planText(const MiningOptions &options)
{
    MiningOptions counted = options;
    counted.maxQueries = std::max(options.maxQueries, kPlanCountedAhead);
    bool beyond = false;
    const qsizetype first = KeywordMiner::planFirstLevel(counted, &beyond).size();
    if (first == 0)
        return {};
    const QString queries = QString::number(first) + (beyond ? QStringLiteral("+") : QString());
    const int limit = options.maxQueries;
    // With the limit at 100,000 the count can stop exactly there, so first > limit is false and
    // only beyond tells that there are more.
    if (first > limit || beyond) {
        const bool deeper = options.depth > 0;
        return {QStringLiteral("%1 %2 次，超出上限 %3")
                    .arg(deeper ? QStringLiteral("第一层") : QStringLiteral("计划"), queries)
                    .arg(limit),
            QStringLiteral("计划%1 %2 次查询，超出上限 %3：只查询前 %3 次")
                .arg(deeper ? QStringLiteral("第一层") : QString(), queries)
                .arg(limit)};
    }
    // Deeper levels query words not yet found, so the first level's count is only a lower bound.
    if (options.depth > 0) {
        return {QStringLiteral("计划至少 %1 次，上限 %2").arg(queries).arg(limit),
            QStringLiteral("计划至少 %1 次查询（第一层 %1 次，更深的层边挖边加），上限 %2")
                .arg(queries)
                .arg(limit)};
    }
    return {QStringLiteral("计划 %1 次，上限 %2").arg(queries).arg(limit),
        QStringLiteral("计划 %1 次查询，上限 %2").arg(queries).arg(limit)};
}

QString MiningRun::endText(int maxQueries) const
{
    const MiningProgress p = m_miner->progress();
    // Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2. The timer is never stopped,
    // so a later call words a longer time.
    const QString took = durationText(std::chrono::seconds((m_elapsed.elapsed() + 500) / 1000));
    QString text;
    if (m_miner->isBlocked()) {
        text = QStringLiteral("服务拒绝了查询，已停止：查询 %1 次，关键词 %2 个；请稍后再试")
                   .arg(p.done)
                   .arg(p.keywords);
    } else if (m_stopped) {
        text = QStringLiteral("已停止：查询 %1 次，关键词 %2 个").arg(p.done).arg(p.keywords);
    } else if (p.failed > 0 && p.answered == 0) {
        // The first failure speaks for all. Its prefix is cut off because the sentence around it
        // already says that the queries failed.
        QString why = m_failures.isEmpty() ? QString() : m_failures.first().reason;
        const QString prefix = QStringLiteral("查询失败：");
        if (why.startsWith(prefix))
            why.remove(0, prefix.size());
        text = QStringLiteral("全部 %1 次查询都失败了（%2）").arg(p.failed).arg(why);
    } else {
        text = QStringLiteral("完成：关键词 %1 个，用时 %2").arg(p.keywords).arg(took);
        if (p.failed > 0)
            text += QStringLiteral("，失败 %1 次").arg(p.failed);
    }
    if (!m_stopped && p.skipped > 0)
        text += QStringLiteral("；已达 %1 次上限，其余未查询").arg(maxQueries);
    if (!m_historyProblem.isEmpty())
        text += QStringLiteral("；历史未能记录：%1").arg(m_historyProblem);
    return text;
}

// Lists failures in the order they came: 23 of them give the heading, 20 lines and a last line
// counting the other 3.
QString MiningRun::failureList() const
{
    if (m_failures.isEmpty())
        return {};
    QStringList lines{QStringLiteral("失败的查询：")};
    for (qsizetype i = 0; i < std::min<qsizetype>(m_failures.size(), kListedFailures); ++i)
        lines << QStringLiteral("“%1” %2").arg(m_failures[i].query, m_failures[i].reason);
    if (m_failures.size() > kListedFailures)
        lines << QStringLiteral("……另有 %1 个").arg(m_failures.size() - kListedFailures);
    return lines.join(u'\n');
}

} // namespace queyu
