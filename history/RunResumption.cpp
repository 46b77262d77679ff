/*
 * Loads a recorded run together with its answers, keyed by query text. The two entry points differ
 * only in how they look the run up; withAnswers() does the rest.
 */
#include "RunResumption.h"

#include "HistoryReader.h"

namespace queyu {

namespace {

std::optional<RunResumption> withAnswers(HistoryReader &reader, std::optional<RunInfo> run)
{
    if (!run)
        return std::nullopt;
    const QList<RecordedAnswer> answers = reader.answers(run->id);
    // An empty list is also what a run stopped before its first answer gives, so the error text
    // decides.
    if (!reader.lastError().isEmpty())
        return std::nullopt;
    RunResumption resumption{std::move(*run), {}};
    for (const RecordedAnswer &answer : answers) {
        QueryResult result;
        result.httpStatus = answer.httpStatus;
        result.suggestions = answer.suggestions;
        resumption.priorAnswers.insert(answer.query.query, std::move(result));
    }
    return resumption;
}

} // namespace

std::optional<RunResumption> findRunToResume(HistoryReader &reader, const QString &digest)
{
    return withAnswers(reader, reader.unfinishedRun(digest));
}

std::optional<RunResumption> runToResume(HistoryReader &reader, qint64 runId)
{
    return withAnswers(reader, reader.runById(runId));
}

} // namespace queyu
