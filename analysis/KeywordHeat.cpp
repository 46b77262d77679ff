/*
 * Merges listings into one running record per keyword, matched by normal form. A hash leads from
 * the normal form to an index shared by the records and the list of last answers, so the three
 * grow together and are emptied together. The batch function numbers answers by their place and
 * feeds their listings through the same tally.
 */
#include "KeywordHeat.h"

#include "NormalForm.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace queyu {

QString expansionSuffix(const QString &seed, const QString &query, int level)
{
    if (level != 0 || seed.isEmpty() || !query.startsWith(seed) || query.size() == seed.size())
        return {};
    return normalForm(QStringView(query).sliced(seed.size()));
}

double rootPlaceWeight(int position)
{
    // A position below 1 weighs as much as 1, which keeps the root and the division defined.
    return 1.0 / std::sqrt(double(qMax(position, 1)));
}

void KeywordTally::add(const KeywordListing &listing, qsizetype answer)
{
    if (listing.position < 1)
        return;
    const QString normal = listing.normal.isEmpty() ? normalForm(listing.keyword) : listing.normal;
    if (normal.isEmpty())
        return;
    auto found = m_place.constFind(normal);
    if (found == m_place.constEnd()) {
        // One text for both where the normal form is the keyword as written.
        const QString &shared = normal == listing.keyword ? listing.keyword : normal;
        // Taken before the append below, the size is the index that the new record will get.
        found = m_place.insert(shared, m_keywords.size());
        KeywordHeat fresh;
        fresh.keyword = listing.keyword;
        fresh.normal = shared;
        fresh.bestPosition = listing.position;
        m_keywords.append(std::move(fresh));
        // Answers count from 0, so -1 lets the first listing count as an appearance.
        m_lastAnswer.append(-1);
    }
    KeywordHeat &keyword = m_keywords[*found];
    // Listings at places 1 and 4 give heat 1 + 0.25 = 1.25 and root heat 1 + 0.5 = 1.5.
    keyword.heat += 1.0 / listing.position;
    const double weight = rootPlaceWeight(listing.position);
    keyword.rootHeat += weight;
    if (!listing.suffix.isEmpty()) {
        auto part = std::find_if(keyword.suffixHeat.begin(), keyword.suffixHeat.end(),
            [&](const auto &pair) { return pair.first == listing.suffix; });
        if (part == keyword.suffixHeat.end())
            keyword.suffixHeat.append({listing.suffix, weight});
        else
            part->second += weight;
    }
    keyword.bestPosition = qMin(keyword.bestPosition, listing.position);
    if (keyword.count.isEmpty() && !listing.count.isEmpty()) {
        keyword.count = listing.count;
        keyword.countValue = listing.countValue;
    }
    // Only the last answer is remembered, so one answer's listings must come together: the order
    // 0, 1, 0 would count three appearances.
    if (m_lastAnswer[*found] != answer) {
        ++keyword.appearances;
        m_lastAnswer[*found] = answer;
    }
}

QList<KeywordHeat> KeywordTally::take()
{
    m_place.clear();
    m_lastAnswer.clear();
    return std::exchange(m_keywords, {});
}

QList<KeywordHeat> tallyKeywordHeat(const QList<ListingAnswer> &answers)
{
    KeywordTally tally;
    for (qsizetype a = 0; a < answers.size(); ++a) {
        for (const KeywordListing &listing : answers[a])
            tally.add(listing, a);
    }
    return tally.take();
}

} // namespace queyu
