#pragma once

#include "WordDictionary.h"

#include <QStringList>
#include <QStringView>

namespace queyu {

// Whether c is one of the ideographs that the dictionary cut works on (U+4E00..U+9FD5).
inline bool isDictionaryIdeograph(char16_t c)
{
    return c >= 0x4E00 && c <= 0x9FD5;
}

// Cuts a run of ideographs (each isDictionaryIdeograph()) into words and appends them to *words:
// of all the ways to cut the run into dictionary words and single characters, the one with the
// highest total log-frequency (found from the end by dynamic programming; of equal ones, the one
// whose words start longer); then each stretch of two or more single characters that is no
// dictionary word is cut again by the unknown-word model (unknownWordCut()).
void dictionaryCut(const WordDictionary &dictionary, QStringView run, QStringList *words);

// The log-frequency that the cut gives a word of a lexicon: above nearly every word of the
// dictionary, so that the cut takes the lexicon's words, the fewest where they compete.
inline constexpr double kLexiconLogFrequency = 14.5;
// The longest word the cut looks for, in code units: longer words of a lexicon are never found,
// so that the cut's time grows with a run's length alone.
inline constexpr qsizetype kLongestWord = 32;

// The same cut, with the words of lexicon (a trie of words of ideographs) as words of the
// dictionary with kLexiconLogFrequency (or their own, where higher); a character that is a
// lexicon word of its own (女, 男) stays a word, never glued to its neighbours by the model. Adds
// to *steps, when not null, the number of steps the cut took, which grows linearly with the
// run's length.
void dictionaryCut(const WordDictionary &dictionary, const FlatTrie &lexicon, QStringView run,
    QStringList *words, qint64 *steps = nullptr);

// Cuts a run of ideographs with the dictionary's hidden Markov model alone: the likeliest
// sequence of states B, M, E, S (Viterbi), each word running from a B to the next E, an S a word
// of its own. Appends the words to *words.
void unknownWordCut(const WordDictionary &dictionary, QStringView run, QStringList *words);

} // namespace queyu
