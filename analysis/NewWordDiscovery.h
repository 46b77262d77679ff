#pragma once

#include "KnownWords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace queyu {

// A string that the keywords of a run use as a word, proposed for the user's dictionary.
struct NewWord
{
    QString word;        // in normal form, 2 to 6 ideographs
    int keywords = 0;    // the distinct keywords holding it outside their queries' text
    int queries = 0;     // the distinct queries whose answers listed those keywords
    double cohesion = 0; // how much more often its parts come together than by chance (below)
    double freedom = 0;  // how varied the characters before and after it are (below)
};

// The limits a string must meet to be proposed, and the bound on the work's memory.
struct NewWordLimits
{
    int minLength = 2;   // characters
    int maxLength = 6;   // characters
    int minKeywords = 3; // distinct keywords holding it
    // And at least this share of the distinct keywords: in a large run, strings that a handful
    // of keywords hold by chance (the end of one word, the start of the next) are many.
    double minKeywordShare = 1.0 / 10000;
    int minQueries = 3;       // distinct queries listing them
    double minCohesion = 2.0; // natural log: its parts together at least e² (7.4) times chance
    double minFreedom = 1.2;  // natural log: more varied than three neighbours equally often
    // The most strings counted at once (at least 65 536; StringCounts): past it the rarest are
    // dropped, their counts so far lost.
    qsizetype maxGrams = qsizetype(1) << 20;
};

// Finds the strings that a run's keywords use as words although no dictionary has them (brands,
// product lines, new product words), by the unsupervised method of new word discovery: a
// string is proposed when it is
//  - frequent: held by at least minKeywords distinct keywords (and minKeywordShare of them),
//    listed by at least minQueries distinct queries;
//  - cohesive: for every way to split it in two, a + b, log(p(ab) / (p(a) p(b))) (pointwise
//    mutual information, p(x) the count of x over the number of characters) is at least
//    minCohesion; the smallest is its cohesion;
//  - free at both ends: the entropy of the characters before it, and of those after it, is at
//    least minFreedom (each end of a keyword's piece counts as a neighbour of its own); the
//    smaller is its freedom;
//  - new: no known word, nor a phrase of known words (KnownWords), nor in most of its
//    occurrences a piece of a longer known word (型犬 of 小型犬), nor a proposal of at least
//    twice its keywords with a neighbour.
// Keywords suggested for a query repeat the query: so each distinct keyword (by normal form)
// counts once, and the text of every query that listed it (each of its pieces between spaces)
// is taken out of it before counting. Only runs of the ideographs U+4E00..U+9FD5 are counted:
// letters and digits are cut as units of their own anyway.
//
// The work grows linearly with the keywords' length; the strings counted are bounded by
// maxGrams. Data in, data out: reads nothing.
class NewWordDiscovery
{
public:
    explicit NewWordDiscovery(const NewWordLimits &limits = {});

    // Adds keyword as listed by query (both as given: they are put in normal form here). A
    // keyword added again counts once; its further queries (up to 32) are taken out of it too.
    void add(const QString &keyword, const QString &query);
    qsizetype keywordCount() const { return m_keywords.size(); }

    // The strings proposed, those held by the most keywords first (then by the most queries, the
    // highest cohesion, the word in code-unit order).
    QList<NewWord> proposals(const KnownWords &known) const;

private:
    struct Keyword
    {
        QString normal;
        QList<int> queries; // indexes into m_queries
    };

    NewWordLimits m_limits;
    QList<Keyword> m_keywords;
    QHash<QString, qsizetype> m_keywordIndex;
    QStringList m_queries; // normal form
    QHash<QString, int> m_queryIndex;
};

} // namespace queyu
