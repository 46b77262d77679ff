#pragma once

#include "HistoryRun.h"
#include "RecordedAnswer.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace queyu {

class PqConnection;

// One ended run as the team store keeps it: the run, its answers, and who made it.
struct TeamRun
{
    QString uuid; // the run's id across every PC of the team
    RunInfo run;  // id is the local one (0 from the store); counts are not kept
    QList<RecordedAnswer> answers;
    QString madeBy;     // the server's current_user of the member who pushed it (set by the server)
    QString pcName;     // the PC it was made on
    QString memberName; // the member's display name
};

// How to reach the team store.
struct TeamLogin
{
    QString connection; // libpq's connection text (URI or key=value) with no password in it
    QString password;   // empty: libpq's own password file or no password
    QString pcName;
    QString memberName;
};

// The team's shared store of runs, a PostgreSQL database, over one connection. Opening it
// brings its schema to this program's version when the member's role may create tables, works
// with one the administrator made otherwise, and refuses a newer one, changing nothing. The
// server's roles decide what a member may do: a role that may not insert is read-only, and
// pushes nothing.
//
// Errors are values: a call returns false or nullopt and lastError() says why, in one line with
// no password in it. Used by one thread at a time.
class TeamStore
{
public:
    // The schema version this program makes and reads.
    static int schemaVersion();

    // Why libpq's connection text cannot be used, without repeating it: it cannot be read, or it
    // names a password. Empty when it can be used.
    static QString addressProblem(const QString &connection);

    // Connects and checks the schema. nullptr and error when the connection text names a
    // password, the server cannot be reached or refuses the login, or the schema is newer,
    // missing or older than this program's and this role may not bring it up to date.
    static std::unique_ptr<TeamStore> open(const TeamLogin &login, QString *error);
    ~TeamStore();
    TeamStore(const TeamStore &) = delete;
    TeamStore &operator=(const TeamStore &) = delete;

    QString lastError() const { return m_lastError; }
    QString serverName() const;
    QString member() const { return m_member; } // the server's current_user
    bool isReadOnly() const { return m_readOnly; }

    // The ids of the runs every member sees: those whose last part is in. nullopt on failure.
    std::optional<QSet<QString>> completedRuns();
    // Pushes run in transactions of at most a bounded number of answers each; the run is seen
    // by others once its last part is in. Pushing a run that is there already, whole or in
    // part, adds only what is missing. False on failure (read-only: "read-only"); what was
    // committed stays, and the next push goes on from there.
    bool pushRun(const TeamRun &run);
    // The completed run of this id, or nullopt (lastError() empty when there is none).
    std::optional<TeamRun> pullRun(const QString &uuid);

private:
    TeamStore(std::unique_ptr<PqConnection> connection, const TeamLogin &login);
    bool fail(const QString &message);
    bool pushAnswers(const TeamRun &run, qsizetype from, qsizetype to);

    std::unique_ptr<PqConnection> m_connection;
    TeamLogin m_login;
    QString m_member;
    bool m_readOnly = true;
    QString m_lastError;
};

} // namespace queyu
