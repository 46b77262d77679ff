/*
 * Picks from the history the runs to compare and loads their answers as input for the radar.
 * chooseRadarRuns() gives run infos oldest first, and either read function turns them into
 * RadarRun entries in that same order. One goes run by run through the caller's reader; the other
 * gives each run a task with its own reader and waits for them all. Failure is nullopt, so an
 * empty list means there was nothing to compare.
 */
#include "RadarRuns.h"

#include "RunSelector.h"

#include <QThreadPool>

#include <algorithm>

namespace queyu {

std::optional<RadarRunChoice> chooseRadarRuns(
    HistoryReader &reader, const QStringList &names, int count, const QString &digest)
{
    RunFilter filter;
    filter.seeds = names;
    filter.answeredSeeds = true;
    const QList<RunInfo> all = reader.runs(filter); // newest first
    // An empty list alone would not tell a failed read from a history without such runs.
    if (!reader.lastError().isEmpty())
        return std::nullopt;
    RadarRunChoice choice;
    const auto fits = [&](const RunInfo &run, bool mining) {
        return (digest.isEmpty() || run.digest == digest)
            && (!mining || run.kind == RunKind::Mining);
    };
    // A lookup in the window between mining runs does not stand for them.
    auto newest = std::find_if(
        all.cbegin(), all.cend(), [&](const RunInfo &run) { return fits(run, true); });
    if (newest == all.cend())
        newest = std::find_if(
            all.cbegin(), all.cend(), [&](const RunInfo &run) { return fits(run, false); });
    if (newest == all.cend())
        return choice;
    // Starts at the newest fitting run: newer ones are neither taken nor counted. prepend() turns
    // the newest-first order round. With a count of 2 and runs A, B, A, A differing only in
    // options, the first two A are taken, B is counted and the walk stops.
    for (auto run = newest; run != all.cend() && choice.runs.size() < count; ++run) {
        if (run->kind == newest->kind && run->digest == newest->digest)
            choice.runs.prepend(*run);
        else if (run->kind == newest->kind)
            ++choice.otherOptions;
    }
    return choice;
}

std::optional<QList<RadarRun>> readRadarRuns(
    HistoryReader &reader, const QList<RunInfo> &runs, const QStringList &names)
{
    QList<RadarRun> read;
    read.reserve(runs.size());
    for (const RunInfo &run : runs) {
        RadarRun radarRun{run.id, run.started, reader.answers(run.id, names)};
        if (!reader.lastError().isEmpty())
            return std::nullopt;
        read.append(std::move(radarRun));
    }
    return read;
}

std::optional<QList<RadarRun>> readRadarRunsAtOnce(
    const QString &path, const QList<RunInfo> &runs, const QStringList &names, QString *error)
{
    QList<RadarRun> read(runs.size());
    QList<QString> errors(runs.size());
    QThreadPool pool;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        // Each task writes only its own entries of read and errors.
        pool.start([&, i] {
            HistoryFileRefusal refusal;
            const std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
            if (!reader) {
                errors[i] = refusal.message;
                return;
            }
            read[i] = RadarRun{runs[i].id, runs[i].started, reader->answers(runs[i].id, names)};
            errors[i] = reader->lastError();
        });
    }
    // The tasks write to this function's locals, so nothing may be read or returned before all
    // have finished.
    pool.waitForDone();
    // The first failed run in list order gives the error, whichever task failed first in time.
    for (const QString &failed : std::as_const(errors)) {
        if (!failed.isEmpty()) {
            *error = failed;
            return std::nullopt;
        }
    }
    return read;
}

} // namespace queyu
