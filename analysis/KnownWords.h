#pragma once

#include "WordDictionary.h"
#include "WordList.h"

#include <QStringView>

namespace queyu {

// The words a list of known words already has: those of the dictionary and of a lexicon (the
// shop lexicon with the user's dictionary). Views the dictionary's bytes; cheap to copy.
class KnownWords
{
public:
    KnownWords(const WordDictionary &dictionary, const WordList &lexicon);

    // Whether normalWord is a word of the dictionary or the lexicon.
    bool contains(QStringView normalWord) const;
    // Whether normalText holds two or more known words of two or more characters that, with
    // single characters between or around them, make it up (夏季新款, 夏季新款女): a phrase of
    // known words, not a new word. One such word with single characters (冰箱贴) is no phrase.
    bool isPhrase(QStringView normalText) const;

private:
    WordDictionary m_dictionary;
    WordList m_lexicon;
};

} // namespace queyu
