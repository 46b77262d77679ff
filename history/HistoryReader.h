#pragma once

#include "HistoryDiff.h"
#include "HistoryFile.h"
#include "HistoryRun.h"
#include "RecordedAnswer.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace queyu {

// Which runs HistoryReader::runs() gives; RunSelector builds the program's one rule on it.
struct RunFilter
{
    QStringList seeds;           // runs that planned every one of these names; empty: all
    std::optional<RunKind> kind; // of this kind only
    bool answeredSeeds = false;  // only runs that answered a query of the seeds (of any
                                 // seed when seeds is empty)
    QDateTime startedBefore;     // invalid: any time
    qint64 startedBeforeRun = 0; // only runs started before this run (ties: lower id)
    int limit = -1;              // at most this many; -1: all
};

// Where one keyword stood in one run: its best place in the run's answers (of a SightingScope),
// with the count given there.
struct KeywordSighting
{
    qint64 runId = 0;
    QDateTime started; // the run's start, UTC
    int position = 0;  // from 1
    QString count;     // as the service gave it; empty when it gave none
};

// The answers a keyword is looked for in: of one name (seed) or one query text, or both; a null
// text does not narrow them.
struct SightingScope
{
    QString seed;
    QString query;
};

// Reads the keyword history; writes nothing. A reader opened on its own (open()) has a
// read-only connection; one made on a HistoryStore's connection shares it.
//
// A run that the file says is running but whose RunLock nobody holds was killed: every read
// reports it as Interrupted.
//
// Errors are values: reads give an empty result and lastError() then holds a one-line message
// naming the file; a call that succeeds clears it. Used by one thread at a time.
class HistoryReader
{
public:
    // Opens the file at path to read only (HistoryFile::open, HistoryAccess::Read): changes
    // nothing in it. nullptr and refusal when it cannot be read or holds no history.
    static std::unique_ptr<HistoryReader> open(const QString &path, HistoryFileRefusal *refusal);
    // Reads through db, which stays open while the reader lives.
    HistoryReader(SqliteDatabase &db, const QString &path);
    ~HistoryReader();
    HistoryReader(const HistoryReader &) = delete;
    HistoryReader &operator=(const HistoryReader &) = delete;

    QString path() const;
    QString lastError() const;
    // Finalizes the statements kept from one read to the next, before a shared connection is
    // closed; a later read on a closed connection fails.
    void releaseStatements();

    // The runs filter lets through, newest first (by start, then id).
    QList<RunInfo> runs(const RunFilter &filter);
    std::optional<RunInfo> runById(qint64 runId);
    // The newest run with this digest that did not finish (interrupted, refused, failed output,
    // killed, or running now in another process: see RunLock::isTaken()).
    std::optional<RunInfo> unfinishedRun(const QString &digest);

    // Every answered query of the run in plan order, each with its answer's suggestions in
    // order; only the queries of these seeds when seeds is not empty. A text answered more than
    // once in the run (a resumed run) appears once, with its latest answer.
    QList<RecordedAnswer> answers(qint64 runId, const QStringList &seeds = {});

    // The texts the run planned (of these seeds, when not empty) without ever getting an
    // answer: those it asked in vain, and of a mining run the first level's texts it never
    // asked (a run cut short). Deeper levels count only once asked: their plan is not kept.
    QSet<QString> unansweredTexts(qint64 runId, const QStringList &seeds = {});

    // The keywords that the newest run before beforeRunId that answered queryText listed for it.
    PreviousKeywords previousKeywords(const QString &queryText, qint64 beforeRunId);

    // Every run that listed keyword (exactly as written) in the answers of scope, oldest first
    // (by start, then id). Each text counts with its latest answer in a run, as in answers().
    QList<KeywordSighting> keywordSightings(
        const QString &keyword, const SightingScope &scope = {});

    // What changed from run oldRun to run newRun, over the queries of seeds (all when empty),
    // see HistoryDiff.h; nullopt on a read error or an unknown run.
    std::optional<HistoryDiff> diff(qint64 oldRun, qint64 newRun, const QStringList &seeds = {},
        const HistoryDiffOptions &options = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace queyu
