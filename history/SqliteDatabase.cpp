/*
 * Wraps SQLite's C functions, reached through a table loaded at run time, in move-only owners of a
 * connection and of a prepared statement, plus a scoped transaction. A connection is opened first
 * and prepares statements; a statement is then bound, stepped, read and reset for its next use.
 * Failures travel as SqliteStatus values, and a statement also remembers them, so a caller may
 * bind several values and check only the step. The table is touched only behind a live handle or
 * after open() has found the library, so calls on a closed connection or an invalid statement
 * return early.
 */
#include "SqliteDatabase.h"

#include "SqliteLibrary.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <utility>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(SqliteDatabase)
};
} // namespace

namespace queyu {

namespace {

// SQLite's functions. Called only where a database was opened, which loaded them.
const SqliteLibrary &sqlite()
{
    return *sqliteLibrary();
}

} // namespace

// ------------------------------------------------------------------ SqliteStatement

SqliteStatement::SqliteStatement(sqlite3_stmt *statement, SqliteStatus status)
    : m_statement(statement)
    , m_status(std::move(status))
{ }

// The source is left without a statement, so its destructor finalizes nothing. A failed bind moves
// along, and the new owner still refuses to step.
SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
    , m_status(std::move(other.m_status))
    , m_bindFailure(std::move(other.m_bindFailure))
{ }

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    // Without this test, moving a statement onto itself would finalize it and lose it.
    if (this != &other) {
        if (m_statement)
            sqlite().finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_status = std::move(other.m_status);
        m_bindFailure = std::move(other.m_bindFailure);
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    if (m_statement)
        sqlite().finalize(m_statement);
}

// Keeps a failure in m_status; a success leaves the earlier failure there.
SqliteStatus SqliteStatement::check(int code)
{
    if (code == SQLITE_OK)
        return {};
    SqliteStatus status{code, QString::fromUtf8(sqlite().errstr(code))};
    // errmsg() describes the connection's latest failure, which may belong to another call. It
    // replaces the general text only when the connection's code is the one being reported.
    if (sqlite3 *db = sqlite().db_handle(m_statement)) {
        if (sqlite().extended_errcode(db) == code)
            status.message = QString::fromUtf8(sqlite().errmsg(db));
    }
    m_status = status;
    return status;
}

// The failure is kept apart from m_status, which later failures overwrite. Neither a later
// successful bind nor reset() clears it.
SqliteStatus SqliteStatement::checkBind(int code)
{
    const SqliteStatus status = check(code);
    if (!status.ok())
        m_bindFailure = status;
    return status;
}

SqliteStatus SqliteStatement::bind(int index, qint64 value)
{
    if (!m_statement)
        return m_status;
    return checkBind(sqlite().bind_int64(m_statement, index, value));
}

SqliteStatus SqliteStatement::bind(int index, const QString &text)
{
    if (!m_statement)
        return m_status;
    if (text.isNull())
        return bindNull(index);
    // SQLite keeps the text as UTF-8; handing it UTF-16 would make it convert every value.
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, as utf8 is gone when this
    // returns. The length is in bytes: 新 is one QChar but counts as 3.
    return checkBind(sqlite().bind_text64(
        m_statement, index, utf8.constData(), quint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
}

SqliteStatus SqliteStatement::bindUtf8(int index, QByteArrayView utf8)
{
    if (!m_statement)
        return m_status;
    // SQLite binds NULL for a null pointer whatever the length, so a null view passes "" with
    // length 0 instead.
    return checkBind(sqlite().bind_text64(m_statement, index, utf8.data() ? utf8.data() : "",
        quint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
}

SqliteStatus SqliteStatement::bindBlob(int index, QByteArrayView bytes)
{
    if (!m_statement)
        return m_status;
    return checkBind(sqlite().bind_blob64(m_statement, index, bytes.data() ? bytes.data() : "",
        quint64(bytes.size()), SQLITE_TRANSIENT));
}

SqliteStatus SqliteStatement::bindNull(int index)
{
    if (!m_statement)
        return m_status;
    return checkBind(sqlite().bind_null(m_statement, index));
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!m_statement)
        return Step::Error;
    if (!m_bindFailure.ok()) { // never run with a value that was not bound
        // Another call may have changed m_status since the bind failed; status() must name the
        // bind.
        m_status = m_bindFailure;
        return Step::Error;
    }
    const int code = sqlite().step(m_statement);
    if (code == SQLITE_ROW)
        return Step::Row;
    if (code == SQLITE_DONE)
        return Step::Done;
    check(code);
    return Step::Error;
}

// After a row or the end, the statement is left unreset: the columns are still to be read, and the
// caller resets it.
SqliteStatus SqliteStatement::fetch(bool *found)
{
    const Step result = step();
    *found = result == Step::Row;
    if (result != Step::Error)
        return {};
    const SqliteStatus status = m_status;
    reset();
    return status;
}

SqliteStatus SqliteStatement::run()
{
    if (!m_statement)
        return m_status;
    Step result;
    while ((result = step()) == Step::Row) { }
    // Taken before the reset, whose own result is ignored because it would only repeat the step's
    // failure.
    const SqliteStatus status = result == Step::Done ? SqliteStatus{} : m_status;
    sqlite().reset(m_statement);
    return status;
}

void SqliteStatement::reset()
{
    if (m_statement)
        sqlite().reset(m_statement);
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return m_statement ? sqlite().column_int64(m_statement, column) : 0;
}

QString SqliteStatement::columnText(int column) const
{
    // The type is asked first, since it is undefined once column_text() has converted the value.
    if (!m_statement || sqlite().column_type(m_statement, column) == SQLITE_NULL)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite().column_text(m_statement, column));
    // Asked after column_text(), so that it counts the bytes of the UTF-8 form.
    const int size = sqlite().column_bytes(m_statement, column);
    if (!text) // out of memory while converting
        return {};
    // An empty text comes back non-null, which keeps it distinct from NULL.
    return size == 0 ? QString(QLatin1String("")) : QString::fromUtf8(text, size);
}

bool SqliteStatement::columnIsNull(int column) const
{
    return !m_statement || sqlite().column_type(m_statement, column) == SQLITE_NULL;
}

QByteArrayView SqliteStatement::columnBlob(int column) const
{
    if (!m_statement)
        return {};
    // SQLite gives a null pointer for a zero-length blob too, so an empty view does not prove
    // NULL; columnIsNull() tells them apart.
    const void *bytes = sqlite().column_blob(m_statement, column);
    const int size = sqlite().column_bytes(m_statement, column);
    if (!bytes || size <= 0)
        return {};
    return QByteArrayView(static_cast<const char *>(bytes), size);
}

// ------------------------------------------------------------------ SqliteDatabase

SqliteDatabase::SqliteDatabase(SqliteDatabase &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
{ }

SqliteDatabase &SqliteDatabase::operator=(SqliteDatabase &&other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

SqliteStatus SqliteDatabase::statusOf(int code) const
{
    if (code == SQLITE_OK)
        return {};
    QString message = QString::fromUtf8(sqlite().errstr(code));
    if (m_db && sqlite().extended_errcode(m_db) == code)
        message = QString::fromUtf8(sqlite().errmsg(m_db));
    return {code, message};
}

SqliteStatus SqliteDatabase::open(const QString &path, int flags)
{
    close();
    if (!sqliteLibrary())
        return {SQLITE_CANTOPEN, Tr::tr("SQLite (libsqlite3.so.0) cannot be loaded")};
    sqlite3 *db = nullptr;
    const int code = sqlite().open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // The message belongs to the handle and must be copied before the close. Without a handle,
        // only the code's general text is left.
        SqliteStatus status{code,
            db ? QString::fromUtf8(sqlite().errmsg(db)) : QString::fromUtf8(sqlite().errstr(code))};
        sqlite().close(db); // a handle comes back even on most failures
        return status;
    }
    m_db = db;
    // Calls now return full codes, such as 2067 for a broken UNIQUE constraint instead of 19.
    // check() and statusOf() compare these with extended_errcode(); short codes would not match,
    // and the specific message would be lost.
    sqlite().extended_result_codes(m_db, 1);
    return {};
}

void SqliteDatabase::close()
{
    // sqlite3_close_v2 defers the close while statements are left, rather than failing.
    if (m_db)
        sqlite().close_v2(std::exchange(m_db, nullptr));
}

// Stops at the first statement that fails; outside a transaction, those before it keep their
// effect.
SqliteStatus SqliteDatabase::exec(const QString &sql)
{
    if (!m_db)
        return {SQLITE_MISUSE, QStringLiteral("the database is not open")};
    char *error = nullptr;
    const int code = sqlite().exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    SqliteStatus status;
    if (code != SQLITE_OK) {
        status.code = sqlite().extended_errcode(m_db) ? sqlite().extended_errcode(m_db) : code;
        status.message
            = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite().errstr(code));
    }
    // SQLite allocated the message, so its own free() must release it; null is allowed.
    sqlite().free(error);
    return status;
}

SqliteStatement SqliteDatabase::prepare(const QString &sql)
{
    if (!m_db)
        return SqliteStatement(
            nullptr, {SQLITE_MISUSE, QStringLiteral("the database is not open")});
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    // Only the first statement is compiled; text after it is ignored, as no tail pointer is
    // passed. The persistent flag tells SQLite that the statement will be kept and reused.
    const int code = sqlite().prepare_v3(
        m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite().finalize(statement);
        return SqliteStatement(nullptr, statusOf(code));
    }
    if (!statement) // only blanks or a comment
        return SqliteStatement(nullptr, {SQLITE_MISUSE, QStringLiteral("no statement in: ") + sql});
    return SqliteStatement(statement, {});
}

SqliteStatus SqliteDatabase::setBusyTimeout(std::chrono::milliseconds timeout)
{
    if (!m_db)
        return {SQLITE_MISUSE, QStringLiteral("the database is not open")};
    // The count is 64-bit but SQLite takes an int: a negative timeout becomes 0, which means no
    // waiting, and one above 2147483647 ms (about 24 days) stays there instead of wrapping.
    return statusOf(
        sqlite().busy_timeout(m_db, int(std::clamp<qint64>(timeout.count(), 0, INT_MAX))));
}

bool SqliteDatabase::isReadOnly() const
{
    return !m_db || sqlite().db_readonly(m_db, "main") != 0;
}

// False also when the connection is closed or the file layer cannot answer, so it means "not known
// to have moved".
bool SqliteDatabase::fileHasMoved() const
{
    int moved = 0;
    if (!m_db || sqlite().file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

SqliteStatus SqliteDatabase::readFileStart(int size, QByteArray *bytes) const
{
    sqlite3_file *file = nullptr;
    if (!m_db || sqlite().file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
        || !file || !file->pMethods) {
        return {SQLITE_MISUSE, QStringLiteral("the database is not open")};
    }
    bytes->resize(size);
    const int code = file->pMethods->xRead(file, bytes->data(), size, 0);
    if (code == SQLITE_IOERR_SHORT_READ) // the rest is zeros
        return {};
    // xRead() bypasses the connection, which does not record its error, so the message is normally
    // the code's general text.
    return statusOf(code);
}

qint64 SqliteDatabase::lastInsertRowId() const
{
    return m_db ? sqlite().last_insert_rowid(m_db) : 0;
}

// Statements other than those three leave the count as it was, so 0 after an UPDATE means that no
// row matched.
qint64 SqliteDatabase::changes() const
{
    return m_db ? sqlite().changes64(m_db) : 0;
}

// ------------------------------------------------------------------ SqliteTransaction

SqliteTransaction::SqliteTransaction(SqliteDatabase &database)
    : m_database(database)
{
    m_status = m_database.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // BEGIN fails inside a transaction already open on the connection. Staying false then keeps
    // the destructor from rolling back that outer transaction.
    m_open = m_status.ok();
}

SqliteTransaction::~SqliteTransaction()
{
    // A failed statement may have rolled the transaction back already; ROLLBACK then fails
    // harmlessly.
    if (m_open)
        m_database.exec(QStringLiteral("ROLLBACK"));
}

SqliteStatus SqliteTransaction::commit()
{
    // Two cases end here: BEGIN failed, and its status is returned; or an earlier commit()
    // succeeded, and a second one is misuse.
    if (!m_open)
        return m_status.ok() ? SqliteStatus{SQLITE_MISUSE, QStringLiteral("no transaction")}
                             : m_status;
    const SqliteStatus status = m_database.exec(QStringLiteral("COMMIT"));
    // A COMMIT that fails with SQLITE_BUSY leaves the transaction open; the destructor rolls
    // it back.
    if (status.ok())
        m_open = false;
    return status;
}

} // namespace queyu
