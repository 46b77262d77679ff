/*
 * Merges the listings of all answers into one entry per normal form in a single pass. A hash leads
 * from the normal form to an index that the result and lastAnswer share, so both lists must grow
 * together.
 */
#include "KeywordHeat.h"

#include "NormalForm.h"

#include <QHash>

namespace queyu {

QList<KeywordHeat> tallyKeywordHeat(const QList<ListingAnswer> &answers)
{
    QList<KeywordHeat> keywords;
    keywords.reserve(answers.size());
    QHash<QString, qsizetype> place; // normal form -> index in keywords
    QList<qsizetype> lastAnswer;     // per keyword, the answer that last listed it
    for (qsizetype a = 0; a < answers.size(); ++a) {
        for (const KeywordListing &listing : answers[a]) {
            if (listing.position < 1)
                continue;
            const QString normal
                = listing.normal.isEmpty() ? normalForm(listing.keyword) : listing.normal;
            if (normal.isEmpty())
                continue;
            auto found = place.constFind(normal);
            if (found == place.constEnd()) {
                found = place.insert(normal, keywords.size());
                KeywordHeat fresh;
                fresh.keyword = listing.keyword;
                fresh.normal = normal;
                fresh.bestPosition = listing.position;
                keywords.append(std::move(fresh));
                // No answer has the index -1, so the first listing is counted as an appearance
                // below.
                lastAnswer.append(-1);
            }
            KeywordHeat &keyword = keywords[*found];
            keyword.heat += 1.0 / listing.position;
            keyword.bestPosition = qMin(keyword.bestPosition, listing.position);
            // The text and its number are taken from the same listing, so they stay a pair.
            if (keyword.count.isEmpty() && !listing.count.isEmpty()) {
                keyword.count = listing.count;
                keyword.countValue = listing.countValue;
            }
            // Heat adds up for repeats within an answer, appearances do not: places 2 and 4 in one
            // answer give heat 0.75 and one appearance.
            if (lastAnswer[*found] != a) {
                ++keyword.appearances;
                lastAnswer[*found] = a;
            }
        }
    }
    return keywords;
}

} // namespace queyu
