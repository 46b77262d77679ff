#include "HistoryCompanions.h"

#include "HistoryFile.h"
#include "RunLock.h"
#include "SqliteDatabase.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>

namespace queyu {

namespace {

// How long a reader's tidying up waits for a writer's lock; it is let go after that.
constexpr std::chrono::milliseconds kTidyingTimeout{200};

} // namespace

QStringList historyCompanions(const QString &path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
        path + QStringLiteral("-shm"), RunLock::lockPath(path)};
}

bool historyHasLogBeside(const QString &path)
{
    return QFileInfo::exists(path + QStringLiteral("-wal"))
        || QFileInfo::exists(path + QStringLiteral("-shm"));
}

void removeLogLeftByReading(const QString &path)
{
    if (!historyHasLogBeside(path) || !HistoryFile::placeProblem(path).isEmpty())
        return;
    for (const QString &companion : historyCompanions(path)) {
        if (!HistoryFile::placeProblem(companion).isEmpty())
            return;
    }
    SqliteDatabase db;
    if (!db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX).ok() || db.isReadOnly())
        return;
    // A read opens the log; the close then removes it when no other connection is left.
    db.setBusyTimeout(kTidyingTimeout);
    SqliteStatement read = db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    read.step();
}

} // namespace queyu
