#include "HistoryReader.h"

#include "HistoryValues.h"
#include "RunLock.h"

#include <QCoreApplication>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HistoryReader)
};
} // namespace

namespace queyu {

namespace {

// The columns of a RunInfo, read by readRun().
const char kRunColumns[] = R"sql(
SELECT r.id, r.kind, r.status, r.started, r.ended, r.names, r.options, r.digest,
    (SELECT count(DISTINCT q.text) FROM queries q WHERE q.run_id = r.id),
    (SELECT count(DISTINCT q.text) FROM queries q
        WHERE q.run_id = r.id AND q.outcome = 'answered'),
    (SELECT count(*) FROM listings k WHERE k.query_id IN
        (SELECT max(q.id) FROM queries q WHERE q.run_id = r.id AND q.outcome = 'answered'
         GROUP BY q.text)),
    (SELECT ifnull(sum(q.refusals), 0) FROM queries q WHERE q.run_id = r.id)
FROM runs r
)sql";

// The conditions of a RunFilter, bound by bindFilter().
const char kFilterConditions[] = R"sql(
WHERE (?1 = 0 OR (SELECT count(*) FROM run_names n WHERE n.run_id = r.id
                  AND n.name IN (SELECT value FROM json_each(?2))) = ?1)
  AND (?3 IS NULL OR r.kind = ?3)
  AND (?4 = 0 OR EXISTS (SELECT 1 FROM queries q WHERE q.run_id = r.id
                         AND q.outcome = 'answered'
                         AND (?1 = 0 OR q.seed IN (SELECT value FROM json_each(?2)))))
  AND (?5 IS NULL OR r.started < ?5)
  AND (?6 = 0 OR EXISTS (SELECT 1 FROM runs c WHERE c.id = ?6
                         AND (r.started < c.started OR (r.started = c.started AND r.id < c.id))))
ORDER BY r.started DESC, r.id DESC
LIMIT ?7
)sql";

QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

struct HistoryReader::Private
{
    explicit Private(const QString &path)
        : error(path)
    { }

    std::unique_ptr<SqliteDatabase> owned; // the connection of a reader opened on its own
    SqliteDatabase *db = nullptr;
    HistoryError error;

    std::optional<RunInfo> readRun(SqliteStatement &statement, bool *failed);
    QList<RunInfo> readRuns(SqliteStatement &statement);
};

// Reads the next run of a statement made of kRunColumns; nullopt at the end or on failure
// (then *failed is set and the error says why).
std::optional<RunInfo> HistoryReader::Private::readRun(SqliteStatement &statement, bool *failed)
{
    const SqliteStatement::Step step = statement.step();
    if (step == SqliteStatement::Step::Error) {
        *failed = true;
        error.fail(Tr::tr("could not read the runs"), statement.status());
        return std::nullopt;
    }
    if (step == SqliteStatement::Step::Done)
        return std::nullopt;
    RunInfo run;
    run.id = statement.columnInt64(0);
    run.kind = runKindFromName(statement.columnText(1)).value_or(RunKind::Lookup);
    run.status = runStatusFromName(statement.columnText(2)).value_or(RunStatus::Interrupted);
    run.started = historyTimeFromText(statement.columnText(3));
    run.ended = historyTimeFromText(statement.columnText(4));
    run.names = historyListFromJson(statement.columnText(5));
    run.options = statement.columnText(6);
    run.digest = statement.columnText(7);
    run.queries = int(statement.columnInt64(8));
    run.answered = int(statement.columnInt64(9));
    run.keywords = statement.columnInt64(10);
    run.refusals = statement.columnInt64(11);
    // A run still marked running whose lock nobody holds was killed.
    if (run.status == RunStatus::Running && !RunLock::isTaken(error.path(), run.id))
        run.status = RunStatus::Interrupted;
    return run;
}

QList<RunInfo> HistoryReader::Private::readRuns(SqliteStatement &statement)
{
    QList<RunInfo> runs;
    bool failed = false;
    while (std::optional<RunInfo> run = readRun(statement, &failed))
        runs.append(*run);
    if (failed)
        return {};
    error.succeed();
    return runs;
}

std::unique_ptr<HistoryReader> HistoryReader::open(const QString &path, HistoryFileRefusal *refusal)
{
    auto db = std::make_unique<SqliteDatabase>();
    if (!HistoryFile::open(path, HistoryAccess::Read, db.get(), refusal))
        return nullptr;
    auto reader = std::make_unique<HistoryReader>(*db, path);
    reader->d->owned = std::move(db);
    return reader;
}

HistoryReader::HistoryReader(SqliteDatabase &db, const QString &path)
    : d(std::make_unique<Private>(path))
{
    d->db = &db;
}

HistoryReader::~HistoryReader() = default;

QString HistoryReader::path() const
{
    return d->error.path();
}

QString HistoryReader::lastError() const
{
    return d->error.message();
}

QList<RunInfo> HistoryReader::runs(const RunFilter &filter)
{
    SqliteStatement statement
        = d->db->prepare(QLatin1String(kRunColumns) + QLatin1String(kFilterConditions));
    QStringList seeds = filter.seeds;
    seeds.removeDuplicates();
    statement.bind(1, qint64(seeds.size()));
    statement.bind(2, historyJsonArray(seeds));
    statement.bind(3, filter.kind ? runKindName(*filter.kind) : QString());
    statement.bind(4, qint64(filter.answeredSeeds ? 1 : 0));
    statement.bind(
        5, filter.startedBefore.isValid() ? historyTime(filter.startedBefore) : QString());
    statement.bind(6, filter.startedBeforeRun);
    statement.bind(7, qint64(filter.limit));
    return d->readRuns(statement);
}

std::optional<RunInfo> HistoryReader::runById(qint64 runId)
{
    SqliteStatement statement
        = d->db->prepare(QLatin1String(kRunColumns) + QStringLiteral(" WHERE r.id = ?1"));
    statement.bind(1, runId);
    const QList<RunInfo> runs = d->readRuns(statement);
    return runs.isEmpty() ? std::nullopt : std::optional(runs.first());
}

std::optional<RunInfo> HistoryReader::unfinishedRun(const QString &digest)
{
    if (digest.isEmpty()) {
        d->error.succeed();
        return std::nullopt;
    }
    SqliteStatement statement = d->db->prepare(QLatin1String(kRunColumns)
        + QStringLiteral(" WHERE r.digest = ?1 AND r.status <> 'finished'"
                         " ORDER BY r.started DESC, r.id DESC LIMIT 1"));
    statement.bind(1, digest);
    const QList<RunInfo> runs = d->readRuns(statement);
    return runs.isEmpty() ? std::nullopt : std::optional(runs.first());
}

QList<RecordedAnswer> HistoryReader::answers(qint64 runId, const QStringList &seeds)
{
    // A text answered more than once (a resumed run) counts with its latest answer.
    SqliteStatement statement = d->db->prepare(QStringLiteral(R"sql(
SELECT q.id, q.plan_index, q.seed, q.level, q.text, q.http_status, k.position, t.text, k.count
FROM queries q LEFT JOIN listings k ON k.query_id = q.id LEFT JOIN texts t ON t.id = k.text_id
WHERE q.id IN (SELECT max(id) FROM queries WHERE run_id = ?1 AND outcome = 'answered'
               AND (?2 IS NULL OR seed IN (SELECT value FROM json_each(?2)))
               GROUP BY text)
ORDER BY q.plan_index, q.id, k.position
)sql"));
    statement.bind(1, runId);
    statement.bind(2, seeds.isEmpty() ? QString() : historyJsonArray(seeds));
    QList<RecordedAnswer> answers;
    qint64 currentId = 0;
    SqliteStatement::Step step;
    while ((step = statement.step()) == SqliteStatement::Step::Row) {
        const qint64 queryId = statement.columnInt64(0);
        if (answers.isEmpty() || queryId != currentId) {
            currentId = queryId;
            RecordedAnswer answer;
            answer.query.index = int(statement.columnInt64(1));
            answer.query.seed = statement.columnText(2);
            answer.query.level = int(statement.columnInt64(3));
            answer.query.query = statement.columnText(4);
            answer.httpStatus = int(statement.columnInt64(5));
            answers.append(std::move(answer));
        }
        if (!statement.columnIsNull(6)) {
            QString count = statement.columnText(8);
            answers.last().suggestions.append(
                Suggestion{statement.columnText(7), count.isNull() ? QString() : count});
        }
    }
    if (step == SqliteStatement::Step::Error) {
        d->error.fail(
            Tr::tr("could not read the answers of run %1").arg(runId), statement.status());
        return {};
    }
    d->error.succeed();
    return answers;
}

PreviousKeywords HistoryReader::previousKeywords(const QString &queryText, qint64 beforeRunId)
{
    PreviousKeywords previous;
    const QString what = Tr::tr("could not read earlier answers");
    SqliteStatement latest = d->db->prepare(
        QStringLiteral("SELECT id, run_id FROM queries WHERE text = ?1 AND run_id < ?2"
                       " AND outcome = 'answered' ORDER BY run_id DESC, id DESC LIMIT 1"));
    latest.bind(1, orEmpty(queryText));
    latest.bind(2, beforeRunId);
    const SqliteStatement::Step found = latest.step();
    if (found == SqliteStatement::Step::Error) {
        d->error.fail(what, latest.status());
        return previous;
    }
    if (found == SqliteStatement::Step::Done) {
        d->error.succeed();
        return previous;
    }
    const qint64 queryId = latest.columnInt64(0);
    previous.runId = latest.columnInt64(1);
    SqliteStatement keywords
        = d->db->prepare(QStringLiteral("SELECT t.text FROM listings k JOIN texts t"
                                        " ON t.id = k.text_id WHERE k.query_id = ?"));
    keywords.bind(1, queryId);
    SqliteStatement::Step step;
    while ((step = keywords.step()) == SqliteStatement::Step::Row)
        previous.keywords.insert(keywords.columnText(0));
    if (step == SqliteStatement::Step::Error) {
        d->error.fail(what, keywords.status());
        return PreviousKeywords{};
    }
    previous.asked = true;
    d->error.succeed();
    return previous;
}

QList<KeywordSighting> HistoryReader::keywordSightings(const QString &keyword)
{
    // SQLite takes the count from the row that gives the smallest position.
    SqliteStatement statement = d->db->prepare(QStringLiteral(R"sql(
SELECT q.run_id, r.started, min(k.position), k.count
FROM texts t JOIN listings k ON k.text_id = t.id JOIN queries q ON q.id = k.query_id
    JOIN runs r ON r.id = q.run_id
WHERE t.text = ?1 AND q.outcome = 'answered'
GROUP BY q.run_id
ORDER BY r.started, r.id
)sql"));
    statement.bind(1, orEmpty(keyword));
    QList<KeywordSighting> sightings;
    SqliteStatement::Step step;
    while ((step = statement.step()) == SqliteStatement::Step::Row) {
        const QString count = statement.columnText(3);
        sightings.append(
            KeywordSighting{statement.columnInt64(0), historyTimeFromText(statement.columnText(1)),
                int(statement.columnInt64(2)), count.isNull() ? QString() : count});
    }
    if (step == SqliteStatement::Step::Error) {
        d->error.fail(Tr::tr("could not read the runs that listed a keyword"), statement.status());
        return {};
    }
    d->error.succeed();
    return sightings;
}

std::optional<HistoryDiff> HistoryReader::diff(
    qint64 oldRun, qint64 newRun, const QStringList &seeds, const HistoryDiffOptions &options)
{
    for (qint64 id : {oldRun, newRun}) {
        if (!runById(id)) {
            if (!d->error.isSet())
                d->error.fail(Tr::tr("there is no run %1").arg(id));
            return std::nullopt;
        }
    }
    const QList<RecordedAnswer> oldAnswers = answers(oldRun, seeds);
    if (d->error.isSet())
        return std::nullopt;
    const QList<RecordedAnswer> newAnswers = answers(newRun, seeds);
    if (d->error.isSet())
        return std::nullopt;
    // Compared in memory: reading both runs in plan order and matching keywords by hash takes
    // about half the time of the same comparison as one SQL query (script/bench, history).
    HistoryDiff result = diffAnswers(oldAnswers, newAnswers, options);
    result.oldRun = oldRun;
    result.newRun = newRun;
    return result;
}

} // namespace queyu
