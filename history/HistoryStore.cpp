#include "HistoryStore.h"

#include "SqliteDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace queyu {

namespace {

using namespace std::chrono_literals;

constexpr int kDefaultBatchSize = 64;
constexpr std::chrono::milliseconds kDefaultBusyTimeout = 5s;
// Marks the file as ours in its header ("QYXP"), so that another program's SQLite file is
// refused rather than given our tables.
constexpr qint64 kApplicationId = 0x51595850;

// The migrations, in order: step n brings a file of version n to version n + 1. A released
// step is never changed; a new format is a new step. Version 1 is the first released format.
// Text columns hold UTF-8; times are ISO 8601 in UTC with milliseconds, so that they sort as
// text.
const char *const kMigrations[] = {
    // 0 -> 1
    R"sql(
CREATE TABLE runs (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL,            -- 'lookup' or 'mining'
    status TEXT NOT NULL,          -- 'running', 'finished', 'interrupted', 'refused', 'output-failed'
    started TEXT NOT NULL,
    ended TEXT,                    -- NULL while running
    names TEXT NOT NULL,           -- JSON array of the seed names, in order
    names_key TEXT NOT NULL,       -- JSON array of the distinct names, sorted: the set of names
    options TEXT NOT NULL,         -- JSON object
    digest TEXT NOT NULL           -- '' when the run has none
);
CREATE INDEX runs_by_names ON runs (names_key, kind, started);
CREATE INDEX runs_by_digest ON runs (digest, started);

CREATE TABLE run_names (
    name TEXT NOT NULL,
    run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,
    PRIMARY KEY (name, run_id)
) WITHOUT ROWID;
CREATE INDEX run_names_by_run ON run_names (run_id);

CREATE TABLE queries (
    id INTEGER PRIMARY KEY,
    run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,
    plan_index INTEGER NOT NULL,
    seed TEXT NOT NULL,
    level INTEGER NOT NULL,
    text TEXT NOT NULL,
    sent TEXT NOT NULL,
    outcome TEXT NOT NULL,         -- 'answered' or the failure's name
    http_status INTEGER            -- NULL when no reply arrived
);
CREATE INDEX queries_by_run ON queries (run_id, plan_index);
CREATE INDEX queries_by_text ON queries (text, run_id);

CREATE TABLE keywords (
    query_id INTEGER NOT NULL REFERENCES queries (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,     -- from 1, in the answer's order
    keyword TEXT NOT NULL,
    count TEXT,                    -- as the service gave it; NULL when it gave none
    PRIMARY KEY (query_id, position)
) WITHOUT ROWID;

PRAGMA application_id = 1364809808;
)sql",
};
constexpr int kSchemaVersion = int(std::size(kMigrations));
static_assert(kApplicationId == 1364809808);

// The columns of a RunInfo, read by readRun(); the statement binds the run's conditions.
const char kRunColumns[] = R"sql(
SELECT r.id, r.kind, r.status, r.started, r.ended, r.names, r.options, r.digest,
    (SELECT count(DISTINCT q.text) FROM queries q WHERE q.run_id = r.id),
    (SELECT count(DISTINCT q.text) FROM queries q
        WHERE q.run_id = r.id AND q.outcome = 'answered'),
    (SELECT count(*) FROM keywords k WHERE k.query_id IN
        (SELECT max(q.id) FROM queries q WHERE q.run_id = r.id AND q.outcome = 'answered'
         GROUP BY q.text))
FROM runs r
)sql";

QString timeText(const QDateTime &moment)
{
    const QDateTime utc = (moment.isValid() ? moment : QDateTime::currentDateTimeUtc()).toUTC();
    return utc.toString(Qt::ISODateWithMs);
}

QDateTime timeFromText(const QString &text)
{
    if (text.isNull())
        return {};
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QString jsonArray(const QStringList &list)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QStringList listFromJson(const QString &text)
{
    QStringList list;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array())
        list.append(value.toString());
    return list;
}

// The set of names as one text: distinct, sorted.
QString namesKey(QStringList names)
{
    names.sort();
    names.removeDuplicates();
    return jsonArray(names);
}

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

struct PendingQuery
{
    qint64 runId = 0;
    MinedQuery query;
    QString sent;
    QString outcome;
    int httpStatus = 0;
    SuggestionList suggestions;
};

} // namespace

QString runKindName(RunKind kind)
{
    switch (kind) {
    case RunKind::Lookup:
        return QStringLiteral("lookup");
    case RunKind::Mining:
        return QStringLiteral("mining");
    }
    return {};
}

QString runStatusName(RunStatus status)
{
    switch (status) {
    case RunStatus::Running:
        return QStringLiteral("running");
    case RunStatus::Finished:
        return QStringLiteral("finished");
    case RunStatus::Interrupted:
        return QStringLiteral("interrupted");
    case RunStatus::Refused:
        return QStringLiteral("refused");
    case RunStatus::OutputFailed:
        return QStringLiteral("output-failed");
    }
    return {};
}

std::optional<RunKind> runKindFromName(const QString &name)
{
    for (RunKind kind : {RunKind::Lookup, RunKind::Mining}) {
        if (runKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

std::optional<RunStatus> runStatusFromName(const QString &name)
{
    for (RunStatus status : {RunStatus::Running, RunStatus::Finished, RunStatus::Interrupted,
             RunStatus::Refused, RunStatus::OutputFailed}) {
        if (runStatusName(status) == name)
            return status;
    }
    return std::nullopt;
}

struct HistoryStore::Private
{
    QString path;
    QString lastError;
    SqliteDatabase db;
    int batchSize = kDefaultBatchSize;
    QList<PendingQuery> pending;

    bool fail(const QString &what, const SqliteStatus &status)
    {
        lastError = oneLine(QStringLiteral("history %1: %2: %3").arg(path, what, status.message));
        return false;
    }
    bool fail(const QString &what)
    {
        lastError = oneLine(QStringLiteral("history %1: %2").arg(path, what));
        return false;
    }
    // Each write begins here: a file removed or renamed behind the store would take the
    // writes without error and lose them.
    bool canWrite(const QString &what)
    {
        if (db.fileHasMoved())
            return fail(what + QStringLiteral(": the file was removed or moved away"));
        return true;
    }
    bool succeed()
    {
        lastError.clear();
        return true;
    }

    SqliteStatus commitPending(qint64 *unknownRun);
    std::optional<RunInfo> readRun(SqliteStatement &statement, bool *failed);
    std::optional<RunInfo> oneRun(
        const QString &conditions, const std::function<void(SqliteStatement &)> &bind);
};

// Reads the next run of a statement made of kRunColumns; nullopt at the end or on failure
// (then *failed is set and lastError says why).
std::optional<RunInfo> HistoryStore::Private::readRun(SqliteStatement &statement, bool *failed)
{
    const SqliteStatement::Step step = statement.step();
    if (step == SqliteStatement::Step::Error) {
        *failed = true;
        fail(QStringLiteral("could not read the runs"), statement.status());
        return std::nullopt;
    }
    if (step == SqliteStatement::Step::Done)
        return std::nullopt;
    RunInfo run;
    run.id = statement.columnInt64(0);
    run.kind = runKindFromName(statement.columnText(1)).value_or(RunKind::Lookup);
    run.status = runStatusFromName(statement.columnText(2)).value_or(RunStatus::Interrupted);
    run.started = timeFromText(statement.columnText(3));
    run.ended = timeFromText(statement.columnText(4));
    run.names = listFromJson(statement.columnText(5));
    run.options = statement.columnText(6);
    run.digest = statement.columnText(7);
    run.queries = int(statement.columnInt64(8));
    run.answered = int(statement.columnInt64(9));
    run.keywords = statement.columnInt64(10);
    return run;
}

std::optional<RunInfo> HistoryStore::Private::oneRun(
    const QString &conditions, const std::function<void(SqliteStatement &)> &bind)
{
    SqliteStatement statement = db.prepare(QLatin1String(kRunColumns) + conditions
        + QStringLiteral(" ORDER BY r.started DESC, r.id DESC LIMIT 1"));
    if (!statement.isValid()) {
        fail(QStringLiteral("could not read the runs"), statement.status());
        return std::nullopt;
    }
    bind(statement);
    bool failed = false;
    std::optional<RunInfo> run = readRun(statement, &failed);
    if (!failed)
        succeed();
    return run;
}

int HistoryStore::schemaVersion()
{
    return kSchemaVersion;
}

QString HistoryStore::defaultPath()
{
    // One file for the window and the command line, whose application names differ.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/queyuxingpan/history.sqlite3");
}

std::unique_ptr<HistoryStore> HistoryStore::open(const QString &path, QString *error)
{
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = oneLine(QStringLiteral("history file %1: %2").arg(path, why));
        return nullptr;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("no file name given"));

    // Everything that can refuse the file is looked at before anything is written to it.
    const QFileInfo info(path);
    if (info.isDir())
        return refuse(QStringLiteral("is a folder, not a file"));
    if (info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
        const QByteArray header = file.read(16);
        if (!header.isEmpty() && header != QByteArray("SQLite format 3", 16))
            return refuse(QStringLiteral("is not a history database"));
    } else if (!QDir().mkpath(info.absolutePath())) {
        return refuse(QStringLiteral("its folder cannot be created"));
    }

    auto d = std::make_unique<Private>();
    d->path = path;
    SqliteStatus status
        = d->db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!status.ok())
        return refuse(QStringLiteral("cannot be opened (%1)").arg(status.message));
    if (d->db.isReadOnly())
        return refuse(QStringLiteral("cannot be written"));
    d->db.setBusyTimeout(kDefaultBusyTimeout);

    const auto readNumber = [&](const char *pragma, qint64 *value) {
        SqliteStatement statement = d->db.prepare(QLatin1String(pragma));
        if (statement.step() != SqliteStatement::Step::Row) {
            status = statement.status();
            return false;
        }
        *value = statement.columnInt64(0);
        return true;
    };
    // Reading the header and the schema makes SQLite check the file. One statement reads all
    // three at one moment: another process may be creating the tables meanwhile.
    qint64 version = 0;
    qint64 applicationId = 0;
    qint64 tables = 0;
    SqliteStatement header
        = d->db.prepare(QStringLiteral("SELECT (SELECT user_version FROM pragma_user_version),"
                                       " (SELECT application_id FROM pragma_application_id),"
                                       " (SELECT count(*) FROM sqlite_schema)"));
    const bool headerRead = header.step() == SqliteStatement::Step::Row;
    if (headerRead) {
        version = header.columnInt64(0);
        applicationId = header.columnInt64(1);
        tables = header.columnInt64(2);
    }
    status = header.status();
    header = SqliteStatement();
    if (!headerRead) {
        const int primary = status.code & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            return refuse(QStringLiteral("is not a history database (%1)").arg(status.message));
        return refuse(QStringLiteral("cannot be read (%1)").arg(status.message));
    }
    if (version > kSchemaVersion) {
        return refuse(QStringLiteral("was written by a newer version of the program (format %1; "
                                     "this version reads up to %2)")
                          .arg(version)
                          .arg(kSchemaVersion));
    }
    if ((version == 0 && tables > 0) || (version > 0 && applicationId != kApplicationId))
        return refuse(QStringLiteral("is not a history database (another program's tables)"));

    // WAL lets readers go on while one process writes, and makes a commit one append. With WAL,
    // synchronous=NORMAL still keeps the file consistent after a crash or a power cut; a power
    // cut (not a killed process) may lose the last commits before the next checkpoint.
    for (const char *pragma :
        {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON"}) {
        // Switching to WAL fails at once, without the busy timeout, while another process
        // switches the same new file: it is tried again for as long as the timeout.
        const QDeadlineTimer deadline(kDefaultBusyTimeout);
        while (((status = d->db.exec(QLatin1String(pragma))).code & 0xff) == SQLITE_BUSY
            && !deadline.hasExpired())
            QThread::msleep(10);
        if (!status.ok())
            return refuse(QStringLiteral("cannot be set up (%1)").arg(status.message));
    }

    // Another process may be migrating the same file: the version is read again under the
    // write lock.
    SqliteTransaction transaction(d->db);
    if (!transaction.status().ok())
        return refuse(QStringLiteral("cannot be written (%1)").arg(transaction.status().message));
    if (!readNumber("PRAGMA user_version", &version))
        return refuse(QStringLiteral("cannot be read (%1)").arg(status.message));
    if (version > kSchemaVersion)
        return refuse(QStringLiteral("was written by a newer version of the program"));
    if (version < kSchemaVersion) {
        for (qint64 step = version; step < kSchemaVersion; ++step) {
            status = d->db.exec(QString::fromUtf8(kMigrations[step]));
            if (!status.ok()) {
                return refuse(QStringLiteral("cannot be brought to format %1 (%2)")
                                  .arg(step + 1)
                                  .arg(status.message));
            }
        }
        status = d->db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        if (status.ok())
            status = transaction.commit();
        if (!status.ok())
            return refuse(QStringLiteral("cannot be written (%1)").arg(status.message));
    }
    return std::unique_ptr<HistoryStore>(new HistoryStore(std::move(d)));
}

HistoryStore::HistoryStore(std::unique_ptr<Private> p)
    : d(std::move(p))
{ }

HistoryStore::~HistoryStore()
{
    flush(); // best effort: what fails here was the caller's to flush and check
}

QString HistoryStore::path() const
{
    return d->path;
}

QString HistoryStore::lastError() const
{
    return d->lastError;
}

void HistoryStore::setBatchSize(int queries)
{
    d->batchSize = std::max(1, queries);
}

int HistoryStore::batchSize() const
{
    return d->batchSize;
}

void HistoryStore::setBusyTimeout(std::chrono::milliseconds timeout)
{
    d->db.setBusyTimeout(timeout);
}

int HistoryStore::pendingQueries() const
{
    return int(d->pending.size());
}

// ------------------------------------------------------------------ writing

qint64 HistoryStore::beginRun(RunKind kind, const QStringList &names, const QString &optionsJson,
    const QString &digest, const QDateTime &started)
{
    if (!flush() || !d->canWrite(QStringLiteral("could not record the run")))
        return 0;
    SqliteTransaction transaction(d->db);
    if (!transaction.status().ok())
        return d->fail(QStringLiteral("could not record the run"), transaction.status());
    SqliteStatement insert = d->db.prepare(
        QStringLiteral("INSERT INTO runs (kind, status, started, names, names_key, options, digest)"
                       " VALUES (?, 'running', ?, ?, ?, ?, ?)"));
    insert.bind(1, runKindName(kind));
    insert.bind(2, timeText(started));
    insert.bind(3, jsonArray(names));
    insert.bind(4, namesKey(names));
    insert.bind(5, optionsJson.isEmpty() ? QStringLiteral("{}") : optionsJson);
    insert.bind(6, digest.isNull() ? QLatin1String("") : digest);
    SqliteStatus status = insert.run();
    const qint64 id = d->db.lastInsertRowId();
    SqliteStatement name = d->db.prepare(
        QStringLiteral("INSERT OR IGNORE INTO run_names (name, run_id) VALUES (?, ?)"));
    for (const QString &each : names) {
        if (!status.ok())
            break;
        name.bind(1, each);
        name.bind(2, id);
        status = name.run();
    }
    if (status.ok())
        status = transaction.commit();
    if (!status.ok()) {
        d->fail(QStringLiteral("could not record the run"), status);
        return 0;
    }
    d->succeed();
    return id;
}

bool HistoryStore::recordQuery(
    qint64 runId, const MinedQuery &query, const QueryResult &result, const QDateTime &sent)
{
    d->pending.append(PendingQuery{runId, query, timeText(sent),
        result.ok() ? QStringLiteral("answered") : failureName(result.failure), result.httpStatus,
        result.ok() ? result.suggestions : SuggestionList{}});
    if (d->pending.size() >= d->batchSize)
        return flush();
    return true;
}

bool HistoryStore::flush()
{
    if (d->pending.isEmpty())
        return d->succeed();
    const QString what = QStringLiteral("could not record %1 queries").arg(d->pending.size());
    if (!d->canWrite(what))
        return false;
    qint64 unknownRun = 0;
    const SqliteStatus status = d->commitPending(&unknownRun);
    if (unknownRun != 0) {
        // Queries of a run that is not in the file could never be recorded; kept, they would
        // hold up every other run's queries for good.
        const qsizetype dropped = d->pending.removeIf(
            [&](const PendingQuery &pending) { return pending.runId == unknownRun; });
        return d->fail(QStringLiteral("there is no run %1; its %2 queries were dropped")
                           .arg(unknownRun)
                           .arg(dropped));
    }
    if (!status.ok())
        return d->fail(what, status);
    d->pending.clear();
    return d->succeed();
}

// Writes the queued queries in one transaction, or nothing. A query of a run that is not in
// the file sets *unknownRun.
SqliteStatus HistoryStore::Private::commitPending(qint64 *unknownRun)
{
    SqliteTransaction transaction(db);
    if (!transaction.status().ok())
        return transaction.status();
    SqliteStatement insertQuery = db.prepare(QStringLiteral(
        "INSERT INTO queries (run_id, plan_index, seed, level, text, sent, outcome, http_status)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    SqliteStatement insertKeyword = db.prepare(QStringLiteral(
        "INSERT INTO keywords (query_id, position, keyword, count) VALUES (?, ?, ?, ?)"));
    if (!insertQuery.isValid())
        return insertQuery.status();
    if (!insertKeyword.isValid())
        return insertKeyword.status();
    for (const PendingQuery &query : std::as_const(pending)) {
        insertQuery.bind(1, query.runId);
        insertQuery.bind(2, qint64(query.query.index));
        insertQuery.bind(3, query.query.seed.isNull() ? QLatin1String("") : query.query.seed);
        insertQuery.bind(4, qint64(query.query.level));
        insertQuery.bind(5, query.query.query.isNull() ? QLatin1String("") : query.query.query);
        insertQuery.bind(6, query.sent);
        insertQuery.bind(7, query.outcome);
        if (query.httpStatus > 0)
            insertQuery.bind(8, qint64(query.httpStatus));
        else
            insertQuery.bindNull(8);
        SqliteStatus status = insertQuery.run();
        if (status.code == SQLITE_CONSTRAINT_FOREIGNKEY)
            *unknownRun = query.runId;
        if (!status.ok())
            return status;
        const qint64 queryId = db.lastInsertRowId();
        qint64 position = 0;
        for (const Suggestion &suggestion : query.suggestions) {
            insertKeyword.bind(1, queryId);
            insertKeyword.bind(2, ++position);
            insertKeyword.bind(
                3, suggestion.keyword.isNull() ? QLatin1String("") : suggestion.keyword);
            if (suggestion.count.isEmpty())
                insertKeyword.bindNull(4);
            else
                insertKeyword.bind(4, suggestion.count);
            status = insertKeyword.run();
            if (!status.ok())
                return status;
        }
    }
    return transaction.commit();
}

bool HistoryStore::endRun(qint64 runId, RunStatus status, const QDateTime &ended)
{
    if (status == RunStatus::Running)
        return d->fail(QStringLiteral("a run cannot end as running"));
    if (!flush())
        return false;
    SqliteStatement update
        = d->db.prepare(QStringLiteral("UPDATE runs SET status = ?, ended = ? WHERE id = ?"));
    update.bind(1, runStatusName(status));
    update.bind(2, timeText(ended));
    update.bind(3, runId);
    const SqliteStatus result = update.run();
    if (!result.ok())
        return d->fail(QStringLiteral("could not end run %1").arg(runId), result);
    if (d->db.changes() != 1)
        return d->fail(QStringLiteral("there is no run %1").arg(runId));
    return d->succeed();
}

bool HistoryStore::reopenRun(qint64 runId)
{
    if (!flush() || !d->canWrite(QStringLiteral("could not reopen run %1").arg(runId)))
        return false;
    SqliteStatement update = d->db.prepare(
        QStringLiteral("UPDATE runs SET status = 'running', ended = NULL WHERE id = ?"));
    update.bind(1, runId);
    const SqliteStatus result = update.run();
    if (!result.ok())
        return d->fail(QStringLiteral("could not reopen run %1").arg(runId), result);
    if (d->db.changes() != 1)
        return d->fail(QStringLiteral("there is no run %1").arg(runId));
    return d->succeed();
}

// ------------------------------------------------------------------ reading

QList<RunInfo> HistoryStore::runsFor(const QStringList &names)
{
    SqliteStatement statement = d->db.prepare(QLatin1String(kRunColumns)
        + QStringLiteral(" WHERE r.id IN (SELECT run_id FROM run_names"
                         " WHERE name IN (SELECT value FROM json_each(?)))"
                         " ORDER BY r.started DESC, r.id DESC"));
    if (!statement.isValid()) {
        d->fail(QStringLiteral("could not read the runs"), statement.status());
        return {};
    }
    statement.bind(1, jsonArray(names));
    QList<RunInfo> runs;
    bool failed = false;
    while (std::optional<RunInfo> run = d->readRun(statement, &failed))
        runs.append(*run);
    if (failed)
        return {};
    d->succeed();
    return runs;
}

std::optional<RunInfo> HistoryStore::latestRunFor(
    const QStringList &names, std::optional<RunKind> kind)
{
    return d->oneRun(QStringLiteral(" WHERE r.names_key = ?1 AND (?2 IS NULL OR r.kind = ?2)"),
        [&](SqliteStatement &statement) {
            statement.bind(1, namesKey(names));
            statement.bind(2, kind ? runKindName(*kind) : QString());
        });
}

std::optional<RunInfo> HistoryStore::previousRun(qint64 runId)
{
    return d->oneRun(QStringLiteral(" JOIN runs c ON c.id = ?1 WHERE r.names_key = c.names_key"
                                    " AND r.kind = c.kind AND (r.started < c.started"
                                    " OR (r.started = c.started AND r.id < c.id))"),
        [&](SqliteStatement &statement) { statement.bind(1, runId); });
}

std::optional<RunInfo> HistoryStore::runBefore(
    const QStringList &names, const QDateTime &moment, std::optional<RunKind> kind)
{
    return d->oneRun(QStringLiteral(" WHERE r.names_key = ?1 AND (?2 IS NULL OR r.kind = ?2)"
                                    " AND r.started < ?3"),
        [&](SqliteStatement &statement) {
            statement.bind(1, namesKey(names));
            statement.bind(2, kind ? runKindName(*kind) : QString());
            statement.bind(3, timeText(moment));
        });
}

std::optional<RunInfo> HistoryStore::runById(qint64 runId)
{
    return d->oneRun(QStringLiteral(" WHERE r.id = ?1"),
        [&](SqliteStatement &statement) { statement.bind(1, runId); });
}

std::optional<RunInfo> HistoryStore::unfinishedRun(const QString &digest)
{
    if (digest.isEmpty()) {
        d->succeed();
        return std::nullopt;
    }
    return d->oneRun(QStringLiteral(" WHERE r.digest = ?1 AND r.status <> 'finished'"),
        [&](SqliteStatement &statement) { statement.bind(1, digest); });
}

QList<RecordedAnswer> HistoryStore::answers(qint64 runId)
{
    // A text answered more than once (a resumed run) counts with its latest answer.
    SqliteStatement statement = d->db.prepare(QStringLiteral(R"sql(
SELECT q.id, q.plan_index, q.seed, q.level, q.text, q.http_status, k.position, k.keyword, k.count
FROM queries q LEFT JOIN keywords k ON k.query_id = q.id
WHERE q.id IN (SELECT max(id) FROM queries WHERE run_id = ?1 AND outcome = 'answered'
               GROUP BY text)
ORDER BY q.plan_index, q.id, k.position
)sql"));
    if (!statement.isValid()) {
        d->fail(
            QStringLiteral("could not read the answers of run %1").arg(runId), statement.status());
        return {};
    }
    statement.bind(1, runId);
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
        d->fail(
            QStringLiteral("could not read the answers of run %1").arg(runId), statement.status());
        return {};
    }
    d->succeed();
    return answers;
}

PreviousKeywords HistoryStore::previousKeywords(const QString &queryText, qint64 beforeRunId)
{
    PreviousKeywords previous;
    const QString what = QStringLiteral("could not read earlier answers");
    SqliteStatement latest = d->db.prepare(
        QStringLiteral("SELECT id, run_id FROM queries WHERE text = ?1 AND run_id < ?2"
                       " AND outcome = 'answered' ORDER BY run_id DESC, id DESC LIMIT 1"));
    latest.bind(1, queryText.isNull() ? QLatin1String("") : queryText);
    latest.bind(2, beforeRunId);
    const SqliteStatement::Step found = latest.step();
    if (found == SqliteStatement::Step::Error) {
        d->fail(what, latest.status());
        return previous;
    }
    if (found == SqliteStatement::Step::Done) {
        d->succeed();
        return previous;
    }
    const qint64 queryId = latest.columnInt64(0);
    previous.runId = latest.columnInt64(1);
    SqliteStatement keywords
        = d->db.prepare(QStringLiteral("SELECT keyword FROM keywords WHERE query_id = ?"));
    keywords.bind(1, queryId);
    SqliteStatement::Step step;
    while ((step = keywords.step()) == SqliteStatement::Step::Row)
        previous.keywords.insert(keywords.columnText(0));
    if (step == SqliteStatement::Step::Error) {
        d->fail(what, keywords.status());
        return PreviousKeywords{};
    }
    previous.asked = true;
    d->succeed();
    return previous;
}

std::optional<HistoryDiff> HistoryStore::diff(
    qint64 oldRun, qint64 newRun, const HistoryDiffOptions &options)
{
    SqliteStatement exists = d->db.prepare(QStringLiteral("SELECT 1 FROM runs WHERE id = ?"));
    for (qint64 id : {oldRun, newRun}) {
        exists.bind(1, id);
        const SqliteStatement::Step step = exists.step();
        exists.reset();
        if (step == SqliteStatement::Step::Error) {
            d->fail(QStringLiteral("could not read the runs"), exists.status());
            return std::nullopt;
        }
        if (step == SqliteStatement::Step::Done) {
            d->fail(QStringLiteral("there is no run %1").arg(id));
            return std::nullopt;
        }
    }
    const QList<RecordedAnswer> oldAnswers = answers(oldRun);
    if (!d->lastError.isEmpty())
        return std::nullopt;
    const QList<RecordedAnswer> newAnswers = answers(newRun);
    if (!d->lastError.isEmpty())
        return std::nullopt;
    // Compared in memory: reading both runs in plan order and matching keywords by hash takes
    // about half the time of the same comparison as one SQL query (script/bench, history).
    HistoryDiff result = diffAnswers(oldAnswers, newAnswers, options);
    result.oldRun = oldRun;
    result.newRun = newRun;
    return result;
}

} // namespace queyu
