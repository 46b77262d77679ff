#include "HistoryFile.h"

#include "HistoryValues.h"
#include "RunLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HistoryFile)
};
} // namespace

namespace queyu {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kBusyTimeout = 5s;
// Marks the file as ours in its header ("QYXP"), so that another program's SQLite file is
// refused rather than given our tables.
constexpr qint64 kApplicationId = 0x51595850;

// Version 2 keeps each keyword's text once per file: answers list text ids. Moves every
// keyword of version 1's table into texts and listings, keeping positions and counts.
SqliteStatus moveKeywordsToTexts(SqliteDatabase &db)
{
    SqliteStatement read
        = db.prepare(QStringLiteral("SELECT query_id, position, keyword, count FROM keywords"
                                    " ORDER BY query_id, position"));
    SqliteStatement insertListing = db.prepare(QStringLiteral(
        "INSERT INTO listings (query_id, position, text_id, count) VALUES (?, ?, ?, ?)"));
    HistoryTexts texts(db);
    SqliteStatement::Step step;
    while ((step = read.step()) == SqliteStatement::Step::Row) {
        qint64 id = 0;
        SqliteStatus status = texts.idOf(read.columnText(2), &id);
        if (!status.ok())
            return status;
        insertListing.bind(1, read.columnInt64(0));
        insertListing.bind(2, read.columnInt64(1));
        insertListing.bind(3, id);
        const QString count = read.columnText(3);
        if (count.isNull())
            insertListing.bindNull(4);
        else
            insertListing.bind(4, count);
        status = insertListing.run();
        if (!status.ok())
            return status;
    }
    if (step == SqliteStatement::Step::Error)
        return read.status();
    read = SqliteStatement(); // DROP TABLE waits for no statement on it
    return db.exec(QStringLiteral("DROP TABLE keywords"));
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
};
constexpr int kSchemaVersion = int(std::size(kMigrations));
static_assert(kApplicationId == 1364809808);

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

std::filesystem::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The path with symbolic links followed and made absolute, also for a file that does not exist
// yet (its folder is resolved then).
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

// Reads the version, the application id and the number of schema entries at one moment:
// another process may be creating the tables meanwhile. Reading them makes SQLite check the
// file's header.
struct Header
{
    qint64 version = 0;
    qint64 applicationId = 0;
    qint64 tables = 0;
};

SqliteStatus readHeader(SqliteDatabase &db, Header *header)
{
    SqliteStatement statement
        = db.prepare(QStringLiteral("SELECT (SELECT user_version FROM pragma_user_version),"
                                    " (SELECT application_id FROM pragma_application_id),"
                                    " (SELECT count(*) FROM sqlite_schema)"));
    if (statement.step() != SqliteStatement::Step::Row)
        return statement.status();
    header->version = statement.columnInt64(0);
    header->applicationId = statement.columnInt64(1);
    header->tables = statement.columnInt64(2);
    return {};
}

// Brings the file from version to the newest format in one transaction, under the write lock;
// the version is read again there, as another process may be migrating the same file. Returns
// an empty text or why it failed.
QString migrate(SqliteDatabase &db)
{
    SqliteTransaction transaction(db);
    if (!transaction.status().ok())
        return Tr::tr("cannot be written (%1)").arg(transaction.status().message);
    Header header;
    SqliteStatus status = readHeader(db, &header);
    if (!status.ok())
        return Tr::tr("cannot be read (%1)").arg(status.message);
    if (header.version > kSchemaVersion)
        return Tr::tr("was written by a newer version of the program");
    if (header.version == kSchemaVersion)
        return {};
    for (qint64 step = header.version; step < kSchemaVersion; ++step) {
        const Migration &migration = kMigrations[step];
        status = db.exec(QString::fromUtf8(migration.sql));
        if (status.ok() && migration.then)
            status = migration.then(db);
        if (!status.ok())
            return Tr::tr("cannot be brought to format %1 (%2)").arg(step + 1).arg(status.message);
    }
    status = db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (status.ok())
        status = transaction.commit();
    if (!status.ok())
        return Tr::tr("cannot be written (%1)").arg(status.message);
    return {};
}

// Runs a pragma that sets the file up for writing. Switching to WAL fails at once, without the
// busy timeout, while another process switches the same new file: it is tried again for as
// long as the timeout.
SqliteStatus setUp(SqliteDatabase &db, const char *pragma)
{
    const QDeadlineTimer deadline(kBusyTimeout);
    SqliteStatus status;
    while (((status = db.exec(QLatin1String(pragma))).code & 0xff) == SQLITE_BUSY
        && !deadline.hasExpired())
        QThread::msleep(10);
    return status;
}

} // namespace

int HistoryFile::schemaVersion()
{
    return kSchemaVersion;
}

QString HistoryFile::defaultPath()
{
    // One file for the window and the command line, whose application names differ.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/queyuxingpan/history.sqlite3");
}

QString HistoryFile::placeProblem(const QString &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fsPath(path), error);
    if (error || !std::filesystem::exists(status))
        return {};
    if (std::filesystem::is_directory(status))
        return Tr::tr("is a folder, not a file");
    if (!std::filesystem::is_regular_file(status))
        return Tr::tr("is not a regular file (a FIFO, device or socket)");
    return {};
}

bool HistoryFile::isHistoryOrCompanion(const QString &candidate, const QString &historyPath)
{
    const QString output = resolved(candidate);
    const QString history = resolved(historyPath);
    for (const QString &file :
        {history, history + QStringLiteral("-wal"), history + QStringLiteral("-shm"),
            history + QStringLiteral("-journal"), RunLock::lockPath(history)}) {
        if (samePath(output, file))
            return true;
        // The same file under another name (a hard link).
        std::error_code error;
        if (std::filesystem::equivalent(fsPath(candidate), fsPath(file), error) && !error)
            return true;
    }
    return false;
}

bool HistoryFile::open(
    const QString &path, HistoryAccess access, SqliteDatabase *db, HistoryFileRefusal *refusal)
{
    const auto refuse = [&](const QString &why, bool noHistory = false) {
        db->close();
        refusal->noHistory = noHistory;
        refusal->message = oneLine(Tr::tr("history file %1: %2").arg(path, why));
        return false;
    };
    const bool write = access == HistoryAccess::Write;
    if (path.isEmpty())
        return refuse(Tr::tr("no file name given"));

    // Everything that can refuse the file is looked at before anything is written to it, and
    // before it is opened: opening a FIFO would wait for a writer.
    const QString place = placeProblem(path);
    if (!place.isEmpty())
        return refuse(place);
    const QFileInfo info(path);
    if (info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return refuse(Tr::tr("cannot be read (%1)").arg(file.errorString()));
        const QByteArray header = file.read(16);
        if (header.isEmpty() && !write)
            return refuse(Tr::tr("holds no history yet"), true);
        if (!header.isEmpty() && header != QByteArray("SQLite format 3", 16))
            return refuse(Tr::tr("is not a history database"));
    } else if (!write) {
        return refuse(Tr::tr("does not exist yet: there is no history"), true);
    } else if (!QDir().mkpath(info.absolutePath())) {
        return refuse(Tr::tr("its folder cannot be created"));
    }

    const int flags = (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY)
        | SQLITE_OPEN_NOMUTEX;
    SqliteStatus status = db->open(path, flags);
    if (!status.ok())
        return refuse(Tr::tr("cannot be opened (%1)").arg(status.message));
    if (write && db->isReadOnly())
        return refuse(Tr::tr("cannot be written"));
    db->setBusyTimeout(kBusyTimeout);

    Header header;
    status = readHeader(*db, &header);
    if (!status.ok()) {
        const int primary = status.code & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            return refuse(Tr::tr("is not a history database (%1)").arg(status.message));
        return refuse(Tr::tr("cannot be read (%1)").arg(status.message));
    }
    if (header.version > kSchemaVersion) {
        return refuse(Tr::tr("was written by a newer version of the program (format %1; "
                             "this version reads up to %2)")
                          .arg(header.version)
                          .arg(kSchemaVersion));
    }
    if ((header.version == 0 && header.tables > 0)
        || (header.version > 0 && header.applicationId != kApplicationId))
        return refuse(Tr::tr("is not a history database (another program's tables)"));

    if (!write) {
        if (header.version == kSchemaVersion)
            return true;
        // An older format is read once brought up to date, which needs a connection that
        // writes.
        db->close();
        if (!open(path, HistoryAccess::Write, db, refusal)) {
            refusal->message = Tr::tr("%1 (the file is of an older format)").arg(refusal->message);
            return false;
        }
        return true;
    }

    // WAL lets readers go on while one process writes, and makes a commit one append. With WAL,
    // synchronous=NORMAL still keeps the file consistent after a crash or a power cut; a power
    // cut (not a killed process) may lose the last commits before the next checkpoint.
    for (const char *pragma :
        {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON"}) {
        status = setUp(*db, pragma);
        if (!status.ok())
            return refuse(Tr::tr("cannot be set up (%1)").arg(status.message));
    }
    const QString migrated = migrate(*db);
    if (!migrated.isEmpty())
        return refuse(migrated);
    return true;
}

} // namespace queyu
