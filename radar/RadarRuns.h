#pragma once

#include "HistoryReader.h"
#include "HistoryRun.h"
#include "KeywordRadar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// How many runs the radar compares unless told otherwise.
inline constexpr int kRadarRuns = 7;

// The runs the radar of names compares, chosen from the history.
struct RadarRunChoice
{
    QList<RunInfo> runs;  // oldest first; at most the count asked for
    int otherOptions = 0; // runs of the names in that time made with other options: left out
};

// The radar's runs of names, by the history's rule for runs of names (RunSelector): the newest
// mining run that planned every one of them and answered a query of them (the newest lookup of
// the window when no mining run did), and before it the runs of the same kind made with the same
// options (the same MiningDigest, or digest when it is not empty), up to count in all; runs of
// that kind made with other options in between are counted. nullopt when the reader fails (its
// lastError() says why); no runs when there is none of the names.
std::optional<RadarRunChoice> chooseRadarRuns(
    HistoryReader &reader, const QStringList &names, int count, const QString &digest = {});

// The answers of the queries of names in each run, for computeRadar(); nullopt when the reader
// fails.
std::optional<QList<RadarRun>> readRadarRuns(
    HistoryReader &reader, const QList<RunInfo> &runs, const QStringList &names);

// The same, read from the history file at path with a reader of its own for each run, the runs
// at once on as many threads as the machine has cores; nullopt with *error (naming the file)
// when one cannot be read.
std::optional<QList<RadarRun>> readRadarRunsAtOnce(
    const QString &path, const QList<RunInfo> &runs, const QStringList &names, QString *error);

} // namespace queyu
