#include "KeywordHeat.h"

#include "NormalForm.h"

#include <QHash>

namespace queyu {

QList<KeywordHeat> tallyKeywordHeat(const QList<ListingAnswer> &answers)
{
    QList<KeywordHeat> keywords;
    QHash<QString, qsizetype> place;      // normal form -> index in keywords
    QHash<QString, qsizetype> lastAnswer; // normal form -> the answer that last listed it
    for (qsizetype a = 0; a < answers.size(); ++a) {
        for (const KeywordListing &listing : answers[a]) {
            if (listing.position < 1)
                continue;
            QString normal = normalForm(listing.keyword);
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
            }
            KeywordHeat &keyword = keywords[*found];
            keyword.heat += 1.0 / listing.position;
            keyword.bestPosition = qMin(keyword.bestPosition, listing.position);
            if (keyword.count.isEmpty() && !listing.count.isEmpty()) {
                keyword.count = listing.count;
                keyword.countValue = listing.countValue;
            }
            qsizetype &last = lastAnswer[normal];
            if (keyword.appearances == 0 || last != a) {
                ++keyword.appearances;
                last = a;
            }
        }
    }
    return keywords;
}

} // namespace queyu
