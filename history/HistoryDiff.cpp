#include "HistoryDiff.h"

namespace queyu {

HistoryDiff diffAnswers(
    const QList<RecordedAnswer> &, const QList<RecordedAnswer> &, const HistoryDiffOptions &)
{
    return {};
}

} // namespace queyu
