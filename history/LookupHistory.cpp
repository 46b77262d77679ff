/*
 * Commits a lookup to the history first and only then reads the store back to count what its
 * answer adds.
 */
#include "LookupHistory.h"

#include "HistoryStore.h"
#include "NewKeywordMarks.h"

#include <QSet>

namespace queyu {

RecordedLookup recordLookup(HistoryStore &store, const QString &name, const QueryResult &result)
{
    RecordedLookup outcome;
    HistoryWriter &writer = store.writer();
    const qint64 run = writer.beginRun(RunKind::Lookup, {name}, QStringLiteral("{}"), QString());
    if (run == 0) {
        outcome.error = writer.lastError();
        return outcome;
    }
    MinedQuery query;
    query.seed = name;
    query.query = name;
    if (!writer.recordQuery(run, query, result) || !writer.endRun(run, RunStatus::Finished)) {
        outcome.error = writer.lastError();
        return outcome;
    }
    // The run is committed by now, so the returns below leave newKeywords unset without an error.
    outcome.recorded = true;
    if (!result.ok())
        return outcome;
    // Passing run as the bound keeps the answer just written from being compared with itself.
    NewKeywordMarks marks(store.reader(), run);
    if (!marks.wasAsked(name))
        return outcome;
    // A keyword listed twice counts once.
    QSet<QString> fresh;
    for (const Suggestion &suggestion : result.suggestions) {
        if (marks.isNew(name, suggestion.keyword))
            fresh.insert(suggestion.keyword);
    }
    outcome.newKeywords = int(fresh.size());
    return outcome;
}

} // namespace queyu
