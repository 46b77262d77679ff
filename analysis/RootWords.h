#pragma once

#include "KeywordHeat.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace queyu {

// A keyword with its words: those the cutter finds in its normal form, stop words left out, each
// once, in the order they first come.
struct AnalysedKeyword
{
    KeywordHeat keyword;
    QStringList words;
};

// A root word (词根): a word and what the keywords holding it add up to. Its heat is the sum of
// the keywords' root heat (KeywordHeat::rootHeat: 1 / √place over their listings), but for the
// listings of answers to a query whose expansion suffix holds the word: the query put it there,
// so those give it no heat. The curve was chosen on sets of suggestions read by sellers: with
// 1 / place the words of the first suggestion or two outrank the words most suggestions share;
// counting each keyword alike lets the tail's words tie with them; 1 / √place ranks the words
// sellers expect first (docs/analysis.md has the figures).
struct RootWord
{
    QString word;         // in normal form
    int keywords = 0;     // how many keywords hold it
    double heat = 0;      // the sum of their heat
    qint64 count = 0;     // the sum of their counts (whole numbers only)
    int bestPosition = 0; // the best position of any of them
    QString bannedWord;   // the banned word that occurs in it; empty when none
    WordKinds kinds;      // its kinds in the cutter's lexicon
    // The keywords holding it, as places in RootWordTable::keywords, hottest first (ties in the
    // order the keywords were first listed).
    QList<qsizetype> keywordIndexes;

    bool isBanned() const { return !bannedWord.isEmpty(); }
};

// The kinds of root as the tables name them: its lexicon kinds (品类, 品牌, 属性, 修饰, 营销,
// 店铺), then 违禁 when it is banned; 其他 when it has none of these.
QStringList rootWordKindNames(const RootWord &root);

struct RootWordTable
{
    QList<AnalysedKeyword> keywords; // as tallied, in the order first listed
    QList<RootWord> roots;           // hottest first, ties by the word (in code-unit order)
    double totalHeat = 0;            // the heat of every keyword
    double totalRootHeat = 0;        // the root heat of every keyword

    // The root word, or nullptr when no keyword holds it.
    const RootWord *find(const QString &normalWord) const;
};

// The root words of keywords: each keyword cut by cutter, stop words left out, each remaining word
// counted once per keyword that holds it; a word is flagged when a banned word occurs in it (the
// word list's matching rule). Data in, data out: reads nothing.
// The keywords are taken by value: a caller done with them moves them in.
RootWordTable findRootWords(QList<KeywordHeat> keywords, const WordCutter &cutter,
    const WordList &stopWords, const WordList &banned);

} // namespace queyu
