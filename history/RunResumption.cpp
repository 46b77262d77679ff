#include "RunResumption.h"

#include "HistoryReader.h"

namespace queyu {

std::optional<RunResumption> findRunToResume(HistoryReader &reader, const QString &digest)
{
    std::optional<RunInfo> run = reader.unfinishedRun(digest);
    if (!run)
        return std::nullopt;
    const QList<RecordedAnswer> answers = reader.answers(run->id);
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

} // namespace queyu
