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

// The changes of one query text that both runs answered.
struct QueryDiff
{
    QString query;
    int oldPlanIndex = -1;
    int newPlanIndex = -1;
    // The keywords of the new answer that are new, moved or changed count, by new position;
    // then the dropped ones, by old position.
    QList<KeywordChange> changes;
};

// What changed between two runs: the query texts that both runs answered with at least one
// change, in the new run's plan order. A text one run did not answer (it failed, was never
// asked because the run was cut short, or was not planned) is not compared: it is only counted.
struct HistoryDiff
{
    qint64 oldRun = 0;
    qint64 newRun = 0;
    QList<QueryDiff> queries;
    int notAnsweredInOld = 0; // texts the new run answered and the old one did not
    int notAnsweredInNew = 0; // texts the old run answered and the new one did not
};

// Compares two runs' answers (each text at most once in a list, e.g. HistoryStore::answers()).
// Within one answer a keyword listed twice counts at its first place. Takes time linear in the
// number of keywords. Cannot fail.
HistoryDiff diffAnswers(const QList<RecordedAnswer> &oldAnswers,
    const QList<RecordedAnswer> &newAnswers, const HistoryDiffOptions &options = {});

} // namespace queyu
