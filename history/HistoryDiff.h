#pragma once

#include "RecordedAnswer.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace queyu {

struct HistoryDiffOptions
{
    // Count changes smaller than this many percent (either way) are not reported. A count that
    // is not a number, or that changes from 0 or less, is reported whenever its text changes.
    double minChangePercent = 0;
};

// One keyword whose place or count differs between two answers to the same query text, or
// (NameDiff) between the answers of one name in two runs, by its best place there.
struct KeywordChange
{
    QString keyword;
    int oldPosition = 0; // from 1; 0 when the old answer did not list it
    int newPosition = 0; // from 1; 0 when the new answer does not list it
    QString oldCount;    // as the service gave it; null when it gave none or the keyword is new
    QString newCount;    // likewise, null when the keyword was dropped
    // (new - old) / old * 100 when both counts are numbers and old is above 0: a change from 0
    // or from below has no percentage.
    std::optional<double> changePercent;
    // Listed in both, count text differs (after the filter). A keyword that moved and changed
    // its count is both a move and a count change.
    bool countChanged = false;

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

// The changes of one name (a seed) over the whole of both runs: each keyword at its best place
// among the answers of the name's queries, with the count given there. A keyword is new when no
// answer of the name in the old run listed it, dropped when none in the new run does, moved
// when its best place differs. A text that one run answered and the other asked without getting
// an answer is left out on both sides, so that a failed query drops nothing.
struct NameDiff
{
    QString name;
    // As QueryDiff's: the new run's keywords that changed, by best place; then the dropped ones.
    QList<KeywordChange> changes;
};

// What changed between two runs: the query texts that both runs answered with at least one
// change, in the new run's plan order, and the same by name (in the order the new run's answers
// name them, then the old run's). A text only one run answered is not compared by query: the
// other run failed it (counted here) or never asked it (not planned, or left out when the run
// was cut short; not counted).
struct HistoryDiff
{
    qint64 oldRun = 0;
    qint64 newRun = 0;
    QList<QueryDiff> queries;
    QList<NameDiff> names;
    int notAnsweredInOld = 0; // texts the old run asked and never got an answer for
    int notAnsweredInNew = 0; // likewise in the new run
};

// One run's side of a comparison.
struct RunAnswers
{
    QList<RecordedAnswer> answers; // each text at most once, e.g. HistoryReader::answers()
    QSet<QString> unanswered;      // the texts the run asked without ever getting an answer
};

// Compares two runs. Within one answer a keyword listed twice counts at its first place. Takes
// time linear in the number of keywords. Cannot fail.
HistoryDiff diffRuns(
    const RunAnswers &oldRun, const RunAnswers &newRun, const HistoryDiffOptions &options = {});
// The same for runs that asked nothing without an answer.
HistoryDiff diffAnswers(const QList<RecordedAnswer> &oldAnswers,
    const QList<RecordedAnswer> &newAnswers, const HistoryDiffOptions &options = {});

// How many changes of each kind a list holds, as the command line and the window count them: a
// keyword that moved and changed its count counts as moved and as a count change.
struct ChangeTotals
{
    int added = 0;
    int dropped = 0;
    int moved = 0;
    int counts = 0; // count changes, moved or not

    void add(const KeywordChange &change);
};
ChangeTotals totalChanges(const QList<QueryDiff> &queries);
ChangeTotals totalChanges(const QList<NameDiff> &names);

} // namespace queyu
