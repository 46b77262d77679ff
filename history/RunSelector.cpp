/*
 * Turns names into history filters and hands them to the reader, keeping no results between calls.
 * pairOf() searches twice, since the newer run must be known before the older one can be bounded.
 */
#include "RunSelector.h"

namespace queyu {

namespace {

std::optional<RunInfo> first(const QList<RunInfo> &runs)
{
    return runs.isEmpty() ? std::nullopt : std::optional(runs.first());
}

} // namespace

RunSelector::RunSelector(HistoryReader &reader)
    : m_reader(reader)
{ }

QList<RunInfo> RunSelector::runsOf(const QStringList &names, std::optional<RunKind> kind)
{
    RunFilter filter;
    filter.seeds = names;
    filter.kind = kind;
    return m_reader.runs(filter);
}

std::optional<RunInfo> RunSelector::latestOf(const QStringList &names, std::optional<RunKind> kind)
{
    RunFilter filter;
    filter.seeds = names;
    filter.kind = kind;
    filter.limit = 1;
    return first(m_reader.runs(filter));
}

RunPair RunSelector::pairOf(
    const QStringList &names, const QDateTime &olderBefore, std::optional<RunKind> kind)
{
    RunPair pair;
    RunFilter filter;
    filter.seeds = names;
    filter.kind = kind;
    filter.answeredSeeds = true;
    filter.limit = 1;
    pair.newer = first(m_reader.runs(filter));
    if (!pair.newer)
        return pair;
    // With no kind given, the newer run's kind binds the second search: if it is a mining run,
    // window lookups before it are passed over.
    filter.kind = pair.newer->kind;
    if (olderBefore.isValid())
        filter.startedBefore = olderBefore;
    else
        filter.startedBeforeRun = pair.newer->id;
    pair.older = first(m_reader.runs(filter));
    return pair;
}

} // namespace queyu
