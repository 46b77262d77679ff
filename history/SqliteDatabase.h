#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <chrono>

struct sqlite3;
struct sqlite3_stmt;

namespace queyu {

// The outcome of an SQLite call: its result code and, on failure, SQLite's message.
struct SqliteStatus
{
    int code = 0;    // SQLITE_OK (0), or the extended result code of the failure
    QString message; // SQLite's message for the failure; empty on success

    bool ok() const { return code == 0; }
    static SqliteStatus success() { return {}; }
};

// One prepared statement. Move-only; finalized when destroyed. A statement whose preparation
// failed is not valid: every call on it fails with the preparation's status.
class SqliteStatement
{
public:
    enum class Step { Row, Done, Error };

    SqliteStatement() = default;
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    bool isValid() const { return m_statement != nullptr; }

    // Binds a value to the 1-based parameter index. A null QString binds NULL; an empty,
    // non-null one binds an empty text. After a bind fails (a bad index, a text too long),
    // every step of the statement fails with that status.
    SqliteStatus bind(int index, qint64 value);
    SqliteStatus bind(int index, const QString &text);
    // Binds text already in UTF-8, copied; a null view binds an empty text.
    SqliteStatus bindUtf8(int index, QByteArrayView utf8);
    // Binds bytes as a blob, copied; a null view binds an empty blob.
    SqliteStatus bindBlob(int index, QByteArrayView bytes);
    SqliteStatus bindNull(int index);

    // Runs the statement one step further. On Error, status() says why; the statement must be
    // reset before it is run again.
    Step step();
    // Runs the statement one step, for one row or none: *found says whether it gave a row,
    // whose columns are read before reset(). On failure the statement is reset at once and its
    // status returned.
    SqliteStatus fetch(bool *found);
    // Runs the statement to its end, ignoring any rows; then resets it (keeping the bindings).
    SqliteStatus run();
    // Makes the statement ready to run again; the bindings stay.
    void reset();

    // The columns of the current row, from 0. Only valid after step() returned Row.
    qint64 columnInt64(int column) const;
    // The text of a column; a null QString when the value is NULL.
    QString columnText(int column) const;
    bool columnIsNull(int column) const;
    // The bytes of a blob (or text) column, valid until the next step, reset or column call
    // on the statement; empty for NULL.
    QByteArrayView columnBlob(int column) const;

    // The status of the last call that failed, or of the preparation.
    SqliteStatus status() const { return m_status; }

private:
    friend class SqliteDatabase;
    SqliteStatement(sqlite3_stmt *statement, SqliteStatus status);
    SqliteStatus check(int code);
    SqliteStatus checkBind(int code);

    sqlite3_stmt *m_statement = nullptr;
    SqliteStatus m_status;
    SqliteStatus m_bindFailure;
};

// One connection to an SQLite database file. Move-only; closed when destroyed (statements made
// by it must be destroyed first). Used by one thread at a time.
class SqliteDatabase
{
public:
    SqliteDatabase() = default;
    SqliteDatabase(SqliteDatabase &&other) noexcept;
    SqliteDatabase &operator=(SqliteDatabase &&other) noexcept;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;
    ~SqliteDatabase();

    // Opens path with sqlite3_open_v2's flags (SQLITE_OPEN_READWRITE, SQLITE_OPEN_CREATE, ...).
    // Extended result codes are on. On failure the database stays closed.
    SqliteStatus open(const QString &path, int flags);
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // Runs one or more statements separated by semicolons, ignoring their rows.
    SqliteStatus exec(const QString &sql);
    // Prepares one statement; see SqliteStatement::status() when it is not valid.
    SqliteStatement prepare(const QString &sql);

    // Waits up to timeout for a lock another connection holds before failing with SQLITE_BUSY.
    SqliteStatus setBusyTimeout(std::chrono::milliseconds timeout);
    // Whether the connection can only read (e.g. the file is write-protected).
    bool isReadOnly() const;
    // Whether the main file was removed or renamed since it was opened: writes would then go
    // to a file no one else sees.
    bool fileHasMoved() const;
    // The first size bytes of the main database file, read through the connection's own file,
    // as they are on disk (a file shorter than that reads as padded with zeros). Opening the
    // file once more to read them would not do: on POSIX systems, closing any descriptor of a
    // file drops every lock the process holds on it, those of its open connections too.
    SqliteStatus readFileStart(int size, QByteArray *bytes) const;
    qint64 lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;
    sqlite3 *handle() const { return m_db; }

private:
    SqliteStatus statusOf(int code) const;

    sqlite3 *m_db = nullptr;
};

// A transaction that rolls back when destroyed unless commit() succeeded.
class SqliteTransaction
{
public:
    // Starts an IMMEDIATE transaction: the write lock is taken at once (waiting up to the busy
    // timeout), so a writer never fails half way because another took the lock first.
    explicit SqliteTransaction(SqliteDatabase &database);
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;
    ~SqliteTransaction();

    // Whether BEGIN succeeded; when not, status() says why.
    SqliteStatus status() const { return m_status; }
    SqliteStatus commit();

private:
    SqliteDatabase &m_database;
    SqliteStatus m_status;
    bool m_open = false;
};

} // namespace queyu
