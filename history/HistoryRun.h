#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace queyu {

// What started a run: the window's single query, or a mining run.
enum class RunKind { Lookup, Mining };

// Where a run stands. A run is Running from HistoryWriter::beginRun() until endRun(). The file
// may still say "running" of a run whose process was killed: HistoryReader reports such a run
// as Interrupted, telling the two apart by the run's RunLock.
enum class RunStatus { Running, Finished, Interrupted, Refused, OutputFailed };

// The names kept in the file: "lookup", "mining"; "running", "finished", "interrupted",
// "refused", "output-failed".
QString runKindName(RunKind kind);
QString runStatusName(RunStatus status);
// The same as the user reads them, in the user's language (the installed translation).
QString runKindText(RunKind kind);
QString runStatusText(RunStatus status);
std::optional<RunKind> runKindFromName(const QString &name);
std::optional<RunStatus> runStatusFromName(const QString &name);

// One run as kept, with what it holds.
struct RunInfo
{
    qint64 id = 0;
    RunKind kind = RunKind::Lookup;
    RunStatus status = RunStatus::Running;
    QDateTime started;   // UTC
    QDateTime ended;     // UTC; invalid while the run has not ended
    QStringList names;   // the seed names the run planned, in order
    QString options;     // the options as JSON text
    QString digest;      // MiningDigest of the run; empty for a lookup
    int queries = 0;     // distinct query texts recorded
    int answered = 0;    // of those, the ones answered at least once
    qint64 keywords = 0; // keywords listed by the answers (per text, its latest answer)
    qint64 refusals = 0; // times the service refused one of its queries (each went back in line)
};

// What the latest earlier run that asked a query text listed for it.
struct PreviousKeywords
{
    bool asked = false; // false when no earlier run answered the text: then nothing is "new"
    qint64 runId = 0;   // the run whose answer this is; 0 when not asked
    QSet<QString> keywords;
};

} // namespace queyu
