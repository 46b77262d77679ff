/*
 * Wraps libpq for the team store: connects, sends SQL with bound values, and turns results and
 * errors into Qt types. The libpq functions are reached through the table that pqLibrary() gives,
 * so both entry points that need no object, connect() and connectionHasPassword(), test that table
 * for null first. After that, run(), query() and copyIn() pass their results to check(), which
 * compares the status with the one expected and records the error. A result that passes check()
 * still belongs to the caller; one that fails has already been cleared.
 */
#include "PqConnection.h"

#include "PqLibrary.h"

#include <QCoreApplication>
#include <vector>

namespace queyu {

namespace {

struct Tr
{
    // The context is named TeamStore rather than Tr, so these messages are looked up with the
    // store's other translations.
    Q_DECLARE_TR_FUNCTIONS(TeamStore)
};

QString noLibpq()
{
    return Tr::tr("libpq (PostgreSQL's client library, libpq.so.5) cannot be loaded");
}

// libpq's message as one line, with the password taken out should the server or libpq have
// echoed it.
QString cleaned(const char *message, const QString &password)
{
    // libpq ends its messages with a newline and may spread them over several lines; simplified()
    // folds that into single spaces. A null message becomes an empty text.
    QString text = QString::fromUtf8(message ? message : "").simplified();
    // An empty search text would match at every position and scatter asterisks through the whole
    // message.
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("***"));
    return text;
}

} // namespace

QString PqRows::text(int row, int column) const
{
    // An SQL null and an empty text both come out empty here; a caller that must tell them apart
    // has to look at the cell itself. Row and column must be in range.
    const std::optional<QByteArray> &cell = rows.at(row).at(column);
    return cell ? QString::fromUtf8(*cell) : QString();
}

qint64 PqRows::number(int row, int column) const
{
    const std::optional<QByteArray> &cell = rows.at(row).at(column);
    return cell ? cell->toLongLong() : 0;
}

bool PqRows::isTrue(int row, int column) const
{
    const std::optional<QByteArray> &cell = rows.at(row).at(column);
    // In text format the server writes a boolean as "t" or "f", so a null counts as false.
    return cell && *cell == "t";
}

std::unique_ptr<PqConnection> PqConnection::connect(
    const QString &connection, const QString &password, QString *error)
{
    const PqLibrary *pq = pqLibrary();
    if (!pq) {
        *error = noLibpq();
        return nullptr;
    }
    // The UTF-8 copies must outlive connectdbParams(), as the arrays below hold only pointers into
    // them.
    const QByteArray dbname = connection.toUtf8();
    const QByteArray secret = password.toUtf8();
    std::vector<const char *> keys{"dbname", "client_encoding", "application_name"};
    // Text is converted with toUtf8() and fromUtf8() throughout, so the session must speak UTF8
    // whatever the connection text asks for.
    std::vector<const char *> values{dbname.constData(), "UTF8", "queyuxingpan"};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(secret.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The last argument, 1, lets libpq expand dbname as a whole URI or key=value text. Later keys
    // win over what it holds, which is why dbname comes first. Both arrays end in a null pointer.
    pg_conn *handle = pq->connectdbParams(keys.data(), values.data(), 1);
    if (!handle) {
        *error = Tr::tr("cannot connect to the team store: out of memory");
        return nullptr;
    }
    if (pq->status(handle) != CONNECTION_OK) {
        *error = Tr::tr("cannot connect to the team store: %1")
                     .arg(cleaned(pq->errorMessage(handle), password));
        // A failed connection still has a handle to release, and its message had to be read before
        // that.
        pq->finish(handle);
        return nullptr;
    }
    // The server's notices (a shutdown's warning) are not for the user's terminal.
    pq->setNoticeProcessor(
        handle, [](void *, const char *) {}, nullptr);
    return std::unique_ptr<PqConnection>(new PqConnection(*pq, handle, password));
}

PqConnection::PqConnection(const PqLibrary &pq, pg_conn *connection, const QString &password)
    : m_pq(pq)
    , m_connection(connection)
    , m_password(password)
{ }

PqConnection::~PqConnection()
{
    m_pq.finish(m_connection);
}

void PqConnection::fail(const QString &message)
{
    m_lastError = message;
}

// Returns true with the result still to be cleared by the caller. On false the result is gone, and
// lastError() and, if the server gave one, lastState() are set.
bool PqConnection::check(pg_result *result, int wanted)
{
    m_lastState.clear();
    // No result at all means libpq itself failed, for example out of memory or a lost connection,
    // so the message comes from the connection and there is no SQLSTATE.
    if (!result) {
        fail(cleaned(m_pq.errorMessage(m_connection), m_password));
        return false;
    }
    if (m_pq.resultStatus(result) != wanted) {
        const char *state = m_pq.resultErrorField(result, PG_DIAG_SQLSTATE);
        m_lastState = QString::fromLatin1(state ? state : "");
        // The primary message is the bare sentence without severity or context lines. It is absent
        // when the error was made without fields, and then the full message serves. Both belong to
        // the result, so they are copied before it is cleared.
        const char *primary = m_pq.resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        fail(cleaned(primary ? primary : m_pq.resultErrorMessage(result), m_password));
        m_pq.clear(result);
        return false;
    }
    m_lastError.clear();
    return true;
}

std::optional<PqRows> PqConnection::query(const char *sql, const QList<QByteArray> &values)
{
    // A null QByteArray is sent as an SQL null, an empty one as an empty text. The pointers refer
    // into values, which outlives the call.
    std::vector<const char *> params;
    for (const QByteArray &value : values)
        params.push_back(value.isNull() ? nullptr : value.constData());
    // No parameter types are given, so the server infers them, and statements cast where needed,
    // as in $1::uuid. The final 0 asks for results as text.
    pg_result *result = m_pq.execParams(
        m_connection, sql, int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
    if (!check(result, PGRES_TUPLES_OK))
        return std::nullopt;
    PqRows rows;
    const int count = m_pq.ntuples(result);
    const int columns = m_pq.nfields(result);
    for (int row = 0; row < count; ++row) {
        QList<std::optional<QByteArray>> cells;
        for (int column = 0; column < columns; ++column) {
            // getvalue() gives an empty string for a null too, so only getisnull() can tell the
            // two apart.
            if (m_pq.getisnull(result, row, column))
                cells.append(std::nullopt);
            else
                cells.append(QByteArray(
                    m_pq.getvalue(result, row, column), m_pq.getlength(result, row, column)));
        }
        rows.rows.append(cells);
    }
    m_pq.clear(result);
    return rows;
}

bool PqConnection::run(const char *sql, const QList<QByteArray> &values)
{
    std::vector<const char *> params;
    for (const QByteArray &value : values)
        params.push_back(value.isNull() ? nullptr : value.constData());
    pg_result *result = m_pq.execParams(
        m_connection, sql, int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
    if (!result) {
        fail(cleaned(m_pq.errorMessage(m_connection), m_password));
        return false;
    }
    // A statement with rows (SELECT of a function for its effect) is as good as one without.
    const int wanted
        = m_pq.resultStatus(result) == PGRES_TUPLES_OK ? PGRES_TUPLES_OK : PGRES_COMMAND_OK;
    // A failed statement has neither status, so it is measured against PGRES_COMMAND_OK and
    // check() reports it.
    if (!check(result, wanted))
        return false;
    m_pq.clear(result);
    return true;
}

bool PqConnection::copyIn(const char *sql, const QByteArray &data)
{
    pg_result *result
        = m_pq.execParams(m_connection, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (!check(result, PGRES_COPY_IN))
        return false;
    m_pq.clear(result);
    // The statement has put the connection into copy mode, which must be ended with putCopyEnd()
    // even when sending fails. An error text there makes the server abandon the COPY, while
    // nullptr completes it. Empty data is a COPY of no rows.
    bool sent = m_pq.putCopyData(m_connection, data.constData(), int(data.size())) == 1;
    sent
        = m_pq.putCopyEnd(m_connection, sent ? nullptr : "the data could not be sent") == 1 && sent;
    // The COPY's own outcome, then the end of its results.
    bool ok = true;
    // Results must be read until null, or the connection would refuse the next statement as still
    // busy.
    while (pg_result *next = m_pq.getResult(m_connection)) {
        if (!ok)
            m_pq.clear(next); // the first failure is the one to tell
        else if ((ok = check(next, PGRES_COMMAND_OK)))
            m_pq.clear(next);
    }
    // The server accepted everything it reported on, yet sending failed, so the reason can only
    // come from the connection.
    if (ok && !sent) {
        fail(cleaned(m_pq.errorMessage(m_connection), m_password));
        return false;
    }
    return ok;
}

QString PqConnection::serverName() const
{
    const QString host = QString::fromUtf8(m_pq.host(m_connection));
    const QString port = QString::fromUtf8(m_pq.port(m_connection));
    const QString db = QString::fromUtf8(m_pq.db(m_connection));
    // One arg() call fills all three places at once, so a percent sign in a name is not taken for
    // a place marker. An example is localhost:5432/team.
    return QStringLiteral("%1:%2/%3").arg(host, port, db);
}

std::optional<bool> connectionHasPassword(const QString &connection, QString *error)
{
    const PqLibrary *pq = pqLibrary();
    if (!pq) {
        *error = noLibpq();
        return std::nullopt;
    }
    char *message = nullptr;
    // This only parses the text and contacts no server. Options that the text leaves out have a
    // null val.
    PQconninfoOption *options = pq->conninfoParse(connection.toUtf8().constData(), &message);
    if (!options) {
        // libpq's message may quote the text: say only that it cannot be read.
        if (message)
            pq->freemem(message);
        *error = Tr::tr("the team store's address cannot be read: give a postgresql:// address "
                        "or key=value pairs");
        return std::nullopt;
    }
    bool has = false;
    // The array ends with an entry whose keyword is null. An empty password, as in "password=",
    // counts as none.
    for (const PQconninfoOption *option = options; option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val)
            has = true;
    }
    pq->conninfoFree(options);
    return has;
}

// Appends the escaped field without a separator; the caller adds tabs and the newline. When it
// returns false, line is unchanged.
bool appendCopyField(QByteArray &line, const QString &text)
{
    if (text.contains(QChar(0)))
        return false;
    const QByteArray utf8 = text.toUtf8();
    // Going byte by byte is sound because in UTF-8 the bytes of a multi-byte character are all
    // above the ASCII range. Escaping the backslash also keeps a text of \N from being read as an
    // SQL null.
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
    return true;
}

} // namespace queyu
