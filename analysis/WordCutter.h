#pragma once

#include "FlatTrie.h"
#include "Lexicon.h"
#include "WordDictionary.h"
#include "WordList.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>

namespace queyu {

// Cuts keywords into words, as a seller reads them: 连衣裙女夏季新款 into 连衣裙, 女, 夏季, 新款.
//
// The keyword is cut in its normal form (normalForm()); the words are pieces of that text, in
// order, and every character of the text but the separators is in one of them.
//  - White space, punctuation and symbols end words and are never words themselves, but for the
//    '-', '+' and '.' inside a model mark.
//  - Letters (other than ideographs) and digits make the units a seller reads as one word
//    (listingUnitLength()): iphone15, x-200, spf30+, 1.5m, a number with its measure word (500g,
//    8寸, 6-12个月, 5斤装), a size with 码 (xl码, 36码).
//  - A run of the ideographs U+4E00..U+9FD5 is cut with the word dictionary and the words of the
//    lexicon (the shop lexicon and the user's dictionary) together (dictionaryCut()): a lexicon
//    word counts as a very common word, so the cut keeps it whole and prefers the fewest of them;
//    a character that is a lexicon word of its own (女, 男) stays a word, never glued to its
//    neighbours by the unknown-word model (女 | 大码, not 女大码). Any other ideograph is a word
//    of its own.
//  - A lexicon word with other characters (t恤, ins风, 双11) is kept whole wherever it starts,
//    when it neither starts nor ends inside a run of letters and digits and is no shorter than
//    the unit of letters and digits starting there.
//
// The time a cut takes grows linearly with the text's length: no word longer than kLongestWord
// is looked for.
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
    // A cutter with the dictionary and the words of lexicon kept whole, which knows their kinds.
    WordCutter(const WordDictionary &dictionary, const Lexicon &lexicon);

    // The kinds of a word the lexicon has; none for other words.
    WordKinds kinds(const QString &normalWord) const { return m_kinds.kinds(normalWord); }

    // The words of normalText (a text already in normal form), in order; the same word may come
    // more than once. Never fails: any text, lone surrogates included, gives words or none.
    // Adds to *steps, when not null, the steps the cut took (for the tests and benchmarks that
    // check that the work grows linearly with the text).
    QStringList cut(QStringView normalText, qint64 *steps = nullptr) const;

private:
    void cutIdeographs(QStringView run, QStringList *words, qint64 *steps) const;

    WordDictionary m_dictionary;
    Lexicon m_kinds;
    QByteArray m_mixedBytes;     // the trie of lexicon words with other characters than ideographs
    FlatTrie m_mixed;            // views m_mixedBytes
    QByteArray m_ideographBytes; // the trie of lexicon words of ideographs alone
    FlatTrie m_ideographWords;   // views m_ideographBytes
};

} // namespace queyu
