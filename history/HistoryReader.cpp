#include "HistoryReader.h"

#include "HistoryCompanions.h"
#include "HistoryTexts.h"
#include "HistoryValues.h"
#include "KeywordMiner.h"
#include "ListingBlob.h"
#include "MiningDigest.h"
#include "RunLock.h"

#include <QCoreApplication>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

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
    (SELECT ifnull(sum(a.keywords), 0) FROM answers a WHERE a.query_id IN
        (SELECT max(q.id) FROM queries q WHERE q.run_id = r.id AND q.outcome = 'answered'
         GROUP BY q.text)),
    (SELECT ifnull(sum(q.refusals), 0) FROM queries q WHERE q.run_id = r.id),
    r.recorded_queries, r.recorded_keywords,
    (SELECT count(*) FROM queries q WHERE q.run_id = r.id),
    (SELECT ifnull(sum(a.keywords), 0) FROM queries q JOIN answers a ON a.query_id = q.id
        WHERE q.run_id = r.id)
FROM runs r
)sql";

// Whether the runs table holds as many rows as the file counts, and the names of the runs as
// many as the runs list: a damaged page of either reads as fewer rows. The table itself is
// counted, not one of its indexes.
const char kTallyCheck[] = R"sql(
SELECT (SELECT count(*) FROM runs NOT INDEXED), (SELECT runs FROM tally),
    (SELECT count(*) FROM run_names),
    (SELECT ifnull(sum(json_array_length(names_key)), 0) FROM runs NOT INDEXED)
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

// A null QString stands for SQL NULL in this file's binds, and in SQL a comparison with NULL is
// never true. Turning null into an empty text keeps "text = ?" an ordinary comparison.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// An answer's keywords that cannot be read back: the file was damaged.
SqliteStatus damaged()
{
    return {SQLITE_CORRUPT, Tr::tr("an answer's keywords are damaged")};
}

// Rows that the file says are there and cannot be read: a page of the file was damaged.
SqliteStatus rowsMissing(const QString &what)
{
    return {SQLITE_CORRUPT, what};
}

} // namespace

struct HistoryReader::Private
{
    explicit Private(const QString &path)
        : error(path)
    { }

    std::unique_ptr<SqliteDatabase> owned; // the connection of a reader opened on its own
    bool removeLogWhenDone = false; // the log beside the file came with this reader's reading
    // Points to owned or to the caller's connection; the queries go through this pointer in both
    // cases.
    SqliteDatabase *db = nullptr;
    HistoryError error;
    std::unique_ptr<HistoryTextReader> texts; // made at the first read of texts

    HistoryTextReader &textReader()
    {
        if (!texts)
            texts = std::make_unique<HistoryTextReader>(*db);
        return *texts;
    }
    std::optional<RunInfo> readRun(SqliteStatement &statement, bool *failed);
    QList<RunInfo> readRuns(SqliteStatement &statement);
    bool checkTally();
    bool fillTexts(const QList<qint64> &ids, QList<RecordedAnswer> *answers, const QString &what);
};

// Gives the answers' keywords their texts: ids holds the text ids of every suggestion of the
// answers, in order. False, with the error set, when a text cannot be read or is missing.
bool HistoryReader::Private::fillTexts(
    const QList<qint64> &ids, QList<RecordedAnswer> *answers, const QString &what)
{
    QHash<qint64, QString> texts;
    qsizetype missing = 0;
    SqliteStatus status = textReader().read(ids, &texts, &missing);
    if (status.ok() && missing > 0)
        status = damaged();
    if (!status.ok())
        return error.fail(what, status);
    qsizetype next = 0;
    for (RecordedAnswer &answer : *answers) {
        for (Suggestion &suggestion : answer.suggestions)
            suggestion.keyword = texts.value(ids[next++]);
    }
    return true;
}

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
    const qint64 recordedQueries = statement.columnInt64(12);
    const qint64 recordedKeywords = statement.columnInt64(13);
    const qint64 queries = statement.columnInt64(14);
    const qint64 keywords = statement.columnInt64(15);
    if (queries != recordedQueries || keywords != recordedKeywords) {
        *failed = true;
        error.fail(Tr::tr("could not read the runs"),
            rowsMissing(Tr::tr("run %1 holds %2 queries and %3 keywords where %4 and %5 were "
                               "recorded")
                            .arg(run.id)
                            .arg(queries)
                            .arg(keywords)
                            .arg(recordedQueries)
                            .arg(recordedKeywords)));
        return std::nullopt;
    }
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
    if (failed || !checkTally())
        return {};
    error.succeed();
    return runs;
}

bool HistoryReader::Private::checkTally()
{
    const QString what = Tr::tr("could not read the runs");
    SqliteStatement tally = db->prepare(QLatin1String(kTallyCheck));
    if (tally.step() != SqliteStatement::Step::Row)
        return error.fail(what, tally.status());
    const qint64 runs = tally.columnInt64(0);
    if (runs != tally.columnInt64(1) || tally.columnIsNull(1)) {
        return error.fail(what,
            rowsMissing(Tr::tr("%1 runs can be read where %2 were recorded")
                            .arg(runs)
                            .arg(tally.columnText(1))));
    }
    if (tally.columnInt64(2) != tally.columnInt64(3)) {
        return error.fail(what,
            rowsMissing(Tr::tr("%1 names of runs can be read where the runs list %2")
                            .arg(tally.columnInt64(2))
                            .arg(tally.columnInt64(3))));
    }
    return true;
}

std::unique_ptr<HistoryReader> HistoryReader::open(const QString &path, HistoryFileRefusal *refusal)
{
    // Whatever companions SQLite makes for the reading that were not there before go with it.
    const bool hadLog = historyHasLogBeside(path);
    auto db = std::make_unique<SqliteDatabase>();
    if (!HistoryFile::open(path, HistoryAccess::Read, db.get(), refusal))
        return nullptr;
    auto reader = std::make_unique<HistoryReader>(*db, path);
    reader->d->owned = std::move(db);
    reader->d->removeLogWhenDone = !hadLog;
    return reader;
}

HistoryReader::HistoryReader(SqliteDatabase &db, const QString &path)
    : d(std::make_unique<Private>(path))
{
    d->db = &db;
}

HistoryReader::~HistoryReader()
{
    if (!d->owned)
        return;
    d->texts.reset(); // its statements go before the connection
    d->owned->close();
    if (d->removeLogWhenDone)
        removeLogLeftByReading(path());
}

QString HistoryReader::path() const
{
    return d->error.path();
}

QString HistoryReader::lastError() const
{
    return d->error.message();
}

void HistoryReader::releaseStatements()
{
    d->texts.reset();
}

QList<RunInfo> HistoryReader::runs(const RunFilter &filter)
{
    SqliteStatement statement
        = d->db->prepare(QLatin1String(kRunColumns) + QLatin1String(kFilterConditions));
    QStringList seeds = filter.seeds;
    // The SQL compares the number of matching names with ?1, so a repeated seed would ask for too
    // many. With a, a, b the count would be 3, while a run holding a and b once each matches only
    // 2.
    seeds.removeDuplicates();
    statement.bind(1, qint64(seeds.size()));
    statement.bind(2, historyJsonArray(seeds));
    // A null text switches the condition off through its IS NULL test.
    statement.bind(3, filter.kind ? runKindName(*filter.kind) : QString());
    statement.bind(4, qint64(filter.answeredSeeds ? 1 : 0));
    // The SQL compares this value directly with the started column, so it has to be in the form
    // historyTime() gives.
    statement.bind(
        5, filter.startedBefore.isValid() ? historyTime(filter.startedBefore) : QString());
    // 0 switches the condition off. An id that no run has lets nothing through, because the EXISTS
    // over runs then finds no row to compare with.
    statement.bind(6, filter.startedBeforeRun);
    // SQLite takes a negative LIMIT as no limit, which is what the default of -1 relies on.
    statement.bind(7, qint64(filter.limit));
    return d->readRuns(statement);
}

// An unknown id gives nullopt with the error cleared, a failed read gives nullopt with the error
// set; diff() depends on the difference.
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
    // Lookups have an empty digest, so searching for one would match unrelated lookup runs. It
    // counts as a successful read that found nothing.
    if (digest.isEmpty()) {
        d->error.succeed();
        return std::nullopt;
    }
    // Tests the status as stored, before readRun() turns a killed run's "running" into
    // Interrupted, so such runs match as well.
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
SELECT q.plan_index, q.seed, q.level, q.text, q.http_status, a.listing, ifnull(a.keywords, 0)
FROM queries q LEFT JOIN answers a ON a.query_id = q.id
WHERE q.id IN (SELECT max(id) FROM queries WHERE run_id = ?1 AND outcome = 'answered'
               AND (?2 IS NULL OR seed IN (SELECT value FROM json_each(?2)))
               GROUP BY text)
ORDER BY q.plan_index, q.id
)sql"));
    statement.bind(1, runId);
    statement.bind(2, seeds.isEmpty() ? QString() : historyJsonArray(seeds));
    const QString what = Tr::tr("could not read the answers of run %1").arg(runId);
    // The answers with their keywords' text ids first; the texts are read afterwards, each
    // once, in the order of the ids.
    QList<RecordedAnswer> answers;
    QList<qint64> ids;
    SqliteStatement::Step step;
    while ((step = statement.step()) == SqliteStatement::Step::Row) {
        RecordedAnswer answer;
        answer.query.index = int(statement.columnInt64(0));
        answer.query.seed = statement.columnText(1);
        answer.query.level = int(statement.columnInt64(2));
        answer.query.query = statement.columnText(3);
        answer.httpStatus = int(statement.columnInt64(4));
        ListingDecoder listing(statement.columnBlob(5));
        while (listing.next()) {
            ids.append(listing.textId());
            answer.suggestions.append(Suggestion{QString(), listing.count()});
        }
        if (listing.isDamaged() || answer.suggestions.size() != statement.columnInt64(6)) {
            d->error.fail(what, damaged());
            return {};
        }
        answers.append(std::move(answer));
    }
    if (step == SqliteStatement::Step::Error) {
        d->error.fail(what, statement.status());
        return {};
    }
    if (!d->fillTexts(ids, &answers, what))
        return {};
    d->error.succeed();
    return answers;
}

QSet<QString> HistoryReader::unansweredTexts(qint64 runId, const QStringList &seeds)
{
    const QString what = Tr::tr("could not read the queries of run %1").arg(runId);
    const std::optional<RunInfo> run = runById(runId);
    if (!run) {
        if (!d->error.isSet())
            d->error.fail(Tr::tr("there is no run %1").arg(runId));
        return {};
    }
    // What the run asked, each text with whether it ever got an answer.
    SqliteStatement statement = d->db->prepare(
        QStringLiteral("SELECT q.text, min(q.seed), max(q.outcome = 'answered') FROM queries q"
                       " WHERE q.run_id = ?1 GROUP BY q.text"));
    statement.bind(1, runId);
    const QSet<QString> wanted(seeds.cbegin(), seeds.cend());
    QSet<QString> asked;
    QSet<QString> unanswered;
    SqliteStatement::Step step;
    while ((step = statement.step()) == SqliteStatement::Step::Row) {
        const QString text = statement.columnText(0);
        asked.insert(text);
        if (statement.columnInt64(2) == 0
            && (wanted.isEmpty() || wanted.contains(statement.columnText(1))))
            unanswered.insert(text);
    }
    if (step == SqliteStatement::Step::Error) {
        d->error.fail(what, statement.status());
        return {};
    }
    // The first level of a mining run is planned from its options: a run cut short planned
    // those it never asked too.
    if (run->kind == RunKind::Mining) {
        if (const auto options = miningOptionsFromJson(run->options)) {
            for (const MinedQuery &query : KeywordMiner::planFirstLevel(options->mining)) {
                if (!asked.contains(query.query)
                    && (wanted.isEmpty() || wanted.contains(query.seed)))
                    unanswered.insert(query.query);
            }
        }
    }
    d->error.succeed();
    return unanswered;
}

PreviousKeywords HistoryReader::previousKeywords(const QString &queryText, qint64 beforeRunId)
{
    PreviousKeywords previous;
    const QString what = Tr::tr("could not read earlier answers");
    SqliteStatement latest = d->db->prepare(QStringLiteral(
        "SELECT q.id, q.run_id, a.listing FROM queries q LEFT JOIN answers a ON a.query_id = q.id"
        " WHERE q.text = ?1 AND q.run_id < ?2 AND q.outcome = 'answered'"
        " ORDER BY q.run_id DESC, q.id DESC LIMIT 1"));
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
    const qint64 runId = latest.columnInt64(1);
    QList<qint64> ids;
    ListingDecoder listing(latest.columnBlob(2));
    while (listing.next())
        ids.append(listing.textId());
    QHash<qint64, QString> texts;
    SqliteStatus status = listing.isDamaged() ? damaged() : SqliteStatus{};
    qsizetype missing = 0;
    if (status.ok())
        status = d->textReader().read(ids, &texts, &missing);
    if (status.ok() && missing > 0)
        status = damaged();
    if (!status.ok()) {
        d->error.fail(what, status);
        return PreviousKeywords{};
    }
    previous.runId = runId;
    for (const QString &text : std::as_const(texts))
        previous.keywords.insert(text);
    previous.asked = true;
    d->error.succeed();
    return previous;
}

QList<KeywordSighting> HistoryReader::keywordSightings(
    const QString &keyword, const SightingScope &scope)
{
    const QString what = Tr::tr("could not read the runs that listed a keyword");
    // The ids the text is kept under (one, but for a damaged file), then every answer, looked
    // through for them.
    SqliteStatement find = d->db->prepare(QStringLiteral("SELECT id FROM texts WHERE text = ?"));
    find.bind(1, orEmpty(keyword));
    QSet<qint64> ids;
    SqliteStatement::Step step;
    while ((step = find.step()) == SqliteStatement::Step::Row)
        ids.insert(find.columnInt64(0));
    if (step == SqliteStatement::Step::Error) {
        d->error.fail(what, find.status());
        return {};
    }
    QList<KeywordSighting> sightings;
    if (ids.isEmpty()) {
        d->error.succeed();
        return sightings;
    }
    SqliteStatement statement = d->db->prepare(QStringLiteral(R"sql(
SELECT q.run_id, r.started, a.listing
FROM answers a JOIN queries q ON q.id = a.query_id JOIN runs r ON r.id = q.run_id
WHERE q.id IN (SELECT max(id) FROM queries WHERE outcome = 'answered'
               AND (?1 IS NULL OR seed = ?1) AND (?2 IS NULL OR text = ?2)
               GROUP BY run_id, text)
ORDER BY r.started, r.id, q.id
)sql"));
    statement.bind(1, scope.seed);
    statement.bind(2, scope.query);
    while ((step = statement.step()) == SqliteStatement::Step::Row) {
        // Its best place in the run, with the count given there.
        ListingDecoder listing(statement.columnBlob(2));
        while (listing.next()) {
            if (!ids.contains(listing.textId()))
                continue;
            const qint64 runId = statement.columnInt64(0);
            if (sightings.isEmpty() || sightings.constLast().runId != runId) {
                sightings.append(KeywordSighting{
                    runId, historyTimeFromText(statement.columnText(1)), 0, QString()});
            }
            KeywordSighting &sighting = sightings.last();
            if (sighting.position == 0 || listing.position() < sighting.position) {
                sighting.position = listing.position();
                sighting.count = listing.count();
            }
            break;
        }
    }
    if (step == SqliteStatement::Step::Error) {
        d->error.fail(what, statement.status());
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
    RunAnswers sides[2];
    for (int side = 0; side < 2; ++side) {
        const qint64 run = side == 0 ? oldRun : newRun;
        sides[side].answers = answers(run, seeds);
        if (d->error.isSet())
            return std::nullopt;
        sides[side].unanswered = unansweredTexts(run, seeds);
        if (d->error.isSet())
            return std::nullopt;
    }
    // Compared in memory: reading both runs in plan order and matching keywords by hash takes
    // about half the time of the same comparison as one SQL query (script/bench, history).
    HistoryDiff result = diffRuns(sides[0], sides[1], options);
    result.oldRun = oldRun;
    result.newRun = newRun;
    return result;
}

} // namespace queyu
