/*
 * Writes one lookup as a run with a single query, then compares its answer with an earlier one.
 * The writing comes first: once it is done the lookup counts as recorded, and a failed query or a
 * name without an earlier answer only leaves newKeywords unset.
 */
#include "LookupHistory.h"

#include "HistoryStore.h"
#include "MinedKeywordWriter.h"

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
    // The first failure stops the chain, so lastError() still holds that call's message.
    if (!writer.recordQuery(run, query, result) || !writer.endRun(run, RunStatus::Finished)) {
        outcome.error = writer.lastError();
        return outcome;
    }
    outcome.recorded = true;
    if (!result.ok())
        return outcome;
    const PreviousKeywords previous = store.reader().previousKeywords(name, run);
    if (!previous.asked)
        return outcome;
    QSet<QString> fresh;
    for (const Suggestion &suggestion : result.suggestions) {
        // The writer keeps keywords in this form; compared raw, a keyword with a lone surrogate
        // would look new each time.
        if (!previous.keywords.contains(wellFormedText(suggestion.keyword)))
            fresh.insert(suggestion.keyword);
    }
    outcome.newKeywords = int(fresh.size());
    return outcome;
}

} // namespace queyu
