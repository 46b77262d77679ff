#pragma once

#include "HistoryRun.h"
#include "QueryResult.h"

#include <QHash>
#include <QString>
#include <optional>

namespace queyu {

class HistoryReader;

// An unfinished mining run to continue, and what it was answered: handed to the miner
// (KeywordMiner::setPriorAnswers()), those queries are not asked again and the rows come out as
// those of a run never stopped.
struct RunResumption
{
    RunInfo run;
    QHash<QString, QueryResult> priorAnswers; // by query text
};

// The newest run with this options digest (miningDigest()) that did not finish, with its answers;
// nullopt when there is none, or on a read error (then reader.lastError() says why). The run may
// still be running in another process: RunRecorder::begin() refuses to continue it then.
std::optional<RunResumption> findRunToResume(HistoryReader &reader, const QString &digest);
// Run runId with its answers, to continue it whatever its digest; nullopt when there is no such
// run or on a read error (then reader.lastError() says why).
std::optional<RunResumption> runToResume(HistoryReader &reader, qint64 runId);

} // namespace queyu
