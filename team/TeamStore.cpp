/*
 * Shares finished runs through a PostgreSQL database. open() checks the address, connects and
 * prepares the schema before a store exists, so the other methods can rely on the tables.
 * pushRun() inserts the run unmarked, sends its answers in parts through pushAnswers(), and marks
 * it completed once the server counts them all. completedRuns() and pullRun() look at marked runs
 * only, so a half-sent run stays hidden. Failures are returned as false or nullopt, with the
 * reason in m_lastError.
 */
#include "TeamStore.h"

#include "PqConnection.h"
#include "TeamSchema.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace queyu {

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TeamStore)
};

// The most answers one transaction of a push carries.
constexpr qsizetype kAnswersPerTransaction = 500;

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// A text value: never an SQL null, which a null QByteArray would be.
QByteArray text(const QString &value)
{
    QByteArray utf8 = value.toUtf8();
    // Columns such as options and digest are NOT NULL, so a null here would make the INSERT fail.
    return utf8.isNull() ? QByteArray("") : utf8;
}

// An invalid time becomes a null QByteArray, which PqConnection sends as an SQL null. The ended
// column allows that, while started does not.
QByteArray millis(const QDateTime &time)
{
    return time.isValid() ? number(time.toMSecsSinceEpoch()) : QByteArray();
}

// The reverse of millis(): an SQL null arrives as an empty text and becomes an invalid time again.
// Times come back in UTC.
QDateTime fromMillis(const QString &text)
{
    return text.isEmpty() ? QDateTime()
                          : QDateTime::fromMSecsSinceEpoch(text.toLongLong(), Qt::UTC);
}

} // namespace

int TeamStore::schemaVersion()
{
    return teamSchemaVersion();
}

// Gives an empty text when the address is usable, else the reason it is not. Nothing is sent to a
// server.
QString TeamStore::addressProblem(const QString &connection)
{
    QString error;
    const std::optional<bool> hasPassword = connectionHasPassword(connection, &error);
    if (!hasPassword)
        return error;
    if (*hasPassword)
        return Tr::tr("the team store's address holds a password: leave it out and give the "
                      "password apart (a file or standard input), so that it stays out of the "
                      "shell's history");
    return {};
}

// The first assignment also empties error when the address is good. On each later failure the
// connection, if there is one, is closed as its unique_ptr goes out of scope.
std::unique_ptr<TeamStore> TeamStore::open(const TeamLogin &login, QString *error)
{
    *error = addressProblem(login.connection);
    if (!error->isEmpty())
        return nullptr;
    std::unique_ptr<PqConnection> connection
        = PqConnection::connect(login.connection, login.password, error);
    if (!connection)
        return nullptr;
    const TeamSchemaState state = prepareTeamSchema(*connection);
    if (!state.ready) {
        *error = state.problem;
        return nullptr;
    }
    std::unique_ptr<TeamStore> store(new TeamStore(std::move(connection), login));
    store->m_member = state.member;
    store->m_readOnly = state.readOnly;
    return store;
}

TeamStore::TeamStore(std::unique_ptr<PqConnection> connection, const TeamLogin &login)
    : m_connection(std::move(connection))
    , m_login(login)
{ }

// Defined here, where PqConnection is a complete type, as the unique_ptr needs it to delete the
// connection.
TeamStore::~TeamStore() = default;

QString TeamStore::serverName() const
{
    return m_connection->serverName();
}

// Always returns false, so that a method returning bool can record the message and leave in one
// statement.
bool TeamStore::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

std::optional<QSet<QString>> TeamStore::completedRuns()
{
    const std::optional<PqRows> rows
        = m_connection->query("SELECT run_uuid::text FROM queyu_runs WHERE completed");
    if (!rows) {
        fail(m_connection->lastError());
        return std::nullopt;
    }
    QSet<QString> ids;
    // The server writes a uuid in lower case with hyphens and no braces, so ids compared with this
    // set must have the same form.
    for (int row = 0; row < rows->rows.size(); ++row)
        ids.insert(rows->text(row, 0));
    m_lastError.clear();
    return ids;
}

// Can be repeated after an interruption: rows that already arrived are skipped by ON CONFLICT DO
// NOTHING, and the rest are added. No transaction spans the whole push; the completed flag is what
// keeps a partial run out of sight.
bool TeamStore::pushRun(const TeamRun &team)
{
    if (m_readOnly)
        return fail(Tr::tr("read-only: role %1 may not add runs to the team store").arg(m_member));
    const QByteArray uuid = team.uuid.toUtf8();
    const RunInfo &run = team.run;
    // The names travel as one JSON array, for example ["a","b"], which the server casts to jsonb.
    const QByteArray names
        = QJsonDocument(QJsonArray::fromStringList(run.names)).toJson(QJsonDocument::Compact);
    // The run itself, not yet seen by others.
    if (!m_connection->run(
            "INSERT INTO queyu_runs (run_uuid, kind, status, started, ended, names, options, "
            "digest, answer_count, pc_name, member_name) VALUES ($1::uuid, $2, $3, "
            "to_timestamp($4::bigint / 1000.0), to_timestamp($5::bigint / 1000.0), $6::jsonb, $7, "
            "$8, $9::integer, $10, $11) ON CONFLICT (run_uuid) DO NOTHING",
            {uuid, runKindName(run.kind).toUtf8(), runStatusName(run.status).toUtf8(),
                millis(run.started), millis(run.ended), names, text(run.options), text(run.digest),
                number(team.answers.size()), text(m_login.pcName), text(m_login.memberName)}))
        return fail(m_connection->lastError());
    // A run of 1200 answers goes as 0 to 500, 500 to 1000 and 1000 to 1200, the upper end
    // excluded. A run without answers skips the loop and is still marked, as its count of 0
    // matches.
    for (qsizetype from = 0; from < team.answers.size(); from += kAnswersPerTransaction) {
        // Parts committed before a failure stay in the database for the next attempt, and the run
        // stays unmarked.
        if (!pushAnswers(team, from, qMin(from + kAnswersPerTransaction, team.answers.size())))
            return false;
    }
    // Seen by others once every part is in.
    const std::optional<PqRows> marked = m_connection->query(
        "UPDATE queyu_runs SET completed = true WHERE run_uuid = $1::uuid AND answer_count = "
        "(SELECT count(*) FROM queyu_answers WHERE run_uuid = $1::uuid) RETURNING 1",
        {uuid});
    if (!marked)
        return fail(m_connection->lastError());
    // RETURNING gives a row only if the UPDATE matched. It does not when the stored answer_count
    // differs from the rows present, for example when the run's row came from an earlier push with
    // another number of answers.
    if (marked->rows.size() != 1)
        return fail(Tr::tr("run %1 is not whole in the team store").arg(team.uuid));
    m_lastError.clear();
    return true;
}

// Sends the answers from up to but not including to, with their keywords, in one transaction. Both
// COPY bodies are built in memory first. Answers are inserted before keywords because the
// keywords' foreign key refers to them.
bool TeamStore::pushAnswers(const TeamRun &team, qsizetype from, qsizetype to)
{
    const QByteArray uuid = team.uuid.toUtf8();
    QByteArray answers;
    QByteArray keywords;
    for (qsizetype ordinal = from; ordinal < to; ++ordinal) {
        const RecordedAnswer &answer = team.answers.at(ordinal);
        // The ordinal counts through the whole run, not the part, so the second part starts at
        // 500. The fields follow the column order of the tables, since the COPY statements name no
        // columns.
        const QByteArray prefix = uuid + '\t' + number(ordinal) + '\t';
        answers += prefix;
        bool ok = appendCopyField(answers, answer.query.seed);
        answers += '\t';
        // The call stands before && so that it still runs after an earlier failure, and ok, once
        // false, stays false.
        ok = appendCopyField(answers, answer.query.query) && ok;
        answers += '\t' + number(answer.query.level) + '\t' + number(answer.query.index) + '\t'
            + number(answer.httpStatus) + '\n';
        for (qsizetype position = 0; position < answer.suggestions.size(); ++position) {
            const Suggestion &suggestion = answer.suggestions.at(position);
            // Positions are stored from 1, while ordinals start at 0.
            keywords += prefix + number(position + 1) + '\t';
            ok = appendCopyField(keywords, suggestion.keyword) && ok;
            keywords += '\t';
            ok = appendCopyField(keywords, suggestion.count) && ok;
            keywords += '\n';
        }
        // Found before BEGIN, so there is nothing to roll back.
        if (!ok)
            return fail(Tr::tr("run %1 holds a text with a NUL character, which the team store "
                               "cannot keep")
                            .arg(team.uuid));
    }
    // The message is saved first, because a successful ROLLBACK clears the connection's last
    // error.
    const auto failed = [this] {
        const QString message = m_connection->lastError();
        m_connection->run("ROLLBACK");
        return fail(message);
    };
    // COPY has no conflict clause: the rows go through staging tables that live for the
    // transaction, and from there only those not yet in.
    if (!m_connection->run("BEGIN")
        || !m_connection->run("CREATE TEMP TABLE queyu_staged_answers (LIKE queyu_answers) "
                              "ON COMMIT DROP")
        || !m_connection->run("CREATE TEMP TABLE queyu_staged_keywords (LIKE queyu_keywords) "
                              "ON COMMIT DROP")
        || !m_connection->copyIn("COPY queyu_staged_answers FROM STDIN", answers)
        || !m_connection->copyIn("COPY queyu_staged_keywords FROM STDIN", keywords)
        || !m_connection->run("INSERT INTO queyu_answers SELECT * FROM queyu_staged_answers "
                              "ON CONFLICT DO NOTHING")
        || !m_connection->run("INSERT INTO queyu_keywords SELECT * FROM queyu_staged_keywords "
                              "ON CONFLICT DO NOTHING")
        || !m_connection->run("COMMIT"))
        return failed();
    // The staging tables went with the COMMIT, so the next part can create them again under the
    // same names.
    return true;
}

// Gives nullopt both for a failure and for a run that is not there or not completed. The error
// tells them apart: it is empty when the run was simply not found.
std::optional<TeamRun> TeamStore::pullRun(const QString &id)
{
    const QByteArray uuid = id.toUtf8();
    // The times are asked for as whole milliseconds since the epoch, the form that fromMillis()
    // reads.
    const std::optional<PqRows> runs = m_connection->query(
        "SELECT kind, status, (extract(epoch FROM started) * 1000)::bigint, "
        "(extract(epoch FROM ended) * 1000)::bigint, names::text, options, digest, made_by::text, "
        "pc_name, member_name FROM queyu_runs WHERE run_uuid = $1::uuid AND completed",
        {uuid});
    if (!runs) {
        fail(m_connection->lastError());
        return std::nullopt;
    }
    m_lastError.clear();
    if (runs->rows.isEmpty())
        return std::nullopt;
    TeamRun team;
    team.uuid = id;
    const std::optional<RunKind> kind = runKindFromName(runs->text(0, 0));
    const std::optional<RunStatus> status = runStatusFromName(runs->text(0, 1));
    // Names this program cannot map are refused rather than guessed, and so is a run whose status
    // is still Running.
    if (!kind || !status || *status == RunStatus::Running) {
        fail(Tr::tr("run %1 in the team store is of a kind or status this program does not know")
                 .arg(id));
        return std::nullopt;
    }
    team.run.kind = *kind;
    team.run.status = *status;
    team.run.started = fromMillis(runs->text(0, 2));
    team.run.ended = fromMillis(runs->text(0, 3));
    // Text that is not a JSON array gives an empty list of names.
    for (const QJsonValue &name : QJsonDocument::fromJson(runs->text(0, 4).toUtf8()).array())
        team.run.names.append(name.toString());
    team.run.options = runs->text(0, 5);
    team.run.digest = runs->text(0, 6);
    team.madeBy = runs->text(0, 7);
    team.pcName = runs->text(0, 8);
    team.memberName = runs->text(0, 9);

    const std::optional<PqRows> answers = m_connection->query(
        "SELECT seed, query, level, plan_index, http_status FROM queyu_answers "
        "WHERE run_uuid = $1::uuid ORDER BY ordinal",
        {uuid});
    // Not asked when the answers failed, since a second statement would replace the error of the
    // first.
    const std::optional<PqRows> keywords = answers
        ? m_connection->query("SELECT ordinal, keyword, count FROM queyu_keywords "
                              "WHERE run_uuid = $1::uuid ORDER BY ordinal, position",
            {uuid})
        : std::nullopt;
    // Covers both queries, because keywords is also nullopt when answers is. Past this point both
    // can be dereferenced.
    if (!keywords) {
        fail(m_connection->lastError());
        return std::nullopt;
    }
    // Rows come in ordinal order and a completed run has ordinals from 0 without gaps, so an
    // answer's index in the list equals its ordinal.
    for (int row = 0; row < answers->rows.size(); ++row) {
        RecordedAnswer answer;
        answer.query = MinedQuery{answers->text(row, 0), answers->text(row, 1),
            int(answers->number(row, 2)), int(answers->number(row, 3))};
        answer.httpStatus = int(answers->number(row, 4));
        team.answers.append(answer);
    }
    for (int row = 0; row < keywords->rows.size(); ++row) {
        const qint64 ordinal = keywords->number(row, 0);
        // The ordinal is used as an index below, so one outside the list is skipped instead of
        // reaching past its end.
        if (ordinal < 0 || ordinal >= team.answers.size())
            continue;
        // The query sorts by position within each answer, so appending restores the order in which
        // the suggestions were pushed.
        team.answers[ordinal].suggestions.append(
            Suggestion{keywords->text(row, 1), keywords->text(row, 2)});
    }
    return team;
}

} // namespace queyu
