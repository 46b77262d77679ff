#include "HistoryStore.h"

#include "SqliteDatabase.h"

namespace queyu {

struct HistoryStore::Private
{
    QString path;
    QString lastError;
};

int HistoryStore::schemaVersion()
{
    return 1;
}
QString HistoryStore::defaultPath()
{
    return {};
}
std::unique_ptr<HistoryStore> HistoryStore::open(const QString &, QString *)
{
    return nullptr;
}
HistoryStore::HistoryStore(std::unique_ptr<Private> p)
    : d(std::move(p))
{ }
HistoryStore::~HistoryStore() = default;
QString HistoryStore::path() const
{
    return d->path;
}
QString HistoryStore::lastError() const
{
    return d->lastError;
}
void HistoryStore::setBatchSize(int) { }
int HistoryStore::batchSize() const
{
    return 64;
}
void HistoryStore::setBusyTimeout(std::chrono::milliseconds) { }
int HistoryStore::pendingQueries() const
{
    return 0;
}
qint64 HistoryStore::beginRun(
    RunKind, const QStringList &, const QString &, const QString &, const QDateTime &)
{
    return 0;
}
bool HistoryStore::recordQuery(qint64, const MinedQuery &, const QueryResult &, const QDateTime &)
{
    return false;
}
bool HistoryStore::flush()
{
    return false;
}
bool HistoryStore::endRun(qint64, RunStatus, const QDateTime &)
{
    return false;
}
bool HistoryStore::reopenRun(qint64)
{
    return false;
}
QList<RunInfo> HistoryStore::runsFor(const QStringList &)
{
    return {};
}
std::optional<RunInfo> HistoryStore::latestRunFor(const QStringList &, std::optional<RunKind>)
{
    return {};
}
std::optional<RunInfo> HistoryStore::previousRun(qint64)
{
    return {};
}
std::optional<RunInfo> HistoryStore::runBefore(
    const QStringList &, const QDateTime &, std::optional<RunKind>)
{
    return {};
}
std::optional<RunInfo> HistoryStore::runById(qint64)
{
    return {};
}
std::optional<RunInfo> HistoryStore::unfinishedRun(const QString &)
{
    return {};
}
QList<RecordedAnswer> HistoryStore::answers(qint64)
{
    return {};
}
PreviousKeywords HistoryStore::previousKeywords(const QString &, qint64)
{
    return {};
}
std::optional<HistoryDiff> HistoryStore::diff(qint64, qint64, const HistoryDiffOptions &)
{
    return {};
}
QString runKindName(RunKind)
{
    return {};
}
QString runStatusName(RunStatus)
{
    return {};
}
std::optional<RunKind> runKindFromName(const QString &)
{
    return {};
}
std::optional<RunStatus> runStatusFromName(const QString &)
{
    return {};
}

} // namespace queyu
