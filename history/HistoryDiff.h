#pragma once

#include "RecordedAnswer.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace queyu {

struct HistoryDiffOptions
{
    // Count changes smaller than this many percent (either way) are not reported. A count that
    // is not a number, or that changes from 0, is reported whenever its text changes.
    double minChangePercent = 0;
};

// One keyword whose place or count differs between two answers to the same query text.
struct KeywordChange
{
    QString keyword;
    int oldPosition = 0; // from 1; 0 when the old answer did not list it
    int newPosition = 0; // from 1; 0 when the new answer does not list it
    QString oldCount;    // as the service gave it; null when it gave none or the keyword is new
    QString newCount;    // likewise, null when the keyword was dropped
    // (new - old) / old * 100 when both counts are numbers and old is not 0.
    std::optional<double> changePercent;
    bool countChanged = false; // listed in both, count text differs (after the filter)

    bool isNew() const { return oldPosition == 0; }
    bool isDropped() const { return newPosition == 0; }
    bool isMoved() const
    {
        return oldPosition != 0 && newPosition != 0 && oldPosition != newPosition;
    }
};

// The changes of one query text between two runs. A text counts as present in a run when the
// run answered it; a text answered by one run only has all its keywords new or dropped.
struct QueryDiff
{
    QString query;
    int oldPlanIndex = -1; // -1 when the old run did not answer the text
    int newPlanIndex = -1; // -1 when the new run did not answer the text
    // The keywords of the new answer that are new, moved or changed count, by new position;
    // then the dropped ones, by old position.
    QList<KeywordChange> changes;
};

// What changed between two runs: the query texts with at least one change, in the new run's
// plan order, then those only the old run answered, in its plan order.
struct HistoryDiff
{
    qint64 oldRun = 0;
    qint64 newRun = 0;
    QList<QueryDiff> queries;
};

// Compares two runs' answers (each text at most once in a list, e.g. HistoryStore::answers()).
// Within one answer a keyword listed twice counts at its first place. Takes time linear in the
// number of keywords. Cannot fail.
HistoryDiff diffAnswers(const QList<RecordedAnswer> &oldAnswers,
    const QList<RecordedAnswer> &newAnswers, const HistoryDiffOptions &options = {});

} // namespace queyu
