#include "RadarRuns.h"

#include "RunSelector.h"

#include <algorithm>

namespace queyu {

std::optional<RadarRunChoice> chooseRadarRuns(
    HistoryReader &reader, const QStringList &names, int count, const QString &digest)
{
    RunFilter filter;
    filter.seeds = names;
    filter.answeredSeeds = true;
    const QList<RunInfo> all = reader.runs(filter); // newest first
    if (!reader.lastError().isEmpty())
        return std::nullopt;
    RadarRunChoice choice;
    const auto newest = std::find_if(all.cbegin(), all.cend(),
        [&](const RunInfo &run) { return digest.isEmpty() || run.digest == digest; });
    if (newest == all.cend())
        return choice;
    for (auto run = newest; run != all.cend() && choice.runs.size() < count; ++run) {
        if (run->kind == newest->kind && run->digest == newest->digest)
            choice.runs.prepend(*run);
        else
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

} // namespace queyu
