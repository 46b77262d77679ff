#include "TeamSync.h"

#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "SqliteDatabase.h"
#include "TeamStore.h"

#include <QCoreApplication>
#include <QUuid>
#include <sqlite3.h>

namespace queyu {

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TeamStore)
};

// A local run and the team run it is: started guards against a run id used again after its run
// was deleted.
struct Link
{
    qint64 runId = 0;
    QString uuid;
    qint64 started = 0;
};

} // namespace

TeamSync::TeamSync(const QString &historyPath, TeamStore &store)
    : m_historyPath(historyPath)
    , m_store(store)
{ }

TeamSync::~TeamSync() = default;

std::optional<TeamSyncCount> TeamSync::failed(const QString &message)
{
    m_lastError = message;
    return std::nullopt;
}

bool TeamSync::openLinks()
{
    if (m_links)
        return true;
    auto links = std::make_unique<SqliteDatabase>();
    const QString path = m_historyPath + QStringLiteral(".team");
    SqliteStatus status = links->open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (status.ok())
        status = links->setBusyTimeout(std::chrono::seconds(5));
    if (status.ok())
        status = links->exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS team_runs (run_id INTEGER PRIMARY KEY, uuid TEXT NOT "
            "NULL UNIQUE, started INTEGER NOT NULL)"));
    if (!status.ok()) {
        m_lastError = Tr::tr("%1: %2").arg(path, status.message);
        return false;
    }
    m_links = std::move(links);
    return true;
}

namespace {

// The links of the file, by local run id; nullopt on a read error.
std::optional<QHash<qint64, Link>> readLinks(SqliteDatabase &db, QString *error)
{
    SqliteStatement statement
        = db.prepare(QStringLiteral("SELECT run_id, uuid, started FROM team_runs"));
    QHash<qint64, Link> links;
    while (statement.step() == SqliteStatement::Step::Row) {
        const Link link{
            statement.columnInt64(0), statement.columnText(1), statement.columnInt64(2)};
        links.insert(link.runId, link);
    }
    if (!statement.status().ok()) {
        *error = statement.status().message;
        return std::nullopt;
    }
    return links;
}

bool writeLink(SqliteDatabase &db, const Link &link, QString *error)
{
    SqliteStatement statement = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO team_runs (run_id, uuid, started) VALUES (?, ?, ?)"));
    statement.bind(1, link.runId);
    statement.bind(2, link.uuid);
    statement.bind(3, link.started);
    const SqliteStatus status = statement.run();
    if (!status.ok())
        *error = status.message;
    return status.ok();
}

} // namespace

std::optional<TeamSyncCount> TeamSync::push()
{
    if (!openLinks())
        return std::nullopt;
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(m_historyPath, &refusal);
    if (!reader)
        return failed(refusal.message);
    const std::optional<QSet<QString>> team = m_store.completedRuns();
    if (!team)
        return failed(m_store.lastError());
    std::optional<QHash<qint64, Link>> links = readLinks(*m_links, &m_lastError);
    if (!links)
        return std::nullopt;
    TeamSyncCount count;
    const QList<RunInfo> runs = reader->runs(RunFilter{});
    if (!reader->lastError().isEmpty())
        return failed(reader->lastError());
    for (const RunInfo &run : runs) {
        if (run.status == RunStatus::Running)
            continue;
        Link link = links->value(run.id);
        if (link.runId == 0 || link.started != run.started.toMSecsSinceEpoch()) {
            link = Link{run.id, QUuid::createUuid().toString(QUuid::WithoutBraces),
                run.started.toMSecsSinceEpoch()};
            // Kept before the push, so that a push cut short goes on under the same id.
            if (!writeLink(*m_links, link, &m_lastError))
                return std::nullopt;
        } else if (team->contains(link.uuid)) {
            continue;
        }
        TeamRun teamRun;
        teamRun.uuid = link.uuid;
        teamRun.run = run;
        teamRun.answers = reader->answers(run.id);
        if (!reader->lastError().isEmpty())
            return failed(reader->lastError());
        if (!m_store.pushRun(teamRun))
            return failed(m_store.lastError());
        ++count.pushed;
    }
    return count;
}

std::optional<TeamSyncCount> TeamSync::pull()
{
    if (!openLinks())
        return std::nullopt;
    const std::optional<QSet<QString>> team = m_store.completedRuns();
    if (!team)
        return failed(m_store.lastError());
    const std::optional<QHash<qint64, Link>> links = readLinks(*m_links, &m_lastError);
    if (!links)
        return std::nullopt;
    QSet<QString> missing = *team;
    for (const Link &link : *links)
        missing.remove(link.uuid);
    if (missing.isEmpty())
        return TeamSyncCount{};
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(m_historyPath, &refusal);
    if (!writer)
        return failed(refusal.message);
    TeamSyncCount count;
    for (const QString &uuid : missing) {
        const std::optional<TeamRun> teamRun = m_store.pullRun(uuid);
        if (!teamRun) {
            if (m_store.lastError().isEmpty())
                continue;
            return failed(m_store.lastError());
        }
        const RunInfo &run = teamRun->run;
        const qint64 id
            = writer->beginRun(run.kind, run.names, run.options, run.digest, run.started);
        if (!id)
            return failed(writer->lastError());
        QList<QueryRecord> records;
        for (const RecordedAnswer &answer : teamRun->answers) {
            QueryRecord record;
            record.query = answer.query;
            record.result.httpStatus = answer.httpStatus;
            record.result.suggestions = answer.suggestions;
            records.append(record);
        }
        const bool written = writer->recordQueries(id, records)
            && writer->endRun(id, run.status, run.ended)
            && writeLink(*m_links, Link{id, uuid, run.started.toMSecsSinceEpoch()}, &m_lastError);
        if (!written) {
            const QString message = m_lastError.isEmpty() ? writer->lastError() : m_lastError;
            writer->deleteRun(id);
            return failed(message);
        }
        ++count.pulled;
    }
    return count;
}

std::optional<TeamSyncCount> TeamSync::waiting()
{
    if (!openLinks())
        return std::nullopt;
    const std::optional<QSet<QString>> team = m_store.completedRuns();
    if (!team)
        return failed(m_store.lastError());
    const std::optional<QHash<qint64, Link>> links = readLinks(*m_links, &m_lastError);
    if (!links)
        return std::nullopt;
    TeamSyncCount count;
    QSet<QString> missing = *team;
    for (const Link &link : *links)
        missing.remove(link.uuid);
    count.pulled = int(missing.size());
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(m_historyPath, &refusal);
    if (!reader)
        return count; // no history yet: nothing to push
    for (const RunInfo &run : reader->runs(RunFilter{})) {
        const Link link = links->value(run.id);
        const bool known = link.runId != 0 && link.started == run.started.toMSecsSinceEpoch()
            && team->contains(link.uuid);
        if (run.status != RunStatus::Running && !known)
            ++count.pushed;
    }
    return count;
}

} // namespace queyu
