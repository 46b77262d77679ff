#include "HistoryMigrations.h"

#include "HistoryTexts.h"
#include "ListingBlob.h"

#include <sqlite3.h>

#include <iterator>
#include <limits>

namespace queyu {

namespace {

// Rows a migration step reads before it writes what it made of them.
constexpr int kRowsAtOnce = 8192;

// Version 2 keeps each keyword's text once per file: answers list text ids. Moves every
// keyword of version 1's table into texts and listings, keeping positions and counts; the texts
// of many rows are looked up together.
SqliteStatus moveKeywordsToTexts(SqliteDatabase &db)
{
    struct Row
    {
        qint64 queryId;
        qint64 position;
        QString count;
    };
    SqliteStatement read
        = db.prepare(QStringLiteral("SELECT query_id, position, keyword, count FROM keywords"
                                    " ORDER BY query_id, position"));
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO listings (query_id, position, text_id, count) VALUES (?, ?, ?, ?)"));
    HistoryTexts texts(db);
    QList<Row> rows;
    QList<QString> keywords;
    QList<qint64> ids;
    const auto write = [&] {
        SqliteStatus status
            = texts.idsOf(QList<QStringView>(keywords.cbegin(), keywords.cend()), &ids);
        for (qsizetype i = 0; status.ok() && i < rows.size(); ++i) {
            insert.bind(1, rows[i].queryId);
            insert.bind(2, rows[i].position);
            insert.bind(3, ids[i]);
            insert.bind(4, rows[i].count); // a null text binds NULL
            status = insert.run();
        }
        rows.clear();
        keywords.clear();
        return status;
    };
    SqliteStatement::Step step;
    while ((step = read.step()) == SqliteStatement::Step::Row) {
        rows.append(Row{read.columnInt64(0), read.columnInt64(1), read.columnText(3)});
        keywords.append(read.columnText(2));
        if (rows.size() == kRowsAtOnce) {
            if (const SqliteStatus status = write(); !status.ok())
                return status;
        }
    }
    if (step == SqliteStatement::Step::Error)
        return read.status();
    if (const SqliteStatus status = write(); !status.ok())
        return status;
    read = SqliteStatement(); // DROP TABLE waits for no statement on it
    return db.exec(QStringLiteral("DROP TABLE keywords"));
}

// Version 4 keeps an answer's keywords in one row (ListingBlob.h). Moves every answer of
// version 3's listings there, in order, keeping text ids and counts.
SqliteStatus moveListingsToAnswers(SqliteDatabase &db)
{
    SqliteStatement read = db.prepare(QStringLiteral(
        "SELECT query_id, text_id, count FROM listings ORDER BY query_id, position"));
    SqliteStatement insert = db.prepare(
        QStringLiteral("INSERT INTO answers (query_id, keywords, listing) VALUES (?, ?, ?)"));
    ListingEncoder listing;
    qint64 queryId = 0;
    const auto write = [&] {
        if (listing.size() == 0)
            return SqliteStatus{};
        insert.bind(1, queryId);
        insert.bind(2, qint64(listing.size()));
        insert.bindBlob(3, listing.bytes());
        listing.clear();
        return insert.run();
    };
    SqliteStatement::Step step;
    while ((step = read.step()) == SqliteStatement::Step::Row) {
        if (read.columnInt64(0) != queryId) {
            if (const SqliteStatus status = write(); !status.ok())
                return status;
            queryId = read.columnInt64(0);
        }
        listing.append(read.columnInt64(1), read.columnText(2));
    }
    if (step == SqliteStatement::Step::Error)
        return read.status();
    if (const SqliteStatus status = write(); !status.ok())
        return status;
    read = SqliteStatement();
    return db.exec(QStringLiteral("DROP TABLE listings"));
}

// Version 5 keys the texts by XXH64 in place of MD5 (HistoryTexts.h). Stores every text of the
// table renamed texts_by_md5 under its new id, then rewrites each answer's listing with the new
// ids; a listing that is damaged, or an id with no text, is left as it was (the readers report
// it as before).
SqliteStatus rekeyTexts(SqliteDatabase &db)
{
    SqliteStatement read
        = db.prepare(QStringLiteral("SELECT id, text FROM texts_by_md5 ORDER BY id"));
    HistoryTexts texts(db);
    QHash<qint64, qint64> newIds;
    QList<qint64> oldIds;
    QList<QString> batch;
    QList<qint64> ids;
    const auto store = [&] {
        const SqliteStatus status
            = texts.idsOf(QList<QStringView>(batch.cbegin(), batch.cend()), &ids);
        for (qsizetype i = 0; status.ok() && i < ids.size(); ++i)
            newIds.insert(oldIds[i], ids[i]);
        oldIds.clear();
        batch.clear();
        return status;
    };
    SqliteStatement::Step step;
    while ((step = read.step()) == SqliteStatement::Step::Row) {
        oldIds.append(read.columnInt64(0));
        batch.append(read.columnText(1));
        if (batch.size() == kRowsAtOnce) {
            if (const SqliteStatus status = store(); !status.ok())
                return status;
        }
    }
    if (step == SqliteStatement::Step::Error)
        return read.status();
    if (const SqliteStatus status = store(); !status.ok())
        return status;
    read = SqliteStatement();

    // The answers are read a slice at a time, and each slice rewritten once read to its end.
    SqliteStatement slice = db.prepare(QStringLiteral(
        "SELECT query_id, listing FROM answers WHERE query_id > ? ORDER BY query_id LIMIT ?"));
    SqliteStatement update
        = db.prepare(QStringLiteral("UPDATE answers SET listing = ? WHERE query_id = ?"));
    struct Rewritten
    {
        qint64 queryId;
        QByteArray listing;
    };
    QList<Rewritten> rewritten;
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        slice.bind(1, after);
        slice.bind(2, qint64(kRowsAtOnce));
        rewritten.clear();
        qsizetype rows = 0;
        while ((step = slice.step()) == SqliteStatement::Step::Row) {
            ++rows;
            after = slice.columnInt64(0);
            ListingDecoder listing(slice.columnBlob(1));
            ListingEncoder encoder;
            while (listing.next())
                encoder.append(newIds.value(listing.textId(), listing.textId()), listing.count());
            if (!listing.isDamaged())
                rewritten.append({after, encoder.bytes()});
        }
        if (step == SqliteStatement::Step::Error)
            return slice.status();
        slice.reset();
        for (const Rewritten &answer : std::as_const(rewritten)) {
            update.bindBlob(1, answer.listing);
            update.bind(2, answer.queryId);
            if (const SqliteStatus status = update.run(); !status.ok())
                return status;
        }
        if (rows < kRowsAtOnce)
            break;
    }
    slice = SqliteStatement();
    update = SqliteStatement();
    return db.exec(QStringLiteral("DROP TABLE texts_by_md5"));
}

// One step of the migrations: SQL, then (when given) what SQL alone cannot do.
struct Migration
{
    const char *sql;
    SqliteStatus (*then)(SqliteDatabase &db) = nullptr;
};

// The migrations, in order: step n brings a file of version n to version n + 1. A released
// step is never changed; a new format is a new step. Version 1 is the first released format.
// Text columns hold UTF-8; times are ISO 8601 in UTC with milliseconds, so that they sort as
// text.
const Migration kMigrations[] = {
    // 0 -> 1
    {R"sql(
CREATE TABLE runs (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL,            -- 'lookup' or 'mining'
    status TEXT NOT NULL,          -- 'running', 'finished', 'interrupted', 'refused', 'output-failed'
    started TEXT NOT NULL,
    ended TEXT,                    -- NULL while running
    names TEXT NOT NULL,           -- JSON array of the seed names planned, in order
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
)sql"},
    // 1 -> 2: each keyword's text once per file, under an id made from its hash (HistoryTexts).
    {R"sql(
CREATE TABLE texts (
    id INTEGER PRIMARY KEY,
    text TEXT NOT NULL
);

CREATE TABLE listings (
    query_id INTEGER NOT NULL REFERENCES queries (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,     -- from 1, in the answer's order
    text_id INTEGER NOT NULL REFERENCES texts (id),
    count TEXT,                    -- as the service gave it; NULL when it gave none
    PRIMARY KEY (query_id, position)
) WITHOUT ROWID;
)sql",
        moveKeywordsToTexts},
    // 2 -> 3: how many times the service refused each query before its outcome (the query went
    // back in line each time). Queries recorded before this format count none.
    {R"sql(
ALTER TABLE queries ADD COLUMN refusals INTEGER NOT NULL DEFAULT 0;
)sql"},
    // 3 -> 4: an answer's keywords in one row, in place of a row each: a repeated run of the
    // same keywords adds less, and recording an answer is one insert.
    {R"sql(
CREATE TABLE answers (
    query_id INTEGER PRIMARY KEY REFERENCES queries (id) ON DELETE CASCADE,
    keywords INTEGER NOT NULL,     -- how many the listing holds
    listing BLOB NOT NULL          -- their text ids and counts in the answer's order (ListingBlob.h)
);
)sql",
        moveListingsToAnswers},
    // 4 -> 5: the texts keyed by a hash that costs a long keyword a tenth of MD5's time; the
    // table and the listings keep their form, with the new ids.
    {R"sql(
ALTER TABLE texts RENAME TO texts_by_md5;
CREATE TABLE texts (
    id INTEGER PRIMARY KEY,
    text TEXT NOT NULL
);
)sql",
        rekeyTexts},
    // 5 -> 6: what each run recorded and how many runs the file holds, kept beside the rows
    // themselves, so that a reader tells a damaged page (rows that can no longer be read) from
    // fewer rows.
    {R"sql(
ALTER TABLE runs ADD COLUMN recorded_queries INTEGER NOT NULL DEFAULT 0;
ALTER TABLE runs ADD COLUMN recorded_keywords INTEGER NOT NULL DEFAULT 0;
UPDATE runs SET
    recorded_queries = (SELECT count(*) FROM queries q WHERE q.run_id = runs.id),
    recorded_keywords = (SELECT ifnull(sum(a.keywords), 0) FROM queries q
                         JOIN answers a ON a.query_id = q.id WHERE q.run_id = runs.id);
CREATE TABLE tally (
    runs INTEGER NOT NULL          -- how many rows runs holds; the table holds this one row
);
INSERT INTO tally (runs) SELECT count(*) FROM runs;
)sql"},
    // 6 -> 7: watches, named sets of names mined by themselves on a schedule (WatchStore). A
    // watch's secrets are never kept here.
    {R"sql(
CREATE TABLE watches (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    names TEXT NOT NULL,           -- JSON array of the item names, in order
    options TEXT NOT NULL,         -- JSON array of the mining command's options, as given
    schedule TEXT NOT NULL,        -- 'daily 09:00,18:30' or 'every 6h', then ' weekdays 1-5' or none
    paused INTEGER NOT NULL DEFAULT 0,
    created TEXT NOT NULL,
    last_started TEXT,             -- NULL before its first run
    last_run_id INTEGER,           -- the run it recorded last (runs.id); NULL when none
    last_outcome TEXT              -- NULL before its first run; 'running' while it runs
);
)sql"},
    // 7 -> 8: the seller's own analytics exports (搜索人气, 在线商品数...), each kept whole with
    // the names it belongs to, so that it is used again without its file.
    {R"sql(
CREATE TABLE imports (
    id INTEGER PRIMARY KEY,
    file_name TEXT NOT NULL,       -- the file's name, without its folder
    imported TEXT NOT NULL,
    period_from TEXT,              -- the period its title lines give (ISO dates); NULL when none
    period_to TEXT,
    hash TEXT NOT NULL UNIQUE,     -- of the table read: the same content is one import
    columns TEXT NOT NULL,         -- JSON array of {"name", "text"}: the columns beside the keyword
    keywords INTEGER NOT NULL      -- how many rows
);

CREATE TABLE import_names (
    import_id INTEGER NOT NULL REFERENCES imports (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    PRIMARY KEY (import_id, name)
) WITHOUT ROWID;

CREATE TABLE import_rows (
    import_id INTEGER NOT NULL REFERENCES imports (id) ON DELETE CASCADE,
    row INTEGER NOT NULL,          -- from 0, in the file's order
    keyword TEXT NOT NULL,
    cells TEXT NOT NULL,           -- JSON array: a number, a text as written, null when missing
    PRIMARY KEY (import_id, row)
) WITHOUT ROWID;
)sql"},
    // 8 -> 9: the alerts watches raise and the outbox they wait in until a robot took them
    // (AlertOutbox). Addresses and signing secrets stay in the secret store: a row names them.
    {R"sql(
CREATE TABLE watch_alerts (
    watch_id INTEGER PRIMARY KEY REFERENCES watches (id) ON DELETE CASCADE,
    rules TEXT NOT NULL,           -- JSON object (AlertRules)
    notify_kind TEXT,              -- 'dingtalk', 'wecom', 'feishu', 'json'; NULL: none
    address_key TEXT,              -- the secret store's key of the webhook address
    secret_key TEXT                -- the secret store's key of the signing secret; NULL: none
);
CREATE TABLE alerts (
    id INTEGER PRIMARY KEY,
    watch_id INTEGER NOT NULL,
    watch_name TEXT NOT NULL,
    run_id INTEGER NOT NULL,
    raised TEXT NOT NULL,
    title TEXT NOT NULL,
    text TEXT NOT NULL,
    seen INTEGER NOT NULL DEFAULT 0,
    UNIQUE (watch_id, run_id)
);
CREATE TABLE outbox (
    alert_id INTEGER PRIMARY KEY REFERENCES alerts (id) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    address_key TEXT NOT NULL,
    secret_key TEXT,
    state TEXT NOT NULL,           -- 'waiting', 'failing', 'delivered'
    attempts INTEGER NOT NULL DEFAULT 0,
    next_attempt TEXT NOT NULL,
    claimed_until TEXT,            -- a process is sending it until then; NULL: none is
    answer TEXT                    -- the robot's answer to the last failed attempt
);
CREATE INDEX outbox_due ON outbox (state, next_attempt);
)sql"},
};

} // namespace

int historyFormatCount()
{
    return int(std::size(kMigrations));
}

SqliteStatus migrateHistoryFormat(SqliteDatabase &db, int step)
{
    if (step < 0 || step >= historyFormatCount())
        return {SQLITE_MISUSE, QStringLiteral("no step from format %1").arg(step)};
    const Migration &migration = kMigrations[step];
    SqliteStatus status = db.exec(QString::fromUtf8(migration.sql));
    if (status.ok() && migration.then)
        status = migration.then(db);
    return status;
}

} // namespace queyu
