#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct pg_conn;
struct pg_result;

namespace queyu {

struct PqLibrary;

// The rows of one query, as text (the server's text format); each cell copied out of its
// PGresult, which is cleared before the rows are handed back.
struct PqRows
{
    QList<QList<std::optional<QByteArray>>> rows; // nullopt for an SQL null

    QString text(int row, int column) const;
    qint64 number(int row, int column) const; // 0 when null or not a number
    bool isTrue(int row, int column) const;   // the server's "t"
};

// One libpq connection, closed when the object goes. Every statement is sent with
// PQexecParams, its values as bound text parameters: no value ever becomes part of SQL text.
// Every result's status is checked and every result cleared. Errors are values: a call returns
// false (or nullopt) and lastError() says why, with the password (when one was given) never in
// it. Used by one thread at a time.
class PqConnection
{
public:
    // Connects with libpq's connection text (a URI or key=value pairs) and, when not empty, the
    // password given apart from it. nullptr and error when libpq cannot be loaded or the server
    // refuses.
    static std::unique_ptr<PqConnection> connect(
        const QString &connection, const QString &password, QString *error);
    ~PqConnection();
    PqConnection(const PqConnection &) = delete;
    PqConnection &operator=(const PqConnection &) = delete;

    // A statement that returns no rows. False on any failure.
    bool run(const char *sql, const QList<QByteArray> &values = {});
    // A statement that returns rows; nullopt on any failure.
    std::optional<PqRows> query(const char *sql, const QList<QByteArray> &values = {});
    // "COPY ... FROM STDIN" in text format with data as its whole body. False on any failure.
    bool copyIn(const char *sql, const QByteArray &data);

    // The SQLSTATE of the last failed statement ("" when none or not from the server).
    QString lastState() const { return m_lastState; }
    QString lastError() const { return m_lastError; }
    // Host, port and database as libpq reports them.
    QString serverName() const;

private:
    PqConnection(const PqLibrary &pq, pg_conn *connection, const QString &password);
    bool check(pg_result *result, int wanted);
    void fail(const QString &message);

    const PqLibrary &m_pq;
    pg_conn *m_connection;
    QString m_password;
    QString m_lastError;
    QString m_lastState;
};

// Whether libpq's connection text names a password (as password=… or in a URI's user part):
// a password must not be given there, as arguments land in the shell's history. nullopt with
// error when libpq cannot be loaded or cannot read the text; the error does not repeat the text.
std::optional<bool> connectionHasPassword(const QString &connection, QString *error);

// A field of COPY's text format: backslash, tab, newline and carriage return escaped. False
// when text holds a NUL character, which PostgreSQL's text cannot hold.
bool appendCopyField(QByteArray &line, const QString &text);

} // namespace queyu
