/*
 * Translates run outcomes to and from their text names, tells when a watch runs next and whether
 * it is due, and judges proposed names. The time questions hand the watch's reference moment to
 * its schedule unless the watch is paused. Nothing here reads a clock or changes a watch, so the
 * caller supplies the zone and, for the due check, the present moment.
 */
#include "Watch.h"

#include <QCoreApplication>
#include <iterator>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Watch)
};
} // namespace

namespace queyu {

namespace {

struct OutcomeName
{
    WatchOutcome outcome;
    const char16_t *name;
};

// Both lookups below scan this one table. An outcome without a row would get an empty name, and
// its text would not be recognised.
constexpr OutcomeName kOutcomeNames[] = {
    {WatchOutcome::Running, u"running"},
    {WatchOutcome::Answered, u"answered"},
    {WatchOutcome::SomeFailed, u"some-failed"},
    {WatchOutcome::Failed, u"failed"},
    {WatchOutcome::Refused, u"refused"},
    {WatchOutcome::NotStarted, u"not-started"},
    {WatchOutcome::Interrupted, u"interrupted"},
};

} // namespace

QString watchOutcomeName(WatchOutcome outcome)
{
    for (const OutcomeName &entry : kOutcomeNames) {
        if (entry.outcome == outcome)
            return QString::fromUtf16(entry.name);
    }
    return {};
}

std::optional<WatchOutcome> watchOutcomeFromName(const QString &name)
{
    for (const OutcomeName &entry : kOutcomeNames) {
        if (name == QStringView(entry.name))
            return entry.outcome;
    }
    return std::nullopt;
}

bool watchOutcomeRan(WatchOutcome outcome)
{
    return outcome == WatchOutcome::Answered || outcome == WatchOutcome::SomeFailed;
}

QDateTime Watch::nextRun(const QTimeZone &zone) const
{
    return paused ? QDateTime() : schedule.nextAfter(reference(), zone);
}

bool Watch::isDue(const QDateTime &now, const QTimeZone &zone) const
{
    return !paused && schedule.isDue(reference(), now, zone);
}

QString Watch::nameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return Tr::tr("a watch needs a name");
    // The length counts UTF-16 units and includes spaces at the ends, since only the empty check
    // trims.
    if (name.size() > kMaxNameLength)
        return Tr::tr("a watch's name has at most %1 characters").arg(kMaxNameLength);
    if (name.startsWith(u'-'))
        return Tr::tr("a watch's name cannot begin with '-'");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return Tr::tr("a watch's name cannot hold control characters");
    }
    return {};
}

} // namespace queyu
