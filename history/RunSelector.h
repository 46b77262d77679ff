#pragma once

#include "HistoryReader.h"
#include "HistoryRun.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

namespace queyu {

// The two runs a comparison of names takes, chosen by RunSelector::pairOf().
struct RunPair
{
    std::optional<RunInfo> newer; // nullopt: no run of the names answered a query of them
    std::optional<RunInfo> older; // nullopt: no earlier run to compare newer with
};

// The one rule for choosing runs by their names, for every command and page that does
// (history, diff, --resume, the window):
//
// - The runs of a set of names are the runs that planned every one of the names as a seed,
//   whatever other names they had. A run records as its names only the seeds it planned.
// - Runs of one kind go together: mining runs with mining runs; a window lookup is a run of one
//   name of its own kind. Where no kind is given, the newest run decides it.
// - A comparison reads only the queries of those seeds (HistoryReader::diff() with the names as
//   seeds). The runs it takes are runs that answered at least one of those queries: by default
//   the last two of one kind.
//
// Reads through reader; errors are the reader's (lastError()), with empty results.
class RunSelector
{
public:
    explicit RunSelector(HistoryReader &reader);

    // The runs of names, newest first: of kind when given, else of every kind.
    QList<RunInfo> runsOf(const QStringList &names, std::optional<RunKind> kind = std::nullopt);
    // The newest run of names of kind (any kind when not given), answered or not.
    std::optional<RunInfo> latestOf(
        const QStringList &names, std::optional<RunKind> kind = std::nullopt);
    // The pair to compare: newer is the newest run of names (of kind when given) that answered
    // a query of them; older the newest run of the same kind that did so and started before
    // newer, or, when olderBefore is valid, before that moment.
    RunPair pairOf(const QStringList &names, const QDateTime &olderBefore = {},
        std::optional<RunKind> kind = std::nullopt);

private:
    HistoryReader &m_reader;
};

} // namespace queyu
