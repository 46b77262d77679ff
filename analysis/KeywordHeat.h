#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace queyu {

// One keyword as an answer of the service listed it.
struct KeywordListing
{
    QString keyword;  // as the service wrote it
    int position = 0; // its place in the answer, from 1
    QString count;    // the service's count (次数) as text; empty when it gave none
    // The count as a whole number, for sums; 0 when it is none.
    qint64 countValue = 0;
    // The keyword's normal form (NormalForm.h) where the caller has it already; empty: the
    // tally makes it.
    QString normal = {};
    // What the query that listed it added to the name (its expansion suffix, 推荐 of
    // 连衣裙推荐), in normal form; empty when the query was a name alone or a keyword found.
    QString suffix = {};
};

// The suffix that query added to seed, in normal form: the rest of a level-0 query that starts
// with its name (连衣裙 推荐 → 推荐); empty for a deeper level or another query.
QString expansionSuffix(const QString &seed, const QString &query, int level);

// The keywords of one answered query, in the service's order.
using ListingAnswer = QList<KeywordListing>;

// What the answers say of one keyword. The service lists suggestions in its own order of
// importance, so a keyword listed often and high is one that many searches lead to:
//  - appearances: how many answers listed it;
//  - bestPosition: its best (lowest) place in them;
//  - heat: the sum, over the listings, of 1 / position (first place counts 1, second 0.5...);
//  - rootHeat: the sum, over the listings, of 1 / √position (1, 0.71, 0.58...), what the keyword
//    gives its root words (RootWords.h, where the choice of the curve is explained), and of it
//    suffixHeat: the part from the answers to each expansion suffix.
// The count is the service's number, shown as it gave it; what it measures is not documented, so
// it is never taken for search volume.
struct KeywordHeat
{
    QString keyword; // the first spelling listed
    QString normal;  // its normal form, which identifies the keyword
    int appearances = 0;
    int bestPosition = 0;
    double heat = 0;
    QString count;         // the count given with its first listing that has one
    qint64 countValue = 0; // that count as a whole number; 0 when none
    double rootHeat = 0;
    QList<std::pair<QString, double>> suffixHeat; // suffix, the root heat its answers gave
};

// The weight of a listing at position (from 1) in the heat of root words: 1 / √position.
double rootPlaceWeight(int position);

// The keywords that the answers list, each once, in the order they were first listed. Keywords
// with the same normal form are one keyword: their heat adds up and the first spelling is kept;
// an answer that lists it twice counts once in its appearances. Listings with a position below 1
// or a keyword blank in normal form are left out.
QList<KeywordHeat> tallyKeywordHeat(const QList<ListingAnswer> &answers);

// The same tally one listing at a time, for a caller that lets each answer go once added:
// add() the listings of answer 0, 1, 2... (a listing's answer as its place in that order), then
// take() the keywords.
class KeywordTally
{
public:
    void add(const KeywordListing &listing, qsizetype answer);
    QList<KeywordHeat> take();

private:
    QList<KeywordHeat> m_keywords;
    QHash<QString, qsizetype> m_place; // normal form -> index in m_keywords
    QList<qsizetype> m_lastAnswer;     // per keyword, the answer that last listed it
};

} // namespace queyu
