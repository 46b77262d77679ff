#include "HistoryWriter.h"

#include "HistoryValues.h"
#include "MinedKeywordWriter.h"
#include "RunLock.h"

#include <QCoreApplication>
#include <sqlite3.h>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HistoryWriter)
};
} // namespace

namespace queyu {

namespace {

// A text as kept: as the outputs write it (a lone surrogate as U+FFFD), never NULL.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : wellFormedText(text);
}

} // namespace

struct HistoryWriter::Private
{
    Private(SqliteDatabase &database, const QString &path)
        : db(&database)
        , error(path)
        , texts(database)
    { }

    std::unique_ptr<SqliteDatabase> owned; // the connection of a writer opened on its own
    SqliteDatabase *db;
    HistoryError error;
    HistoryTexts texts; // before the connection closes, its statements are finalized

    // Each write begins here: a file removed or renamed behind the writer would take the writes
    // without error and lose them.
    bool canWrite(const QString &what)
    {
        if (db->fileHasMoved())
            return error.fail(Tr::tr("%1: the file was removed or moved away").arg(what));
        return true;
    }
    SqliteStatus insertQueries(qint64 runId, const QList<QueryRecord> &queries);
    bool setStatus(qint64 runId, const QString &status, const QString &ended, const QString &what);
};

std::unique_ptr<HistoryWriter> HistoryWriter::open(const QString &path, HistoryFileRefusal *refusal)
{
    auto db = std::make_unique<SqliteDatabase>();
    if (!HistoryFile::open(path, HistoryAccess::Write, db.get(), refusal))
        return nullptr;
    auto writer = std::make_unique<HistoryWriter>(*db, path);
    writer->d->owned = std::move(db);
    return writer;
}

HistoryWriter::HistoryWriter(SqliteDatabase &db, const QString &path)
    : d(std::make_unique<Private>(db, path))
{ }

HistoryWriter::~HistoryWriter() = default;

QString HistoryWriter::path() const
{
    return d->error.path();
}

QString HistoryWriter::lastError() const
{
    return d->error.message();
}

void HistoryWriter::setBusyTimeout(std::chrono::milliseconds timeout)
{
    d->db->setBusyTimeout(timeout);
}

qint64 HistoryWriter::beginRun(RunKind kind, const QStringList &names, const QString &optionsJson,
    const QString &digest, const QDateTime &started)
{
    const QString what = Tr::tr("could not record the run");
    if (!d->canWrite(what))
        return 0;
    QStringList keptNames;
    for (const QString &name : names)
        keptNames.append(stored(name));
    SqliteTransaction transaction(*d->db);
    if (!transaction.status().ok())
        return d->error.fail(what, transaction.status());
    SqliteStatement insert = d->db->prepare(
        QStringLiteral("INSERT INTO runs (kind, status, started, names, names_key, options, digest)"
                       " VALUES (?, 'running', ?, ?, ?, ?, ?)"));
    insert.bind(1, runKindName(kind));
    insert.bind(2, historyTime(started));
    insert.bind(3, historyJsonArray(keptNames));
    insert.bind(4, historyNamesKey(keptNames));
    insert.bind(5, optionsJson.isEmpty() ? QStringLiteral("{}") : optionsJson);
    insert.bind(6, stored(digest));
    SqliteStatus status = insert.run();
    const qint64 id = d->db->lastInsertRowId();
    SqliteStatement name = d->db->prepare(
        QStringLiteral("INSERT OR IGNORE INTO run_names (name, run_id) VALUES (?, ?)"));
    for (const QString &each : std::as_const(keptNames)) {
        if (!status.ok())
            break;
        name.bind(1, each);
        name.bind(2, id);
        status = name.run();
    }
    if (status.ok())
        status = transaction.commit();
    if (!status.ok()) {
        d->error.fail(what, status);
        return 0;
    }
    d->error.succeed();
    return id;
}

bool HistoryWriter::recordQuery(qint64 runId, const MinedQuery &query, const QueryResult &result,
    const QDateTime &sent, int refusals)
{
    return recordQueries(runId, {QueryRecord{query, result, sent, refusals}});
}

bool HistoryWriter::recordQueries(qint64 runId, const QList<QueryRecord> &queries)
{
    if (queries.isEmpty())
        return d->error.succeed();
    const QString what = Tr::tr("could not record %1 queries").arg(queries.size());
    if (!d->canWrite(what))
        return false;
    const SqliteStatus status = d->insertQueries(runId, queries);
    if (!status.ok())
        d->texts.forget(); // the texts it stored were rolled back
    if (status.code == SQLITE_CONSTRAINT_FOREIGNKEY)
        return d->error.fail(Tr::tr("there is no run %1; its %2 queries were dropped")
                                 .arg(runId)
                                 .arg(queries.size()));
    if (!status.ok())
        return d->error.fail(what, status);
    return d->error.succeed();
}

// Writes the queries in one transaction, or nothing.
SqliteStatus HistoryWriter::Private::insertQueries(qint64 runId, const QList<QueryRecord> &queries)
{
    SqliteTransaction transaction(*db);
    if (!transaction.status().ok())
        return transaction.status();
    SqliteStatement insertQuery = db->prepare(QStringLiteral(
        "INSERT INTO queries (run_id, plan_index, seed, level, text, sent, outcome, http_status,"
        " refusals) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    SqliteStatement insertKeyword = db->prepare(QStringLiteral(
        "INSERT INTO listings (query_id, position, text_id, count) VALUES (?, ?, ?, ?)"));
    if (!insertQuery.isValid())
        return insertQuery.status();
    if (!insertKeyword.isValid())
        return insertKeyword.status();
    for (const QueryRecord &record : queries) {
        const bool answered = record.result.ok();
        insertQuery.bind(1, runId);
        insertQuery.bind(2, qint64(record.query.index));
        insertQuery.bind(3, stored(record.query.seed));
        insertQuery.bind(4, qint64(record.query.level));
        insertQuery.bind(5, stored(record.query.query));
        insertQuery.bind(6, historyTime(record.sent));
        insertQuery.bind(
            7, answered ? QStringLiteral("answered") : failureName(record.result.failure));
        if (record.result.httpStatus > 0)
            insertQuery.bind(8, qint64(record.result.httpStatus));
        else
            insertQuery.bindNull(8);
        insertQuery.bind(9, qint64(record.refusals));
        SqliteStatus status = insertQuery.run();
        if (!status.ok())
            return status;
        if (!answered)
            continue;
        const qint64 queryId = db->lastInsertRowId();
        qint64 position = 0;
        for (const Suggestion &suggestion : record.result.suggestions) {
            qint64 keyword = 0;
            status = texts.idOf(stored(suggestion.keyword), &keyword);
            if (!status.ok())
                return status;
            insertKeyword.bind(1, queryId);
            insertKeyword.bind(2, ++position);
            insertKeyword.bind(3, keyword);
            if (suggestion.count.isEmpty())
                insertKeyword.bindNull(4);
            else
                insertKeyword.bind(4, stored(suggestion.count));
            status = insertKeyword.run();
            if (!status.ok())
                return status;
        }
    }
    return transaction.commit();
}

bool HistoryWriter::endRun(qint64 runId, RunStatus status, const QDateTime &ended)
{
    if (status == RunStatus::Running)
        return d->error.fail(Tr::tr("a run cannot end as running"));
    return d->setStatus(runId, runStatusName(status), historyTime(ended),
        Tr::tr("could not end run %1").arg(runId));
}

bool HistoryWriter::reopenRun(qint64 runId)
{
    return d->setStatus(
        runId, QStringLiteral("running"), QString(), Tr::tr("could not reopen run %1").arg(runId));
}

bool HistoryWriter::deleteRun(qint64 runId)
{
    const QString what = Tr::tr("could not delete run %1").arg(runId);
    if (!d->canWrite(what))
        return false;
    if (RunLock::isTaken(d->error.path(), runId))
        return d->error.fail(Tr::tr("run %1 is still running").arg(runId));
    SqliteTransaction transaction(*d->db);
    if (!transaction.status().ok())
        return d->error.fail(what, transaction.status());
    // The run's texts are noted before its listings go; those that no listing of another run
    // refers to afterwards go too. The foreign keys take the names, queries and listings.
    const char *const steps[] = {
        "CREATE TEMP TABLE IF NOT EXISTS deleted_run_texts (id INTEGER PRIMARY KEY)",
        "DELETE FROM temp.deleted_run_texts",
        "INSERT OR IGNORE INTO temp.deleted_run_texts SELECT k.text_id FROM listings k"
        " JOIN queries q ON q.id = k.query_id WHERE q.run_id = ?1",
        "DELETE FROM runs WHERE id = ?1",
        "DELETE FROM texts WHERE id IN (SELECT id FROM temp.deleted_run_texts)"
        " AND id NOT IN (SELECT text_id FROM listings)",
        "DELETE FROM temp.deleted_run_texts",
    };
    SqliteStatus status;
    bool found = false;
    for (const char *sql : steps) {
        SqliteStatement statement = d->db->prepare(QString::fromLatin1(sql));
        if (!statement.isValid()) {
            status = statement.status();
            break;
        }
        if (QByteArrayView(sql).contains("?1"))
            statement.bind(1, runId);
        status = statement.run();
        if (!status.ok())
            break;
        if (QByteArrayView(sql).startsWith("DELETE FROM runs"))
            found = d->db->changes() == 1;
    }
    if (!status.ok())
        return d->error.fail(what, status);
    if (!found)
        return d->error.fail(Tr::tr("there is no run %1").arg(runId));
    status = transaction.commit();
    if (!status.ok())
        return d->error.fail(what, status);
    return d->error.succeed();
}

// Sets the status and end time (NULL when ended is null) of run runId; what names the write in
// an error.
bool HistoryWriter::Private::setStatus(
    qint64 runId, const QString &status, const QString &ended, const QString &what)
{
    if (!canWrite(what))
        return false;
    SqliteStatement update
        = db->prepare(QStringLiteral("UPDATE runs SET status = ?, ended = ? WHERE id = ?"));
    update.bind(1, status);
    update.bind(2, ended); // a null text binds NULL
    update.bind(3, runId);
    const SqliteStatus result = update.run();
    if (!result.ok())
        return error.fail(what, result);
    if (db->changes() != 1)
        return error.fail(Tr::tr("there is no run %1").arg(runId));
    return error.succeed();
}

} // namespace queyu
