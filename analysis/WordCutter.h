#pragma once

#include "FlatTrie.h"
#include "WordDictionary.h"
#include "WordList.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>

namespace queyu {

// Cuts keywords into words, as a seller reads them: 连衣裙女夏季新款 into 连衣裙, 女, 夏季, 新款.
//
// The keyword is cut in its normal form (normalForm()); the words are pieces of that text.
//  - White space, punctuation and symbols end words and are never words themselves.
//  - A run of letters (other than ideographs) and digits, with a decimal point between two
//    digits, is one word: iphone15, 500g, 2026, 3.5kg.
//  - A run of the ideographs U+4E00..U+9FD5 is cut with the word dictionary (dictionaryCut());
//    any other ideograph is a word of its own.
//  - The words of the lexicon (the shop lexicon and the user's dictionary) are never cut apart,
//    the longest first where they overlap. A word of ideographs alone is found in the runs of
//    ideographs: where the dictionary's cut goes through the middle of it, it becomes a word and
//    the ideographs on either side are cut again without it (where the cut holds it inside a
//    longer word, as 大学生 holds 学生, the cut stands). A word with other characters (t恤,
//    ins风, 双11) is kept whole wherever it starts, when it neither starts nor ends inside a run
//    of letters and digits.
//
// Immutable once made: cut() may be called from several threads at once. Copies share the
// lexicon's arrays (implicitly shared, never written after construction).
class WordCutter
{
public:
    // A cutter with the dictionary and no lexicon.
    explicit WordCutter(const WordDictionary &dictionary);
    // A cutter with the dictionary and the words of lexicon kept whole.
    WordCutter(const WordDictionary &dictionary, const WordList &lexicon);

    // The words of normalText (a text already in normal form), in order; the same word may come
    // more than once. Never fails: any text, lone surrogates included, gives words or none.
    QStringList cut(QStringView normalText) const;

private:
    void cutIdeographs(QStringView run, QStringList *words) const;

    WordDictionary m_dictionary;
    QByteArray m_mixedBytes;     // the trie of lexicon words with other characters than ideographs
    FlatTrie m_mixed;            // views m_mixedBytes
    QByteArray m_ideographBytes; // the trie of lexicon words of ideographs alone
    FlatTrie m_ideographWords;   // views m_ideographBytes
};

} // namespace queyu
