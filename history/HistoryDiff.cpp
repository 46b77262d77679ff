#include "HistoryDiff.h"

#include <QHash>

#include <algorithm>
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

// Turns an empty count into a null one, so that "no count" has a single form in the result.
QString countOrNull(const QString &count)
{
    return count.isEmpty() ? QString() : count;
}

// A keyword's place, with the count given there.
struct Listing
{
    QString keyword;
    int position = 0;
    QString count;
};

// Keywords each at one place, in the order of those places.
class Listings
{
public:
    void reserve(qsizetype size)
    {
        m_entries.reserve(size);
        m_index.reserve(size);
    }
    // Takes keyword at position unless it is listed at a better (or the same) place already.
    void offer(const QString &keyword, int position, const QString &count)
    {
        qsizetype &slot = m_index[keyword]; // one look-up; 0 when new, else the entry's index + 1
        if (slot == 0) {
            m_entries.append(Listing{keyword, position, countOrNull(count)});
            slot = m_entries.size();
        } else if (position < m_entries[slot - 1].position) {
            m_entries[slot - 1].position = position;
            m_entries[slot - 1].count = countOrNull(count);
        }
    }
    // Puts the keywords in the order of their places, those at the same place as they came.
    void sortByPlace()
    {
        m_order.resize(m_entries.size());
        for (qsizetype i = 0; i < m_order.size(); ++i)
            m_order[i] = i;
        std::stable_sort(m_order.begin(), m_order.end(), [this](qsizetype a, qsizetype b) {
            return m_entries[a].position < m_entries[b].position;
        });
    }
    qsizetype size() const { return m_entries.size(); }
    // The i-th keyword in order.
    const Listing &at(qsizetype i) const { return m_entries[m_order.isEmpty() ? i : m_order[i]]; }
    const Listing *find(const QString &keyword) const
    {
        const auto found = m_index.constFind(keyword);
        return found == m_index.constEnd() ? nullptr : &m_entries[*found - 1];
    }

private:
    QList<Listing> m_entries;          // as offered
    QHash<QString, qsizetype> m_index; // entry's index + 1, by keyword
    QList<qsizetype> m_order;          // the entries' order when sorted; empty: as offered
};

// Each keyword of an answer at its first place, with its count.
Listings listingsOf(const SuggestionList &suggestions)
{
    Listings listings;
    listings.reserve(suggestions.size());
    int position = 0;
    for (const Suggestion &suggestion : suggestions)
        listings.offer(suggestion.keyword, ++position, suggestion.count);
    return listings;
}

// Whether the count of a keyword listed in both changed, and by how much.
void compareCounts(KeywordChange &change, const HistoryDiffOptions &options)
{
    if (change.oldCount == change.newCount)
        return;
    const std::optional<double> before = countValue(change.oldCount);
    const std::optional<double> after = countValue(change.newCount);
    if (before && after && *before > 0)
        change.changePercent = (*after - *before) / *before * 100.0;
    change.countChanged
        = !change.changePercent || std::abs(*change.changePercent) >= options.minChangePercent;
}

// The keywords of now that are new, moved or changed count, in now's order; then those of old
// that now lacks, in old's order.
QList<KeywordChange> compareListings(
    const Listings &old, const Listings &now, const HistoryDiffOptions &options)
{
    QList<KeywordChange> changes;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const Listing &listed = now.at(i);
        KeywordChange change;
        change.keyword = listed.keyword;
        change.newPosition = listed.position;
        change.newCount = listed.count;
        if (const Listing *before = old.find(listed.keyword)) {
            change.oldPosition = before->position;
            change.oldCount = before->count;
            compareCounts(change, options);
        }
        if (change.isNew() || change.isMoved() || change.countChanged)
            changes.append(std::move(change));
    }
    for (qsizetype i = 0; i < old.size(); ++i) {
        const Listing &listed = old.at(i);
        if (now.find(listed.keyword))
            continue;
        KeywordChange change;
        change.keyword = listed.keyword;
        change.oldPosition = listed.position;
        change.oldCount = listed.count;
        changes.append(std::move(change));
    }
    return changes;
}

// Each name's keywords at their best places over the run's answers, leaving out the answers to
// the texts in leftOut; the names in the order the answers name them appended to *names.
QHash<QString, Listings> listingsByName(
    const QList<RecordedAnswer> &answers, const QSet<QString> &leftOut, QStringList *names)
{
    QHash<QString, Listings> byName;
    QSet<QString> texts;
    for (const RecordedAnswer &answer : answers) {
        if (leftOut.contains(answer.query.query) || texts.contains(answer.query.query))
            continue;
        texts.insert(answer.query.query);
        if (!byName.contains(answer.query.seed) && !names->contains(answer.query.seed))
            names->append(answer.query.seed);
        Listings &listings = byName[answer.query.seed];
        int position = 0;
        for (const Suggestion &suggestion : answer.suggestions)
            listings.offer(suggestion.keyword, ++position, suggestion.count);
    }
    for (Listings &listings : byName)
        listings.sortByPlace();
    return byName;
}

QList<NameDiff> diffNames(
    const RunAnswers &oldRun, const RunAnswers &newRun, const HistoryDiffOptions &options)
{
    QStringList names;
    const QHash<QString, Listings> now = listingsByName(newRun.answers, oldRun.unanswered, &names);
    const QHash<QString, Listings> old = listingsByName(oldRun.answers, newRun.unanswered, &names);
    QList<NameDiff> diffs;
    for (const QString &name : std::as_const(names)) {
        NameDiff diff{name, compareListings(old.value(name), now.value(name), options)};
        if (!diff.changes.isEmpty())
            diffs.append(std::move(diff));
    }
    return diffs;
}

} // namespace

HistoryDiff diffRuns(
    const RunAnswers &oldRun, const RunAnswers &newRun, const HistoryDiffOptions &options)
{
    QHash<QString, const RecordedAnswer *> oldByText;
    oldByText.reserve(oldRun.answers.size());
    for (const RecordedAnswer &answer : oldRun.answers)
        if (!oldByText.contains(answer.query.query))
            oldByText.insert(answer.query.query, &answer);

    HistoryDiff diff;
    QSet<QString> newTexts;
    newTexts.reserve(newRun.answers.size());
    for (const RecordedAnswer &answer : newRun.answers) {
        if (newTexts.contains(answer.query.query))
            continue;
        newTexts.insert(answer.query.query);
        const RecordedAnswer *old = oldByText.value(answer.query.query);
        if (!old)
            continue;
        QueryDiff query;
        query.query = answer.query.query;
        query.oldPlanIndex = old->query.index;
        query.newPlanIndex = answer.query.index;
        query.changes = compareListings(
            listingsOf(old->suggestions), listingsOf(answer.suggestions), options);
        if (!query.changes.isEmpty())
            diff.queries.append(std::move(query));
    }
    diff.names = diffNames(oldRun, newRun, options);
    diff.notAnsweredInOld = int(oldRun.unanswered.size());
    diff.notAnsweredInNew = int(newRun.unanswered.size());
    return diff;
}

HistoryDiff diffAnswers(const QList<RecordedAnswer> &oldAnswers,
    const QList<RecordedAnswer> &newAnswers, const HistoryDiffOptions &options)
{
    return diffRuns(RunAnswers{oldAnswers, {}}, RunAnswers{newAnswers, {}}, options);
}

void ChangeTotals::add(const KeywordChange &change)
{
    added += change.isNew() ? 1 : 0;
    dropped += change.isDropped() ? 1 : 0;
    moved += change.isMoved() ? 1 : 0;
    counts += change.countChanged ? 1 : 0;
}

ChangeTotals totalChanges(const QList<QueryDiff> &queries)
{
    ChangeTotals totals;
    for (const QueryDiff &query : queries) {
        for (const KeywordChange &change : query.changes)
            totals.add(change);
    }
    return totals;
}

ChangeTotals totalChanges(const QList<NameDiff> &names)
{
    ChangeTotals totals;
    for (const NameDiff &name : names) {
        for (const KeywordChange &change : name.changes)
            totals.add(change);
    }
    return totals;
}

} // namespace queyu
