#include "KeywordHeat.h"

#include "NormalForm.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace queyu {

QString expansionSuffix(const QString &seed, const QString &query, int level)
{
    if (level != 0 || seed.isEmpty() || !query.startsWith(seed) || query.size() == seed.size())
        return {};
    return normalForm(QStringView(query).sliced(seed.size()));
}

double rootPlaceWeight(int position)
{
    return 1.0 / std::sqrt(double(qMax(position, 1)));
}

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
                lastAnswer.append(-1);
            }
            KeywordHeat &keyword = keywords[*found];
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
            if (lastAnswer[*found] != a) {
                ++keyword.appearances;
                lastAnswer[*found] = a;
            }
        }
    }
    return keywords;
}

} // namespace queyu
