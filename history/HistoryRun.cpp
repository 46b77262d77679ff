/*
 * Converts run kinds and statuses to the fixed names kept in the history file and back, and to
 * translated texts for people. The two sets stay separate so that a translation never reaches the
 * file.
 */
#include "HistoryRun.h"

#include <QCoreApplication>

namespace queyu {

// HistoryReader binds this name in its SQL filter and parses it back, so changing one would cut
// off runs already recorded. A value outside the enum gives a null string.
QString runKindName(RunKind kind)
{
    switch (kind) {
    case RunKind::Lookup:
        return QStringLiteral("lookup");
    case RunKind::Mining:
        return QStringLiteral("mining");
    }
    return {};
}

QString runStatusName(RunStatus status)
{
    switch (status) {
    case RunStatus::Running:
        return QStringLiteral("running");
    case RunStatus::Finished:
        return QStringLiteral("finished");
    case RunStatus::Interrupted:
        return QStringLiteral("interrupted");
    case RunStatus::Refused:
        return QStringLiteral("refused");
    case RunStatus::OutputFailed:
        return QStringLiteral("output-failed");
    }
    return {};
}

// Tries each kind's name, so the two directions cannot disagree; a new kind has to join this list.
// The match is exact, including case.
std::optional<RunKind> runKindFromName(const QString &name)
{
    for (RunKind kind : {RunKind::Lookup, RunKind::Mining}) {
        if (runKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

// Statuses missing from this list give nullopt, which HistoryReader reads as Interrupted.
std::optional<RunStatus> runStatusFromName(const QString &name)
{
    for (RunStatus status : {RunStatus::Running, RunStatus::Finished, RunStatus::Interrupted,
             RunStatus::Refused, RunStatus::OutputFailed}) {
        if (runStatusName(status) == name)
            return status;
    }
    return std::nullopt;
}

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HistoryRun)
};
} // namespace

QString runKindText(RunKind kind)
{
    switch (kind) {
    case RunKind::Lookup:
        return Tr::tr("lookup", "run kind");
    case RunKind::Mining:
        return Tr::tr("mining", "run kind");
    }
    return {};
}

QString runStatusText(RunStatus status)
{
    switch (status) {
    case RunStatus::Running:
        return Tr::tr("running", "run status");
    case RunStatus::Finished:
        return Tr::tr("finished", "run status");
    case RunStatus::Interrupted:
        return Tr::tr("interrupted", "run status");
    case RunStatus::Refused:
        return Tr::tr("refused", "run status");
    case RunStatus::OutputFailed:
        return Tr::tr("output-failed", "run status");
    }
    return {};
}

} // namespace queyu
