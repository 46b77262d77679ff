#include "HistoryWriter.h"

#include "HistoryTexts.h"
#include "HistoryValues.h"
#include "ListingBlob.h"
#include "MinedKeywordWriter.h"
#include "RunLock.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringEncoder>
#include <sqlite3.h>

#include <functional>
#include <vector>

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

// The keywords an answer lists: whole, or pending in the reply's bytes.
qsizetype keywordCount(const QueryResult &result)
{
    if (!result.ok())
        return 0;
    return result.pending ? result.pending->size() : result.suggestions.size();
}

// The keywords of a batch's answers, one answer after another, for HistoryTexts: a whole
// answer's as its strings, a pending one's as views of the reply's bytes (written out only when
// they hold an escape), so that no keyword of a pending answer becomes a string on the way nor
// is copied (each is kept as stored() makes it).
class AnswerTexts : public HistoryTextSource
{
public:
    explicit AnswerTexts(const QList<QueryRecord> &queries)
    {
        for (const QueryRecord &record : queries) {
            if (const qsizetype count = keywordCount(record.result); count > 0) {
                m_answers.push_back({&record.result, m_size});
                m_size += count;
            }
        }
    }
    qsizetype size() const override { return m_size; }
    qsizetype utf8Room() const override
    {
        qsizetype room = 0;
        for (const Answer &answer : m_answers) {
            if (const PendingSuggestions *pending = answer.result->pending.get()) {
                room += pending->escapedKeywordsUtf8Room();
            } else {
                for (const Suggestion &suggestion : answer.result->suggestions)
                    room += m_encoder.requiredSpace(suggestion.keyword.size());
            }
        }
        return room;
    }
    QByteArrayView utf8View(qsizetype index) override
    {
        const Answer &answer = answerOf(index);
        if (const PendingSuggestions *pending = answer.result->pending.get())
            return pending->keywordUtf8(index - answer.first);
        return {};
    }
    char *writeUtf8(qsizetype index, char *out) override
    {
        const Answer &answer = answerOf(index);
        const qsizetype i = index - answer.first;
        if (const PendingSuggestions *pending = answer.result->pending.get())
            return pending->writeKeywordUtf8(i, out);
        return m_encoder.appendToBuffer(out, answer.result->suggestions[i].keyword);
    }

private:
    struct Answer
    {
        const QueryResult *result;
        qsizetype first; // the index of its first keyword in the batch
    };
    // Asked for in order: the answer is the current one or one after it.
    const Answer &answerOf(qsizetype index)
    {
        while (index >= m_answers[m_current].first + keywordCount(*m_answers[m_current].result))
            ++m_current;
        return m_answers[m_current];
    }
    std::vector<Answer> m_answers;
    size_t m_current = 0; // the answer of the text asked for last
    qsizetype m_size = 0;
    mutable QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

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
    std::function<void()> closeShared; // closes a connection the writer shares
    bool letGo = false;                // the file moved: the writer has let go of it
    HistoryError error;
    // Statements kept from one batch to the next; finalized before the connection closes.
    HistoryTexts texts;
    SqliteStatement insertQuery;
    SqliteStatement insertAnswer;
    SqliteStatement dataVersion;
    SqliteStatement addToRun; // counts a batch's queries and keywords in its run
    qint64 seenDataVersion = -1;
    ListingEncoder listing;

    // Each write begins here: a file removed or renamed behind the writer would take the writes
    // without error and lose them.
    bool canWrite(const QString &what)
    {
        if (!letGo && db->fileHasMoved())
            letGoOfMovedFile();
        if (letGo) {
            return error.fail(Tr::tr("%1: the file was removed, moved away or replaced; what was "
                                     "recorded before stays in the file that was opened, and "
                                     "nothing more is recorded")
                                  .arg(what));
        }
        return true;
    }
    void letGoOfMovedFile();
    SqliteStatus insertQueries(qint64 runId, const QList<QueryRecord> &queries);
    SqliteStatus prepareInserts();
    SqliteStatus forEachListedText(qint64 runId, const std::function<bool(qint64)> &take);
    SqliteStatus listedTexts(qint64 runId, QSet<qint64> *texts);
    SqliteStatus removeUnlistedTexts(QSet<qint64> ids);
    SqliteStatus noticeOtherWriters();
    bool setStatus(qint64 runId, const QString &status, const QString &ended, const QString &what);
};

// The log and the shared memory of a file keep its name, not the file: one put in its place
// under that name would read them as its own, and a checkpoint would write the old file's pages
// into it. So the log goes into the file it was written for, wherever that is now, and is left
// empty, which a file in its place takes for no log; then the connection is closed (SQLite
// neither checkpoints nor removes at its close the log of a file that moved).
void HistoryWriter::Private::letGoOfMovedFile()
{
    letGo = true;
    db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    texts.release();
    insertQuery = SqliteStatement();
    insertAnswer = SqliteStatement();
    dataVersion = SqliteStatement();
    addToRun = SqliteStatement();
    if (owned)
        owned->close();
    else if (closeShared)
        closeShared();
}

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

void HistoryWriter::setCloseShared(std::function<void()> close)
{
    d->closeShared = std::move(close);
}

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
        status = d->db->exec(QStringLiteral("UPDATE tally SET runs = runs + 1"));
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

SqliteStatus HistoryWriter::Private::prepareInserts()
{
    if (!insertQuery.isValid()) {
        insertQuery = db->prepare(QStringLiteral(
            "INSERT INTO queries (run_id, plan_index, seed, level, text, sent, outcome,"
            " http_status, refusals) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    if (!insertAnswer.isValid()) {
        insertAnswer = db->prepare(
            QStringLiteral("INSERT INTO answers (query_id, keywords, listing) VALUES (?, ?, ?)"));
    }
    if (!dataVersion.isValid())
        dataVersion = db->prepare(QStringLiteral("PRAGMA data_version"));
    if (!addToRun.isValid()) {
        addToRun = db->prepare(
            QStringLiteral("UPDATE runs SET recorded_queries = recorded_queries + ?,"
                           " recorded_keywords = recorded_keywords + ? WHERE id = ?"));
    }
    for (const SqliteStatement *statement :
        {&insertQuery, &insertAnswer, &dataVersion, &addToRun}) {
        if (!statement->isValid())
            return statement->status();
    }
    return {};
}

// The ids of texts this writer found are kept from one transaction to the next; another
// connection that wrote meanwhile may have removed some of those texts (it deleted a run), so
// then they are looked up again. Runs within the write transaction.
SqliteStatus HistoryWriter::Private::noticeOtherWriters()
{
    bool found = false;
    if (const SqliteStatus status = dataVersion.fetch(&found); !status.ok())
        return status;
    const qint64 version = found ? dataVersion.columnInt64(0) : -1;
    dataVersion.reset();
    if (version != seenDataVersion)
        texts.forget();
    seenDataVersion = version;
    return {};
}

// Writes the queries in one transaction, or nothing. The texts of all the answers' keywords are
// looked up together first, then each query takes one row, and each answer one more holding its
// keywords' ids and counts.
SqliteStatus HistoryWriter::Private::insertQueries(qint64 runId, const QList<QueryRecord> &queries)
{
    SqliteTransaction transaction(*db);
    if (!transaction.status().ok())
        return transaction.status();
    SqliteStatus status = prepareInserts();
    if (status.ok())
        status = noticeOtherWriters();
    if (!status.ok())
        return status;
    AnswerTexts keywords(queries);
    QList<qint64> ids;
    status = texts.idsOf(keywords, &ids);
    if (!status.ok())
        return status;
    qsizetype next = 0;
    qint64 keywordsRecorded = 0;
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
        status = insertQuery.run();
        if (!status.ok())
            return status;
        // An answer of no keywords has no row: its query's outcome says it was answered.
        const qsizetype listed = keywordCount(record.result);
        if (listed == 0)
            continue;
        listing.clear();
        listing.reserve(listed);
        // The counts kept as stored() makes them.
        if (const PendingSuggestions *pending = record.result.pending.get()) {
            for (qsizetype i = 0; i < listed; ++i)
                listing.append(ids[next++], pending->count(i));
        } else {
            for (const Suggestion &suggestion : record.result.suggestions)
                listing.append(ids[next++], suggestion.count);
        }
        insertAnswer.bind(1, db->lastInsertRowId());
        insertAnswer.bind(2, qint64(listing.size()));
        insertAnswer.bindBlob(3, listing.bytes());
        status = insertAnswer.run();
        if (!status.ok())
            return status;
        keywordsRecorded += listing.size();
    }
    // What the run holds now, for readers to compare with what they read.
    addToRun.bind(1, qint64(queries.size()));
    addToRun.bind(2, keywordsRecorded);
    addToRun.bind(3, runId);
    status = addToRun.run();
    if (!status.ok())
        return status;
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
    // The foreign keys take the run's names, queries and answers; the texts its answers listed
    // go too, but for those that an answer of another run lists.
    QSet<qint64> texts;
    SqliteStatus status = d->listedTexts(runId, &texts);
    SqliteStatement remove = d->db->prepare(QStringLiteral("DELETE FROM runs WHERE id = ?"));
    remove.bind(1, runId);
    if (status.ok())
        status = remove.run();
    const bool found = status.ok() && d->db->changes() == 1;
    if (status.ok() && found)
        status = d->db->exec(QStringLiteral("UPDATE tally SET runs = runs - 1"));
    if (status.ok() && found && !texts.isEmpty())
        status = d->removeUnlistedTexts(texts);
    if (!status.ok())
        return d->error.fail(what, status);
    if (!found)
        return d->error.fail(Tr::tr("there is no run %1").arg(runId));
    status = transaction.commit();
    if (!status.ok())
        return d->error.fail(what, status);
    d->texts.forget();
    return d->error.succeed();
}

// Calls take with the id of each text that the answers of run runId list (every run's when
// runId is 0), until take returns false.
SqliteStatus HistoryWriter::Private::forEachListedText(
    qint64 runId, const std::function<bool(qint64)> &take)
{
    SqliteStatement read
        = db->prepare(runId == 0 ? QStringLiteral("SELECT listing FROM answers")
                                 : QStringLiteral("SELECT a.listing FROM answers a JOIN queries q"
                                                  " ON q.id = a.query_id WHERE q.run_id = ?"));
    if (runId != 0)
        read.bind(1, runId);
    SqliteStatement::Step step;
    while ((step = read.step()) == SqliteStatement::Step::Row) {
        ListingDecoder listing(read.columnBlob(0));
        while (listing.next()) {
            if (!take(listing.textId()))
                return {};
        }
    }
    return step == SqliteStatement::Step::Error ? read.status() : SqliteStatus{};
}

SqliteStatus HistoryWriter::Private::listedTexts(qint64 runId, QSet<qint64> *texts)
{
    return forEachListedText(runId, [texts](qint64 id) {
        texts->insert(id);
        return true;
    });
}

// Removes the texts of ids that no answer lists.
SqliteStatus HistoryWriter::Private::removeUnlistedTexts(QSet<qint64> ids)
{
    SqliteStatus status = forEachListedText(0, [&ids](qint64 id) {
        ids.remove(id);
        return !ids.isEmpty();
    });
    SqliteStatement remove = db->prepare(QStringLiteral("DELETE FROM texts WHERE id = ?"));
    for (auto id = ids.cbegin(); status.ok() && id != ids.cend(); ++id) {
        remove.bind(1, *id);
        status = remove.run();
    }
    return status;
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
