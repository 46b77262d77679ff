#include "LookupHistory.h"

#include "HistoryStore.h"

#include <QSet>

namespace queyu {

RecordedLookup recordLookup(HistoryStore &store, const QString &name, const QueryResult &result)
{
    RecordedLookup outcome;
    const qint64 run = store.beginRun(RunKind::Lookup, {name}, QStringLiteral("{}"), QString());
    if (run == 0) {
        outcome.error = store.lastError();
        return outcome;
    }
    MinedQuery query;
    query.seed = name;
    query.query = name;
    if (!store.recordQuery(run, query, result) || !store.endRun(run, RunStatus::Finished)) {
        outcome.error = store.lastError();
        return outcome;
    }
    outcome.recorded = true;
    if (!result.ok())
        return outcome;
    const PreviousKeywords previous = store.previousKeywords(name, run);
    if (!previous.asked)
        return outcome;
    QSet<QString> fresh;
    for (const Suggestion &suggestion : result.suggestions) {
        if (!previous.keywords.contains(suggestion.keyword))
            fresh.insert(suggestion.keyword);
    }
    outcome.newKeywords = int(fresh.size());
    return outcome;
}

} // namespace queyu
