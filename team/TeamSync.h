#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace queyu {

class TeamStore;
class SqliteDatabase;

// What a push or pull did, or what waits.
struct TeamSyncCount
{
    int pushed = 0;
    int pulled = 0;
};

// Synchronises one history file with the team store. Which local run is which team run is kept
// beside the history, in a file of its own (the history's path with ".team" added): each run
// gets its UUID when it is first pushed, and a pulled run is linked to the UUID it came with,
// so that pushing or pulling again changes nothing.
//
// Errors are values: nullopt, and lastError() says why in one line.
class TeamSync
{
public:
    TeamSync(const QString &historyPath, TeamStore &store);
    ~TeamSync();
    TeamSync(const TeamSync &) = delete;
    TeamSync &operator=(const TeamSync &) = delete;

    // Pushes every ended run of the history that the team store lacks (a running one waits).
    // Stops at the first failure; what was pushed before it counts.
    std::optional<TeamSyncCount> push();
    // Adds to the history every completed team run it lacks, as new runs of its own.
    std::optional<TeamSyncCount> pull();
    // How many runs wait to be pushed (pushed) and pulled (pulled).
    std::optional<TeamSyncCount> waiting();

    QString lastError() const { return m_lastError; }

private:
    bool openLinks();
    std::optional<TeamSyncCount> failed(const QString &message);

    QString m_historyPath;
    TeamStore &m_store;
    std::unique_ptr<SqliteDatabase> m_links;
    QString m_lastError;
};

} // namespace queyu
