/*
 * Compares two runs' answers, matched by query text. diffAnswers indexes the old answers, walks
 * the new ones in order and passes each text found in both to diffQuery. That indexes both keyword
 * lists by first place and makes two passes, one over the new answer for new, moved or recounted
 * keywords and one over the old answer for dropped ones. The indexes of answers hold pointers into
 * the caller's list, so that list must stay unchanged during the call.
 */
#include "HistoryDiff.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace queyu {

namespace {

// A count as a number, when it is one.
std::optional<double> countValue(const QString &count)
{
    bool ok = false;
    const double value = count.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Each keyword of an answer at its first place, with its count.
struct Listing
{
    int position = 0;
    QString count;
};

// Places count repeats too: in a, b, a, c the last keyword is at 4 and a stays at 1. A default
// Listing has place 0, which no listed keyword can have.
QHash<QString, Listing> listingsOf(const SuggestionList &suggestions)
{
    QHash<QString, Listing> listings;
    listings.reserve(suggestions.size());
    int position = 0;
    for (const Suggestion &suggestion : suggestions) {
        ++position;
        if (!listings.contains(suggestion.keyword))
            listings.insert(suggestion.keyword, Listing{position, suggestion.count});
    }
    return listings;
}

// Turns an empty count into a null one, so that "no count" has a single form in the result.
QString countOrNull(const QString &count)
{
    return count.isEmpty() ? QString() : count;
}

// Either answer may be null, but not both, since the query text is taken from one of them. The
// missing side then acts as an empty list.
QueryDiff diffQuery(const RecordedAnswer *oldAnswer, const RecordedAnswer *newAnswer,
    const HistoryDiffOptions &options)
{
    QueryDiff diff;
    diff.query = newAnswer ? newAnswer->query.query : oldAnswer->query.query;
    diff.oldPlanIndex = oldAnswer ? oldAnswer->query.index : -1;
    diff.newPlanIndex = newAnswer ? newAnswer->query.index : -1;
    const QHash<QString, Listing> oldListings
        = oldAnswer ? listingsOf(oldAnswer->suggestions) : QHash<QString, Listing>{};
    QHash<QString, Listing> newListings;

    if (newAnswer) {
        newListings = listingsOf(newAnswer->suggestions);
        int position = 0;
        for (const Suggestion &suggestion : newAnswer->suggestions) {
            ++position;
            if (newListings.value(suggestion.keyword).position != position)
                continue; // listed earlier in the same answer
            KeywordChange change;
            change.keyword = suggestion.keyword;
            change.newPosition = position;
            change.newCount = countOrNull(suggestion.count);
            const auto old = oldListings.constFind(suggestion.keyword);
            if (old != oldListings.constEnd()) {
                change.oldPosition = old->position;
                change.oldCount = countOrNull(old->count);
                if (change.oldCount != change.newCount) {
                    const std::optional<double> before = countValue(change.oldCount);
                    const std::optional<double> after = countValue(change.newCount);
                    // An old count of 0 would divide by zero, so it leaves the percentage unset.
                    // From 200 to 150 gives -25.
                    if (before && after && *before != 0)
                        change.changePercent = (*after - *before) / *before * 100.0;
                    // Without a percentage a change of text is enough. With a minimum of 10, a
                    // change of -25 percent is reported and one of 5 is not; the percentage stays
                    // set either way, so a moved keyword still carries it.
                    change.countChanged = !change.changePercent
                        || std::abs(*change.changePercent) >= options.minChangePercent;
                }
            }
            if (change.isNew() || change.isMoved() || change.countChanged)
                diff.changes.append(std::move(change));
        }
    }
    // A second pass over the old answer, rather than over its hash, puts the dropped keywords last
    // and in order of their old place.
    if (oldAnswer) {
        int position = 0;
        for (const Suggestion &suggestion : oldAnswer->suggestions) {
            ++position;
            // Skips keywords that are still listed and, by the place check, repeats within the old
            // answer.
            if (newListings.contains(suggestion.keyword)
                || oldListings.value(suggestion.keyword).position != position)
                continue;
            KeywordChange change;
            change.keyword = suggestion.keyword;
            change.oldPosition = position;
            change.oldCount = countOrNull(suggestion.count);
            diff.changes.append(std::move(change));
        }
    }
    return diff;
}

} // namespace

HistoryDiff diffAnswers(const QList<RecordedAnswer> &oldAnswers,
    const QList<RecordedAnswer> &newAnswers, const HistoryDiffOptions &options)
{
    // Holds addresses of the list's own elements, which the last loop compares. If a text occurs
    // twice, its first answer is kept.
    QHash<QString, const RecordedAnswer *> oldByText;
    oldByText.reserve(oldAnswers.size());
    for (const RecordedAnswer &answer : oldAnswers)
        if (!oldByText.contains(answer.query.query))
            oldByText.insert(answer.query.query, &answer);

    HistoryDiff diff;
    QSet<QString> newTexts;
    newTexts.reserve(newAnswers.size());
    for (const RecordedAnswer &answer : newAnswers) {
        if (newTexts.contains(answer.query.query))
            continue;
        newTexts.insert(answer.query.query);
        // Gives a null pointer when the old run has no answer to this text.
        const RecordedAnswer *old = oldByText.value(answer.query.query);
        if (!old) {
            ++diff.notAnsweredInOld;
            continue;
        }
        QueryDiff query = diffQuery(old, &answer, options);
        if (!query.changes.isEmpty())
            diff.queries.append(std::move(query));
    }
    for (const RecordedAnswer &answer : oldAnswers) {
        // The address check lets only the indexed answer of a text count, so a repeated text adds
        // one and not two.
        if (!newTexts.contains(answer.query.query)
            && oldByText.value(answer.query.query) == &answer)
            ++diff.notAnsweredInNew;
    }
    // oldRun and newRun still have their default 0 here; this function does not set them.
    return diff;
}

} // namespace queyu
